// The plug-in seen from a host that does not link it: registered with the registration tool (or its
// entry point), created through COM and spoken to only through IParse and the shared records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/com/com.h"
#include "platform/peresource/winres.h"
#include "platform/registry/registry.h"
#include "plugin/records/iparse.h"
#include "tests/plugin/res_support.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;

namespace {

std::string BuildDir() {
    // Without the variable the plug-in and the tool are looked for in the current directory.
    const char* build = std::getenv("TRAMVIK_BUILD");
    return build ? build : ".";
}
std::string PluginPath() {
    return BuildDir() + "/" + kParserPluginFileName;
}

// Every test program run starts with an empty registry of its own.
class RegistryFolder : public ::testing::Environment {
public:
    // The final 1 replaces a value that is already set, so the run cannot touch the registry of
    // the user who starts it. The folder is a member and therefore lasts as long as the
    // environment object.
    void SetUp() override { setenv("TRAMVIK_CONFIG_HOME", m_dir.Path().c_str(), 1); }

private:
    CTempDir m_dir;
};
// The variable exists only for its initializer, which runs before main() and so in time for the
// tests. GoogleTest takes ownership of the environment and deletes it.
const auto* const g_registryFolder = ::testing::AddGlobalTestEnvironment(new RegistryFolder);

// Registers the plug-in as the program does: the registration tool on the plug-in file, or, where the
// tool is not built, the plug-in's own registration entry.
bool RegisterPlugin() {
    const std::string tool = BuildDir() + "/tramvik-regsvr";
    // The tool is preferred whenever it can be executed. Its exit result is then final: a failing
    // tool does not lead on to the second way.
    if (access(tool.c_str(), X_OK) == 0) return RunTool({tool, "/s", PluginPath()});
    // RTLD_LOCAL keeps the plug-in's symbols out of the test program, so the entry point has to be
    // fetched by name.
    void* module = dlopen(PluginPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return false;
    auto reg = reinterpret_cast<PFN_DllRegisterServer>(dlsym(module, kDllRegisterServerName));
    // A missing entry point counts as a failed registration; it is tested first so that a null
    // pointer is never called.
    const bool ok = reg && SUCCEEDED(reg());
    dlclose(module);
    return ok;
}

std::string ClassIdText() {
    std::string text;
    StringFromCLSID(CLSID_ParserPlugin, text);
    return text;
}

// Ties COM's lifetime to a scope. It has to be constructed before the first COM call and destroyed
// after the last interface is released.
struct ComInit {
    ComInit() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComInit() { CoUninitialize(); }
};

// One IParse for a test; every record obtained through it is freed before it is released.
class ParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fatal checks in SetUp() keep the test body from running, so the tests use m_parse
        // without looking at it first.
        ASSERT_TRUE(fs::exists(PluginPath())) << PluginPath();
        ASSERT_TRUE(RegisterPlugin());
        // The keys may have been written by the tool in another process, so the registry object of
        // this process has to read them afresh before COM looks up the class.
        CRegistry::Instance().Reload();
        IUnknown* unknown = nullptr;
        // The object is asked for as IUnknown first and for IParse afterwards, as a host would do
        // it. QueryInterface adds a reference of its own, which is why the first pointer can be
        // released right away.
        ASSERT_EQ(CoCreateInstance(CLSID_ParserPlugin, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&unknown)),
                  S_OK);
        ASSERT_EQ(unknown->QueryInterface(IID_IParse, reinterpret_cast<void**>(&m_parse)), S_OK);
        unknown->Release();
    }
    void TearDown() override {
        // Null when SetUp() stopped early or when a test has already released the interface
        // itself.
        if (m_parse) m_parse->Release();
        m_parse = nullptr;
    }
    // Passes one language for both language arguments of ParseFiles and then fetches the result
    // separately. The tests do not free the list returned here, in contrast to the ones they make
    // with Create().
    T_LST_RES_CONTAINER* Parse(const std::vector<std::string>& files, DWORD language, DWORD flags) {
        EXPECT_EQ(m_parse->ParseFiles(&files, language, language, flags), S_OK);
        T_LST_RES_CONTAINER* list = nullptr;
        EXPECT_EQ(m_parse->GetContainers(&list), S_OK);
        return list;
    }
    template <class T> T* Create(const std::string& name) {
        void* object = nullptr;
        EXPECT_EQ(m_parse->CreateByName(&name, &object), S_OK);
        // The object arrives as an untyped pointer, so nothing checks this cast. The name passed
        // in and the type T have to be chosen to match by the caller.
        return static_cast<T*>(object);
    }
    // Has the plug-in fill a string through the interface, which is how the tests set the texts of
    // the records they build.
    std::string Copy(const std::string& text) {
        std::string target;
        m_parse->CopyString(&target, &text);
        return target;
    }
    // As a member it is constructed before SetUp() and destroyed after TearDown(), so COM is ready
    // for the whole life of m_parse.
    ComInit m_com;
    IParse* m_parse = nullptr;
};

// A module built from a fixture script with the mingw tools; nullopt when they are missing.
std::optional<std::string> BuildFixtureModule(const std::string& script, const std::string& folder) {
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    const std::string gcc = FindTool("x86_64-w64-mingw32-gcc");
    // Both tools are needed. An empty result tells the test to skip instead of failing on a
    // machine without them.
    if (windres.empty() || gcc.empty()) return std::nullopt;
    const std::string source = FixturePath("plugin/" + script);
    const std::string object = folder + "/" + script + ".o";
    // The script's name decides the module's: sample.rc becomes sample.rc.o and then sample.dll in
    // the given folder.
    const std::string module = folder + "/" + fs::path(script).stem().string() + ".dll";
    std::string log;
    // The include path lets the script refer to files beside it. The module is linked without
    // libraries and with entry point 0, so that it carries resources and needs no code.
    if (!RunTool({windres, "-I", fs::path(source).parent_path().string(), source, "-o", object}, &log) ||
        !RunTool({gcc, "-shared", "-nostdlib", "-Wl,--entry=0", "-o", module, object}, &log)) {
        // Tools that are present but fail are an error, not a reason to skip: the failure is
        // recorded with their output, although the caller then gets the same empty result.
        ADD_FAILURE() << log;
        return std::nullopt;
    }
    return module;
}

// Compares numbers only, so a type known by name is never returned; tests that need one walk the
// list themselves.
CResWin32Type* FindType(CContainerWin32* container, WORD type) {
    for (CResWin32Type* t : container->m_lstTypes)
        if (t->m_bNumeric && t->m_nId == type) return t;
    return nullptr;
}

CResWin32Item* FindItem(CResWin32Type* type, WORD name) {
    // Accepting null lets calls be chained as FindItem(FindType(...), ...) even when the type is
    // absent; the answer is then null as well.
    if (type)
        for (CResWin32Item* item : type->m_lstItems)
            if (item->m_bNumeric && item->m_nId == name) return item;
    return nullptr;
}

// Every resource of a module: (type, name, language) -> bytes, read with the platform's functions.
using ResourceMap = std::map<std::string, std::vector<BYTE>>;
std::string ArgText(LPCWSTR arg) {
    // The number sign keeps a numbered name apart from a text of the same digits: number 100 gives
    // "#100" and the text "100" stays "100".
    if (IS_INTRESOURCE(arg)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(arg));
    std::string text;
    for (const char16_t* p = arg; *p; ++p)
        text.push_back(char(*p));
    return text;
}
// Three enumerations are nested: types, names of a type, languages of a name. Each passes the same
// pointer on, and the innermost stores one entry per resource under a key such as "#5/#100/1033".
ResourceMap ReadModuleResources(const std::string& path) {
    // Carries the module and the result through the callbacks, which are plain function pointers
    // and cannot capture.
    struct Walk {
        HPEMODULE module;
        ResourceMap map;
    } walk{LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE), {}};
    // A file that cannot be opened gives an empty map, so callers that compare two maps first
    // check that one of them is not empty.
    if (!walk.module) return {};
    EnumResourceTypesW(
        walk.module,
        [](HPEMODULE m, LPWSTR type, LONG_PTR p) -> BOOL {
            EnumResourceNamesW(
                m, type,
                [](HPEMODULE m, LPCWSTR type, LPWSTR name, LONG_PTR p) -> BOOL {
                    EnumResourceLanguagesW(
                        m, type, name,
                        [](HPEMODULE m, LPCWSTR type, LPCWSTR name, WORD lang, LONG_PTR p) -> BOOL {
                            HPERSRC res = FindResourceExW(m, type, name, lang);
                            const BYTE* data = static_cast<const BYTE*>(LoadResource(m, res));
                            const DWORD size = SizeofResource(m, res);
                            // Looking the key up creates the entry, so a resource without data is
                            // still listed, with no bytes, and counts in comparisons of size.
                            auto& out =
                                reinterpret_cast<Walk*>(p)
                                    ->map[ArgText(type) + "/" + ArgText(name) + "/" + std::to_string(lang)];
                            if (data) out.assign(data, data + size);
                            return TRUE;
                        },
                        p);
                    return TRUE;
                },
                p);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&walk));
    // Safe to let go only after the enumeration has copied all bytes, since the data pointers lead
    // into the module.
    FreeLibrary(walk.module);
    return walk.map;
}

} // namespace

TEST(PluginRegistration, RegisteringTwiceLeavesOneSetOfKeys) {
    ASSERT_TRUE(RegisterPlugin());
    // The second registration must overwrite the keys of the first instead of adding to them.
    ASSERT_TRUE(RegisterPlugin());
    CRegistry& registry = CRegistry::Instance();
    registry.Reload();
    const std::string clsid = ClassIdText();
    int found = 0;
    // Adds one for each subkey equal to the class identifier, so a duplicate would show up as 2.
    for (const std::string& key : registry.EnumSubKeys("HKEY_CLASSES_ROOT\\CLSID"))
        found += key == clsid;
    EXPECT_EQ(found, 1);
    const std::string classKey = "HKEY_CLASSES_ROOT\\CLSID\\" + clsid;
    EXPECT_EQ(registry.EnumSubKeys(classKey).size(), 2u); // InprocServer32 and ProgID
    const auto server = registry.GetString(classKey + "\\InprocServer32", "");
    ASSERT_TRUE(server);
    // Both sides are resolved first, because the registered path may be spelled differently from
    // the relative one the test uses.
    EXPECT_EQ(fs::canonical(*server), fs::canonical(PluginPath()));
    // The reverse way: the program identifier has to lead back to the same class identifier.
    EXPECT_EQ(registry.GetString("HKEY_CLASSES_ROOT\\VRQT\\CLSID", ""), clsid);
    // Read through the machine-wide path and with a capital P in InProcServer32, unlike the lookup
    // above. The value has to be found under that spelling too.
    EXPECT_EQ(
        registry.GetString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\" + clsid + "\\InProcServer32",
                           "ThreadingModel"),
        "Both");
}

TEST(PluginRegistration, UnregisteringRemovesTheClassKeys) {
    ASSERT_TRUE(RegisterPlugin());
    const std::string tool = BuildDir() + "/tramvik-regsvr";
    // There is no other way to unregister here, so unlike registration this test requires the
    // tool.
    ASSERT_EQ(access(tool.c_str(), X_OK), 0);
    EXPECT_TRUE(RunTool({tool, "/u", "/s", PluginPath()}));
    CRegistry& registry = CRegistry::Instance();
    // The tool ran in its own process; without reading again the check below could see the keys as
    // they were before.
    registry.Reload();
    const std::string classKey = "HKEY_CLASSES_ROOT\\CLSID\\" + ClassIdText();
    // The list goes from the inner keys to the outer ones and includes the program identifier's
    // own branch, so a parent left behind empty is noticed as well.
    for (const std::string& key :
         {classKey + "\\InprocServer32", classKey + "\\ProgID", classKey,
          std::string("HKEY_CLASSES_ROOT\\VRQT\\CLSID"), std::string("HKEY_CLASSES_ROOT\\VRQT")})
        EXPECT_FALSE(registry.KeyExists(key)) << key;
    // This test does not use the ParserTest fixture, so it has to set up COM for itself.
    ComInit com;
    IUnknown* unknown = nullptr;
    // With the class keys gone, creating the object must fail because the class is unknown, not
    // for some later reason.
    EXPECT_EQ(CoCreateInstance(CLSID_ParserPlugin, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&unknown)),
              REGDB_E_CLASSNOTREG);
    // The registry folder is shared by the whole run, so the class is put back after its removal.
    ASSERT_TRUE(RegisterPlugin());
}

TEST_F(ParserTest, FindsTheTextsIdentifiersAndCoordinatesOfTheScript) {
    CTempDir dir;
    auto module = BuildFixtureModule("sample.rc", dir.Path());
    if (!module) GTEST_SKIP() << "mingw-w64 tools are not available";
    // Flags of 0 ask for an exact match of the language, which is what leaves one record per
    // dialog below.
    T_LST_RES_CONTAINER* list = Parse({*module}, 0x0409, 0);
    ASSERT_EQ(list->GetCount(), 1u);
    auto* container = static_cast<CContainerWin32*>(list->GetHead());
    EXPECT_EQ(container->m_strPath, *module);

    CResWin32Type* dialogs = FindType(container, 5);
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(dialogs->m_strDisplay, "Dialog");
    EXPECT_EQ(dialogs->m_nType, 5u);
    CResWin32Item* about = FindItem(dialogs, 100);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->m_strDisplay, "100");
    ASSERT_EQ(about->m_lstRecords.GetCount(), 1u); // German and Russian are filtered out
    auto* dlg = static_cast<CDialogWin32*>(about->m_lstRecords.GetHead());
    EXPECT_EQ(dlg->m_nLanguage, 0x0409u);
    EXPECT_EQ(dlg->m_bLoaded, 1);
    // The record finds its container by going up through its item and type, so this also checks
    // the links between them.
    EXPECT_EQ(dlg->GetContainer(), container);
    EXPECT_EQ(dlg->m_strTitle, "About Sample");
    EXPECT_EQ(dlg->m_x, 10);
    EXPECT_EQ(dlg->m_cy, 120);
    ASSERT_EQ(dlg->m_lstControls.GetCount(), 6u);
    EXPECT_EQ(dlg->m_lstControls.GetAt(2)->m_wId, 1001);
    EXPECT_EQ(dlg->m_lstControls.GetAt(2)->m_x, 55);
    EXPECT_EQ(dlg->m_lstControls.GetAt(2)->m_cx, 100);
    EXPECT_EQ(dlg->m_lstControls.GetAt(3)->m_strTitle, "Check &me");

    auto* menu = static_cast<CMenuWin32*>(FindItem(FindType(container, 4), 200)->m_lstRecords.GetHead());
    EXPECT_EQ(menu->m_pItems->GetAt(0)->m_pChildren->GetAt(0)->m_strText, "&Open...\tCtrl+O");
    EXPECT_EQ(menu->m_pItems->GetAt(0)->m_pChildren->GetAt(0)->m_nId, 40001u);
    auto* strings = static_cast<CStringRes*>(FindItem(FindType(container, 6), 2)->m_lstRecords.GetHead());
    EXPECT_EQ(strings->m_items[15].m_strText, "Last of block two");
    // Display names are the plug-in's own: they are checked here for types it knows, and further
    // down for a number it has no name for and for a named type.
    CResWin32Type* version = FindType(container, 16);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->m_strDisplay, "VersionInfo");
    CResWin32Type* unlisted = FindType(container, 15);
    ASSERT_NE(unlisted, nullptr);
    // A type without a display name of its own shows its number. Its resources are still read, as
    // generic records.
    EXPECT_EQ(unlisted->m_strDisplay, "15");
    EXPECT_NE(dynamic_cast<CResourceWin32*>(FindItem(unlisted, 7)->m_lstRecords.GetHead()), nullptr);
    CResWin32Type* named = nullptr;
    for (CResWin32Type* t : container->m_lstTypes)
        if (!t->m_bNumeric) named = t;
    ASSERT_NE(named, nullptr);
    // Named types are shown in quotation marks and have type number 0, which keeps them apart from
    // every numbered type.
    EXPECT_EQ(named->m_strDisplay, "\"MYDATA\"");
    EXPECT_EQ(named->m_nType, 0u);

    // The report lists every language; the filtered ones are parsed 0 and valid 1.
    ASSERT_NE(container->m_pResults, nullptr);
    int germanDialogs = 0;
    for (CParseReportEntry* e : container->m_pResults->m_lstReport) {
        // Icon groups are reported under the type "Icon" too, so the name is needed to tell them
        // apart: 1 is a single image and 300 is the group.
        EXPECT_FALSE(e->m_strType == "Icon" && e->m_strName == "1"); // single images have no entries
        if (e->m_strType == "Dialog" && e->m_strName == "100" && e->m_nLanguage == 0x0407) {
            ++germanDialogs;
            // Parsed and valid are separate answers. A resource left out by the language filter
            // has nothing wrong with it, in contrast to a malformed one, where both are 0.
            EXPECT_EQ(e->m_bParsed, 0);
            EXPECT_EQ(e->m_bValid, 1);
        }
    }
    EXPECT_EQ(germanDialogs, 1);
}

TEST_F(ParserTest, LanguageFilter) {
    CTempDir dir;
    auto module = BuildFixtureModule("sample.rc", dir.Path());
    if (!module) GTEST_SKIP() << "mingw-w64 tools are not available";
    // Parses the module afresh for each question and returns the languages of dialog 100 in list
    // order, so the expectations below depend on the filter alone.
    auto records = [&](DWORD language, DWORD flags) {
        T_LST_RES_CONTAINER* list = Parse({*module}, language, flags);
        auto* container = static_cast<CContainerWin32*>(list->GetHead());
        std::vector<DWORD> languages;
        for (CResWin32Base* r : FindItem(FindType(container, 5), 100)->m_lstRecords)
            languages.push_back(r->m_nLanguage);
        return languages;
    };
    // 0x0809 and 0x0409 share the primary language in the low ten bits, 0x009, and differ only in
    // the sublanguage. With the flag the request for one therefore finds the other; without it, on
    // the next line, nothing matches.
    EXPECT_EQ(records(0x0809, PARSE_IGNORE_SUBLANGUAGE), std::vector<DWORD>{0x0409});
    EXPECT_TRUE(records(0x0809, 0).empty());
    EXPECT_EQ(records(0x0407, 0), std::vector<DWORD>{0x0407});
    // Single icon images are read whatever their language; their group is filtered and reported.
    auto* container = static_cast<CContainerWin32*>(Parse({*module}, 0x0407, 0)->GetHead());
    EXPECT_FALSE(FindItem(FindType(container, 3), 1)->m_lstRecords.IsEmpty());
    // The item itself is still there. Filtering empties its list of records but does not remove it
    // from the tree.
    EXPECT_TRUE(FindItem(FindType(container, 14), 300)->m_lstRecords.IsEmpty());
    int groupEntries = 0;
    // Adds one for each entry that fits in all four respects, so both a missing and a repeated
    // report would fail the check.
    for (CParseReportEntry* e : container->m_pResults->m_lstReport)
        groupEntries +=
            e->m_strType == "Icon" && e->m_strName == "300" && e->m_bParsed == 0 && e->m_bValid == 1;
    EXPECT_EQ(groupEntries, 1);
    EXPECT_EQ(records(0x0409, PARSE_ANY_LANGUAGE), (std::vector<DWORD>{0x0407, 0x0409, 0x0419}));
}

TEST_F(ParserTest, MissingModulesGiveEmptyContainers) {
    CTempDir dir;
    WriteFileBytes(dir.File("not-a-module.dll"), "MZ but nothing else");
    T_LST_RES_CONTAINER* list = nullptr;
    // Asking before anything was parsed is allowed and gives a list that exists but is empty.
    ASSERT_EQ(m_parse->GetContainers(&list), S_OK);
    EXPECT_EQ(list->GetCount(), 0u);
    // Three paths give two containers: the empty path is passed over, while the missing file and
    // the file that only starts like a module each get a container without types.
    list = Parse({dir.File("missing.dll"), "", dir.File("not-a-module.dll")}, 0x0409, 0);
    ASSERT_EQ(list->GetCount(), 2u);
    for (CContainerBase* c : *list)
        EXPECT_TRUE(static_cast<CContainerWin32*>(c)->m_lstTypes.IsEmpty());
    EXPECT_EQ(static_cast<CContainerWin32*>(list->GetHead())->m_strPath, dir.File("missing.dll"));
}

namespace {

// Same bytes, except UTF-16 units that the record's code page cannot hold, which come back as '?'.
enum class Match { Same, Substituted, Different };
// Tells a harmless loss from a real error. Different lengths are always an error, because a
// substituted character still fills one unit.
Match Compare(const std::vector<BYTE>& original, const std::vector<BYTE>& rebuilt) {
    if (original == rebuilt) return Match::Same;
    if (original.size() != rebuilt.size()) return Match::Different;
    // Treats the data as pairs from offset 0 on, which fits because UTF-16 texts in these
    // resources start at even offsets.
    for (std::size_t i = 0; i + 1 < original.size(); i += 2) {
        const unsigned a = original[i] | (original[i + 1] << 8);
        const unsigned b = rebuilt[i] | (rebuilt[i + 1] << 8);
        // A unit may differ only if it was outside ASCII and came back as a question mark. 0x2192
        // turned into 0x003F passes; 0x0041 turned into 0x003F does not.
        if (a != b && !(a >= 0x80 && b == '?')) return Match::Different;
    }
    // With an odd length the loop never reaches the last byte, so it is compared by itself and has
    // to be the same.
    return original.size() % 2 == 0 || original.back() == rebuilt.back() ? Match::Substituted
                                                                         : Match::Different;
}

std::string FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    // If one sequence is the beginning of the other, the position reported is the length of the
    // shorter one.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at " + std::to_string(i);
}

} // namespace

// Adds the full way round to the parser fixture: parse a module, write the tree into a copy of it
// and compare both files with the platform's functions, independently of the plug-in's decoders.
class ModuleRoundTrip : public ParserTest {
protected:
    // Parses every language of `source`, writes the whole tree into a copy and compares every resource.
    void RoundTrip(const std::string& source, const std::string& folder, int& dialogsAndMenus) {
        const std::string copy = folder + "/" + fs::path(source).filename().string();
        // The update goes into a copy, so an installed module is never changed and the source
        // stays available for comparison. The folder must differ from that of the source, as the
        // file name is kept.
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        // Every language is needed: a record left out by the filter would have no content to write
        // into the copy.
        T_LST_RES_CONTAINER* list = Parse({source}, 0x0409, PARSE_ANY_LANGUAGE);
        ASSERT_EQ(list->GetCount(), 1u);
        auto* container = static_cast<CContainerWin32*>(list->GetHead());
        // Every dialog and menu decoded.
        for (CParseReportEntry* e : container->m_pResults->m_lstReport)
            EXPECT_TRUE(e->m_bParsed && e->m_bValid)
                << e->m_strType << " " << e->m_strName << " " << e->m_strProblem;
        // The container's path decides which file WriteResources changes. Pointing it at the copy
        // sends the tree parsed from one file into another.
        container->m_strPath = Copy(copy);
        ASSERT_EQ(m_parse->WriteResources(list, 0), S_OK);
        const ResourceMap before = ReadModuleResources(source);
        const ResourceMap after = ReadModuleResources(copy);
        // A module that could not be read gives an empty map, and two empty maps would compare
        // equal.
        ASSERT_FALSE(before.empty());
        // Equal counts together with finding every key of the first map in the second prove that
        // nothing was lost and nothing was added.
        ASSERT_EQ(before.size(), after.size());
        int substituted = 0;
        for (const auto& [key, bytes] : before) {
            auto it = after.find(key);
            ASSERT_NE(it, after.end()) << key;
            const Match m = Compare(bytes, it->second);
            // Characters that the code page of a language lacks are accepted here and only
            // counted; any other change is an error.
            EXPECT_NE(m, Match::Different)
                << source << " " << key << ": " << FirstDifference(bytes, it->second);
            substituted += m == Match::Substituted;
            // Searching backwards from position 0 tests for a prefix: keys beginning with "#4/"
            // are menus and those with "#5/" dialogs.
            if (key.rfind("#4/", 0) == 0 || key.rfind("#5/", 0) == 0) ++dialogsAndMenus;
        }
        // Printed rather than failed, since the substitutions follow from the code page and not
        // from the layout of the resource.
        if (substituted)
            std::printf("%s: %d resource(s) with characters outside their language's code page\n",
                        source.c_str(), substituted);
    }
};

TEST_F(ModuleRoundTrip, FixtureModuleIsRewrittenByteForByte) {
    CTempDir dir;
    auto module = BuildFixtureModule("sample.rc", dir.Path());
    if (!module) GTEST_SKIP() << "mingw-w64 tools are not available";
    // RoundTrip() keeps the file name, so the copy needs a folder of its own beside the source.
    fs::create_directory(dir.File("out"));
    int count = 0;
    RoundTrip(*module, dir.File("out"), count);
    EXPECT_EQ(count, 7); // three About dialogs, Options, two English menus and the Russian one
    // Every resource is the same, byte for byte (no text of the script leaves its code page).
    EXPECT_EQ(ReadModuleResources(*module), ReadModuleResources(dir.File("out/sample.dll")));
}

TEST_F(ModuleRoundTrip, WineModulesAreRewrittenByteForByte) {
    const char* folders[] = {"/usr/lib/x86_64-linux-gnu/wine/x86_64-windows", "/usr/lib/wine/x86_64-windows",
                             "/usr/lib64/wine/x86_64-windows"};
    std::string folder;
    // When several of the folders exist, the last one in the list wins.
    for (const char* f : folders)
        if (fs::exists(std::string(f) + "/comdlg32.dll")) folder = f;
    if (folder.empty()) GTEST_SKIP() << "no wine modules installed";
    CTempDir dir;
    int count = 0;
    for (const char* name : {"comdlg32.dll", "comctl32.dll", "shell32.dll", "notepad.exe", "regedit.exe"}) {
        const std::string path = folder + "/" + name;
        // Installations differ in what they contain. The total at the end makes sure that enough
        // was compared all the same.
        if (!fs::exists(path)) continue;
        SCOPED_TRACE(name);
        RoundTrip(path, dir.Path(), count);
    }
    EXPECT_GT(count, 100);
}

// Plays a host that builds a tree from nothing: the objects come from CreateByName, AddResource()
// and AddRecord() link them in both directions, and FreeList() gives them back. The tests write
// such trees and then read the module again.
class HostBuiltTree : public ParserTest {
protected:
    // A container for `path` holding one type with one item; returns the item.
    CResWin32Item* AddResource(CContainerWin32* container, const CResId& type, const CResId& name) {
        // An existing type with the same kind, number and name is used again, so two dialogs end
        // up as two items of one type.
        CResWin32Type* t = nullptr;
        for (CResWin32Type* existing : container->m_lstTypes)
            if (existing->m_bNumeric == type.m_bNumeric && existing->m_nId == type.m_nId &&
                existing->m_strName == type.m_strName)
                t = existing;
        if (!t) {
            t = Create<CResWin32Type>("CResWin32Type");
            t->m_bNumeric = type.m_bNumeric;
            t->m_nId = type.m_nId;
            // Named types get 0 here, just as in a tree that comes from parsing.
            t->m_nType = type.m_bNumeric ? type.m_nId : 0;
            t->m_strName = Copy(type.m_strName);
            t->m_pContainer = container;
            container->m_lstTypes.AddTail(t);
        }
        auto* item = Create<CResWin32Item>("CResWin32Item");
        item->m_bNumeric = name.m_bNumeric;
        item->m_nId = name.m_nId;
        item->m_strName = Copy(name.m_strName);
        // Lists lead down and pointers like this one lead up. Both have to be set by the host,
        // because adding to a list does not fill the link back.
        item->m_pType = t;
        // Unlike types, items are always added, even when one of the same name exists.
        // ObjectsByName relies on this.
        t->m_lstItems.AddTail(item);
        return item;
    }
    // As with Create(), the class name has to fit T, since the cast is unchecked.
    template <class T> T* AddRecord(CResWin32Item* item, const std::string& className, DWORD language) {
        T* record = Create<T>(className);
        record->m_nLanguage = language;
        record->m_pItem = item;
        item->m_lstRecords.AddTail(record);
        return record;
    }
    void SetRaw(CResourceWin32* record, const std::string& bytes, DWORD& sizeField) {
        // The buffer is allocated through the interface because the plug-in frees it together with
        // the record; memory from the test's own allocator would not belong to it.
        m_parse->AllocBuffer(&record->m_pData, UINT(bytes.size()));
        std::memcpy(record->m_pData, bytes.data(), bytes.size());
        // The size goes into a field named by the caller, because record classes differ in which
        // field holds it.
        sizeField = DWORD(bytes.size());
    }
    void FreeList(T_LST_RES_CONTAINER* list) {
        // The contents go first, while the list can still lead to them. The list object itself is
        // not freed by this call and is deleted by the host.
        EXPECT_EQ(m_parse->FreeListItems(list), S_OK);
        list->RemoveAll();
        delete list;
    }
};

TEST_F(HostBuiltTree, RecordsWrittenThroughIParseReadBackEqual) {
    CTempDir dir;
    auto module = BuildFixtureModule("sample.rc", dir.Path());
    if (!module) GTEST_SKIP() << "mingw-w64 tools are not available";
    auto* list = Create<T_LST_RES_CONTAINER>("T_LST_RES_CONTAINER");
    auto* container = Create<CContainerWin32>("CContainerWin32");
    // A container fresh from the plug-in carries this placeholder, so the host has to set a real
    // path before writing.
    EXPECT_EQ(container->m_strPath, "INIT");
    container->m_strPath = Copy(*module);
    list->AddTail(container);

    // The numbers convert to resource identifiers on the way in; the menu below uses the text
    // "MAINMENU" in the same place to get a named resource.
    auto* dlg = AddRecord<CDialogWin32>(AddResource(container, WORD(5), WORD(500)), "RT_DIALOG", 0x0407);
    dlg->m_dwStyle = 0x80C800C0;
    dlg->m_x = 1, dlg->m_y = 2, dlg->m_cx = 300, dlg->m_cy = 150;
    // Texts are stored in the code page of the record's language, 1252 for German. The literal is
    // split so that the "b" and "e" are not taken into the hexadecimal escape.
    dlg->m_strTitle = Copy("\xDC"
                           "bersetzt");
    dlg->m_strFont = Copy("Tahoma");
    dlg->m_wPointSize = 8;
    auto* button = Create<CONTROL>("CONTROL");
    // The style combines WS_CHILD, WS_VISIBLE and WS_TABSTOP.
    button->m_dwStyle = 0x50010000;
    button->m_dwExStyle = 0;
    button->m_x = 5, button->m_y = 6, button->m_cx = 50, button->m_cy = 14;
    button->m_wId = 1;
    button->m_bClassOrdinal = 1;
    button->m_wClassId = 0x80;
    button->m_bClassDoubleMarker = 0;
    button->m_bTitleOrdinal = 0;
    button->m_wTitleId = 0;
    button->m_strTitle = Copy("Schlie\xDF"
                              "en");
    button->m_wExtraCount = 2;
    // The creation data is part of the control and is freed with it, so it too has to come from
    // the plug-in. m_wExtraCount must equal the number of bytes allocated.
    m_parse->AllocBuffer(&button->m_pExtra, 2);
    button->m_pExtra[0] = 0xAB;
    button->m_pExtra[1] = 0xCD;
    button->m_dwHelpID = 0;
    button->m_wIdHigh = 0;
    dlg->m_lstControls.AddTail(button);
    // The encoder's item count does not follow the list; the host keeps the two in step.
    dlg->m_wItemCount = 1;

    auto* menu = AddRecord<CMenuWin32>(AddResource(container, WORD(4), "MAINMENU"), "RT_MENU", 0x0407);
    menu->m_pItems = Create<T_LST_MENUITEM>("T_LST_MENUITEM");
    auto* popup = Create<MENUITEM>("MENUITEM");
    popup->m_strText = Copy("&Datei");
    // The only entry of the top level is also its last, so it carries the end bit as well as the
    // popup bit.
    popup->m_wFlags = MF_POPUP | MF_END;
    // AddTail() returns the position of the new entry, 0 here, and that is the value the field
    // holds in a parsed menu.
    popup->m_posNext = menu->m_pItems->AddTail(popup);
    popup->m_pChildren = Create<T_LST_MENUITEM>("T_LST_MENUITEM");
    auto* exit = Create<MENUITEM>("MENUITEM");
    exit->m_strText = Copy("&Beenden");
    exit->m_wFlags = MF_END;
    exit->m_nId = 40002;
    exit->m_pParent = popup;
    // The list that contains the parent, thus the top level, not the popup's own list into which
    // the item goes.
    exit->m_pParentList = menu->m_pItems;
    exit->m_posNext = popup->m_pChildren->AddTail(exit);

    auto* strings = AddRecord<CStringRes>(AddResource(container, WORD(6), WORD(3)), "RT_STRING", 0x0407);
    strings->m_items[2].m_strText = Copy("Zweiter Eintrag");
    // The host marks the place as used. The count of strings in the block is left alone, yet it
    // reads back as 1 below.
    strings->m_items[2].m_bPresent = 1;

    auto* accel =
        AddRecord<CAcceleratorWin32>(AddResource(container, WORD(9), WORD(7)), "RT_ACCELERATOR", 0x0407);
    // The length is given because the data contains zero bytes; without it the string would end
    // before the second byte.
    SetRaw(accel, std::string("\x0B\x00\x4F\x00\x41\x9C\x00\x00", 8), accel->m_nSize);

    auto* version = AddRecord<CVersionWin32>(AddResource(container, WORD(16), WORD(1)), "RT_VERSION", 0x0407);
    version->m_root.m_strKey = Copy("VS_VERSION_INFO");
    m_parse->AllocBuffer(&version->m_root.m_pValue, 52);
    // The fixed block is 52 bytes and is cleared before one byte is set, so that no leftover
    // memory reaches the module. The byte is looked for again after reading back.
    std::memset(version->m_root.m_pValue, 0, 52);
    version->m_root.m_pValue[0] = 0xBD;
    version->m_root.m_nValueSize = 52;
    version->m_root.m_pChildren = Create<T_LST_KEYDATA>("T_LST_KEYDATA");
    auto* sfi = Create<KEYDATA>("KEYDATA");
    sfi->m_strKey = Copy("StringFileInfo");
    sfi->m_bText = 1;
    // The tree is linked from the root down. A node may get its children after it was added, as
    // the lists hold pointers.
    version->m_root.m_pChildren->AddTail(sfi);
    sfi->m_pChildren = Create<T_LST_KEYDATA>("T_LST_KEYDATA");
    auto* table = Create<KEYDATA>("KEYDATA");
    table->m_strKey = Copy("040704B0");
    table->m_bText = 1;
    sfi->m_pChildren->AddTail(table);
    table->m_pChildren = Create<T_LST_KEYDATA>("T_LST_KEYDATA");
    auto* company = Create<KEYDATA>("KEYDATA");
    company->m_strKey = Copy("CompanyName");
    company->m_bText = 1;
    company->m_strValue = Copy("Beispiel GmbH");
    table->m_pChildren->AddTail(company);

    ASSERT_EQ(m_parse->WriteResources(list, 0), S_OK);
    // Freed before the module is read again, so whatever the checks below find can only come from
    // the file.
    FreeList(list);

    // The module now holds exactly these resources.
    const ResourceMap written = ReadModuleResources(*module);
    // The module had all resources of the script before. Five remain, so writing with this flag
    // value of 0 replaces the whole set instead of merging into it.
    EXPECT_EQ(written.size(), 5u);
    T_LST_RES_CONTAINER* parsed = Parse({*module}, 0x0407, 0);
    auto* c = static_cast<CContainerWin32*>(parsed->GetHead());
    auto* d = static_cast<CDialogWin32*>(FindItem(FindType(c, 5), 500)->m_lstRecords.GetHead());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_strTitle, "\xDC"
                             "bersetzt");
    EXPECT_EQ(d->m_cx, 300);
    EXPECT_EQ(d->m_strFont, "Tahoma");
    ASSERT_EQ(d->m_lstControls.GetCount(), 1u);
    EXPECT_EQ(d->m_lstControls.GetHead()->m_strTitle, "Schlie\xDF"
                                                      "en");
    EXPECT_EQ(d->m_lstControls.GetHead()->m_wExtraCount, 2);
    EXPECT_EQ(d->m_lstControls.GetHead()->m_pExtra[1], 0xCD);
    CResWin32Type* menus = FindType(c, 4);
    ASSERT_NE(menus, nullptr);
    // FindItem() compares numbers only, so the named menu is taken as the first item of its type.
    ASSERT_EQ(menus->m_lstItems.GetHead()->m_strName, "MAINMENU");
    auto* m = static_cast<CMenuWin32*>(menus->m_lstItems.GetHead()->m_lstRecords.GetHead());
    EXPECT_EQ(m->m_pItems->GetHead()->m_strText, "&Datei");
    EXPECT_EQ(m->m_pItems->GetHead()->m_pChildren->GetHead()->m_strText, "&Beenden");
    EXPECT_EQ(m->m_pItems->GetHead()->m_pChildren->GetHead()->m_nId, 40002u);
    auto* s = static_cast<CStringRes*>(FindItem(FindType(c, 6), 3)->m_lstRecords.GetHead());
    EXPECT_EQ(s->m_items[2].m_strText, "Zweiter Eintrag");
    EXPECT_EQ(s->m_wCount, 1);
    auto* a = static_cast<CAcceleratorWin32*>(FindItem(FindType(c, 9), 7)->m_lstRecords.GetHead());
    ASSERT_EQ(a->m_nSize, 8u);
    // Accelerator tables are not decoded, so their eight bytes have to come back exactly as they
    // went in.
    EXPECT_EQ(std::memcmp(a->m_pData, "\x0B\x00\x4F\x00\x41\x9C\x00\x00", 8), 0);
    auto* v = static_cast<CVersionWin32*>(FindItem(FindType(c, 16), 1)->m_lstRecords.GetHead());
    EXPECT_EQ(v->m_root.m_pValue[0], 0xBD);
    EXPECT_EQ(v->m_root.m_pChildren->GetHead()->m_pChildren->GetHead()->m_pChildren->GetHead()->m_strValue,
              "Beispiel GmbH");
}

TEST_F(HostBuiltTree, MalformedResourcesAreReportedAndTheRestIsRead) {
    CTempDir dir;
    auto module = BuildFixtureModule("sample.rc", dir.Path());
    if (!module) GTEST_SKIP() << "mingw-w64 tools are not available";
    // The templates of the two English dialogs as parsed.
    T_LST_RES_CONTAINER* parsed = Parse({*module}, 0x0409, 0);
    auto* source = static_cast<CContainerWin32*>(parsed->GetHead());
    auto* about = static_cast<CDialogWin32*>(FindItem(FindType(source, 5), 100)->m_lstRecords.GetHead());
    auto* options = static_cast<CDialogWin32*>(FindItem(FindType(source, 5), 101)->m_lstRecords.GetHead());
    // A parsed dialog keeps its template undecoded in m_pData. It is copied out here because the
    // bytes are needed after the module is rewritten and parsed anew.
    const std::string aboutBytes(reinterpret_cast<const char*>(about->m_pData), about->m_nSize);
    const std::string optionsBytes(reinterpret_cast<const char*>(options->m_pData), options->m_nSize);

    // A module with a dialog cut short, a string block of the wrong size, a menu without an end, and a
    // good dialog.
    auto* list = Create<T_LST_RES_CONTAINER>("T_LST_RES_CONTAINER");
    auto* container = Create<CContainerWin32>("CContainerWin32");
    container->m_strPath = Copy(*module);
    list->AddTail(container);
    struct Raw {
        WORD type, name;
        std::string bytes;
    };
    // 40 of the first dialog's bytes cut it in the middle. The string block has one text of three
    // units, 2 + 6 = 8 bytes, and none of the other fifteen entries. Explicit lengths keep the
    // zero bytes of the literals.
    const Raw raws[] = {{5, 100, aboutBytes.substr(0, 40)},
                        {5, 101, optionsBytes},
                        {6, 2,
                         std::string("\x03\x00"
                                     "a\0b\0c\0",
                                     8)},
                        {4, 201, std::string("\0\0\0\0\0\0\x01\0A\0\0\0", 12)}};
    for (const Raw& raw : raws) {
        // Generic records let the host write bytes that no encoder would produce, whatever the
        // resource type says.
        auto* record =
            AddRecord<CResourceWin32>(AddResource(container, raw.type, raw.name), "CResourceWin32", 0x0409);
        SetRaw(record, raw.bytes, record->m_nSize);
    }
    ASSERT_EQ(m_parse->WriteResources(list, 0), S_OK);
    FreeList(list);

    parsed = Parse({*module}, 0x0409, 0);
    container = static_cast<CContainerWin32*>(parsed->GetHead());
    // A resource that cannot be decoded keeps its place in the tree but has no record, just like
    // one that was filtered out. Only the report tells the two apart.
    EXPECT_TRUE(FindItem(FindType(container, 5), 100)->m_lstRecords.IsEmpty());
    EXPECT_TRUE(FindItem(FindType(container, 6), 2)->m_lstRecords.IsEmpty());
    EXPECT_TRUE(FindItem(FindType(container, 4), 201)->m_lstRecords.IsEmpty());
    std::map<std::string, std::string> problems;
    for (CParseReportEntry* e : container->m_pResults->m_lstReport)
        if (!e->m_bValid) {
            EXPECT_EQ(e->m_bParsed, 0);
            // Keys such as "Dialog 100" name the resource as the report shows it. A repeated entry
            // would overwrite the first and not add to the count.
            problems[e->m_strType + " " + e->m_strName] = e->m_strProblem;
        }
    ASSERT_EQ(problems.size(), 3u);
    // Only a part of each message is compared, enough to tell the three reasons apart.
    EXPECT_NE(problems["Dialog 100"].find("dialog template is cut short"), std::string::npos);
    EXPECT_NE(problems["Stringtable 2"].find("wrong size"), std::string::npos);
    EXPECT_NE(problems["Menu 201"].find("no end"), std::string::npos);
    // The rest of the module is read.
    CResWin32Item* good = FindItem(FindType(container, 5), 101);
    ASSERT_FALSE(good->m_lstRecords.IsEmpty());
    EXPECT_EQ(static_cast<CDialogWin32*>(good->m_lstRecords.GetHead())->m_strTitle, "Options");

    // Read to be rewritten, the malformed resources are kept as their bytes and written back unchanged.
    for (int pass = 0; pass < 2; ++pass) {
        // The rewrite flag changes what happens on a failed decode: the resource comes back as a
        // raw record instead of being left out, so that writing the tree does not lose it.
        parsed = Parse({*module}, 0x0409, PARSE_ANY_LANGUAGE | PARSE_FOR_REWRITE);
        container = static_cast<CContainerWin32*>(parsed->GetHead());
        for (const Raw& raw : raws) {
            CResWin32Item* item = FindItem(FindType(container, raw.type), raw.name);
            ASSERT_EQ(item->m_lstRecords.GetCount(), 1u) << raw.type << " " << raw.name;
            auto* record = dynamic_cast<CResourceWin32*>(item->m_lstRecords.GetHead());
            // Even a resource kept only as bytes counts as loaded in this mode.
            ASSERT_TRUE(record && record->m_bLoaded);
            if (raw.type == 5 && raw.name == 101) continue; // decoded
            EXPECT_EQ(record->Kind(), RecordKind::Raw);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->m_pData), record->m_nSize),
                      raw.bytes);
        }
        if (pass == 0) {
            // The first round writes back what it has read. The second parses the result, so its
            // checks prove that the bytes also survived the writing.
            ASSERT_EQ(m_parse->WriteResources(parsed, 0), S_OK);
        }
    }
}

TEST_F(HostBuiltTree, FailedUpdatesAreReported) {
    CTempDir dir;
    auto* list = Create<T_LST_RES_CONTAINER>("T_LST_RES_CONTAINER");
    auto* container = Create<CContainerWin32>("CContainerWin32");
    container->m_strPath = Copy(dir.File("missing.dll"));
    list->AddTail(container);
    auto* record = AddRecord<CResourceWin32>(AddResource(container, WORD(10), WORD(1)), "RT_RCDATA", 0x0409);
    SetRaw(record, "data", record->m_nSize);
    // The file does not exist, so both the update and the removal must fail with an error the host
    // can see.
    EXPECT_EQ(m_parse->WriteResources(list, 0), E_FAIL);
    EXPECT_EQ(m_parse->DeleteResources(list), E_FAIL);
    // The failed attempts must not have created the file either.
    EXPECT_FALSE(fs::exists(dir.File("missing.dll")));
    FreeList(list);
    // An empty list writes nothing and succeeds.
    auto* empty = Create<T_LST_RES_CONTAINER>("T_LST_RES_CONTAINER");
    EXPECT_EQ(m_parse->WriteResources(empty, 0), S_OK);
    FreeList(empty);
}

TEST_F(HostBuiltTree, DeleteRemovesOnlyTheListedLanguage) {
    CTempDir dir;
    auto module = BuildFixtureModule("sample.rc", dir.Path());
    if (!module) GTEST_SKIP() << "mingw-w64 tools are not available";
    auto* list = Create<T_LST_RES_CONTAINER>("T_LST_RES_CONTAINER");
    auto* container = Create<CContainerWin32>("CContainerWin32");
    container->m_strPath = Copy(*module);
    list->AddTail(container);
    // The record is left without content, since removal goes by type, name and language alone.
    AddRecord<CDialogWin32>(AddResource(container, WORD(5), WORD(100)), "RT_DIALOG", 0x0407);
    const ResourceMap before = ReadModuleResources(*module);
    EXPECT_EQ(m_parse->DeleteResources(list), S_OK);
    FreeList(list);
    ResourceMap after = ReadModuleResources(*module);
    // The keys use decimal languages: 1031 is 0x0407, German, and 1033 is 0x0409, English.
    EXPECT_EQ(after.count("#5/#100/1031"), 0u);
    EXPECT_EQ(after.count("#5/#100/1033"), 1u);
    // One resource less in total means that every other one, in whatever language, was left in
    // place.
    EXPECT_EQ(after.size(), before.size() - 1);
}

TEST_F(HostBuiltTree, RetriedBuildIsWrittenAndKeepsItsCounter) {
    CTempDir dir;
    auto module = BuildFixtureModule("sample.rc", dir.Path());
    if (!module) GTEST_SKIP() << "mingw-w64 tools are not available";
    auto* list = Create<T_LST_RES_CONTAINER>("T_LST_RES_CONTAINER");
    auto* container = Create<CContainerWin32>("CContainerWin32");
    container->m_strPath = Copy(*module);
    list->AddTail(container);
    auto* strings = AddRecord<CStringRes>(AddResource(container, WORD(6), WORD(1)), "RT_STRING", 0x0409);
    // Sixteen strings of 20,002 bytes make 320,032, above the 256 KB of a first build, so writing
    // needs a second attempt.
    for (CStringItem& item : strings->m_items)
        item.m_strText = Copy(std::string(10000, 'x'));
    ASSERT_EQ(m_parse->WriteResources(list, 0), S_OK);
    // The counter starts at 1 and is raised once by WriteResources, without any action by the
    // host. It is not set back after the success.
    EXPECT_EQ(strings->m_nRetry, 2u);
    FreeList(list);
    const ResourceMap after = ReadModuleResources(*module);
    // Writing replaces the module's resources, so the block is the only one left and can be taken
    // as the first entry.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.begin()->second.size(), 16u * 20002);
}

TEST_F(HostBuiltTree, ObjectsByName) {
    // `name` is what the host asks for and `kind` the class it should get. Lookup is exact:
    // "rt_dialog" in lower case and an unknown word both end in the generic record, while "240"
    // and "RT_DLGINIT" mean the same class.
    struct Case {
        const char* name;
        const char* kind;
    };
    // The dynamic type of what CreateByName makes, seen through typeid of the polymorphic records.
    const Case records[] = {{"RT_DIALOG", "CDialogWin32"},
                            {"rt_dialog", "CResourceWin32"},
                            {"240", "CDlgInitWin32"},
                            {"RT_DLGINIT", "CDlgInitWin32"},
                            {"RT_STRING", "CStringRes"},
                            {"CStringRes", "CStringRes"},
                            {"RT_VERSION", "CVersionWin32"},
                            {"RT_MENU", "CMenuWin32"},
                            {"RT_BITMAP", "CBitmapWin32"},
                            {"RT_GROUP_ICON", "CGroupIconWin32"},
                            {"RT_GROUP_CURSOR", "CGroupCursorWin32"},
                            {"RT_ICON", "CIconWin32"},
                            {"RT_CURSOR", "CCursorWin32"},
                            {"RT_ACCELERATOR", "CAcceleratorWin32"},
                            {"CResourceWin32", "CResourceWin32"},
                            {"ANYTHING", "CResourceWin32"}};
    auto* list = Create<T_LST_RES_CONTAINER>("T_LST_RES_CONTAINER");
    auto* container = Create<CContainerWin32>("CContainerWin32");
    list->AddTail(container);
    for (const Case& c : records) {
        auto* record = Create<CResWin32Base>(c.name);
        ASSERT_NE(record, nullptr);
        // typeid is applied to the object and not the pointer, so it gives the class that was
        // really made. The text is the compiler's form of the name, which may have characters in
        // front of the class name.
        const std::string type = typeid(*record).name();
        EXPECT_NE(type.find(c.kind), std::string::npos) << c.name << " gave " << type;
        // The class name has to stand at the very end, so a longer name that merely contains it is
        // not accepted.
        EXPECT_EQ(type.find(c.kind) + std::strlen(c.kind), type.size()) << c.name << " gave " << type;
        // A new record starts with counter 1, no data and not loaded. A host may rely on these
        // values without setting them.
        EXPECT_EQ(record->m_nRetry, 1u);
        EXPECT_EQ(record->m_pData, nullptr);
        EXPECT_EQ(record->m_bLoaded, 0);
        // Makes a holder: the type is found again from the second round on, but a new item is
        // added each time, which is why the tail is taken below.
        AddRecord<CResourceWin32>(AddResource(container, WORD(99), WORD(1)), "CResourceWin32", 0);
        // Hand the record to an item so that the list frees it.
        CResWin32Item* item = container->m_lstTypes.GetHead()->m_lstItems.GetTail();
        item->m_lstRecords.AddTail(record);
    }
    // A group keeps its size in its own field, so the general one has to be zero from the start.
    // It joins an item of the tree to be freed along with it.
    auto* group = Create<CGroupIconWin32>("RT_GROUP_ICON");
    EXPECT_EQ(group->m_nSize, 0u);
    container->m_lstTypes.GetHead()->m_lstItems.GetHead()->m_lstRecords.AddTail(group);
    FreeList(list);

    // A T_LST_MENUITEM deleted directly leaves its items alive.
    auto* items = Create<T_LST_MENUITEM>("T_LST_MENUITEM");
    auto* item = Create<MENUITEM>("MENUITEM");
    items->AddTail(item);
    // Deleting the list does not touch the item, so the pointer stays valid and can go into a
    // second list, which then frees it through FreeListItems().
    delete items;
    auto* holder = Create<T_LST_MENUITEM>("T_LST_MENUITEM");
    holder->AddTail(item);
    EXPECT_EQ(m_parse->FreeListItems(holder), S_OK);
    EXPECT_EQ(holder->GetCount(), 0u);
    EXPECT_EQ(m_parse->FreeListItems(holder), S_OK); // empty: nothing happens
    // FreeListItems() empties the list but leaves the object to the host.
    delete holder;

    CTest* first = nullptr;
    CTest* second = nullptr;
    EXPECT_EQ(m_parse->TestString(), S_OK);
    EXPECT_EQ(m_parse->TestPointer(&first), S_OK);
    // Both calls have to give the same object. It belongs to the plug-in, so the test does not
    // delete it.
    EXPECT_EQ(m_parse->TestPointer(&second), S_OK);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->m_strText, "This CTest Class was passed by pointer to the Application");
    const std::string text = "shared text";
    std::string target;
    EXPECT_EQ(m_parse->CopyString(&target, &text), S_OK);
    EXPECT_EQ(target, text);
    // The copy needs characters of its own: if both strings shared them, a change or release on
    // one side would reach the other.
    EXPECT_NE(static_cast<const void*>(target.data()), static_cast<const void*>(text.data()));
}

TEST_F(ParserTest, IconsAndCursorsOnly) {
    CTempDir dir;
    auto module = BuildFixtureModule("sample.rc", dir.Path());
    if (!module) GTEST_SKIP() << "mingw-w64 tools are not available";
    const std::vector<std::string> files{*module};
    ASSERT_EQ(m_parse->ParseIconsAndCursors(&files), S_OK);
    T_LST_RES_CONTAINER* list = nullptr;
    m_parse->GetContainers(&list);
    auto* container = static_cast<CContainerWin32*>(list->GetHead());
    // This way of reading reports nothing, whereas ParseFiles gives an entry for each group.
    EXPECT_TRUE(container->m_pResults->m_lstReport.IsEmpty());
    for (CResWin32Type* t : container->m_lstTypes) {
        // Cursor, icon, cursor group and icon group, in the order of the numbers 1, 3, 12 and 14.
        const bool image =
            t->m_bNumeric && (t->m_nId == 1 || t->m_nId == 3 || t->m_nId == 12 || t->m_nId == 14);
        if (image) {
            EXPECT_FALSE(t->m_strDisplay.empty());
            for (CResWin32Item* item : t->m_lstItems)
                for (CResWin32Base* r : item->m_lstRecords) {
                    // The records are listed but count as not loaded, and they point to no report
                    // entry, so code that follows that pointer has to allow for null.
                    EXPECT_EQ(r->m_bLoaded, 0);
                    EXPECT_EQ(static_cast<CResourceWin32*>(r)->m_pReportEntry, nullptr);
                }
        } else if (t->m_bNumeric) {
            // Other numbered types appear in the tree as bare entries, without a display name and
            // without items.
            EXPECT_TRUE(t->m_strDisplay.empty()) << t->m_nId;
            EXPECT_TRUE(t->m_lstItems.IsEmpty()) << t->m_nId;
        }
    }
    auto* group =
        static_cast<CGroupIconWin32*>(FindItem(FindType(container, 14), 300)->m_lstRecords.GetHead());
    ASSERT_NE(group, nullptr);
    // The size of the group is filled in although the record is not marked as loaded.
    EXPECT_GT(group->m_nImageSize, 0u);
}

TEST_F(ParserTest, PluginStaysLoadedAfterItsObjectsAreReleased) {
    m_parse->Release();
    // Cleared so that TearDown() does not release the interface a second time.
    m_parse = nullptr;
    // Asks COM to unload every server that agrees to it. The plug-in's refusal, checked below, is
    // what keeps it in memory.
    CoFreeUnusedLibraries();
    // With RTLD_NOLOAD this returns a handle only for a library that is already loaded, so the
    // test cannot load the plug-in by accident.
    void* module = dlopen(PluginPath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr); // still loaded
    auto canUnload = reinterpret_cast<PFN_DllCanUnloadNow>(dlsym(module, kDllCanUnloadNowName));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_FALSE);
    // The successful dlopen() added a reference even without loading anything, and this gives it
    // back.
    dlclose(module);
}

TEST_F(ParserTest, FindAndEnumerate) {
    CTempDir dir;
    auto module = BuildFixtureModule("sample.rc", dir.Path());
    if (!module) GTEST_SKIP() << "mingw-w64 tools are not available";
    T_LST_RES_CONTAINER* list = Parse({*module}, 0x0409, PARSE_ANY_LANGUAGE);
    CContainerBase* container = list->GetHead();
    CResWin32Base* german = container->Find(WORD(5), WORD(100), 0x0407, 0);
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->m_nLanguage, 0x0407u);
    EXPECT_EQ(static_cast<CDialogWin32*>(german)->m_strTitle, "\xDC"
                                                              "ber Beispiel");
    // 0x0C07 is German too, with another sublanguage. Find() does not fall back from one to the
    // other.
    EXPECT_EQ(container->Find(WORD(5), WORD(100), 0x0C07, 0), nullptr);
    EXPECT_EQ(container->Find(WORD(5), WORD(100), 0x0C07, 1), nullptr); // no neutral version
    EXPECT_NE(container->Find("MYDATA", "HELLO", 0x0409, 0), nullptr);
    // Names are compared with their case, and on the next line the text "100" is not the number
    // 100.
    EXPECT_EQ(container->Find("MYDATA", "hello", 0x0409, 0), nullptr);
    EXPECT_EQ(container->Find(WORD(5), "100", 0x0409, 0), nullptr);

    struct Seen {
        std::vector<std::string> texts;
        int records = 0;
    } seen;
    // The callback is a plain function pointer, so the collected texts travel through the user
    // argument. Each call gives a depth and a text.
    container->Enumerate(
        [](const std::string& text, int level, CResWin32Base* record, void* user) {
            auto* s = static_cast<Seen*>(user);
            s->texts.push_back(std::to_string(level) + " " + text);
            // The record is null for entries that only group others, so this counts the resources
            // and not the lines.
            s->records += record != nullptr;
        },
        &seen);
    ASSERT_FALSE(seen.texts.empty());
    // Level 0 is the module's path, level 1 a type and level 2 a resource with its language. The
    // prefix added in the callback lets the checks cover depth and text together.
    EXPECT_EQ(seen.texts.front(), "0 " + *module);
    EXPECT_NE(std::find(seen.texts.begin(), seen.texts.end(), "1 Dialog"), seen.texts.end());
    EXPECT_NE(std::find(seen.texts.begin(), seen.texts.end(), "2 100 (0x0419)"), seen.texts.end());
    EXPECT_NE(std::find(seen.texts.begin(), seen.texts.end(), "2 \"HELLO\" (0x0409)"), seen.texts.end());
    EXPECT_GT(seen.records, 15);
}
