// The import of binary modules through the parser plug-in (created through the COM layer from a
// temporary registry), and the Binary Parser Report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/accel.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/graphicresource.h"
#include "model/menu.h"
#include "model/runcontext.h"
#include "model/stringtable.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "parsing/binary/binarybridge.h"
#include "parsing/binary/dialogstyles.h"
#include "platform/com/com.h"
#include "plugin/records/iparse.h"
#include "tests/support/fakes.h"
#include "tests/support/storedump.h"
#include "tests/support/testmodules.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace {

// Replaces same-length placeholders in the UTF-16 names of a .res file.
void PatchUtf16(std::string& bytes, const std::string& from, const std::string& to) {
    // Puts a zero byte behind each character, which is UTF-16 little-endian for ASCII text: "TQYW"
    // becomes 54 00 51 00 59 00 57 00.
    auto wide = [](const std::string& s) {
        std::string w;
        for (char c : s) {
            w.push_back(c);
            w.push_back('\0');
        }
        return w;
    };
    const std::string a = wide(from), b = wide(to);
    // The search goes on behind the text just put in, so a replacement that held its own
    // placeholder could not loop. Both texts must have one length, such as "AQBWRC" and "A<B>&C"
    // with six characters: the .res format stores sizes and offsets that this patch does not
    // adjust.
    for (std::size_t pos = bytes.find(a); pos != std::string::npos; pos = bytes.find(a, pos + b.size()))
        bytes.replace(pos, a.size(), b);
}

// Compiles a fixture script into a DLL; empty when the tools are missing.
std::string BuildModule(const std::string& script, const std::string& folder, const std::string& moduleName,
                        const std::vector<std::pair<std::string, std::string>>& patches = {}) {
    // Both tools are looked up before a file is written. Module() turns the empty result into a
    // test failure.
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    const std::string gcc = FindTool("x86_64-w64-mingw32-gcc");
    if (windres.empty() || gcc.empty()) return {};
    const std::string source = FixturePath(script);
    const std::string res = folder + "/" + moduleName + ".res";
    const std::string object = folder + "/" + moduleName + ".o";
    const std::string module = folder + "/" + moduleName;
    std::string log;
    // The script is first compiled to a .res file, since the names are patched in that form. The
    // include folder lets the script name files that lie beside it. EXPECT is used because ASSERT
    // needs a function that returns void; after a failed step the code runs on, and the existence
    // check at the end settles the result.
    EXPECT_TRUE(RunTool(
        {windres, "-I", fs::path(source).parent_path().string(), source, "-O", "res", "-o", res}, &log))
        << log;
    std::string bytes = ReadFileBytes(res);
    for (const auto& [from, to] : patches)
        PatchUtf16(bytes, from, to);
    WriteFileBytes(res, bytes);
    // The second windres run turns the patched .res into an object file that gcc can link, so the
    // patches have to be in the file by now.
    EXPECT_TRUE(RunTool({windres, "-i", res, "-o", object}, &log)) << log;
    // Without the standard libraries and with an entry address of 0, the DLL needs no code of its
    // own, so an object with nothing but resources links.
    EXPECT_TRUE(RunTool({gcc, "-shared", "-nostdlib", "-Wl,--entry=0", "-o", module, object}, &log)) << log;
    return fs::exists(module) ? module : std::string();
}

// Every test runs with a registry of its own in which the plug-in is registered.
class BinaryBridgeTest : public ::testing::Test {
protected:
    // The plug-in is registered once for the suite, not once per test. The pointer is static
    // because gtest makes a new fixture object for each test.
    static void SetUpTestSuite() { s_plugin = new CRegisteredPlugin(kParserPluginFileName); }
    static void TearDownTestSuite() {
        delete s_plugin;
        s_plugin = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a failed registration
        // shows its own log instead of a row of failed imports.
        ASSERT_TRUE(s_plugin->IsRegistered())
            << "the plug-in could not be registered: " << s_plugin->GetLog();
        // COM has to be initialised on this thread before an import creates the plug-in; TearDown
        // holds the matching call.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // The setting for tests that do not look at the report. The report test replaces it with
        // "11Report|" and a folder before it makes its bridge, and finds its pages there.
        app.fakeSettings.values["Binary Parser"] = "00Report.htm|";
    }
    void TearDown() override { CoUninitialize(); }

    std::string Module(const std::string& script, const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& patches = {}) {
        // ADD_FAILURE marks the test as failed but does not stop it, so callers still have to
        // check the returned path for being empty.
        std::string module = BuildModule(script, dir.Path(), name, patches);
        if (module.empty()) ADD_FAILURE() << "mingw tools are missing";
        return module;
    }

    // Stands in for the application: tests put settings in before an import and afterwards read
    // the prompts shown and the lines of the output panes.
    CTestApp app;
    CTempDir dir;
    static CRegisteredPlugin* s_plugin;
};
CRegisteredPlugin* BinaryBridgeTest::s_plugin = nullptr;

// The golden file of a test; written when TRAMVIK_UPDATE_GOLDEN is set.
void ExpectGolden(const std::string& actual, const std::string& name) {
    // An update run writes first and then compares with the file just written, so the comparison
    // says nothing about a change; that shows up as a changed fixture. Anything that differs from
    // run to run, such as the temporary folder or a date, has to be replaced before the text gets
    // here.
    const std::string path = FixturePath("binary/" + name);
    if (std::getenv("TRAMVIK_UPDATE_GOLDEN")) WriteFileBytes(path, actual);
    EXPECT_EQ(actual, ReadFileBytes(path)) << "golden file " << path;
}

} // namespace

TEST(BinaryStyleNames, DialogAndControlStyles) {
    // The value splits into WS_POPUP 0x80000000, WS_CAPTION 0x00C00000, WS_SYSMENU 0x00080000 and
    // DS_MODALFRAME 0x80. Combined styles are listed beside their parts: WS_CAPTION is WS_BORDER
    // with WS_DLGFRAME, and WS_POPUPWINDOW is popup, border and system menu. WS_TILED has the
    // value 0 and is named as well.
    EXPECT_EQ(CDialogStyleNames::GetStyleNames(0x80C80080, 0),
              "WS_POPUP|WS_CAPTION|WS_BORDER|WS_DLGFRAME|WS_SYSMENU|WS_TILED|WS_POPUPWINDOW|DS_MODALFRAME");
    // With no bit set the two names of value 0 remain. WS_OVERLAPPED appears here but not beside
    // WS_POPUP above.
    EXPECT_EQ(CDialogStyleNames::GetStyleNames(0, 0), "WS_OVERLAPPED|WS_TILED");
    // The second argument is the predefined class number of a control: 0x80 button, 0x81 edit,
    // 0x82 static, 0x85 combo box; 0 stands for the dialog itself. With a class given, the names
    // come from that class, so style 0 reads ES_LEFT.
    EXPECT_EQ(CDialogStyleNames::GetStyleNames(0, 0x81), "ES_LEFT");
    // 0x50010003 holds WS_CHILD, WS_VISIBLE and WS_TABSTOP above the button type 3. For a control
    // the window styles are left out of the text.
    EXPECT_EQ(CDialogStyleNames::GetStyleNames(0x50010003, 0x80), "BS_TEXT|BS_AUTOCHECKBOX");
    // The low bits of a button are a type number, not flags: 7 must read as BS_GROUPBOX and not as
    // the types 1, 2 and 4 together. The static style 3 in the next check follows the same rule.
    EXPECT_EQ(CDialogStyleNames::GetStyleNames(0x50000007, 0x80), "BS_TEXT|BS_GROUPBOX");
    EXPECT_EQ(CDialogStyleNames::GetStyleNames(0x50000003, 0x82), "SS_ICON");
    // A class number outside the predefined ones gives no names, whatever bits are set.
    EXPECT_EQ(CDialogStyleNames::GetStyleNames(0x12, 0x99), "");
    EXPECT_EQ(CDialogStyleNames::GetExStyleNames(0), "WS_EX_LEFT|WS_EX_LTRREADING|WS_EX_RIGHTSCROLLBAR");
    // The keyword is coarser than the style names: button type 3 is BS_AUTOCHECKBOX above, yet its
    // keyword is PUSHBUTTON. An unknown class falls back to CONTROL.
    EXPECT_EQ(CDialogStyleNames::GetClassKeyword(0x80, 0x3), "PUSHBUTTON");
    EXPECT_EQ(CDialogStyleNames::GetClassKeyword(0x80, 0x7), "GROUPBOX");
    EXPECT_EQ(CDialogStyleNames::GetClassKeyword(0x85, 0), "COMBOBOX");
    EXPECT_EQ(CDialogStyleNames::GetClassKeyword(0x99, 0), "CONTROL");
}

TEST_F(BinaryBridgeTest, ImportOfOneLanguageGivesTheGoldenStore) {
    const std::string module = Module("plugin/sample.rc", "sample.dll");
    ASSERT_FALSE(module.empty());
    const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge bridge(bridgeContext);
    // 1033 is 0x0409, English (United States). The dialog check below relies on this choice, as
    // the module holds dialog 100 in further languages.
    std::unique_ptr<CResourceStore> store =
        bridge.ImportFiles({module}, 1033, 1033, BinaryParseMode::PrimaryLanguage);
    ASSERT_TRUE(store);
    EXPECT_TRUE(bridge.GetRemovedFiles().empty());
    // The shared dump, with the test's folder (it differs from run to run) named the same way each time.
    const std::string dump = storedump::DumpStoreUnder(*store, dir.Path());
    ExpectGolden(dump, "sample_store.txt");
    // The dialog exists in three languages; the English one is read.
    int about = 0;
    // Both comparisons bind tighter than the &&, and the resulting bool adds 0 or 1, so this
    // counts the English records of dialog 100. A second copy would make it 2 and fail, which a
    // mere search would miss.
    for (CResourceObject* d : store->GetResources(TypeDialog))
        about += d->GetBinaryItem().numericId == 100 && d->GetBinaryWord() == 0x0409;
    EXPECT_EQ(about, 1);
    EXPECT_TRUE(app.fakePrompts.shown.empty());
}

// A project has one source language: a module that holds one identifier in several languages leaves an
// import that reads every language, with the languages named in Parse Errors, and stays in the one
// language that a parse chooses (each of its resources in that language).
TEST_F(BinaryBridgeTest, AnIdentifierInSeveralLanguagesTakesTheModuleOutUnlessOneLanguageIsChosen) {
    const std::string module = Module("plugin/sample.rc", "sample.dll");
    ASSERT_FALSE(module.empty());
    struct Case {
        LCID language;
        BinaryParseMode mode;
        std::size_t dialogs; // 0: the module leaves
        std::size_t menus;
        std::string caption; // of dialog 100, in the language's code page
    };
    // Captions are bytes in the code page of their language: 0xDC is a capital U with diaeresis in
    // 1252, the Russian bytes are 1251. The German literal is split behind \xDC because the
    // following "b" is a hex digit and would become part of the escape.
    const std::vector<Case> cases = {
        {0x0409, BinaryParseMode::AnyLanguage, 0, 0, ""},
        {0x0407, BinaryParseMode::ExactLanguage, 1, 0,
         "\"\xDC"
         "ber Beispiel\""},
        {0x0419, BinaryParseMode::PrimaryLanguage, 1, 1, "\"\xCE \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5\""},
        {0x0409, BinaryParseMode::ExactLanguage, 2, 2, "\"About Sample\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The fake output is shared by the four cases. Without clearing, the message of the first
        // case would still be there when the later ones expect no errors.
        app.output.Clear(OutputPane::ParseErrors);
        app.output.Clear(OutputPane::Log);
        const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge bridge(bridgeContext);
        // An import that loses its only module still returns a store, an empty one, so the null
        // check holds for the first case too.
        auto store = bridge.ImportFiles({module}, c.language, c.language, c.mode);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetResources(TypeDialog).size(), c.dialogs);
        EXPECT_EQ(store->GetResources(TypeMenu).size(), c.menus);
        const auto errors = app.output.Texts(OutputPane::ParseErrors);
        const auto log = app.output.Texts(OutputPane::Log);
        // Compares whole log lines, so a changed wording or prefix fails here.
        auto logged = [&log](const std::string& line) {
            return std::find(log.begin(), log.end(), line) != log.end();
        };
        if (c.dialogs == 0) {
            EXPECT_EQ(store->CountResources(RK_ALL), 0);
            EXPECT_EQ(bridge.GetRemovedFiles().size(), 1u);
            ASSERT_EQ(errors.size(), 1u);
            // The single message has to name each of the three languages, with its hexadecimal
            // number.
            for (const char* part : {"several languages", "ENGLISH, United States (0x409)",
                                     "GERMAN, Germany (0x407)", "RUSSIAN, Russia (0x419)"})
                EXPECT_NE(errors.front().find(part), std::string::npos) << errors.front();
            EXPECT_NE(errors.front().find(module), std::string::npos) << errors.front();
            EXPECT_TRUE(logged("Binary Parser: Files found containing duplicate resources."));
            EXPECT_TRUE(logged(
                "Binary Parser: Some files were removed from project due to issues relating to them."));
            continue;
        }
        EXPECT_TRUE(bridge.GetRemovedFiles().empty());
        EXPECT_TRUE(errors.empty());
        EXPECT_FALSE(logged("Binary Parser: Files found containing duplicate resources."));
        // The English case has two dialogs, so the caption is compared for number 100 alone.
        for (CResourceObject* r : store->GetResources(TypeDialog)) {
            if (r->GetBinaryItem().numericId == 100) {
                EXPECT_EQ(static_cast<CDialogResource*>(r)->GetCaption().GetText(), c.caption);
            }
        }
        store->BeginIteration(RK_ALL);
        while (CResourceObject* r = store->GetNextResource()) {
            // The language is kept in two places, in the record of the binary item and in the
            // identifier, and both have to agree with the chosen one.
            EXPECT_EQ(r->GetBinaryWord(), c.language);
            EXPECT_EQ(r->GetIdentifier().GetLanguage(), c.language);
        }
    }
}

TEST_F(BinaryBridgeTest, ParseModesFilterLanguagesAndEmptyModulesLeave) {
    const std::string module = Module("plugin/sample.rc", "sample.dll");
    ASSERT_FALSE(module.empty());
    {
        const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge bridge(bridgeContext);
        // The mode is given as a number here: 2 is the exact match, as the settings text below
        // confirms, and 1 in the last block ignores the sub-language.
        auto store = bridge.ImportFiles({module}, 0x0407, 0x0407, 2);
        ASSERT_TRUE(store);
        EXPECT_NE(bridge.GetParseSettingsText().find("Match language exactly when parsing<BR>"),
                  std::string::npos);
        for (CResourceObject* d : store->GetResources(TypeDialog))
            EXPECT_EQ(d->GetBinaryWord(), 0x0407u);
        // The loop above would also pass with no dialog read; the count rules that out.
        EXPECT_EQ(store->GetResources(TypeDialog).size(), 1u);
    }
    {
        // Nothing in French: the module leaves the import.
        const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge bridge(bridgeContext);
        auto store = bridge.ImportFiles({module}, 0x040C, 0x040C, 2);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->CountResources(RK_ALL), 0);
        ASSERT_EQ(bridge.GetRemovedFiles().size(), 1u);
    }
    {
        // A file that is not a module at all.
        const std::string text = dir.File("notes.dll");
        WriteFileBytes(text, "not a module");
        const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge bridge(bridgeContext);
        // The unreadable file comes first in the list, so the dialogs found below show that the
        // import goes on to the next module after it.
        auto store = bridge.ImportFiles({text, module}, 0x0409, 0x0409, 1);
        ASSERT_TRUE(store);
        // Removed files are looked up by their path in upper case. The cast to unsigned char
        // matters, since toupper is undefined for negative values other than EOF.
        std::string upper = text;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(bridge.GetRemovedFiles().count(upper), 1u);
        EXPECT_GT(store->GetResources(TypeDialog).size(), 0u);
        EXPECT_NE(bridge.GetParseSettingsText().find("Ignore sub-language when parsing<BR>"),
                  std::string::npos);
    }
}

// A module that leaves the import is named in Parse Errors with the reason, and the good one beside it
// stays: a truncated module with the reader's reason, a module of no resources, and one whose resources
// are all of another language.
TEST_F(BinaryBridgeTest, ModulesThatLeaveAreNamedInParseErrorsWithTheReason) {
    const std::string module = Module("plugin/sample.rc", "sample.dll");
    ASSERT_FALSE(module.empty());
    const std::string truncated = dir.File("truncated.dll");
    // The first 700 bytes still begin like a module; the reader fails later, at the resource
    // directory, which the expected reason names.
    WriteFileBytes(truncated, ReadFileBytes(module).substr(0, 700));
    // A module without resources: a DLL linked from code alone.
    const std::string empty = dir.File("empty.dll");
    // One global variable gives the compiler something to build, and the resulting DLL has no
    // resource section.
    WriteFileBytes(dir.File("empty.c"), "int tramvik_nothing;\n");
    std::string log;
    ASSERT_TRUE(RunTool({FindTool("x86_64-w64-mingw32-gcc"), "-shared", "-nostdlib", "-Wl,--entry=0", "-o",
                         empty, dir.File("empty.c")},
                        &log))
        << log;
    struct Case {
        std::vector<std::string> files;
        LCID language;
        std::string named;   // the module the message names
        std::string because; // a part of the reason
    };
    // The language case has one file, the module itself, and asks it for French; the other two put
    // the bad module in front of the good one.
    const std::vector<Case> cases = {
        {{truncated, module},
         0x0409,
         truncated,
         "could not be read and is not in the project: The resource directory"},
        {{module}, 0x040C, module, "none of its resources is in the language chosen for it"},
        {{empty, module}, 0x0409, empty, "holds no Win32 resources"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        app.output.Clear(OutputPane::ParseErrors);
        const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
        CBinaryBridge bridge(bridgeContext);
        auto store = bridge.ImportFiles(c.files, c.language, c.language, 2);
        ASSERT_TRUE(store);
        EXPECT_EQ(bridge.GetRemovedFiles().size(), 1u);
        if (c.files.size() > 1) {
            EXPECT_GT(store->GetResources(TypeDialog).size(), 0u) << "the good module stays";
        }
        const auto errors = app.output.Texts(OutputPane::ParseErrors);
        // One message per module that leaves: a second line for the same module would fail here.
        // Checking the count first also makes front() valid.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors.front().find(c.named), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find(c.because), std::string::npos) << errors.front();
    }
}

TEST_F(BinaryBridgeTest, IconGroupRebuildsTheFileThatWrestoolExtracts) {
    const std::string wrestool = FindTool("wrestool");
    // wrestool is needed for comparison alone, so its absence skips the test, whereas missing
    // mingw tools fail it.
    if (wrestool.empty()) GTEST_SKIP() << "wrestool is not installed";
    const std::string module = Module("plugin/sample.rc", "sample.dll");
    ASSERT_FALSE(module.empty());
    const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge bridge(bridgeContext);
    auto store = bridge.ImportFiles({module}, 1033, 1033, BinaryParseMode::ExactLanguage);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->GetResources(TypeIcon).size(), 1u);
    ASSERT_EQ(store->GetResources(TypeCursor).size(), 1u);
    const std::string extracted = dir.File("extracted.ico");
    // Type 14 is the icon group. wrestool builds an .ico file from the group and its images and
    // writes it to standard output, which RunTool puts into the given file.
    ASSERT_TRUE(RunTool({wrestool, "-x", "--type=14", module}, nullptr, extracted));
    auto* icon = static_cast<CGraphicResource*>(store->GetResources(TypeIcon).front());
    ASSERT_TRUE(icon->GetSourceImage());
    const std::string mine(reinterpret_cast<const char*>(icon->GetSourceImage()->GetData()),
                           icon->GetSourceImage()->GetDataSize());
    // wrestool pads its output with zero bytes behind the last image; everything the icon directory
    // describes must be equal.
    std::string theirs = ReadFileBytes(extracted);
    // Has to come before the resize below, which would fill a shorter file up with zero bytes and
    // hide the difference.
    ASSERT_GE(theirs.size(), mine.size());
    EXPECT_EQ(theirs.find_first_not_of('\0', mine.size()), std::string::npos);
    theirs.resize(mine.size());
    EXPECT_EQ(mine, theirs);
    // Comparing with the original .ico also covers windres and the linker, not just the agreement
    // with wrestool.
    EXPECT_EQ(mine, ReadFileBytes(FixturePath("plugin/sample.ico")));
}

TEST_F(BinaryBridgeTest, ReportPagesOfATwoLanguageModuleEscapeEveryName) {
    // Markup characters are put into the resource names by patching placeholders of equal length,
    // and the module's file name carries an ampersand of its own.
    const std::string module =
        Module("binary/twolang.rc", "two&lang.dll", {{"AQBWRC", "A<B>&C"}, {"TQYW", "T<Y>"}});
    ASSERT_FALSE(module.empty());
    const std::string reportDir = dir.File("report");
    app.fakeSettings.values["Binary Parser"] = "11Report|" + reportDir;
    const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge bridge(bridgeContext);
    auto store = bridge.ImportFiles({module}, 1033, 1033, 0);
    ASSERT_TRUE(store);
    // Its dialog is there in English and in German: the module leaves the project.
    EXPECT_EQ(bridge.GetRemovedFiles().size(), 1u);
    EXPECT_EQ(store->CountResources(RK_ALL), 0);

    // Two things differ between runs and would break the golden files: the dates and the temporary
    // folder.
    auto normalise = [&](std::string text) {
        const std::string open = "<SPAN class=Date>";
        // The opening tag stays in the text, so the search has to start one character further on;
        // from the same position it would find the same tag again without end.
        for (std::size_t pos = text.find(open); pos != std::string::npos; pos = text.find(open, pos + 1)) {
            const std::size_t end = text.find("</SPAN>", pos);
            if (end != std::string::npos) text.replace(pos + open.size(), end - pos - open.size(), "DATE");
        }
        std::string folder = dir.Path();
        for (std::size_t pos = text.find(folder); pos != std::string::npos; pos = text.find(folder))
            text.replace(pos, folder.size(), "TMP");
        return text;
    };
    ASSERT_TRUE(fs::exists(reportDir + "/Report.htm"));
    ASSERT_TRUE(fs::exists(reportDir + "/SubReports/Tramvik.css"));
    // The page is named after the module, with the dot turned into an underscore and a six-digit
    // number behind it.
    const std::string page = reportDir + "/SubReports/two&lang_dll000000.htm";
    ASSERT_TRUE(fs::exists(page));
    const std::string index = normalise(ReadFileBytes(reportDir + "/Report.htm"));
    const std::string modulePage = normalise(ReadFileBytes(page));
    ExpectGolden(index, "twolang_index.htm");
    ExpectGolden(modulePage, "twolang_page.htm");
    // No raw markup character of a name reaches the pages.
    for (const std::string& text : {index, modulePage}) {
        EXPECT_EQ(text.find("A<B>"), std::string::npos);
        EXPECT_EQ(text.find("T<Y>"), std::string::npos);
        // An escaped name reads "two&amp;lang", which does not contain this text, so a hit means
        // that a raw ampersand got through.
        EXPECT_EQ(text.find("two&lang"), std::string::npos);
    }
    EXPECT_NE(modulePage.find("&quot;A&lt;B&gt;&amp;C&quot;"), std::string::npos);
    const auto log = app.output.Texts(OutputPane::Log);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Binary Parser: Please see report at:  " + reportDir + "/Report.htm");
}

TEST_F(BinaryBridgeTest, EmptyModuleListGivesAnEmptyStore) {
    const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge bridge(bridgeContext);
    auto store = bridge.ImportFiles({}, 1033, 1033, 0);
    // An import of nothing still gives a store, and without a prompt.
    ASSERT_TRUE(store);
    EXPECT_EQ(store->CountResources(RK_ALL), 0);
    EXPECT_TRUE(app.fakePrompts.shown.empty());
}

TEST_F(BinaryBridgeTest, OneBadResourceLeavesTheRestOfItsModule) {
    const std::string module = Module("binary/badbitmap.rc", "bad.dll");
    ASSERT_FALSE(module.empty());
    const CRunContext bridgeContext(RunServicesOf(*AfxGetAppContext()));
    CBinaryBridge bridge(bridgeContext);
    auto store = bridge.ImportFiles({module}, 1033, 1033, 0);
    ASSERT_TRUE(store);
    // A resource that cannot be read costs just itself: the module is not among the removed files,
    // and its dialog is read as usual.
    EXPECT_TRUE(bridge.GetRemovedFiles().empty());
    ASSERT_EQ(store->GetResources(TypeDialog).size(), 1u);
    EXPECT_EQ(static_cast<CDialogResource*>(store->GetResources(TypeDialog).front())->GetCaption().GetText(),
              "\"Kept\"");
    EXPECT_TRUE(store->GetResources(TypeBitmap).empty());
    const auto errors = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("could not be read and is left out"), std::string::npos) << errors.front();
    const auto log = app.output.Texts(OutputPane::Log);
    EXPECT_NE(std::find(log.begin(), log.end(), "Binary Parser: Files found containing invalid resources."),
              log.end());
}
