// Find & Replace end to end, headless: Ctrl+F on the main frame, the dialog answered for the user,
// Replace All and an interactive run over a string table, a menu and a dialog; the open string table
// editor shows the new targets; the pane's rows lead back to their resource and item.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

#include "editors/menueditor.h"
#include "editors/menueditorregistration.h"
#include "editors/stringtableeditor.h"
#include "editors/stringtableregistration.h"
#include "host/editoropener.h"
#include "model/menu.h"
#include "model/settingswitches.h"
#include "model/stringtable.h"
#include "parsing/store/resourcestore.h"
#include "platform/framework/menus.h"
#include "platform/treegrid/sfttree.h"
#include "project/findreplace.h"
#include "project/project.h"
#include "project/projectdatabase.h"
#include "shell/findreplacecommand.h"
#include "shell/findreplacedialog.h"
#include "shell/historycombo.h"
#include "shell/interactivereplacedialog.h"
#include "shell/outputbar.h"
#include "tests/shell/shelltest.h"
#include "tests/support/openproject.h"
#include "tests/support/qt/screenshots.h"
#include "tests/support/tools.h"

namespace {

const char kScript[] = "STRINGTABLE\nBEGIN\n 1 \"Cancel\"\n 2 \"Cancel the job\"\n 3 \"Keep\"\nEND\n"
                       "1 MENU\nBEGIN\n POPUP \"&File\"\n BEGIN\n  MENUITEM \"&Cancel\", 100\n END\nEND\n"
                       "2 DIALOG 0, 0, 100, 50\nCAPTION \"Cancel dialog\"\nBEGIN\n"
                       " PUSHBUTTON \"Cancel\", 2, 10, 10, 40, 14\nEND\n";
const char kGerman[] = "STRINGTABLE\nBEGIN\n 1 \"Cancel\"\n 2 \"Job Cancel\"\n 3 \"Behalten\"\nEND\n"
                       "1 MENU\nBEGIN\n POPUP \"&Datei\"\n BEGIN\n  MENUITEM \"&Cancel\", 100\n END\nEND\n"
                       "2 DIALOG 0, 0, 100, 50\nCAPTION \"Dialog\"\nBEGIN\n"
                       " PUSHBUTTON \"Cancel\", 2, 10, 10, 40, 14\nEND\n";

class FindReplaceCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        project.SetProperties("P", "V", "1", 0x409, 0x407);
        std::filesystem::create_directories(dir.File("de"));
        WriteFileBytes(dir.File("a.rc"), kScript);
        WriteFileBytes(dir.File("de/a.rc"), kGerman);
        ASSERT_TRUE(project.AddFiles(CAppRun(), {dir.File("a.rc")}, 0x409, BinaryParseMode::AnyLanguage));
        ASSERT_TRUE(
            project.AlignFiles(CAppRun(), {dir.File("de/a.rc")}, 0x407, BinaryParseMode::AnyLanguage));
        winApp.SetMainWnd(&frame);
        frame.resize(900, 600);
        frame.show();
        RegisterStringTableEditor(opener);
        RegisterMenuEditor(opener);
        InstallFindReplaceCommand(frame);
        // The output bar as the program has it: rows with a key open their resource.
        app.outputSink = &bar;
        bar.SetResourceOpener([this](const CResourceKey& key) {
            for (CResourceObject* menu : project.GetStore().GetResources(TypeMenu))
                if (menu->GetNumber() == key.KeyNumber && key.KeyType == TypeMenu)
                    opener.OpenResource(menu, &key);
        });
    }
    void TearDown() override {
        app.outputSink = &app.output;
        for (const auto& t : winApp.GetDocTemplates())
            t->CloseAllDocuments();
        FindReplaceDialogRunner() = nullptr;
        CInteractiveReplacePrompt::RunDialog() = nullptr;
        QApplication::processEvents();
    }
    // Answers the dialog: find "Cancel", replace with "Abort", then the button.
    void Answer(void (CDlgFindReplace::*button)()) {
        FindReplaceDialogRunner() = [button](CDlgFindReplace& dialog) {
            dialog.Create();
            dialog.FindCombo()->setEditText("Cancel");
            dialog.Check(CDlgFindReplace::IDC_REPLACE_WITH)->click();
            dialog.ReplaceCombo()->setEditText("Abort");
            (dialog.*button)();
            return dialog.result();
        };
    }
    CStringTableString& Entry(int id) {
        for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable))
            if (r->GetIdText() == std::to_string(id)) return static_cast<CStringTableString&>(*r);
        throw std::runtime_error("no entry");
    }
    std::string Target(int id) { return Entry(id).GetText().GetTarget().GetText(); }
    CMenuPart& MenuItem() {
        auto& menu = static_cast<CMenuResource&>(*project.GetStore().GetResources(TypeMenu).front());
        return *static_cast<CMenuPopup&>(*menu.GetRootPopup()->Children.front()).Children.front();
    }
    COutputPane& Pane() { return *bar.GetPane(OutputPane::FindReplace); }
    // Counts the pane's reads of its rows' Status from now on.
    int& CountStatusReads() {
        bar.SetFindStatusSource([this](const std::vector<const CResourceKey*>& keys) {
            ++statusReads;
            return project.GetDatabase().GetFindResultStatus(keys);
        });
        return statusReads;
    }
    void ShowBar() {
        bar.resize(900, 200);
        bar.show();
    }

    shelltest::ScopedRegistry registry;
    CTestApp app;
    CTempDir dir;
    COpenTestProject project;
    CWinApp winApp;
    CMDIFrameWnd frame;
    CEditorOpener opener{winApp, [this] { return &project; }};
    COutputControlBar bar;
    int statusReads = 0;
};

} // namespace

TEST_F(FindReplaceCommandTest, CtrlFReplaceAllChangesEveryTranslatedTargetAndTheOpenEditorShowsIt) {
    QAction* command = frame.GetActions().Get(ID_EDIT_FIND_REPLACE);
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    CResourceDoc* table = opener.OpenTable(TypeStringTable, nullptr, 0, false, false);
    ASSERT_NE(table, nullptr);
    auto* editor = static_cast<CStringTableEditor*>(table->GetFirstView());
    Answer(&CDlgFindReplace::OnReplaceAll);
    frame.UpdateCommandUI();
    EXPECT_TRUE(command->isEnabled());
    frame.activateWindow();
    QApplication::setActiveWindow(&frame);
    QTest::keyClick(&frame, Qt::Key_F, Qt::ControlModifier);
    QApplication::processEvents();

    EXPECT_EQ(Target(1), "\"Abort\"");
    EXPECT_EQ(Target(2), "\"Job Abort\"");
    EXPECT_EQ(Target(3), "\"Behalten\"");
    EXPECT_EQ(MenuItem().text.GetTarget().GetText(), "\"&Abort\"");
    EXPECT_TRUE(project.m_bModified);
    // the open editor shows the new targets
    CSftTree& grid = editor->Grid();
    QStringList shown;
    for (int row = 0; row < grid.GetRowCount(); ++row)
        shown << grid.GetCellText(row, COL_TARGET);
    EXPECT_TRUE(shown.contains("Abort")) << shown.join("|").toStdString();
    EXPECT_TRUE(shown.contains("Job Abort")) << shown.join("|").toStdString();
    // one pane row per match: the menu item, the dialog's button, two strings
    ASSERT_EQ(Pane().GetRowCount(), 4);
    EXPECT_EQ(Pane().GetCellText(0, 2), "Menus");
    EXPECT_EQ(Pane().GetCellText(0, 4), "&Cancel");
    EXPECT_EQ(Pane().GetCellText(0, 5), "&Abort");
    Pane().resize(900, 160);
    Pane().show();
    testshots::Save(Pane(), "findreplace", "find_replace_pane");
    // activating the menu row opens the menu's editor on that part
    Pane().NavigateFromRow(0);
    CResourceDoc* menuDocument = CEditorOpener::FindResourceDocument(
        opener.GetTemplate(TypeMenu), project.GetStore().GetResources(TypeMenu).front());
    ASSERT_NE(menuDocument, nullptr);
    auto* menuEditor = dynamic_cast<CMenuEditor*>(menuDocument->GetFirstView());
    ASSERT_NE(menuEditor, nullptr);
    EXPECT_EQ(menuEditor->GetRowPart(menuEditor->TargetGrid().GetCaretRow()), &MenuItem());

    // the regenerated script compiles and holds the replaced texts
    app.fakeSettings.values[switches::RcOutput::Group] = std::string(switches::RcOutput::Count, '1');
    const std::string out = dir.File("out");
    std::filesystem::create_directories(out);
    ASSERT_TRUE(project.CreateOutputFiles(CAppRun(), out + "/"));
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    const ToolRun run = RunWithTimeout({windres, "-i", out + "/a.rc", "-O", "rc"}, 60, {}, {}, true);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const char* text : {"Job Abort", "&Abort", "Behalten"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
}

TEST_F(FindReplaceCommandTest, AnInteractiveRunChangesOnlyWhatWasReplaced) {
    Answer(&CDlgFindReplace::OnReplace);
    int asked = 0;
    CInteractiveReplacePrompt::RunDialog() = [&asked](CDlgInteractiveReplace& dialog) {
        dialog.Create();
        switch (asked++) {
        case 0:
            dialog.OnOK(); // Replace
            break;
        case 1:
            dialog.OnFindNext();
            break;
        default:
            dialog.OnCancel();
        }
        return dialog.result();
    };
    frame.SendCommand(ID_EDIT_FIND_REPLACE);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(MenuItem().text.GetTarget().GetText(), "\"&Abort\"");
    EXPECT_EQ(Target(1), "\"Cancel\"");
    EXPECT_EQ(Target(2), "\"Job Cancel\"");
    EXPECT_EQ(Pane().GetRowCount(), 2);
}

// A row's Status follows its text: translated in an editor after the run, it no longer says Untranslated.
TEST_F(FindReplaceCommandTest, TheStatusColumnFollowsTheModel) {
    Entry(3).GetText().Untranslate();
    Entry(3).UpdateFlags();
    bar.SetFindStatusSource([this](const std::vector<const CResourceKey*>& keys) {
        return project.GetDatabase().GetFindResultStatus(keys);
    });
    CResourceDoc* table = opener.OpenTable(TypeStringTable, nullptr, 0, false, false);
    ASSERT_NE(table, nullptr);
    auto* editor = static_cast<CStringTableEditor*>(table->GetFirstView());
    bar.resize(900, 200);
    bar.show();
    bar.ActivateTab(OutputPane::FindReplace);
    project.GetDatabase().FindText(CAppRun(), " 2", "keep", LookInSource, FindOptionNone);
    QApplication::processEvents();
    ASSERT_EQ(Pane().GetRowCount(), 1);
    EXPECT_EQ(Pane().GetCellText(0, FindColStatus), "Untranslated");

    CSftTree& grid = editor->Grid();
    for (int i = 0; i < grid.GetRowCount() && grid.GetCellText(grid.GetCaretRow(), 1) != "3"; ++i)
        editor->MoveCaretRow(0);
    ASSERT_EQ(grid.GetCellText(grid.GetCaretRow(), 1), "3");
    QTest::keyClicks(&editor->TargetField(), "Bewahren");
    ASSERT_TRUE(Entry(3).GetText().IsTranslated());
    QApplication::setActiveWindow(&bar);
    Pane().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Pane().GetCellText(0, FindColStatus), "Translated");
    testshots::Save(bar, "findreplace", "find_pane_after_status_update");
}

// Bringing the pane forward and moving the focus at once (as the end of a run does) reads the rows'
// Status once, when the event loop turns: a read walks every text of the project.
TEST_F(FindReplaceCommandTest, ThePaneReadsTheStatusOnceForAShowAndAFocusChange) {
    int& reads = CountStatusReads();
    ShowBar();
    bar.ActivateTab(OutputPane::Log);
    project.GetDatabase().FindText(CAppRun(), " 2", "Cancel", LookInSource, FindOptionNone);
    QApplication::processEvents();
    ASSERT_GT(Pane().GetRowCount(), 0);
    reads = 0;
    bar.ActivateTab(OutputPane::FindReplace);
    QApplication::setActiveWindow(&bar);
    Pane().setFocus();
    frame.setFocus();
    EXPECT_EQ(reads, 0);
    app.workerCaptions.clear();
    QApplication::processEvents();
    EXPECT_EQ(reads, 1);
    // The read ran on the worker thread, behind its dialog; the focus that dialog moved asks for no other.
    EXPECT_EQ(app.workerCaptions, std::vector<UINT>{IDS_UPDATING});
    EXPECT_TRUE(app.lastPassOnOtherThread);
    Pane().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(reads, 1);
}

// The rows of a run come in with the Status they were made with: showing them at the end of the run
// reads nothing more (a read walks every text of the project), and the pane and its report show every
// cell as the run made it.
TEST_F(FindReplaceCommandTest, TheRowsOfARunShowWithoutAnotherReadOfTheStatus) {
    int& reads = CountStatusReads();
    ShowBar();
    bar.ActivateTab(OutputPane::FindReplace);
    QApplication::setActiveWindow(&bar);
    Pane().setFocus();
    QApplication::processEvents();
    reads = 0;
    project.GetDatabase().FindText(CAppRun(), " 2", "Cancel", LookInSource, FindOptionNone);
    frame.setFocus();
    Pane().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(reads, 0);
    ASSERT_EQ(Pane().GetRowCount(), 2);
    EXPECT_EQ(Pane().GetCellText(1, FindColText), "Cancel the job");
    EXPECT_EQ(Pane().GetCellText(1, FindColStatus), "Translated");
    const std::string report = dir.File("find.txt");
    app.chooseSaveFile = [&](std::string& path, const std::string&, const std::string&, const std::string&) {
        path = report;
        return true;
    };
    ASSERT_TRUE(Pane().Save());
    EXPECT_NE(ReadFileBytes(report).find("Cancel the job"), std::string::npos) << ReadFileBytes(report);

    // Shown again later, the pane reads the Status again.
    bar.ActivateTab(OutputPane::Log);
    bar.ActivateTab(OutputPane::FindReplace);
    QApplication::processEvents();
    EXPECT_EQ(reads, 1);
}
