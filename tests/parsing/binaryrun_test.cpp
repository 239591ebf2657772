// A 64-bit program exported with translated strings, run under wine; the version information it is
// written with, read back by windres; the export's messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "model/runcontext.h"
#include "model/stringtable.h"
#include "model/versioninfo.h"
#include "parsing/binary/binarybridge.h"
#include "platform/com/com.h"
#include "tests/parsing/pluginsetup.h"
#include "tests/support/fakes.h"
#include "tests/support/languages.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace {

// Replace existing: every kind translated; the same with Add to existing; and Add in place.
constexpr const char* kReplace = "110111101";
constexpr const char* kAdd = "110111111";
constexpr const char* kAddInPlace = "111111111";

void TranslateIntoGerman(CTransPiece& piece, const std::string& text) {
    CTextPiece target{int(kGerman)};
    target.SetText(text);
    piece.SetTarget(CAppRun(), target);
    piece.SetTranslated(true);
}

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

class BinaryRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_registered = plugintest::RegisterPlugin();
        s_shared = std::make_unique<CTempDir>();
    }
    static void TearDownTestSuite() {
        s_shared.reset();
        plugintest::UnregisterPlugin();
    }
    void SetUp() override {
        ASSERT_TRUE(s_registered) << "the plug-in could not be registered";
        for (const char* tool : {"x86_64-w64-mingw32-windres", "x86_64-w64-mingw32-gcc"})
            if (FindTool(tool).empty()) GTEST_SKIP() << tool << " is missing";
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        app.fakeSettings.values["Binary Parser"] = "00Report.htm|";
        program = Build("winerun.rc", dir.Path() + "/src/winerun.exe");
        ASSERT_FALSE(program.empty());
    }
    void TearDown() override {
        if (!IsSkipped()) CoUninitialize();
    }

    // The fixture program with the resources of a fixture script, built at `out`.
    std::string Build(const std::string& script, const std::string& out) {
        fs::create_directories(fs::path(out).parent_path());
        const std::string object = out + ".o";
        auto windres = RunWithTimeout(
            {"x86_64-w64-mingw32-windres", FixturePath("binary/" + script), "-O", "coff", "-o", object}, 60,
            {}, {}, true);
        EXPECT_EQ(windres.exitCode, 0) << windres.out;
        auto gcc = RunWithTimeout(
            {"x86_64-w64-mingw32-gcc", "-s", "-o", out, FixturePath("binary/winerun.c"), object}, 120, {}, {},
            true);
        EXPECT_EQ(gcc.exitCode, 0) << gcc.out;
        return windres.exitCode == 0 && gcc.exitCode == 0 ? out : std::string();
    }

    std::unique_ptr<CResourceStore> Import() {
        const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge bridge(bridgeContext);
        auto store = bridge.ImportFiles({program}, 1033, 1033, 0);
        for (const auto& shown : app.fakePrompts.shown)
            ADD_FAILURE() << "import: " << shown;
        return store;
    }

    // Strings 1, 2 and 17 in German (one with a line break, two outside ASCII); 3 stays English.
    static void TranslateStrings(CResourceStore& store) {
        int translated = 0;
        for (CResourceObject* r : store.GetResources(TypeStringTable)) {
            auto* s = dynamic_cast<CStringTableString*>(r);
            ASSERT_TRUE(s);
            const std::string id = s->GetIdentifier().GetText();
            const char* target = id == "1"    ? "\"Gr\xF6\xDF"
                                                "e\""
                                 : id == "2"  ? "\"Zwei\\nZeilen\""
                                 : id == "17" ? "\"N\xE4"
                                                "chster Block\""
                                              : nullptr;
            if (target) {
                TranslateIntoGerman(s->GetText(), target);
                ++translated;
            }
        }
        EXPECT_EQ(translated, 3);
    }

    // Both version resources (name 1 and 2) of the store.
    static std::vector<CVersionInfoResource*> Versions(CResourceStore& store) {
        std::vector<CVersionInfoResource*> found;
        store.BeginIteration(RK_VERSIONS);
        while (CResourceObject* r = store.GetNextResource())
            if (auto* v = dynamic_cast<CVersionInfoResource*>(r)) found.push_back(v);
        std::sort(found.begin(), found.end(),
                  [](auto* a, auto* b) { return a->GetIdText() < b->GetIdText(); });
        return found;
    }

    int Export(CResourceStore& store, const std::string& settings, const std::string& outFolder) {
        app.fakeSettings.values["Binary Output"] = settings;
        const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge bridge(bridgeContext);
        return bridge.ExportFiles(store, dir.Path() + "/src", outFolder, kGerman);
    }

    CTestApp app;
    CTempDir dir;
    std::string program;
    static bool s_registered;
    // The wine prefix lives as long as the suite: only the first run pays for making it.
    static std::unique_ptr<CTempDir> s_shared;
};
bool BinaryRunTest::s_registered = false;
std::unique_ptr<CTempDir> BinaryRunTest::s_shared;

TEST_F(BinaryRunTest, ExportedProgramPrintsItsTranslatedStringsUnderWine) {
    const std::string wine = FindWine64();
    if (wine.empty()) GTEST_SKIP() << "wine64 is not installed";
    const std::string prefix = s_shared->Path() + "/prefix";
    auto run = [&](const std::string& exe, std::vector<std::string> args = {}) {
        args.insert(args.begin(), exe);
        ToolRun r = RunUnderWine(wine, args, prefix, 120);
        EXPECT_FALSE(r.timedOut) << exe << ": wine did not finish in time";
        EXPECT_EQ(r.exitCode, 0) << exe;
        return WithoutCarriageReturns(r.out);
    };
    const std::string english = "1=Size\n2=Two\\nlines\n3=Untouched \\\\ as it was\n17=Next block\n";
    const std::string german = "1=Gr\xC3\xB6\xC3\x9F"
                               "e\n2=Zwei\\nZeilen\n3=Untouched \\\\ as it was\n"
                               "17=N\xC3\xA4"
                               "chster Block\n";

    // The untranslated program, which also makes the prefix: a wine that cannot run it at all is
    // skipped, one that runs it and prints something else is a failure.
    ToolRun first = RunUnderWine(wine, {program}, prefix, 180);
    if (first.timedOut || (first.exitCode != 0 && first.out.empty()))
        GTEST_SKIP() << "wine64 cannot run programs here (exit code " << first.exitCode << ")";
    ASSERT_EQ(WithoutCarriageReturns(first.out), english);

    auto store = Import();
    ASSERT_TRUE(store);
    TranslateStrings(*store);

    // Replace existing: the German blocks are the only ones, so the loader has to take them.
    ASSERT_EQ(Export(*store, kReplace, dir.Path() + "/replace"), 1);
    const std::string replaced = dir.Path() + "/replace/winerun.exe";
    EXPECT_EQ(run(replaced), german);
    EXPECT_EQ(run(replaced, {"lang", "409"}), "1:missing\n2:missing\n3:missing\n17:missing\n");
    EXPECT_EQ(run(program), english);

    // Add to existing: both languages, each read from its own blocks.
    ASSERT_EQ(Export(*store, kAdd, dir.Path() + "/add"), 1);
    const std::string added = dir.Path() + "/add/winerun.exe";
    EXPECT_EQ(run(added, {"lang", "407"}), german);
    EXPECT_EQ(run(added, {"lang", "409"}), english);
}

// The version resources of a module, taken out with wrestool (which follows the resource directory)
// into a .res file that windres decompiles, by name: the LANGUAGE statement in force and the resource
// from "n VERSIONINFO" to its END.
std::map<std::string, std::string> DecompiledVersions(const std::string& module, const std::string& scratch) {
    std::string res(32, '\0'); // the empty first entry of every .res file
    res[4] = 32;
    res[8] = res[9] = res[12] = res[13] = char(0xFF);
    auto put16 = [&](unsigned v) {
        res += char(v & 0xFF);
        res += char((v >> 8) & 0xFF);
    };
    auto put32 = [&](unsigned v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    std::istringstream list(RunWithTimeout({"wrestool", "-l", "--type=16", module}).out);
    std::string line;
    while (std::getline(list, line)) {
        unsigned name = 0, language = 0;
        if (std::sscanf(line.c_str(), "--type=16 --name=%u --language=%u", &name, &language) != 2) continue;
        std::string data =
            RunWithTimeout({"wrestool", "-x", "--raw", "--type=16", "--name=" + std::to_string(name),
                            "--language=" + std::to_string(language), module})
                .out;
        // windres reads a node's padding even after the last one, which a resource need not hold.
        data.resize((data.size() + 3) & ~std::size_t(3), '\0');
        put32(unsigned(data.size()));
        put32(32);
        put16(0xFFFF);
        put16(16);
        put16(0xFFFF);
        put16(name);
        put32(0);
        put16(0x1030);
        put16(language);
        put32(0);
        put32(0);
        res += data;
    }
    WriteFileBytes(scratch, res);
    const ToolRun r =
        RunWithTimeout({"x86_64-w64-mingw32-windres", "-i", scratch, "-O", "rc"}, 60, {}, {}, true);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::map<std::string, std::string> versions;
    for (const char* name : {"1", "2"}) {
        const std::size_t at = r.out.find(std::string("\n") + name + " VERSIONINFO");
        if (at == std::string::npos) continue;
        const std::size_t language = r.out.rfind("\nLANGUAGE ", at);
        const std::size_t end = r.out.find("\nEND", at);
        versions[name] = (language == std::string::npos
                              ? std::string()
                              : r.out.substr(language, r.out.find('\n', language + 1) - language)) +
                         r.out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return versions;
}

TEST_F(BinaryRunTest, VersionInformationIsWrittenWithTheTargetTranslationValues) {
    struct Case {
        const char* what;
        const char* settings;
        bool dropValues; // the resource lost its translation values (no VarFileInfo is written then)
        std::vector<std::string> first, second; // expected lines of resources 1 and 2
        std::vector<std::string> absentFromFirst;
    };
    if (FindTool("wrestool").empty()) GTEST_SKIP() << "wrestool is missing";
    const Case cases[] = {
        {"translated",
         kReplace,
         false,
         {"LANGUAGE 7, 1", "BLOCK \"040704E4\"", "VALUE \"FileDescription\", \"Beispiel\"",
          "VALUE \"Translation\", 0x407, 1252, 0x407, 1252"},
         // nothing of resource 2 is translated: it stays as the module has it
         {"LANGUAGE 9, 1", "BLOCK \"040904b0\"", "VALUE \"ProductName\", \"Other\""},
         {"040904B0", "Sample"}},
        {"version switch off",
         "110111001",
         false,
         {"LANGUAGE 9, 1", "BLOCK \"040904B0\"", "VALUE \"FileDescription\", \"Sample\"",
          "VALUE \"Translation\", 0x409, 1200, 0x407, 1252"},
         {"LANGUAGE 9, 1", "BLOCK \"040904b0\""},
         {"Beispiel"}},
        {"no translation values",
         kReplace,
         true,
         {"BLOCK \"040704E4\"", "\"Beispiel\""},
         {},
         {"VarFileInfo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = Import();
        ASSERT_TRUE(store);
        auto versions = Versions(*store);
        ASSERT_EQ(versions.size(), 2u);
        CVersionInfoResource& version = *versions[0];
        ASSERT_EQ(version.Translations.size(), 2u);
        ASSERT_EQ(version.Blocks.size(), 1u);
        CVersionStringBlock& block = *version.Blocks.begin()->second;
        TranslateIntoGerman(block.KeyPiece, "\"040704E4\"");
        for (std::size_t i = 0; i < block.Values.size(); ++i)
            if (block.Values[i] && block.Names[i].GetText() == "\"FileDescription\"")
                TranslateIntoGerman(block.Values[i]->piece, "\"Beispiel\"");
        TranslateIntoGerman(version.Translations[0]->piece, "0x407, 1252");
        if (c.dropValues) version.Translations.clear();
        const std::string out = dir.Path() + "/out-" + std::to_string(&c - cases);
        ASSERT_EQ(Export(*store, c.settings, out), 1);

        const auto written = DecompiledVersions(out + "/winerun.exe", out + "/versions.res");
        ASSERT_EQ(written.size(), 2u);
        for (const std::string& line : c.first)
            EXPECT_NE(written.at("1").find(line), std::string::npos) << line << " not in\n"
                                                                     << written.at("1");
        for (const std::string& text : c.absentFromFirst)
            EXPECT_EQ(written.at("1").find(text), std::string::npos) << text << " in\n" << written.at("1");
        for (const std::string& line : c.second)
            EXPECT_NE(written.at("2").find(line), std::string::npos) << line << " not in\n"
                                                                     << written.at("2");
        EXPECT_EQ(written.at("2").find("VarFileInfo"), std::string::npos) << "none was there to write";

        if (std::string(c.settings) != kReplace) continue; // nothing translated was written
        // Read back by the import: the values as pairs again.
        const CRunContext readerContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge reader(readerContext);
        auto back = reader.ImportFiles({out + "/winerun.exe"}, kGerman, kGerman, 2);
        ASSERT_TRUE(back);
        std::vector<std::string> pairs;
        for (const auto& t : Versions(*back).at(0)->Translations)
            pairs.push_back(t->piece.GetText());
        if (c.dropValues)
            EXPECT_TRUE(pairs.empty());
        else
            EXPECT_EQ(pairs, (std::vector<std::string>{"0x407, 1252", "0x407, 1252"}));
    }
}

TEST_F(BinaryRunTest, ResourcesMissingFromTheModuleInPlaceAreReported) {
    // Regenerating in place into an older build of the program that has no string table yet.
    auto store = Import();
    ASSERT_TRUE(store);
    TranslateStrings(*store);
    const std::string older = Build("winerun_old.rc", dir.Path() + "/out/winerun.exe");
    ASSERT_FALSE(older.empty());
    app.output.Clear(OutputPane::Log);
    ASSERT_EQ(Export(*store, kAddInPlace, dir.Path() + "/out"), 1);
    const auto log = app.output.Texts(OutputPane::Log);
    std::vector<std::string> missing;
    std::copy_if(log.begin(), log.end(), std::back_inserter(missing),
                 [](const std::string& line) { return line.find(" is missing from ") != std::string::npos; });
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Resource Stringtable 1 is missing from " + older + "; it was not translated",
                           "Resource Stringtable 2 is missing from " + older + "; it was not translated"}))
        << ::testing::PrintToString(log);
}

} // namespace
