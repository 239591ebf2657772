// Opening a project from the command line and the recent-file list, closing it (with the question to
// save it), the language checks of an opened project and the keep-source rule.
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "model/languagelist.h"
#include "parsing/store/resourcestore.h"
#include "platform/framework/menus.h"
#include "project/projectfile.h"
#include "shell/mainframe.h"
#include "shell/pluginclass.h"
#include "shell/projectlanguages.h"
#include "shell/workerthread.h"
#include "tests/shell/shelltest.h"
#include "tests/support/storedump.h"

using namespace shelltest;
namespace fs = std::filesystem;

namespace {

// What a project holds, for comparing a project before closing with the file reopened.
std::string DumpOpened(CProject& project) {
    // The first line joins name, vendor and version with bars, followed by the source and target
    // language ids; the dump of the store comes below it. Two projects that match in these parts
    // give equal strings, so a single comparison covers them and a failed one prints both sides.
    return project.m_strName + "|" + project.m_strVendor + "|" + project.m_strVersion + "|" +
           std::to_string(project.GetSourceLcid()) + "|" + std::to_string(project.GetTargetLcid()) + "\n" +
           storedump::DumpStore(project.GetStore(), &project.GetDatabase());
}

// The fixture makes the application but does not start it, so a test can set prompts, files or
// arguments before it calls Start. prompts and workspaceResets are declared after app and would be
// destroyed before it, which is why TearDown detaches the prompts and destroys the application
// itself.
class ProjectOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterClassKeys(kParserPluginClass);
        app.reset(); // one application object at a time
        // Assigning the new object straight over the old one would construct the second while the
        // first still lives; the reset above prevents that. It matters when a test calls SetUp
        // again by hand.
        app = std::make_unique<CTramvikApp>();
        app->showSplash = false;
        app->runLogin = ScriptedLogin("Marta");
        // Records the project passed at each workspace reset, with null for a close. The pointers
        // are not owned and may outlive their projects, so they are for comparing and not for
        // following.
        app->resetWorkspace = [this](CProject* project) { workspaceResets.push_back(project); };
    }
    void TearDown() override {
        // A test may call TearDown itself, and the framework then calls it once more; the second
        // call finds no application and returns.
        if (!app) return;
        app->SetUiPrompts(nullptr);
        app->prompts = nullptr;
        if (app->GetMainFrame()) app->ExitInstance();
        app.reset();
        Settle();
    }
    // A copy of the saved fixture project (source 0x409, target 0x407) under `name`.
    std::string Fixture(const std::string& name) {
        // The file has to be written before its path is made canonical, because fs::canonical
        // throws for a path that does not exist. Tests compare the returned string with the window
        // title and the recent-file entries, so it must be in its resolved spelling.
        const std::string path = m_registry.Dir().File(name);
        WriteFileBytes(path, ReadFileBytes(FixturePath("project/format1.loc")));
        return fs::canonical(path).string();
    }
    // Starts with the prompts scripted.
    bool Start(const QStringList& args) {
        // Set before InitInstance so that messages raised during the start itself are recorded and
        // answered by the script.
        app->prompts = &prompts;
        return app->InitInstance(args);
    }

    ScopedRegistry m_registry;
    std::unique_ptr<CTramvikApp> app;
    // shown collects the message texts and keeps growing until a test clears it, so the expected
    // sizes and indexes count from the last clear. answers holds the replies for the questions to
    // come, in order.
    CScriptedPrompts prompts;
    std::vector<CProject*> workspaceResets;
};

} // namespace

TEST_F(ProjectOpenTest, TheCommandLineOpensASavedProject) {
    const std::string path = Fixture("atlas.loc");
    ASSERT_TRUE(Start({QString::fromStdString(path)})) << (prompts.shown.empty() ? "" : prompts.shown[0]);
    CProject* project = app->GetProject();
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(app->GetMainFrame()->windowTitle().toStdString(), "Tramvik - " + path);
    EXPECT_EQ(project->m_strName, "atlas");
    EXPECT_FALSE(project->m_bNoSourceFiles);
    EXPECT_FALSE(project->IsModified());
    // parent_path gives the folder without a closing slash, while the application keeps the slash,
    // so it is added for the comparison.
    EXPECT_EQ(app->newProjectFolder, fs::path(path).parent_path().string() + "/");
    EXPECT_EQ(app->GetRecentFiles().GetEntries(), std::vector<std::string>{path});
    // Read while the application is still running: the entry is stored by the time the open has
    // finished and does not wait for the exit.
    EXPECT_EQ(GetProfileString(CRecentFileList::kSection, "File1"), path);
    EXPECT_EQ(app->GetMainFrame()->GetActions().Find(ID_FILE_MRU_FILE1)->text().toStdString(), "&1 " + path);
    EXPECT_EQ(workspaceResets, std::vector<CProject*>{project});
    EXPECT_TRUE(app->keepSourceInTarget); // an English source
    EXPECT_FALSE(app->installedLocales.empty());
    // The commands' contexts reach the open project's languages and storage object through the application.
    EXPECT_EQ(app->openProject, project);
    EXPECT_EQ(app->projectStorage, &project->GetDatabase());
}

TEST_F(ProjectOpenTest, ASavedProjectWithoutFilesOpensWithoutFiles) {
    const std::string path = m_registry.Dir().File("empty.loc");
    {
        // The inner block ends the life of the project that wrote the file before the application
        // opens the same file.
        CProject empty;
        ASSERT_TRUE(empty.SetProperties("empty", "", "", 1031, 1049));
        ASSERT_TRUE(empty.GetDatabase().Create(CAppRun(), path)) << empty.GetDatabase().GetLastError();
    }
    ASSERT_TRUE(Start({QString::fromStdString(path)})) << (prompts.shown.empty() ? "" : prompts.shown[0]);
    ASSERT_NE(app->GetProject(), nullptr);
    EXPECT_TRUE(app->GetProject()->m_bNoSourceFiles);
    EXPECT_FALSE(app->keepSourceInTarget); // German and Russian have different code pages
}

TEST_F(ProjectOpenTest, AFileThatCannotBeOpenedIsReportedOnceAndEndsTheProgram) {
    const std::string damaged = m_registry.Dir().File("damaged.loc");
    WriteFileBytes(damaged, "Just some text\r\n");
    struct Case {
        std::string path;
        const char* fault;
    };
    for (const Case& c : {Case{damaged, "is not a Tramvik project"},
                          Case{m_registry.Dir().File("missing.loc"), "could not be opened"}}) {
        // The framework has already run SetUp once, so the first pass replaces an application that
        // was never started. Both passes need a start of their own, because the failure under test
        // is the return value of InitInstance.
        SetUp();
        // The prompts belong to the fixture and not to the application, so they survive SetUp;
        // without the clear the second pass would count the message of the first.
        prompts.shown.clear();
        // Taken before the start, so that the content check below applies to the damaged file and
        // is skipped for the missing one.
        const bool exists = fs::exists(c.path);
        EXPECT_FALSE(Start({QString::fromStdString(c.path)})) << c.path;
        ASSERT_EQ(prompts.shown.size(), 1u) << c.path;
        EXPECT_NE(prompts.shown[0].find(c.path), std::string::npos) << prompts.shown[0];
        EXPECT_NE(prompts.shown[0].find(c.fault), std::string::npos) << prompts.shown[0];
        EXPECT_EQ(app->GetProject(), nullptr);
        EXPECT_EQ(app->openProject, nullptr);
        EXPECT_TRUE(app->GetRecentFiles().GetEntries().empty());
        if (exists) {
            EXPECT_EQ(ReadFileBytes(c.path), "Just some text\r\n");
        }
        TearDown();
    }
}

// Presses Cancel in every progress dialog with Cancel as soon as it shows, after taking its picture.
class CCancelOnShow : public QObject {
public:
    explicit CCancelOnShow(std::string picture) : m_picture(std::move(picture)) {}
    int cancelled = 0;

protected:
    // Installed on the application object, the filter sees events for widgets of many kinds; the
    // cast gives null for anything but a progress dialog. The dialog is cancelled from inside its
    // own Show event, before the work it reports can finish.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<CDlgProgress*>(watched);
        // A dialog already asked to cancel is passed over, so a second Show event would neither
        // cancel it again nor raise the count.
        if (event->type() == QEvent::Show && dialog && dialog->IsCancelShown() &&
            !dialog->IsCancelRequested()) {
            // Saving a picture does not create folders, so the folder is made first; it is no
            // error if it exists already.
            fs::create_directories(fs::path(m_picture).parent_path());
            EXPECT_TRUE(dialog->grab().save(QString::fromStdString(m_picture)));
            dialog->OnCancel();
            ++cancelled;
        }
        // False lets the event go on to the dialog, which still has to handle being shown.
        return false;
    }

private:
    std::string m_picture;
};

// The open of a project file shows progress with Cancel; a Cancel leaves no project open and no
// message box (the Log says it), the file as it was and its entry in the recent-file list.
TEST_F(ProjectOpenTest, ACancelledOpenLeavesNoProjectOpenAndTheFileAsItWas) {
    ASSERT_TRUE(Start({}));
    const std::string path = Fixture("atlas.loc");
    ASSERT_TRUE(app->OpenProjectFile(path));
    ASSERT_TRUE(app->CloseProject());
    // Read after the first open and close, so any change those made to the file is already in the
    // bytes that the cancelled open is compared with.
    const std::string bytes = ReadFileBytes(path);
    prompts.shown.clear();
    CCancelOnShow canceller(BuildDir() + "/screenshots/shell/open-progress.png");
    // The filter is in place for this one open. Installed earlier it would cancel the open that
    // fills the recent-file list, and left in place it would cancel the last one.
    qApp->installEventFilter(&canceller);
    EXPECT_FALSE(app->OpenRecentFile(0));
    qApp->removeEventFilter(&canceller);
    EXPECT_EQ(canceller.cancelled, 1);
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
    EXPECT_EQ(app->GetProject(), nullptr);
    EXPECT_EQ(app->openProject, nullptr);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    // A cancelled open keeps its entry, unlike an entry whose file has vanished, which is removed
    // from the list.
    EXPECT_EQ(app->GetRecentFiles().GetEntries(), std::vector<std::string>{path});
    // Without a Cancel the same entry opens.
    EXPECT_TRUE(app->OpenRecentFile(0));
    EXPECT_NE(app->GetProject(), nullptr);
}

TEST_F(ProjectOpenTest, ALanguageWithoutAFontGetsTheLanguageMessage) {
    ASSERT_TRUE(Start({}));
    const std::string path = Fixture("atlas.loc");
    // German is installed but leaves the language list.
    CLanguageList& languages = *app->languages;
    std::size_t german = 0;
    while (german < languages.GetCount() && languages.GetAt(german).Lcid != 0x407)
        ++german;
    ASSERT_LT(german, languages.GetCount());
    // Copied by value because the record is about to leave the list and is needed again to restore
    // it.
    const CLanguageRecord kept = languages.GetAt(german);
    languages.RemoveAt(german);
    const bool opened = app->OpenProjectFile(path);
    // Put back before the checks, since a failing ASSERT returns from the test at once and would
    // leave the list without German.
    languages.Add(kept);
    EXPECT_FALSE(opened);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0], "The project you are attempting to open has source language ENGLISH, United "
                                "States (0x409) and target language GERMAN, Germany (0x407), but GERMAN, "
                                "Germany (0x407) does not have an associated font");
    EXPECT_EQ(app->GetProject(), nullptr);
    EXPECT_TRUE(app->GetRecentFiles().GetEntries().empty());
}

TEST(ProjectLanguages, TheMessageNamesEachSidesFaults) {
    const std::string lead =
        "The project you are attempting to open has source language ENGLISH, United States "
        "(0x409) and target language FRENCH, France (0x40c), but ";
    const std::string en = "ENGLISH, United States (0x409)", fr = "FRENCH, France (0x40c)";
    // Bits 0x1 and 0x2 say that the source or the target is not installed; 0x4 and 0x8 say that
    // the source or the target has no font. Two faults of one language share a clause: 0xA is 0x2
    // with 0x8 and names French once. Faults on both sides give two clauses with the source first,
    // as for 0x5 | 0x8.
    struct Case {
        unsigned bits;
        std::string tail;
    };
    const Case cases[] = {
        {0x8, fr + " does not have an associated font"},
        {0x2, fr + " is not installed on your system"},
        {0xA, fr + " is not installed on your system or have an associated font"},
        {0x4, en + " does not have an associated font"},
        {0x1, en + " is not installed on your system"},
        {0x5 | 0x8, en + " is not installed on your system or have an associated font, " + fr +
                        " does not have an associated font"},
        {0x1 | 0x2, en + " is not installed on your system, " + fr + " is not installed on your system"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectLanguageMessage(0x409, 0x40C, c.bits), lead + c.tail) << c.bits;
}

TEST(ProjectLanguages, FourTestsGiveTheFaultBits) {
    CLanguageList languages;
    languages.Add({0x409, 0, "Tahoma", "English (United States)", "en-us"});
    languages.Add({0x7001, 0, "Tahoma", "Made up", "xx"});
    // Together with the list this gives four situations: 0x409 is listed and installed, 0x7001 is
    // listed but not installed, 0x40C is installed but not listed, and 0x7002 is neither.
    const std::set<LCID> installed{0x409, 0x40C};
    EXPECT_EQ(CheckProjectLanguages(0x409, 0x40C, installed, languages), 0x8u);
    EXPECT_EQ(CheckProjectLanguages(0x40C, 0x409, installed, languages), 0x4u);
    // The source 0x7001 lacks just the installation, giving 0x1, while the target 0x7002 lacks
    // both, giving 0x2 and 0x8. Bit 0x4 stays clear because the source is in the list with a font.
    EXPECT_EQ(CheckProjectLanguages(0x7001, 0x7002, installed, languages), 0x1u | 0x2u | 0x8u);
    languages.Add({0x40C, 0, "Tahoma", "French (France)", "fr-fr"});
    EXPECT_EQ(CheckProjectLanguages(0x409, 0x40C, installed, languages), 0u);
    EXPECT_TRUE(InstalledLocales().count(0x409));
}

TEST(ProjectLanguages, KeepSourceRule) {
    struct Case {
        LCID source, target;
        bool keep;
    };
    // An English source of any region here keeps the source text whatever the target. Other pairs
    // keep it when both languages use the same code page: German and French share 1252, Russian
    // and Ukrainian share 1251, but German and Russian differ, as do Japanese and Korean.
    for (Case c :
         {Case{0x409, 0x411, true}, Case{0x809, 0x419, true}, Case{0x409, 0x407, true},
          Case{1031, 1036, true}, Case{1031, 1049, false}, Case{1049, 1058, true}, Case{1041, 1042, false}})
        EXPECT_EQ(KeepSourceFor(c.source, c.target), c.keep) << c.source << " " << c.target;
}

// ---- closing -----------------------------------------------------------------------------------------

TEST_F(ProjectOpenTest, ClosingAModifiedProjectFollowsTheAnswer) {
    const std::string path = Fixture("atlas.loc");
    ASSERT_TRUE(Start({QString::fromStdString(path)}));
    const std::string saved = ReadFileBytes(path);
    const QString title = app->GetMainFrame()->windowTitle();
    // An editor with a document open.
    auto editors = std::make_unique<CMultiDocTemplate>(
        128, [] { return std::make_unique<CDocument>(); }, []() -> CMDIChildWnd* { return nullptr; },
        []() -> CView* { return nullptr; });
    // The plain pointer is taken before the move hands the template to the application, and it
    // stays usable for as long as the application keeps the template.
    CMultiDocTemplate* editor = editors.get();
    app->AddDocTemplate(std::move(editors));
    editor->CreateNewDocument();

    // Cancel: nothing changes.
    app->GetProject()->m_strVendor = "Changed";
    // The vendor is written straight into the field, so the flag is set by hand to make the close
    // ask its question.
    app->GetProject()->m_bModified = true;
    // The open at the start has recorded a reset of its own; it is dropped so that the check below
    // sees just what the close does.
    workspaceResets.clear();
    prompts.answers = {IDCANCEL};
    EXPECT_FALSE(app->CloseProject());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0], "Do you want to save your project before closing?");
    ASSERT_NE(app->GetProject(), nullptr);
    EXPECT_EQ(app->GetProject()->m_strVendor, "Changed");
    EXPECT_TRUE(workspaceResets.empty());
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), title);
    EXPECT_EQ(editor->GetDocuments().size(), 1u);

    // A failing save keeps the project and the main window open.
    AfxGetAppContext()->saveFault = [](int step) { return step == CProjectFile::StepRename; };
    // Yes answers the question about saving and OK dismisses the error message that follows. With
    // the question from the cancelled close, three texts have then been shown, and the error is
    // the one at index 2.
    prompts.answers = {IDYES, IDOK};
    EXPECT_FALSE(app->GetMainFrame()->close());
    AfxGetAppContext()->saveFault = nullptr;
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_NE(prompts.shown[2].find("could not be saved to " + path), std::string::npos) << prompts.shown[2];
    ASSERT_NE(app->GetProject(), nullptr);
    EXPECT_TRUE(app->GetProject()->IsModified());
    EXPECT_TRUE(app->GetMainFrame()->isVisible());
    // The fault strikes at the rename step, and the project file still holds its former bytes.
    EXPECT_EQ(ReadFileBytes(path), saved);

    // No: the editors close and the file stays as it was last saved.
    editor->CreateNewDocument();
    prompts.answers = {IDNO};
    EXPECT_TRUE(app->CloseProject());
    EXPECT_TRUE(editor->GetDocuments().empty());
    EXPECT_EQ(app->GetProject(), nullptr);
    EXPECT_EQ(app->openProject, nullptr);
    EXPECT_EQ(app->projectStorage, nullptr);
    EXPECT_EQ(ReadFileBytes(path), saved);
    // Neither the cancelled close nor the failed one reset the workspace, so the single null entry
    // comes from this close.
    EXPECT_EQ(workspaceResets, std::vector<CProject*>{nullptr});
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), "Tramvik");

    // Yes: the file reopens to what was closed.
    ASSERT_TRUE(app->OpenProjectFile(path));
    ASSERT_TRUE(
        app->SaveProject()); // a save clears the items' own modified flags, as the reopened file has them
    app->GetProject()->m_strVendor = "Ostrel";
    app->GetProject()->m_strVersion = "3.0";
    app->GetProject()->m_bModified = true;
    // Taken before the close, after which the project object is gone.
    const std::string before = DumpOpened(*app->GetProject());
    prompts.answers = {IDYES};
    EXPECT_TRUE(app->CloseProject());
    EXPECT_EQ(app->GetProject(), nullptr);
    EXPECT_NE(ReadFileBytes(path), saved);
    // A fresh project reads the file through its database without the application, so what is
    // compared comes from the file and not from state left in memory.
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path)) << reopened.GetDatabase().GetLastError();
    EXPECT_EQ(DumpOpened(reopened), before);
}

// ---- the recent-file list ---------------------------------------------------------------------------

TEST_F(ProjectOpenTest, TheRecentListKeepsFourFilesOnceEachAndOpensThem) {
    ASSERT_TRUE(Start({}));
    std::vector<std::string> paths;
    for (const char* name : {"a.loc", "b.loc", "c.loc", "d.loc", "e.loc"})
        paths.push_back(Fixture(name));
    for (const std::string& path : paths) {
        // On the first pass no project is open, and closing then succeeds as well.
        ASSERT_TRUE(app->CloseProject());
        ASSERT_TRUE(app->OpenProjectFile(path)) << path;
    }
    // "b.loc" again, by another spelling of its path.
    ASSERT_TRUE(app->CloseProject());
    ASSERT_TRUE(app->OpenProjectFile(m_registry.Dir().Path() + "/./b.loc"));
    // After five opens the list holds e, d, c, b, and a has dropped off the end. Opening b again
    // moves it to the front instead of adding it twice, which gives b, e, d, c.
    const std::vector<std::string> expected{paths[1], paths[4], paths[3], paths[2]};
    EXPECT_EQ(app->GetRecentFiles().GetEntries(), expected);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetProfileString(CRecentFileList::kSection, "File" + std::to_string(i + 1)),
                  expected[std::size_t(i)]);
    // The list is read back at the next start.
    CRecentFileList stored;
    stored.Load();
    EXPECT_EQ(stored.GetEntries(), expected);

    // An entry opens its project after the open one is closed.
    app->GetMainFrame()->SendCommand(ID_FILE_MRU_FILE1 + 2);
    ASSERT_NE(app->GetProject(), nullptr);
    EXPECT_EQ(app->GetProjectFileName(), paths[3]);
    EXPECT_EQ(app->GetRecentFiles().GetEntries().front(), paths[3]);

    // A vanished entry is reported, removed, and no project is open.
    fs::remove(paths[2]);
    prompts.shown.clear();
    // Index 3 is c, whose file was just removed. The open project is closed before the entry is
    // tried, so the failure leaves none open.
    EXPECT_FALSE(app->OpenRecentFile(3));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].find(paths[2]), std::string::npos) << prompts.shown[0];
    EXPECT_EQ(app->GetProject(), nullptr);
    EXPECT_EQ(app->GetRecentFiles().GetEntries(), (std::vector<std::string>{paths[3], paths[1], paths[4]}));
    // Three entries remain, so the fourth menu action has nothing to show and is hidden.
    EXPECT_FALSE(app->GetMainFrame()->GetActions().Find(ID_FILE_MRU_FILE4)->isVisible());
    const std::vector<UINT> commands = app->GetMainFrame()->GetMenuCommands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), UINT(ID_FILE_MRU_FILE1)), 0);
}

TEST(CommandLine, AnAbsolutePathNamesTheFileAndOnlyKnownSwitchesCount) {
    struct Case {
        QStringList args;
        CCommandLineInfo::Kind kind;
        std::string file;
    };
    // A path that starts with a slash looks like a switch but is taken as the file name, because
    // it matches no known switch. With /p before it the same path becomes the file to print. The
    // last cases show that a dash introduces a switch too, and that no arguments give FileNothing.
    const Case cases[] = {
        {{"/data/atlas.loc"}, CCommandLineInfo::FileOpen, "/data/atlas.loc"},
        {{"/p", "/data/atlas.loc"}, CCommandLineInfo::FilePrint, "/data/atlas.loc"},
        {{"/dde"}, CCommandLineInfo::FileDDE, ""},
        {{"-Unregister"}, CCommandLineInfo::AppUnregister, ""},
        {{}, CCommandLineInfo::FileNothing, ""},
    };
    for (const Case& c : cases) {
        const CCommandLineInfo info = CCommandLineInfo::Parse(c.args);
        EXPECT_EQ(info.shellCommand, c.kind) << c.args.join(' ').toStdString();
        EXPECT_EQ(info.fileName, c.file);
    }
}
