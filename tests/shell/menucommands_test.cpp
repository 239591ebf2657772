// The main menu's project commands run through the main frame's route with a temporary profile, the
// prompts, dialogs and choosers answered by the test: their enabling, New, Add, Remove, Update, Align,
// Import Coordinates, Regenerate, Reset, Filter Settings, Save As, and a leverage from an exported
// glossary.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>

#include "editors/hashdefeditor.h"
#include "editors/versioneditorsregistration.h"
#include "model/logging.h"
#include "model/stringtable.h"
#include "parsing/store/resourcestore.h"
#include "platform/framework/menus.h"
#include "project/glossary.h"
#include "project/leveragememory.h"
#include "project/projectfile.h"
#include "project/ui/addleveragesourcedialog.h"
#include "project/ui/alignfiledialog.h"
#include "project/ui/importglossarydialog.h"
#include "project/ui/leveragesourcesdialog.h"
#include "project/ui/projectsettingsdialog.h"
#include "project/ui/removefilesdialog.h"
#include "project/ui/selectlciddialog.h"
#include "resources/stringids.h"
#include "shell/findreplacecommand.h"
#include "shell/mainframe.h"
#include "shell/outputbar.h"
#include "shell/pluginclass.h"
#include "shell/projectcommandids.h"
#include "shell/projectcommands.h"
#include "shell/workerthread.h"
#include "shell/workspaceviews.h"
#include "shell/workspacewnd.h"
#include "tests/shell/settingsanswer.h"
#include "tests/shell/shelltest.h"
#include "tests/support/qt/screenshots.h"
#include "tests/support/storedump.h"
#include "tests/support/textpieces.h"

using namespace shelltest;
namespace fs = std::filesystem;

namespace {

// Runs a whole application instance through its menu commands and checks what each one does to the
// project, its file, the log, the prompts and the views. A test first sets the answers
// (chosenFiles, chosenPath, chosenFolder, answer, filterChange, prompts.answers), then calls Run,
// which goes through the main frame to the command. The command asks its questions through the
// CCommandUi callbacks installed in SetUp, and these hand back the prepared answers or a cancel.
// Answers stay in force until they are changed, so a later command in the same test sees them too.
// Most tests start from NewProject or TranslatedProject, which themselves go through the menu
// commands.
constexpr const char* kCommandsScript = "STRINGTABLE\nBEGIN\n 1 \"Open\"\n 2 \"Close\"\nEND\n";
// The same string ids as kCommandsScript with French texts, so that an alignment finds a partner
// for each entry.
constexpr const char* kTranslated = "STRINGTABLE\nBEGIN\n 1 \"Ouvrir\"\n 2 \"Fermer\"\nEND\n";

// Puts name, languages and the full store with its database into one text, so two separate
// CProject objects can be compared, such as the open project and one read back from its file. The
// modified flag and the folders are not part of it and need their own checks.
std::string Dump(CProject& project) {
    return project.m_strName + "|" + std::to_string(project.GetSourceLcid()) + "|" +
           std::to_string(project.GetTargetLcid()) + "\n" +
           storedump::DumpStore(project.GetStore(), &project.GetDatabase());
}

// Collects the target texts of the string table entries only; other resource kinds are left out.
// The texts keep their quotation marks, which is why expectations read "\"Ouvrir\"".
std::vector<std::string> Targets(CProject& project) {
    std::vector<std::string> targets;
    for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable))
        if (auto* s = dynamic_cast<CStringTableString*>(r))
            targets.push_back(s->GetText().GetTarget().GetText());
    return targets;
}

// Fixture that owns the running application and the scripted answers. The callbacks installed in
// SetUp capture this and read the members at call time, so a test may change an answer between two
// commands.
class MenuCommandsTest : public ::testing::Test {
protected:
    // The plug-in class keys, the login and the prompts have to be in place before InitInstance,
    // which would otherwise start without them. The callbacks are replaced afterwards, before any
    // command runs.
    void SetUp() override {
        RegisterClassKeys(kParserPluginClass);
        app = std::make_unique<CTramvikApp>();
        app->showSplash = false;
        app->runLogin = ScriptedLogin("Marta");
        app->prompts = &prompts;
        ASSERT_TRUE(app->InitInstance({}));
        // Nothing is answered unless a test says so: every dialog and chooser is cancelled.
        CCommandUi& ui = Ui();
        // The class name is recorded even when the dialog is then cancelled, so tests can check
        // which dialogs a command opened and in what order. The dialog has not been created at
        // this point: an answer that touches its widgets must call Create first.
        ui.runDialog = [this](CDialog& dialog) {
            dialogs.push_back(dialog.metaObject()->className());
            return answer ? answer(dialog) : int(IDCANCEL);
        };
        // Stands in for the chooser of several files. On success the folder becomes that of the
        // first file with a closing slash, and the language is left as the command passed it.
        ui.selectFiles = [this](std::vector<std::string>& files, std::string& folder, LCID& lcid,
                                BinaryParseMode&, UINT title, UINT) {
            chooserTitles.push_back(title);
            // Recorded before it is overwritten, so this is the folder the command proposed and
            // not the one chosen.
            chooserFolders.push_back(folder);
            if (chosenFiles.empty()) return false;
            files = chosenFiles;
            folder = fs::path(files.front()).parent_path().string() + "/";
            (void)lcid;
            return true;
        };
        // The path is returned unchanged for opening and for saving alike; an empty chosenPath
        // means Cancel.
        ui.chooseFile = [this](std::string& path, bool, UINT, UINT, const std::string&) {
            if (chosenPath.empty()) return false;
            path = chosenPath;
            return true;
        };
        // Accepts the languages exactly as the command proposed them and notes only whether the
        // source side was fixed.
        ui.selectLanguages = [this](LCID&, LCID&, bool sourceFixed) {
            languageChoices.push_back(sourceFixed);
            return true;
        };
        // The optional keeps two cases apart: no value is Cancel, while an empty string is an
        // accepted but empty folder, which the Regenerate test relies on.
        ui.selectFolder = [this](std::string& folder) {
            if (!chosenFolder) return false;
            folder = *chosenFolder;
            return true;
        };
        // Ends with OK even when no filterChange is set; the change is made directly on the
        // settings object.
        ui.runFilterSettings = [this](CFilterSettingsDialog& settings) {
            if (filterChange) filterChange(settings);
            return int(IDOK);
        };
        ui.runOptions = [] { return int(IDCANCEL); };
        ui.printSetup = [] {};
    }
    // Also runs when an assertion in SetUp failed, so the main frame may not exist and
    // ExitInstance is called only when it does. The prompts are detached first, and the
    // application is destroyed here, ahead of the other members.
    void TearDown() override {
        if (!app) return;
        app->SetUiPrompts(nullptr);
        app->prompts = nullptr;
        if (app->GetMainFrame()) app->ExitInstance();
        app.reset();
        Settle();
    }
    CCommandUi& Ui() { return app->GetCommands().ui; }
    bool Enabled(UINT id) { return app->GetMainFrame()->UpdateCommand(id).enabled; }
    bool Run(UINT id) { return app->GetMainFrame()->ExecuteCommand(id); }
    // Only joins the path; the file need not exist. Use Folder() for paths that are compared with
    // those of a project, since this one is not canonical.
    std::string File(const std::string& name) { return m_registry.Dir().File(name); }
    // The file is written before its path is made canonical because fs::canonical fails on a path
    // that does not exist. An existing script of that name is overwritten, which is how the update
    // tests supply a new version.
    std::string Script(const std::string& name, const char* text = kCommandsScript) {
        WriteFileBytes(File(name), text);
        return fs::canonical(File(name)).string();
    }
    // Canonical and with a closing slash, the form in which the project keeps its folders, so that
    // the strings can be compared directly.
    std::string Folder() { return fs::canonical(m_registry.Dir().Path()).string() + "/"; }
    // Project Settings answered with OK for a project `name` in the test's folder.
    std::function<int(CDialog&)> SettingsAnswer(const std::string& name) {
        return AnswerProjectSettings(name, Folder());
    }
    // A new project "atlas" with one script (French target); asserts it opened.
    CProject* NewProject() {
        answer = SettingsAnswer("atlas");
        chosenFiles = {Script("app.rc")};
        // An ASSERT cannot be used in a function that returns a value, so callers check the
        // returned pointer themselves.
        EXPECT_TRUE(Run(ID_FILE_NEW));
        // Later dialogs and choosers are cancelled again, and the dialog record starts empty for
        // the test proper. chooserTitles and chooserFolders are kept, so they still contain the
        // chooser used here.
        answer = nullptr;
        chosenFiles.clear();
        dialogs.clear();
        return app->GetProject();
    }
    // The Remove Files dialog's answer: the first file of its list.
    static int RemoveFirstFile(CDialog& dialog) {
        auto* remove = dynamic_cast<CRemoveFilesDialog*>(&dialog);
        // The list has no usable items until the dialog is created. OnOK then acts on the
        // selection, and result() passes on how the dialog ended.
        remove->Create();
        remove->GetList()->item(0)->setSelected(true);
        remove->OnOK();
        return remove->result();
    }
    // NewProject, its texts translated by an alignment with kTranslated.
    CProject* TranslatedProject() {
        CProject* project = NewProject();
        // The translated copy keeps the name app.rc, so it needs a folder of its own in order not
        // to overwrite the source script.
        fs::create_directories(File("fr"));
        const std::string translated = fs::canonical(File("fr")).string() + "/app.rc";
        WriteFileBytes(translated, kTranslated);
        // Stays set after the return: a test that runs another file command has to choose its own
        // files first.
        chosenFiles = {translated};
        EXPECT_TRUE(Run(ID_ALIGN_MULTIPLE));
        return project;
    }
    // Presses Cancel in the first progress dialog with Cancel that `chosen` accepts, with a screenshot
    // `shot` of it: the call reaches the dialog when a wait hands the waiting events over.
    // `cancelledProgress` says whether it was pressed.
    void CancelProgressWhenShown(std::function<bool(const CDlgProgress&)> chosen, const std::string& shot) {
        cancelledProgress = false;
        // The function posts itself again until it finds a suitable dialog. If none ever appears,
        // cancelledProgress stays false, which the tests check.
        m_lookForProgress = [this, chosen, shot] {
            CDlgProgress* dialog = app->GetProgressDialog();
            // The order matters: chosen receives a reference, so it may be called only once a
            // dialog is known to exist.
            if (!dialog || !dialog->IsCancelShown() || !chosen(*dialog)) {
                // After the press no new call is queued, so a later command in the same test runs
                // without being cancelled.
                if (!cancelledProgress)
                    QMetaObject::invokeMethod(&m_progressWatch, m_lookForProgress, Qt::QueuedConnection);
                return;
            }
            testshots::Save(*dialog, "shell", QString::fromStdString(shot));
            dialog->OnCancel();
            cancelledProgress = true;
        };
        // m_progressWatch is the context object of the queued call; calls still waiting when it is
        // destroyed are dropped.
        QMetaObject::invokeMethod(&m_progressWatch, m_lookForProgress, Qt::QueuedConnection);
    }
    // Counts the rows already in the pane without flushing waiting lines. As a starting index this
    // is enough, since a line that arrives later is then counted as new.
    int LogRows() { return app->GetOutputBar()->GetPane(OutputPane::Log)->GetRowCount(); }
    // Waiting lines are flushed into the pane first, otherwise the newest message could be missed.
    // An empty pane gives an empty string.
    std::string LastLog() {
        app->GetOutputBar()->FlushPending();
        COutputPane* log = app->GetOutputBar()->GetPane(OutputPane::Log);
        return log->GetRowCount() ? log->GetRowText(log->GetRowCount() - 1).toStdString() : std::string();
    }

    // Declared first and therefore destroyed last: the application and the files in its folder
    // depend on it.
    ScopedRegistry m_registry;
    std::unique_ptr<CTramvikApp> app;
    // Declared after app, so it would be destroyed before it. TearDown avoids that by detaching
    // the prompts and resetting app first.
    CScriptedPrompts prompts;
    std::function<int(CDialog&)> answer;
    std::vector<std::string> dialogs;
    std::vector<std::string> chosenFiles;
    std::vector<bool> languageChoices; // sourceFixed of each languages dialog
    std::vector<UINT> chooserTitles;
    std::vector<std::string> chooserFolders;
    std::string chosenPath;
    // No value stands for Cancel.
    std::optional<std::string> chosenFolder;
    std::function<void(CFilterSettingsDialog&)> filterChange;
    bool cancelledProgress = false;
    QObject m_progressWatch;
    std::function<void()> m_lookForProgress;
};

// The commands compared in each state of the enabling test. The state with files takes this whole
// list as enabled, so a command added here must be available whenever a project with files is
// open.
const std::vector<UINT> kProjectCommands = {ID_FILE_NEW,
                                            ID_FILE_OPEN,
                                            ID_FILE_CLOSE,
                                            ID_FILE_SAVE,
                                            ID_FILE_SAVE_AS,
                                            ID_FILE_MRU_FILE1,
                                            ID_ADD_TO_PROJECT,
                                            ID_PROJECT_INFO,
                                            ID_REMOVE_FROM_PROJECT,
                                            ID_UPDATE,
                                            ID_ALIGN_MULTIPLE,
                                            ID_ALIGN_SINGLE,
                                            ID_IMPORT_COORDINATES,
                                            ID_LEVERAGE,
                                            ID_RESET_TRANSLATIONS,
                                            ID_REGENERATE,
                                            ID_FILTER_SETTINGS,
                                            ID_PSEUDO_TRANSLATE,
                                            ID_QUALITY_ASSURANCE,
                                            ID_STATISTICS,
                                            ID_GLOSSARY_EXPORT,
                                            ID_OPTIONS,
                                            ID_FILE_PRINT_SETUP,
                                            ID_EDIT_FIND_REPLACE};

} // namespace

// Walks one application through no project, an empty project, a project with files and a running
// pass, in that order.
TEST_F(MenuCommandsTest, EnablingInFourStates) {
    // Enabled commands of each state (the recent entry has one file listed from the start).
    app->GetRecentFiles().Add(File("listed.loc"));
    const std::set<UINT> always = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_MRU_FILE1, ID_OPTIONS,
                                   ID_FILE_PRINT_SETUP};
    std::set<UINT> noFiles = always;
    // An empty project can be saved, described, searched and added to, but commands that work on
    // its files stay disabled.
    noFiles.insert({ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_ADD_TO_PROJECT, ID_PROJECT_INFO, ID_EDIT_FIND_REPLACE});
    std::set<UINT> withFiles(kProjectCommands.begin(), kProjectCommands.end());
    // Compares in both directions, so a command wrongly enabled fails just as one wrongly disabled
    // does. The message names the state and the command id.
    auto check = [&](const char* state, const std::set<UINT>& enabled) {
        for (UINT id : kProjectCommands)
            EXPECT_EQ(Enabled(id), enabled.count(id) == 1) << state << " " << id;
    };
    check("no project", always);
    // Made directly, because File > New ends without a project when no file is chosen.
    CProject* project = app->CreateProject(File("empty.loc"));
    ASSERT_TRUE(project->SetProperties("empty", "", "", 0x409, 0x40C));
    check("a project without files", noFiles);
    ASSERT_NE(NewProject(), nullptr);
    check("with files", withFiles);
    // Setting a progress dialog is enough to put the application into the state of a running pass;
    // no work is done behind it. EndProgress below ends that state.
    app->SetProgressDialog(
        new CDlgProgress(app->GetMainFrame(), IDS_UPDATING_WORKSPACE, PROGRESS_NO_CREATE, 3120));
    check("during a pass", {});
    EXPECT_FALSE(Run(ID_FILE_NEW)); // a queued click starts nothing
    app->EndProgress();
    EXPECT_TRUE(Enabled(ID_FILE_NEW));
}

// File > Open takes a project file from the chooser and opens it as a recent-file entry does: the open
// project closes first, the title, the recent-file list and the workspace follow. A file that does not
// open is reported and leaves no project; Cancel changes nothing.
TEST_F(MenuCommandsTest, OpenTakesAProjectFileFromTheChooser) {
    // Going through New and then Close leaves a real project file on disk with nothing open.
    ASSERT_NE(NewProject(), nullptr);
    const std::string path = Folder() + "atlas.loc";
    ASSERT_TRUE(Run(ID_FILE_CLOSE));
    ASSERT_EQ(app->GetProject(), nullptr);
    // New has already listed the file, so the list is emptied to show that Open itself adds the
    // entry.
    while (!app->GetRecentFiles().GetEntries().empty())
        app->GetRecentFiles().Remove(0);
    const std::string other = File("other.rc");
    WriteFileBytes(other, kCommandsScript);

    EXPECT_TRUE(Enabled(ID_FILE_OPEN));
    // chosenPath is still empty here, so the chooser is cancelled. Run reports that the command
    // was carried out, not that a project was opened.
    EXPECT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_EQ(app->GetProject(), nullptr) << "cancelled";

    chosenPath = path;
    EXPECT_TRUE(Run(ID_FILE_OPEN));
    ASSERT_NE(app->GetProject(), nullptr);
    EXPECT_EQ(app->GetProject()->m_strName, "atlas");
    EXPECT_EQ(Targets(*app->GetProject()).size(), 2u);
    EXPECT_EQ(app->GetMainFrame()->windowTitle().toStdString(), "Tramvik - " + path);
    EXPECT_EQ(app->GetRecentFiles().GetEntries(), std::vector<std::string>{path});
    EXPECT_GT(app->GetMainFrame()->GetWorkspace()->GetFileView()->GetRowCount(), 0);

    prompts.shown.clear();
    // An existing script that is not a project file. The open project is unmodified, so closing it
    // asks nothing and the one prompt expected is the error.
    chosenPath = other;
    EXPECT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_EQ(app->GetProject(), nullptr);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].find(other), std::string::npos) << prompts.shown[0];
    // The failed attempt must neither alter the file nor enter it in the recent list.
    EXPECT_EQ(ReadFileBytes(other), kCommandsScript);
    EXPECT_EQ(app->GetRecentFiles().GetEntries(), std::vector<std::string>{path});
}

// Help > About is always there and shows the About box.
TEST_F(MenuCommandsTest, AboutShowsTheAboutBox) {
    EXPECT_TRUE(Enabled(ID_APP_ABOUT));
    EXPECT_TRUE(Run(ID_APP_ABOUT));
    EXPECT_EQ(dialogs, std::vector<std::string>{"CAboutDlg"});
    // The second check is made with a project open, the first without one.
    ASSERT_NE(NewProject(), nullptr);
    EXPECT_TRUE(Enabled(ID_APP_ABOUT));
}

// Each case stops File > New at a different point, and all of them must leave the same state: no
// project, an untouched atlas.loc, the plain title and an empty recent list.
TEST_F(MenuCommandsTest, NewEndsWithoutAProjectWhenNotCompleted) {
    // An existing file under the would-be name stays as it was.
    const std::string other = File("atlas.loc");
    WriteFileBytes(other, "someone else's project");
    struct Case {
        const char* name;
        bool settingsOk;
        std::vector<std::string> files; // empty: the chooser is cancelled
        std::deque<int> prompts;        // answers to the questions asked
        std::vector<std::string> asked;
    };
    // Built with Folder() because the message shows the canonical path.
    const std::string exists =
        "The file \"" + Folder() + "atlas.loc\" already exists. Do you wish to overwrite it?";
    // The question appears even when the chooser is cancelled, so it is asked after the settings
    // and before that cancel takes effect. In the last case missing.rc is never written to disk,
    // so every file fails after the user has agreed to overwrite.
    const Case cases[] = {
        {"settings cancelled", false, {}, {}, {}},
        {"file chooser cancelled", true, {}, {IDYES}, {exists}},
        {"No to replacing the file", true, {"app.rc"}, {IDNO}, {exists}},
        {"every file fails", true, {"missing.rc"}, {IDYES}, {exists}},
    };
    for (const Case& c : cases) {
        prompts.shown.clear();
        prompts.answers = c.prompts;
        answer = c.settingsOk ? SettingsAnswer("atlas") : nullptr;
        chosenFiles.clear();
        for (const std::string& f : c.files)
            chosenFiles.push_back(f == "app.rc" ? Script(f) : File(f));
        Run(ID_FILE_NEW);
        EXPECT_EQ(app->GetProject(), nullptr) << c.name;
        EXPECT_EQ(app->openProject, nullptr) << c.name;
        // Answering Yes is not enough to lose the old file: it must survive until the new project
        // is really completed.
        EXPECT_EQ(ReadFileBytes(other), "someone else's project") << c.name;
        std::vector<std::string> asked;
        // Only the overwrite questions are kept, since a file that fails may cause other messages.
        for (const std::string& s : prompts.shown)
            if (s.find("already exists") != std::string::npos) asked.push_back(s);
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(app->GetMainFrame()->windowTitle().toStdString(), "Tramvik") << c.name;
        EXPECT_TRUE(app->GetRecentFiles().GetEntries().empty()) << c.name;
    }
}

TEST_F(MenuCommandsTest, NewWritesAProjectThatReopensEqual) {
    CProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    const std::string path = Folder() + "atlas.loc";
    EXPECT_EQ(app->GetMainFrame()->windowTitle().toStdString(), "Tramvik - " + path);
    EXPECT_EQ(app->GetRecentFiles().GetEntries(), std::vector<std::string>{path});
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(project->m_strOutputFolder, Folder());
    EXPECT_EQ(app->newProjectFolder, Folder());
    // One title only: the chooser opened once, in NewProject, which leaves this record standing.
    EXPECT_EQ(chooserTitles, std::vector<UINT>{IDS_SELECT_FILES_TO_ADD});
    EXPECT_EQ(app->GetMainFrame()->GetWorkspace()->GetFileView()->GetRowCount() > 0, true);
    const std::string before = Dump(*project);
    // A second CProject reads the file from disk, so equal dumps show that the whole content was
    // saved and not merely kept in memory.
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path)) << reopened.GetDatabase().GetLastError();
    EXPECT_EQ(Dump(reopened), before);
}

TEST_F(MenuCommandsTest, NewAsksBeforeClosingAModifiedProject) {
    CProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    project->m_bModified = true;
    prompts.answers = {IDCANCEL};
    Run(ID_FILE_NEW);
    // The same pointer as before: Cancel keeps the open project instead of reloading it.
    EXPECT_EQ(app->GetProject(), project);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0], "Do you want to save your project before closing?");
    // The question about saving comes before the settings dialog, so on Cancel no dialog has been
    // opened.
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(MenuCommandsTest, AddWritesRemoveModifiesUpdateClearsThePanes) {
    CProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    const std::string path = Folder() + "atlas.loc";
    const std::string second = Script("more.rc", "STRINGTABLE\nBEGIN\n 7 \"Help\"\nEND\n");

    // Add: the new file is in the project file at once.
    chosenFiles = {second};
    ASSERT_TRUE(Run(ID_ADD_TO_PROJECT));
    // The chooser starts in the project's own folder.
    EXPECT_EQ(chooserFolders.back(), project->m_strFolder);
    EXPECT_FALSE(project->IsModified());
    {
        // Reading the file separately shows the add was saved without a Save command. The scope
        // ends this second project before the first one goes on with the same file.
        CProject reopened;
        ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path));
        EXPECT_EQ(reopened.GetStore().GetFileNames().size(), 2u);
    }

    // Remove: the project is modified, so closing asks.
    answer = RemoveFirstFile;
    ASSERT_TRUE(Run(ID_REMOVE_FROM_PROJECT));
    EXPECT_EQ(project->GetStore().GetFileNames().size(), 1u);
    EXPECT_TRUE(project->IsModified());

    // Update: the panes are emptied before the update logs its own lines.
    LogMessage(CAppRun(), "a line of before");
    // Taken from the store, because which of the two files is left depends on the order of the
    // removal list.
    const std::string remaining = project->GetStore().GetFileNames().begin()->second;
    // The new version drops string 2 and adds string 3, so the update has real differences to
    // process.
    WriteFileBytes(remaining, "STRINGTABLE\nBEGIN\n 1 \"Open\"\n 3 \"Print\"\nEND\n");
    chosenFiles = {remaining};
    ASSERT_TRUE(Run(ID_UPDATE));
    app->GetOutputBar()->FlushPending();
    COutputPane* log = app->GetOutputBar()->GetPane(OutputPane::Log);
    ASSERT_GT(log->GetRowCount(), 0);
    for (int i = 0; i < log->GetRowCount(); ++i)
        EXPECT_NE(log->GetRowText(i).toStdString(), "a line of before");

    // Add, Remove and Update must all have run without a question, so the prompt counted next can
    // only come from Close.
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
    prompts.answers = {IDCANCEL};
    Run(ID_FILE_CLOSE);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0], "Do you want to save your project before closing?");
    EXPECT_EQ(app->GetProject(), project);
}

// A removal of files is the project's own change: an Align that pairs with nothing does not clear it,
// and closing still asks.
TEST_F(MenuCommandsTest, AnAlignAfterARemovalStillAsksBeforeClosing) {
    answer = SettingsAnswer("atlas");
    // Two files, so that one is left after the removal and the project still has something to
    // align.
    chosenFiles = {Script("app.rc"), Script("more.rc", "STRINGTABLE\nBEGIN\n 7 \"Help\"\nEND\n")};
    ASSERT_TRUE(Run(ID_FILE_NEW));
    CProject* project = app->GetProject();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->GetStore().GetFileNames().size(), 2u);
    answer = RemoveFirstFile;
    ASSERT_TRUE(Run(ID_REMOVE_FROM_PROJECT));
    answer = nullptr;
    fs::create_directories(File("fr"));
    const std::string stray = fs::canonical(File("fr")).string() + "/other.rc";
    // Both the file name and the string id differ from everything in the project, so the alignment
    // finds no partner.
    WriteFileBytes(stray, "STRINGTABLE\nBEGIN\n 99 \"Nirgends\"\nEND\n");
    chosenFiles = {stray};
    ASSERT_TRUE(Run(ID_ALIGN_MULTIPLE));
    // Messages from the removal and the alignment are discarded so that only the question of Close
    // is counted.
    prompts.shown.clear();
    prompts.answers = {IDCANCEL};
    Run(ID_FILE_CLOSE);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0], "Do you want to save your project before closing?");
    EXPECT_EQ(app->GetProject(), project);
}

TEST_F(MenuCommandsTest, AlignRemembersItsFolderAndTakesTheTranslations) {
    CProject* project = TranslatedProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->m_strTranslationFolder, Folder() + "fr/");
    // The output folder moves along with the translations; after File > New it was the project's
    // own folder.
    EXPECT_EQ(project->m_strOutputFolder, Folder() + "fr/");
    EXPECT_EQ(Targets(*project), (std::vector<std::string>{"\"Ouvrir\"", "\"Fermer\""}));
}

TEST_F(MenuCommandsTest, ImportCoordinatesEndsTheWaitCursorWhenTheParseFails) {
    ASSERT_NE(NewProject(), nullptr);
    // The first path has no file behind it and the second is a script that exists, so both ways
    // out of the command are covered.
    for (const std::string& file : {File("missing.rc"), Script("resized.rc")}) {
        chosenFiles = {file};
        ASSERT_TRUE(Run(ID_IMPORT_COORDINATES));
        // Qt stacks override cursors, so a single one left behind keeps the wait cursor on screen.
        // A null pointer means the stack is empty again.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << file;
    }
    EXPECT_EQ(LastLog(), "Done");
    // the resized files' source side is the project's: the dialog offers no other
    EXPECT_EQ(languageChoices, (std::vector<bool>{true, true}));
}

TEST_F(MenuCommandsTest, RegenerateSavesOnYesAndOnlyLogsForAnEmptyFolder) {
    CProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    const std::string path = Folder() + "atlas.loc";
    // Set by hand, since a new project has just been saved and would not raise the question.
    project->m_bModified = true;
    // Yes saves; an empty folder then only logs.
    prompts.answers = {IDYES};
    // An accepted but empty folder, which is different from Cancel.
    chosenFolder = std::string();
    ASSERT_TRUE(Run(ID_REGENERATE));
    EXPECT_EQ(prompts.shown,
              std::vector<std::string>{"Do you want to save your project before regeneration?"});
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(LastLog(), "Tried to create output files before specifying a base directory.\n");
    // The empty answer must not replace the folder remembered earlier.
    EXPECT_EQ(project->m_strOutputFolder, Folder());
    // A folder: the copies are written there.
    fs::create_directories(File("out"));
    chosenFolder = fs::canonical(File("out")).string() + "/";
    prompts.answers = {IDYES, IDYES};
    ASSERT_TRUE(Run(ID_REGENERATE));
    // The chosen folder is remembered as the project's output folder.
    EXPECT_EQ(project->m_strOutputFolder, *chosenFolder);
    EXPECT_TRUE(fs::exists(*chosenFolder + "app.rc")) << LastLog();
}

// Regenerate writes under a progress dialog with Cancel; its Cancel leaves the output folder as it was.
TEST_F(MenuCommandsTest, RegenerateShowsProgressWithCancelThatLeavesTheFolderAsItWas) {
    CProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    project->m_bModified = false;
    fs::create_directories(File("out"));
    chosenFolder = fs::canonical(File("out")).string() + "/";
    // A file that was in the folder beforehand, used to show that Cancel leaves existing content
    // alone.
    const std::string earlier = *chosenFolder + "notes.txt";
    WriteFileBytes(earlier, "kept");
    prompts.answers = {IDYES};
    bool cancelShown = false;
    // The click reaches the dialog the first time the run hands the waiting events over (a call handed
    // to an object passes the run's input filter; a timer would not).
    QObject watch;
    // Posts itself again until the dialog for creating output files is up, and stops after
    // pressing Cancel. It captures locals by reference; watch is local as well, so calls still
    // queued are dropped when the test returns.
    std::function<void()> look = [&] {
        CDlgProgress* dialog = app->GetProgressDialog();
        if (!dialog || dialog->GetStatusId() != IDS_CREATING_OUTPUT_FILES) {
            QMetaObject::invokeMethod(&watch, look, Qt::QueuedConnection);
            return;
        }
        cancelShown = dialog->IsCancelShown() && dialog->IsCreated();
        testshots::Save(*dialog, "shell", "regenerate-progress");
        dialog->OnCancel();
    };
    QMetaObject::invokeMethod(&watch, look, Qt::QueuedConnection);
    ASSERT_TRUE(Run(ID_REGENERATE));
    // Starts as false, so this also fails when the dialog never appeared and nothing was
    // cancelled.
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(LastLog(), "Cancelled.");
    EXPECT_EQ(ReadFileBytes(earlier), "kept");
    // Exactly one entry, the earlier notes.txt: neither finished output nor temporary files may
    // remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(*chosenFolder), fs::directory_iterator()), 1);
    EXPECT_EQ(app->GetProgressDialog(), nullptr);
}

TEST_F(MenuCommandsTest, ResetAsksFirst) {
    CProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    chosenFiles = {Script("fr.rc", kTranslated)};
    // Translations to reset: aligned from a copy in another folder.
    fs::create_directories(File("fr"));
    const std::string translated = fs::canonical(File("fr")).string() + "/app.rc";
    WriteFileBytes(translated, kTranslated);
    chosenFiles = {translated};
    ASSERT_TRUE(Run(ID_ALIGN_MULTIPLE));

    prompts.answers = {IDNO};
    Run(ID_RESET_TRANSLATIONS);
    EXPECT_EQ(prompts.shown.back(), "Existing translations will be deleted.\nDo you want to continue?");
    // The answer No keeps the aligned translation.
    EXPECT_EQ(Targets(*project)[0], "\"Ouvrir\"");
    // Showing only translated texts lists the aligned ones, and nothing once they are reset.
    CFilterView* filter = app->GetMainFrame()->GetWorkspace()->GetFilterView();
    filterChange = [](CFilterSettingsDialog& s) {
        s.FilterUntranslated = 0;
        s.FilterTranslated = 1;
    };
    ASSERT_TRUE(Run(ID_FILTER_SETTINGS));
    EXPECT_GT(filter->GetRowCount(), 0);
    prompts.answers = {IDYES};
    Run(ID_RESET_TRANSLATIONS);
    EXPECT_NE(Targets(*project)[0], "\"Ouvrir\"");
    // No filter command has run since the reset, so the view must have been refreshed by the reset
    // itself.
    EXPECT_EQ(filter->GetRowCount(), 0);
}

TEST_F(MenuCommandsTest, FilterSettingsAreFollowedByTheFilterViewsRefresh) {
    ASSERT_NE(NewProject(), nullptr);
    // Nothing is translated yet: showing only translated texts empties the filter view.
    CFilterView* filter = app->GetMainFrame()->GetWorkspace()->GetFilterView();
    // Checked first, so that the zero below is known to come from the new settings and not from a
    // view that was empty all along.
    EXPECT_GT(filter->GetRowCount(), 0);
    filterChange = [](CFilterSettingsDialog& s) {
        s.FilterUntranslated = 0;
        s.FilterTranslated = 1;
    };
    ASSERT_TRUE(Run(ID_FILTER_SETTINGS));
    EXPECT_EQ(filter->GetRowCount(), 0);
}

// An open filtered #define editor lists again what the new filter settings let through.
TEST_F(MenuCommandsTest, FilterSettingsRefillAnOpenFilteredDefineEditor) {
    // The table of #define texts can be opened only once its editor is registered with the
    // application.
    RegisterVersionEditors(app->GetEditors());
    answer = SettingsAnswer("atlas");
    chosenFiles = {Script("defs.rc", "#define TEXT_ONE \"One\"\n#define TEXT_TWO \"Two\"\n")};
    ASSERT_TRUE(Run(ID_FILE_NEW));
    answer = nullptr;
    CResourceDoc* document = app->GetEditors().OpenTable(TypeHashDefine, nullptr, 0, false, true);
    ASSERT_NE(document, nullptr);
    auto* editor = dynamic_cast<CHashDefEditor*>(document->GetFirstView());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Grid().GetRowCount(), 2);
    filterChange = [](CFilterSettingsDialog& s) {
        s.FilterUntranslated = 0;
        s.FilterTranslated = 1;
    };
    ASSERT_TRUE(Run(ID_FILTER_SETTINGS));
    // The same editor pointer is used again: the open editor is refilled in place, not closed and
    // replaced.
    EXPECT_EQ(editor->Grid().GetRowCount(), 0);
}

TEST_F(MenuCommandsTest, SaveAsMovesTheProjectToTheNewFile) {
    CProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    fs::create_directories(File("copy"));
    const std::string moved = fs::canonical(File("copy")).string() + "/globe.loc";
    chosenPath = moved;
    ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
    // The project takes its new name from the file name without the extension.
    EXPECT_EQ(project->m_strName, "globe");
    EXPECT_EQ(project->m_strFolder, fs::path(moved).parent_path().string() + "/");
    EXPECT_EQ(app->GetProjectFileName(), moved);
    EXPECT_EQ(app->GetMainFrame()->windowTitle().toStdString(), "Tramvik - " + moved);
    EXPECT_EQ(app->GetRecentFiles().GetEntries().front(), moved);
    // Save writes the new file from now on.
    project->m_bModified = true;
    const auto stamp = fs::last_write_time(moved);
    ASSERT_TRUE(Run(ID_FILE_SAVE));
    EXPECT_FALSE(project->IsModified());
    // Equality is allowed because file times can be too coarse to tell two quick writes apart. The
    // cleared modified flag and the reopened file carry the rest of the proof.
    EXPECT_GE(fs::last_write_time(moved), stamp);
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), moved));
    EXPECT_EQ(reopened.GetStore().GetFileNames().size(), 1u);
}

TEST_F(MenuCommandsTest, ALeverageFromAnExportedGlossaryTranslatesAgain) {
    CProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    fs::create_directories(File("fr"));
    const std::string translated = fs::canonical(File("fr")).string() + "/app.rc";
    WriteFileBytes(translated, kTranslated);
    chosenFiles = {translated};
    ASSERT_TRUE(Run(ID_ALIGN_MULTIPLE));
    // Kept as the reference: the leverage at the end has to restore exactly these texts.
    const std::vector<std::string> targets = Targets(*project);

    // Export the glossary, then remove every translation.
    const std::string glossary = Folder() + "terms.txt";
    chosenPath = glossary;
    ASSERT_TRUE(Run(ID_GLOSSARY_EXPORT));
    EXPECT_EQ(LastLog(), "Glossary entries saved: 2.");
    EXPECT_EQ(project->m_strGlossaryFolder, Folder());
    prompts.answers = {IDYES};
    Run(ID_RESET_TRANSLATIONS);
    // Makes sure the reset really removed the translations; otherwise the final comparison would
    // pass without a leverage.
    ASSERT_NE(Targets(*project), targets);

    // Leverage: the sources dialog adds the glossary through the import dialog, then OK.
    answer = [&](CDialog& dialog) {
        if (auto* sources = dynamic_cast<CLeverageSourcesDialog*>(&dialog)) {
            sources->Create();
            sources->OnAddSource();
            return int(IDOK);
        }
        if (auto* add = dynamic_cast<CAddLeverageSourceDialog*>(&dialog)) {
            add->Create();
            add->OnCreateFromGlossary();
            return add->result();
        }
        // Whatever is neither of the two dialogs above is taken as the import dialog. chosenPath
        // still names the exported glossary, so browsing finds it.
        auto* import = dynamic_cast<CImportGlossaryDialog*>(&dialog);
        import->Create();
        import->OnBrowse();
        import->OnOK();
        return import->result();
    };
    ASSERT_TRUE(Run(ID_LEVERAGE));
    ASSERT_EQ(project->GetLeverageSources().entries.size(), 1u);
    EXPECT_EQ(Targets(*project), targets);
}

// The read of a leverage memory file shows progress with Cancel; a Cancel there ends the command before
// its pass: every target stays as it was and the Log says so.
TEST_F(MenuCommandsTest, ACancelWhileTheMemoryIsReadEndsTheLeverage) {
    CProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    const std::string path = Folder() + "memory.lev";
    {
        // The memory object is gone before the command reads the file, so the leverage depends on
        // what was written to disk.
        CLeverageMemory memory;
        // The languages have to match those of the project, or the stored unit would not fit its
        // texts.
        ASSERT_TRUE(memory.SetLanguages(project->GetSourceLcid(), project->GetTargetLcid()));
        memory.AddUnit(TextStringTable, TextPiece("Open", project->GetSourceLcid()),
                       TextPiece("Ouvrir", project->GetTargetLcid()));
        std::string error;
        ASSERT_TRUE(memory.Create(path, app->files, error)) << error;
    }
    // The entry is given an empty memory together with the path, so the command has to read the
    // file, and that read is what shows the progress dialog.
    project->GetLeverageSources().entries.push_back(
        LeverageSourceEntry{path, LeverageSourceMemoryFile, std::make_unique<CLeverageMemory>()});
    const std::vector<std::string> before = Targets(*project);
    answer = [](CDialog& dialog) {
        dialog.Create();
        return int(IDOK);
    };
    // The first progress dialog with Cancel is pressed.
    CancelProgressWhenShown([](const CDlgProgress&) { return true; }, "leverage-read-progress");
    // Remembered before the run, so that only lines written by the cancelled command are searched.
    const int rows = LogRows();
    // A cancelled run still counts as a command carried out.
    ASSERT_TRUE(Run(ID_LEVERAGE));
    EXPECT_TRUE(cancelledProgress);
    EXPECT_EQ(LastLog(), "Cancelled.");
    EXPECT_EQ(Targets(*project), before);
    COutputPane* log = app->GetOutputBar()->GetPane(OutputPane::Log);
    for (int row = rows; row < log->GetRowCount(); ++row)
        EXPECT_NE(log->GetRowText(row).toStdString(), "Leveraging into current resources")
            << "the pass ran after the Cancel";
    // Without a Cancel the same source leverages.
    ASSERT_TRUE(Run(ID_LEVERAGE));
    EXPECT_EQ(Targets(*project).front(), "\"Ouvrir\"");
}

// An update fills its memory of the project's translations behind progress with Cancel; a Cancel there
// ends the update before the comparison: the translations, the project's state and its file stay as
// they were.
TEST_F(MenuCommandsTest, ACancelWhileTheUpdatesMemoryFillsLeavesTheProjectAsItWas) {
    CProject* project = TranslatedProject();
    ASSERT_NE(project, nullptr);
    // The project is saved first, so the unmodified state and the file bytes compared at the end
    // have a known starting point.
    ASSERT_TRUE(Run(ID_FILE_SAVE));
    ASSERT_FALSE(project->IsModified());
    const std::string projectFile = Folder() + "atlas.loc";
    const std::string saved = ReadFileBytes(projectFile);
    const std::string before = Dump(*project);
    // The text of string 2 changes, so an update that went on past the Cancel would show in the
    // dump.
    chosenFiles = {Script("app.rc", "STRINGTABLE\nBEGIN\n 1 \"Open\"\n 2 \"Close all\"\nEND\n")};

    // The memory's progress dialog is cancelled as soon as it shows (its wait hands the waiting events
    // over at least once).
    CancelProgressWhenShown(
        [](const CDlgProgress& dialog) { return dialog.GetStatusId() == IDS_BUILDING_LEVERAGE_MEMORY; },
        "update-memory-progress");
    ASSERT_TRUE(Run(ID_UPDATE));
    EXPECT_TRUE(cancelledProgress);
    EXPECT_EQ(LastLog(), "Cancelled.");
    EXPECT_EQ(Dump(*project), before);
    EXPECT_EQ(Targets(*project), (std::vector<std::string>{"\"Ouvrir\"", "\"Fermer\""}));
    EXPECT_FALSE(project->IsModified());
    // Compared byte by byte, so even a rewrite with equivalent content would be noticed if it
    // changed the file.
    EXPECT_EQ(ReadFileBytes(projectFile), saved);
}

// The filter view after an update shows the states of the new version's texts: a text added by the
// update is untranslated, so a view of untranslated texts that was empty lists it.
TEST_F(MenuCommandsTest, TheFilterViewAfterAnUpdateShowsTheNewTextsStates) {
    CProject* project = TranslatedProject();
    ASSERT_NE(project, nullptr);
    CFilterView* filter = app->GetMainFrame()->GetWorkspace()->GetFilterView();
    filterChange = [](CFilterSettingsDialog& s) {
        s.FilterUntranslated = 1;
        s.FilterTranslated = 0;
    };
    ASSERT_TRUE(Run(ID_FILTER_SETTINGS));
    // Both texts are translated at this point, so a view of untranslated ones has nothing to list.
    EXPECT_EQ(filter->GetRowCount(), 0);

    // String 3 is new, while 1 and 2 are unchanged and keep their translations.
    chosenFiles = {Script("app.rc", "STRINGTABLE\nBEGIN\n 1 \"Open\"\n 2 \"Close\"\n 3 \"Print\"\nEND\n")};
    ASSERT_TRUE(Run(ID_UPDATE));
    EXPECT_EQ(Targets(*project).front(), "\"Ouvrir\"");
    // The settings were not applied again, so the update itself has to refill the view.
    EXPECT_GT(filter->GetRowCount(), 0);
}

TEST_F(MenuCommandsTest, ScreenshotWithTheProjectMenu) {
    ASSERT_NE(NewProject(), nullptr);
    CMainFrame* frame = app->GetMainFrame();
    frame->resize(900, 600);
    frame->show();
    QMenu* projectMenu = nullptr;
    for (QAction* a : frame->menuBar()->actions())
        if (a->text() == "&Project") projectMenu = a->menu();
    ASSERT_NE(projectMenu, nullptr);
    // Brings the actions' states up to date before the picture is taken.
    frame->GetActions().UpdateAll();
    // popup returns at once, whereas exec would block the test until the menu is closed.
    projectMenu->popup(frame->mapToGlobal(QPoint(60, 20)));
    QApplication::processEvents();
    // The menu is a window of its own: the frame and the menu are grabbed together.
    QPixmap picture = frame->grab();
    {
        QPainter painter(&picture);
        // The menu's position is in screen coordinates and has to be converted to those of the
        // frame's picture.
        painter.drawPixmap(frame->mapFromGlobal(projectMenu->pos()), projectMenu->grab());
    }
    const QString folder = testshots::Folder("shell");
    EXPECT_TRUE(picture.save(folder + "/mainframe_project_menu.png"));
    projectMenu->hide();
}

TEST_F(MenuCommandsTest, AlignSingleFileTakesTheChosenSourceAndTranslatedFile) {
    CProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    fs::create_directories(File("fr"));
    // The name differs from app.rc on purpose: here the user picks the pair, so the names need not
    // match.
    const std::string translated = fs::canonical(File("fr")).string() + "/renamed.rc";
    WriteFileBytes(translated, kTranslated);
    chosenPath = translated;
    answer = [&](CDialog& dialog) {
        if (auto* choice = dynamic_cast<CAlignFileDialog*>(&dialog)) {
            choice->Create();
            choice->GetList()->setCurrentRow(0);
            choice->OnOK();
            return choice->result();
        }
        auto* language = dynamic_cast<CSelectLcidDialog*>(&dialog);
        // The language dialog must already propose the project's target language. OK then accepts
        // it unchanged.
        EXPECT_EQ(language->m_lcid, project->GetTargetLcid());
        return int(IDOK);
    };
    ASSERT_TRUE(Run(ID_ALIGN_SINGLE));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"CAlignFileDialog", "CSelectLcidDialog"}));
    EXPECT_EQ(project->m_strTranslationFolder, Folder() + "fr/");
    EXPECT_EQ(project->m_strOutputFolder, Folder() + "fr/");
    EXPECT_EQ(Targets(*project), (std::vector<std::string>{"\"Ouvrir\"", "\"Fermer\""}));
}

TEST_F(MenuCommandsTest, DialogCommandsRunTheirDialogAndCancelChangesNothing) {
    CProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    const std::string saved = ReadFileBytes(Folder() + "atlas.loc");
    const std::string before = Dump(*project);
    struct Case {
        UINT id;
        std::vector<std::string> dialogs;
    };
    // An empty list belongs to commands that go to a file or folder chooser, which is cancelled as
    // well but is not recorded in dialogs.
    const Case cases[] = {
        {ID_PSEUDO_TRANSLATE, {"CDlgPseudoTrans"}},
        {ID_QUALITY_ASSURANCE, {"CDlgQASettings"}},
        {ID_STATISTICS, {"CProjectStatisticsDialog"}},
        {ID_PROJECT_INFO, {"CProjectInfoDialog"}},
        {ID_LEVERAGE, {"CLeverageSourcesDialog"}},
        {ID_ALIGN_SINGLE, {"CAlignFileDialog"}},
        {ID_REMOVE_FROM_PROJECT, {"CRemoveFilesDialog"}},
        {ID_UPDATE, {}},
        {ID_ALIGN_MULTIPLE, {}},
        {ID_IMPORT_COORDINATES, {}},
        {ID_GLOSSARY_EXPORT, {}},
        {ID_REGENERATE, {}},
        {ID_FILE_SAVE_AS, {}},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        // Run returns true although each of these commands is cancelled.
        ASSERT_TRUE(Run(c.id)) << c.id;
        EXPECT_EQ(dialogs, c.dialogs) << c.id;
        EXPECT_EQ(app->GetProject(), project) << c.id;
        EXPECT_FALSE(project->IsModified()) << c.id;
    }
    EXPECT_EQ(Dump(*project), before);
    // Memory and file are checked separately, since a cancelled command could have written the
    // file without changing the open project, or the reverse.
    EXPECT_EQ(ReadFileBytes(Folder() + "atlas.loc"), saved);
}

TEST_F(MenuCommandsTest, QualityAssuranceRunsUnderAProgressDialogWithCancel) {
    CProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    // The project so far holds only strings; the dialog resource gives the check texts to measure.
    chosenFiles = {Script("dialog.rc", "7 DIALOG 0, 0, 120, 40\nCAPTION \"Find\"\nBEGIN\n"
                                       " PUSHBUTTON \"Search the whole project\", 1, 4, 4, 30, 12\nEND\n")};
    ASSERT_TRUE(Run(ID_ADD_TO_PROJECT));
    // The dialog check measures its texts while the run's progress dialog is up.
    struct CWatchingMeasurer : CFixedTextMeasurer {
        int AverageCharWidth(const CFontSpec& font) override {
            Look();
            return CFixedTextMeasurer::AverageCharWidth(font);
        }
        int TextExtent(const CFontSpec& font, const std::u16string& text) override {
            Look();
            return CFixedTextMeasurer::TextExtent(font, text);
        }
        void Look() {
            CDlgProgress* dialog = app->GetProgressDialog();
            // Calls made before the dialog is up are ignored, and only the first look with a
            // dialog is recorded.
            if (seen || !dialog) return;
            seen = true;
            cancelShown = dialog->IsCancelShown() && dialog->isVisible();
            status = dialog->GetStatusText();
            EXPECT_TRUE(dialog->grab().save(testshots::Folder("shell") + "/quality_assurance_progress.png"));
        }
        CTramvikApp* app = nullptr;
        bool seen = false, cancelShown = false;
        QString status;
    } watching;
    watching.app = app.get();
    CTextMeasurer* previous = std::exchange(app->textMeasurer, &watching);
    answer = [](CDialog& dialog) {
        dialog.Create();
        dialog.OnOK();
        return dialog.result();
    };
    const bool ran = Run(ID_QUALITY_ASSURANCE);
    // Restored before the assertion, because a failing ASSERT leaves the function and the
    // application would keep a pointer to the local measurer.
    app->textMeasurer = previous;
    ASSERT_TRUE(ran);
    EXPECT_TRUE(watching.seen);
    EXPECT_TRUE(watching.cancelShown);
    EXPECT_EQ(watching.status, "Performing quality check...");
    EXPECT_EQ(app->GetProgressDialog(), nullptr);
}

TEST_F(MenuCommandsTest, NewWhoseSaveFailsStaysModifiedAndSaysWhy) {
    // Makes the save fail at its rename step while the project is being created.
    AfxGetAppContext()->saveFault = [](int step) { return step == CProjectFile::StepRename; };
    CProject* project = NewProject();
    // Removed before the first assertion so that the later Save can succeed.
    AfxGetAppContext()->saveFault = nullptr;
    ASSERT_NE(project, nullptr);
    // The project stays open and still counts as modified, so the work can be saved later.
    EXPECT_TRUE(project->IsModified());
    EXPECT_FALSE(fs::exists(Folder() + "atlas.loc"));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].find(Folder() + "atlas.loc"), std::string::npos) << prompts.shown[0];
    // A project whose file was never written is not offered as a recent file.
    EXPECT_TRUE(app->GetRecentFiles().GetEntries().empty());
    // A later Save writes it.
    ASSERT_TRUE(Run(ID_FILE_SAVE));
    EXPECT_FALSE(project->IsModified());
    EXPECT_TRUE(fs::exists(Folder() + "atlas.loc"));
}
