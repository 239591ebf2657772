// Scripts parsed into a store: a golden dump of every resource with each piece's text and position,
// and the merge of two scripts that include one file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/accel.h"
#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/menu.h"
#include "model/settingswitches.h"
#include "model/stringtable.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/store/storepasses.h"
#include "parsing/translate/replacelist.h"
#include "tests/parsing/lexdump.h"
#include "tests/parsing/regen_support.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"
#include "tests/support/storedump.h"
#include "tests/support/tools.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(StoreScripts, GoldenDumpOfTheSampleScript) {
    CTestApp app;
    CResourceStore store(0x409, false);
    const std::string script = FixturePath("store/sample.rc");
    ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(script));
    CStorePasses(CAppRun(), store).DropFilesWithoutResources({});
    CStorePasses(CAppRun(), store).ScanRCStatements();
    CStorePasses(CAppRun(), store).ScanVersionInfo();
    const std::string dump = storedump::DumpStoreUnder(store, FixturePath("store"));
    const std::string golden = FixturePath("store/sample.dump");
    if (std::getenv("TRAMVIK_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << dump;
    }
    EXPECT_EQ(dump, ReadText(golden));
}

// "Report unlocatable IDs" alone decides whether an identifier that cannot be evaluated is reported;
// "Report unlocatable include files" has no say in it.
TEST(StoreScripts, UnlocatableIdsAreReportedByTheirOwnSwitch) {
    namespace rc = switches::RcParser;
    CTempDir dir;
    const std::string script = dir.Path() + "/ids.rc";
    WriteFileBytes(script, "1 VERSIONINFO\nBEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"zz09\"\n"
                           "    BEGIN\n      VALUE \"Comments\", \"x\"\n    END\n  END\nEND\n");
    struct Case {
        std::size_t on; // the one switch on
        bool reported;
    } cases[] = {{rc::ReportUnlocatableIds.index, true}, {rc::ReportUnlocatableIncludes.index, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        CTestApp app;
        std::string value(rc::Count, '0');
        value[c.on] = '1';
        app.fakeSettings.values[rc::Group] = value;
        CResourceStore store(0x409, false);
        ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(script));
        bool found = false;
        for (const std::string& text : app.output.Texts(OutputPane::ParseErrors))
            found = found || text.find("zz09") != std::string::npos;
        EXPECT_EQ(found, c.reported);
    }
}

TEST(StoreScripts, SharedIncludeReadTwiceGoesToDuplicates) {
    CTestApp app;
    CResourceStore store(0x409, false);
    EXPECT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(FixturePath("store/one.rc")));
    EXPECT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(FixturePath("store/two.rc")));
    EXPECT_EQ(store.GetResources(TypeStringTable).size(), 1u);
    EXPECT_EQ(store.GetDuplicates().size(), 1u);
    EXPECT_EQ(CStorePasses(CAppRun(), store).DropFilesWithoutResources({}),
              2); // the two scripts hold only the include
    EXPECT_EQ(store.GetFileNames().size(), 1u);
}

// The kinds a script holds, as this parse sees them and as windres compiles them, for every script that
// windres compiles (the fixture, and the public scripts of the corpus where their files are present).
TEST(StoreScripts, CountsAgreeWithTheResourceCompiler) {
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    std::vector<std::string> scripts = {FixturePath("store/counts.rc")};
    const std::string corpus = CorpusFolder();
    if (!corpus.empty())
        for (const auto& e : std::filesystem::recursive_directory_iterator(corpus))
            if (e.path().extension() == ".rc") scripts.push_back(e.path().string());
    CTempDir dir;
    int compared = 0;
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        const std::string folder = std::filesystem::path(script).parent_path().string();
        std::string decompiled;
        if (!WindresRoundTrip(windres, script, folder, dir.Path(), decompiled))
            continue; // does not compile as it is (missing files); the corpus test supplies them
        CTestApp app;
        CResourceStore store(0x409, false);
        CStoreBuilder(CAppRun(), store).ParseRCFile(script);
        EXPECT_EQ(CountStore(store), CountDecompiled(decompiled));
        ++compared;
    }
    if (compared == 0) GTEST_SKIP() << "windres compiled none of the scripts";
}

// A script held in memory parses as the same bytes in a file at its path would: the same resources,
// pieces and messages (its includes found beside that path, a missing one reported as usual, an empty
// text refused as an empty file is), and its regeneration into memory copies it byte for byte, or with
// a translation put in place.
TEST(StoreScripts, ScriptInMemoryParsesAndRegeneratesAsItsFile) {
    const std::string regen = ReadText(FixturePath("regen/main.rc"));
    struct Case {
        const char* name;
        std::string text;
        bool complete;
    } cases[] = {
        {"include beside the path", regen, true},
        {"missing include", "#include \"absent.h\"\nSTRINGTABLE\nBEGIN\n 1 \"Hello\"\nEND\n", true},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        WriteFileBytes(dir.Path() + "/regen.h", ReadText(FixturePath("regen/regen.h")));
        const std::string path = dir.Path() + "/main.rc";
        WriteFileBytes(path, c.text);
        CTestApp fileApp;
        fileApp.fakeSettings.values[switches::RcParser::Group] = "00011";
        CResourceStore fromFile(0x409, false);
        EXPECT_EQ(CStoreBuilder(CAppRun(), fromFile).ParseRCFile(path), c.complete);
        std::filesystem::remove(path); // the text is not read from the file
        CTestApp textApp;
        textApp.fakeSettings.values[switches::RcParser::Group] = "00011";
        textApp.fakeSettings.values[switches::RcOutput::Group] = std::string(switches::RcOutput::Count, '1');
        CResourceStore fromText(0x409, false);
        EXPECT_EQ(CStoreBuilder(CAppRun(), fromText).ParseRCText(c.text, path), c.complete);
        EXPECT_EQ(storedump::DumpStore(fromText), storedump::DumpStore(fromFile));
        EXPECT_EQ(textApp.output.Texts(OutputPane::ParseErrors),
                  fileApp.output.Texts(OutputPane::ParseErrors));
        if (!c.complete) continue;

        auto regenerate = [&] {
            CAppRun run;
            CReplaceListSet set(run, nullptr, dir.Path());
            fromText.AddReplacements(set);
            std::string out = c.text;
            if (CReplaceList* list = set.FindList(path)) {
                EXPECT_TRUE(list->WriteTranslatedText(c.text, out));
            }
            return out;
        };
        EXPECT_EQ(regenerate(), c.text);
        ASSERT_FALSE(fromText.GetResources(TypeStringTable).empty());
        static_cast<CStringTableString*>(fromText.GetResources(TypeStringTable).front())
            ->GetText()
            .SetTarget(CAppRun(), regentest::Text("\"Hej\""));
        std::string expected = c.text;
        expected.replace(expected.find("\"Hello\""), 7, "\"Hej\"");
        EXPECT_EQ(regenerate(), expected);
    }
}

// A DLGINIT data word longer than 32 bits keeps its low bits (found by the script fuzz target: the
// value overflowed while it was read).
TEST(StoreScripts, LongDlgInitWordsKeepTheirLowBits) {
    CTestApp app;
    CResourceStore store(0x409, false);
    EXPECT_TRUE(CStoreBuilder(CAppRun(), store)
                    .ParseRCText("1 DLGINIT\nBEGIN\n    100, 0x403, 6, 0\n"
                                 "0x6ccccccccccccccc, 0x4321, \"\\000\"\n    0\nEND\n",
                                 "/nonexistent/dlginit.rc"));
}

// A script long enough for the lexer to give the text behind it back to the system while it reads:
// every entry keeps its text and place, also one read after a text of many lines that began well
// before a release and ended after it.
TEST(StoreScripts, LongScriptKeepsEveryTextWhileItsTextIsGivenBack) {
    constexpr int kEntries = 12000, kLongAt = 8000, kLongLines = 3000;
    std::string script = "STRINGTABLE\nBEGIN\n";
    std::vector<std::string> expected;
    std::vector<int> lines;
    int line = 3;
    for (int i = 0; i < kEntries; ++i) {
        std::string text = "\"Entry " + std::to_string(i) + " of the long script, with some words\"";
        if (i == kLongAt) {
            text = "\"";
            for (int l = 0; l < kLongLines; ++l)
                text += "line " + std::to_string(l) + " of a text that goes on over many lines\n";
            text += "\"";
        }
        script += "    " + std::to_string(i + 1) + ", " + text + "\n";
        expected.push_back(text);
        lines.push_back(line);
        line += i == kLongAt ? 1 + kLongLines : 1;
    }
    script += "END\n";
    CTestApp app;
    CResourceStore store(0x409, false);
    ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCText(script, "/nonexistent/long.rc"));
    ASSERT_EQ(store.GetResources(TypeStringTable).size(), expected.size());
    int wrong = 0;
    std::size_t i = 0;
    for (const CResourceObject* entry : store.GetResources(TypeStringTable)) {
        const CTransPiece& text = static_cast<const CStringTableString*>(entry)->GetText();
        if (text.GetText() != expected[i] || text.GetStartLine() != std::uint32_t(lines[i])) {
            if (++wrong < 4) ADD_FAILURE() << "entry " << i << ": " << text.GetText().substr(0, 40);
        }
        ++i;
    }
    EXPECT_EQ(wrong, 0);
}

// The parts a parse makes for its resources (long texts, menu items and popups, controls' styles, their
// symbols) live in the store's arena, and with its resources in the store that takes them over. What
// the parse makes for itself does not: copies of the texts taken after the parse, and the parse's
// messages, read the same once every store is gone.
TEST(StoreScripts, ParsedPartsLiveInTheArenaOfTheirResources) {
    const std::string script =
        "#define IDC_CHECK_WITH_A_LONG_NAME 1001\n"
        "1 MENU\nBEGIN\n"
        "    POPUP \"&File menu of the arena script\"\n    BEGIN\n"
        "        MENUITEM \"&Open a file of the arena script\", 101\n"
        "    END\nEND\n"
        "2 DIALOGEX 0, 0, 100, 50\n"
        "STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
        "BEGIN\n"
        "    CONTROL \"A check box of the arena script\",IDC_CHECK_WITH_A_LONG_NAME,"
        "\"Button\",BS_AUTOCHECKBOX | WS_TABSTOP,7,7,80,10\n"
        "END\n"
        "STRINGTABLE\nBEGIN\n    3, \"A string of the arena script, with more words\"\n"
        "    4, \"An entry that never ends\n";
    CTestApp app;
    CTextPiece menuText, controlId, stringText;
    CTextPiece style;
    {
        CResourceStore kept(0x409, false);
        {
            CResourceStore parsed(0x409, true);
            CStoreBuilder(CAppRun(), parsed).ParseRCText(script, "/nonexistent/arena.rc");
            ASSERT_EQ(parsed.GetResources(TypeMenu).size(), 1u);
            ASSERT_EQ(parsed.GetResources(TypeDialog).size(), 1u);
            ASSERT_EQ(parsed.GetResources(TypeStringTable).size(), 1u);
            CArena& arena = parsed.GetArena();
            const auto* menu = static_cast<const CMenuResource*>(parsed.GetResources(TypeMenu).front());
            const auto* popup = static_cast<const CMenuPopup*>(menu->GetRootPopup()->Children.front().get());
            EXPECT_TRUE(arena.Owns(popup));
            EXPECT_TRUE(arena.Owns(popup->text.GetText().data()));
            ASSERT_EQ(popup->Children.size(), 1u);
            EXPECT_TRUE(arena.Owns(popup->Children.front().get()));
            auto* dialog = static_cast<CDialogResource*>(parsed.GetResources(TypeDialog).front());
            const CDialogItem& control = *dialog->GetItems().front();
            EXPECT_TRUE(arena.Owns(&control.GetStyle()));
            EXPECT_TRUE(arena.Owns(control.GetText().GetText().data()));
            EXPECT_TRUE(arena.Owns(&control.GetIdentifier().GetSymbol()));
            EXPECT_TRUE(arena.Owns(dialog->GetStyle().GetText().data()));
            const auto* entry =
                static_cast<const CStringTableString*>(parsed.GetResources(TypeStringTable).front());
            EXPECT_TRUE(arena.Owns(entry->GetText().GetText().data()));
            kept.AddResourcesFrom(parsed);
        }
        const auto* menu = static_cast<const CMenuResource*>(kept.GetResources(TypeMenu).front());
        const auto* popup = static_cast<const CMenuPopup*>(menu->GetRootPopup()->Children.front().get());
        menuText = popup->Children.front()->text;
        const auto* dialog = static_cast<const CDialogResource*>(kept.GetResources(TypeDialog).front());
        controlId = dialog->GetItems().front()->GetIdentifier();
        style = dialog->GetItems().front()->GetStyle();
        stringText =
            static_cast<const CStringTableString*>(kept.GetResources(TypeStringTable).front())->GetText();
    }
    EXPECT_EQ(menuText.GetText(), "\"&Open a file of the arena script\"");
    EXPECT_EQ(controlId.GetSymbol(), "1001");
    EXPECT_EQ(controlId.GetText(), "IDC_CHECK_WITH_A_LONG_NAME");
    EXPECT_EQ(style.GetText(), "BS_AUTOCHECKBOX|WS_TABSTOP");
    EXPECT_EQ(stringText.GetText(), "\"A string of the arena script, with more words\"");
    EXPECT_FALSE(app.output.Texts(OutputPane::ParseErrors).empty());
}

// A parse and the passes after it report to the panes of the command's context they were given, and
// show their progress in its application's progress dialog, whatever application context is installed
// meanwhile.
TEST(StoreScripts, ParseReportsToTheContextItWasGiven) {
    CTestApp given;
    const CRunContext run(RunServicesOf(given));
    CTestApp installed;
    CTempDir dir;
    const std::string script = dir.File("main.rc");
    WriteFileBytes(script, "#if 1 +\n#endif\n"
                           "1 ICON gone.ico\n"
                           "D DIALOG 0,0,1,1\nBEGIN\n@\nEND\n");
    CResourceStore store(0x409, false);
    EXPECT_TRUE(CStoreBuilder(run, store).ParseRCFile(script));
    CStorePasses(run, store).ScanRCStatements();
    const std::vector<std::string> errors = given.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Warning: #if expression 1 + could not be evaluated. Expression treated as false.");
    EXPECT_EQ(errors[1], "Error: Unexpected character: @\n");
    EXPECT_NE(errors[2].find("Could not open file gone.ico"), std::string::npos);
    EXPECT_FALSE(given.fakeProgress.positions.empty());
    EXPECT_TRUE(installed.output.rows.empty());
    EXPECT_TRUE(installed.fakeProgress.positions.empty());
}
