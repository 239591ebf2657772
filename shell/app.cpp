/*
 * Runs the application object from start-up to exit: it owns the main frame, the options, the open
 * project and the progress dialogs, and publishes itself as the application context that other
 * code works through. InitInstance builds these in dependency order and ExitInstance takes them
 * down again. Projects are opened and saved here, with long reads handed to a worker thread while
 * message boxes stay on the user-interface thread. SetProject and SetProgressDialog are the places
 * where the current project and pass dialog change hands during a run, so the pointers derived
 * from them stay in step.
 */
#include "shell/app.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMetaObject>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSplashScreen>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "model/languagelist.h"
#include "model/projectinfo.h"
#include "model/reportwriter.h"
#include "model/runcontext.h"
#include "platform/core/resstrings.h"
#include "platform/docking/docking.h"
#include "platform/framework/menus.h"
#include "platform/framework/prompts.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "project/parsedriver.h"
#include "project/ui/dlgpseudotrans.h"
#include "project/ui/dlgqasettings.h"
#include "project/ui/openproject.h"
#include "project/ui/overwritedialog.h"
#include "project/ui/projectinfodialog.h"
#include "resources/stringids.h"
#include "shell/commandcontext.h"
#include "shell/glossaryfieldsopener.h"
#include "shell/logindialog.h"
#include "shell/mainframe.h"
#include "shell/optionsdialog.h"
#include "shell/optionswindow.h"
#include "shell/optpages.h"
#include "shell/outputbar.h"
#include "shell/pluginclass.h"
#include "shell/projectcommands.h"
#include "shell/projectlanguages.h"
#include "shell/pseudoaffixsource.h"
#include "shell/workerthread.h"
#include "shell/workspacewnd.h"

namespace {

enum : unsigned {
    kSplashMilliseconds = 1500,
};
// The messages a progress dialog that ends dispatches (its last repaints).
constexpr int kClosingMessages = 5;

CTramvikApp* g_theApp = nullptr;

// Without an application object there is no user-interface thread, and the answer is false for
// every thread.
bool OnUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Message boxes are shown only by the user-interface thread: a box asked for by a worker thread is
// handed over to it, and the worker waits for the answer (the user-interface thread keeps handling
// events while it waits for a pass, so the hand-over cannot block it).
class CUiThreadPrompts : public CPrompts {
public:
    explicit CUiThreadPrompts(std::unique_ptr<CQtPrompts> inner) : m_own(std::move(inner)) {}
    int MessageBox(const std::string& text, UINT style) override {
        CPrompts* shown = Shown();
        // The direct call is also needed on the user-interface thread itself, because a blocking
        // queued call to one's own thread deadlocks. Without an application object there is no
        // event loop to hand the box to.
        if (OnUiThread() || !QCoreApplication::instance()) return shown->MessageBox(text, style);
        // This stays the answer if the hand-over below does not run the lambda.
        int answer = CQtPrompts::CautiousAnswer(style);
        // The lambda may capture locals by reference because the worker stays blocked in this
        // frame until it has run.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { answer = shown->MessageBox(text, style); },
            Qt::BlockingQueuedConnection);
        return answer;
    }
    // Another prompter set through SetOther takes precedence; setting null brings the own one
    // back. The other one is not owned and must stay alive while it is set.
    CPrompts* Shown() const { return m_other ? m_other : m_own.get(); }
    CQtPrompts* Own() const { return m_own.get(); }
    void SetOther(CPrompts* other) { m_other = other; }

private:
    std::unique_ptr<CQtPrompts> m_own;
    CPrompts* m_other = nullptr;
};

} // namespace

CTramvikApp* TramvikApp() {
    return g_theApp;
}

CProject* AppProject() {
    // Without a project of the application's own, views and commands (a tool's, a test's) find the
    // project held open as the open project of the application context installed.
    CProject* project = g_theApp ? g_theApp->GetProject() : nullptr;
    return project ? project : OpenProjectOf(*AfxGetAppContext());
}

// ---- command line -----------------------------------------------------------------------------------

CCommandLineInfo CCommandLineInfo::Parse(const QStringList& args) {
    CCommandLineInfo info;
    bool print = false, printTo = false;
    for (const QString& raw : args) {
        // Only the known switches: any other word, an absolute path among them, names the file.
        const QString sw =
            raw.size() > 1 && (raw[0] == '/' || raw[0] == '-') ? raw.mid(1).toLower() : QString();
        const bool isSwitch =
            sw == "p" || sw == "pt" || sw == "dde" || sw == "unregister" || sw == "unregserver";
        if (isSwitch) {
            if (sw == "p")
                print = true;
            else if (sw == "pt")
                printTo = true;
            else if (sw == "dde")
                info.shellCommand = FileDDE;
            else if (sw == "unregister" || sw == "unregserver")
                info.shellCommand = AppUnregister;
            continue;
        }
        // The first such word wins; later ones are ignored.
        if (info.fileName.empty()) info.fileName = raw.toStdString();
    }
    // A file name matters only if no switch has chosen a command, so "/dde" with a file stays
    // FileDDE. "/p" with a file gives FilePrint, "/pt" wins if both are there, and a print switch
    // without a file leaves FileNothing.
    if (info.shellCommand == FileNothing && !info.fileName.empty())
        info.shellCommand = printTo ? FilePrintTo : print ? FilePrint : FileOpen;
    return info;
}

// ---- CTramvikApp ------------------------------------------------------------------------------------

CTramvikApp::CTramvikApp() : pluginClass(kParserPluginClass) {
    g_theApp = this;
    // The context installed before is kept so that the destructor can put it back; applications
    // made one inside another must therefore be destroyed in reverse order.
    m_previousContext = AfxSetAppContext(this);
    qaFindings = &m_qaCounters;
    languages = &m_languages;
    m_ownPrompts = std::make_unique<CUiThreadPrompts>(std::make_unique<CQtPrompts>());
    prompts = m_ownPrompts.get();
    // The command ids are consecutive, so the distance from the first id is the index into the
    // recent-file list.
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4,
                   [this](UINT id) { OpenRecentFile(int(id - ID_FILE_MRU_FILE1)); });
    OnUpdateCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](CCmdUI& ui) {
        // Recent files cannot be opened while a progress dialog is up, and ids beyond the end of
        // the list stay disabled.
        ui.Enable(!GetProgressDialog() &&
                  int(ui.m_nID - ID_FILE_MRU_FILE1) < int(m_recentFiles.GetEntries().size()));
    });
    m_commands = std::make_unique<CProjectCommands>(*this);
    m_commands->Install();
}

CTramvikApp::~CTramvikApp() {
    // Works whether or not ExitInstance has run: each step looks at what is still there. The
    // project goes before the frame, and the context is given back only after both.
    if (m_progressDialog) EndProgress();
    SetProject(nullptr);
    if (m_mainFrame) {
        delete m_mainFrame;
        m_mainFrame = nullptr;
    }
    chooseSaveFile = nullptr;
    GlossaryFieldsDialog() = nullptr;
    // The installed measurer is a member of this object, so the global pointer must leave it
    // before the members are destroyed.
    if (m_measurerInstalled) textMeasurer = m_previousMeasurer;
    AfxSetAppContext(m_previousContext);
    if (g_theApp == this) g_theApp = nullptr;
}

void CTramvikApp::SetUiPrompts(CPrompts* shown) {
    // The cast relies on the constructor having put a CUiThreadPrompts into m_ownPrompts; a
    // different type there would break this and InitInstance.
    static_cast<CUiThreadPrompts*>(m_ownPrompts.get())->SetOther(shown);
}

QWidget* CTramvikApp::GetMainFrameWidget() const {
    return m_mainFrame;
}

CProgressSink* CTramvikApp::GetProgress() {
    return GetProgressDialog();
}

void CTramvikApp::ShowStatusText(const std::string& text) {
    if (m_mainFrame)
        m_mainFrame->SetStatusMessage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void CTramvikApp::DispatchWaitingMessages(int maxMessages) {
    if (!QCoreApplication::instance()) return;
    // A negative value handles what is pending, zero does nothing. A positive value goes to
    // processEvents as its time limit, which Qt counts in milliseconds.
    if (maxMessages < 0)
        QCoreApplication::processEvents();
    else if (maxMessages > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, maxMessages);
}

void CTramvikApp::DispatchHoldingInput(int maxMessages) {
    if (!QCoreApplication::instance() || maxMessages <= 0) return;
    // An open progress dialog does the dispatching itself; otherwise the filter below exists just
    // for the length of this one call.
    if (m_progressDialog) {
        m_progressDialog->PumpMessages(maxMessages);
        return;
    }
    CInputDiscarder filter(nullptr);
    QCoreApplication::processEvents(QEventLoop::AllEvents, maxMessages);
}

bool CTramvikApp::IsPluginRegistered() const {
    CRegistry& registry = GetProfileStore();
    const std::string key = "HKEY_CLASSES_ROOT\\CLSID\\" + GuidToString(pluginClass);
    // Both the class key and its server subkey must exist; a class key alone does not count as
    // registered.
    return registry.KeyExists(key) && registry.KeyExists(key + "\\InprocServer32");
}

bool CTramvikApp::RegisterPlugin() {
    // The tool runs by its absolute path with an argument vector: no shell reads the paths.
    ++registrationRuns;
    QProcess tool;
    tool.setProgram(QString::fromStdString(registrationTool));
    tool.setArguments({QStringLiteral("/s"), QString::fromStdString(pluginLibrary)});
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start();
    // A tool that does not start within ten seconds is not waited for further. One that starts but
    // overruns its limit is killed and given two seconds to go; either way the registry check
    // below decides the result.
    if (tool.waitForStarted(10000) && !tool.waitForFinished(registrationTimeoutSeconds * 1000)) {
        tool.kill();
        tool.waitForFinished(2000);
    }
    // Only the registry tells whether it worked; the tool wrote it from its own process.
    GetProfileStore().Reload();
    return IsPluginRegistered();
}

bool CTramvikApp::InitInstance(const QStringList& args) {
    // COM for the user-interface thread.
    m_comInitialised = SUCCEEDED(CoInitialize(nullptr));

    // The profile lives under the maker's key: Software\Ostrel\Tramvik.
    SetProfileName("Tramvik");
    ApplySystemCodePageSetting();

    // Texts are measured in the real fonts from now on (truncation checks, Size to Content).
    if (!m_measurerInstalled) {
        m_previousMeasurer = std::exchange(textMeasurer, &m_textMeasurer);
        InstallDialogFaceSubstitutes();
        m_measurerInstalled = true;
    }

    // The program folder and the deliverables installed beside the program.
    programFolder = QCoreApplication::applicationDirPath().toStdString();
    // File names are appended directly below, so the folder must end in a slash.
    if (programFolder.empty() || programFolder.back() != '/') programFolder += '/';
    // Paths set before InitInstance are kept; only empty ones get the default beside the program.
    if (registrationTool.empty()) registrationTool = programFolder + kRegistrationToolFile;
    if (pluginLibrary.empty()) pluginLibrary = programFolder + kParserPluginFile;

    // Report files are chosen by the user.
    chooseSaveFile = [](std::string& path, const std::string& title, const std::string& filter,
                        const std::string& ext) {
        (void)ext;
        QString f = QString::fromStdString(filter).replace("||", "").replace('|', ";;");
        const QString chosen = QFileDialog::getSaveFileName(
            g_theApp ? g_theApp->GetMainFrameWidget() : nullptr, QString::fromStdString(title), QString(), f);
        // An empty name means that the user cancelled; `path` is then left as it was.
        if (chosen.isEmpty()) return false;
        path = chosen.toStdString();
        return true;
    };

    // The glossary export page's "Specify fields..." opens the field dialog.
    GlossaryFieldsDialog() = [](COptGlossaryExportTab& page, QWidget* parent) {
        RunGlossaryFieldsDialog(page, parent);
    };

    // The recent-file list of the File menu.
    m_recentFiles.Load();

    // The main frame with its bars.
    m_mainFrame = new CMainFrame;
    if (!m_mainFrame->OnCreate()) {
        delete m_mainFrame;
        m_mainFrame = nullptr;
        return false;
    }
    SetMainWnd(m_mainFrame);
    // An opened project fills the workspace trees; a closed one empties them.
    if (!resetWorkspace)
        resetWorkspace = [this](CProject* project) {
            CProjectWorkspaceWnd* workspace = m_mainFrame ? m_mainFrame->GetWorkspace() : nullptr;
            if (!workspace) return;
            if (project)
                workspace->Reset(project);
            else
                workspace->Clear();
        };
    UpdateRecentFileMenu();
    // Done before the registration check, so that a message box shown there already has the frame
    // as its parent.
    static_cast<CUiThreadPrompts*>(m_ownPrompts.get())->Own()->SetParent(m_mainFrame);

    // The plug-in's class must be registered; the registration tool gets one try.
    if (!IsPluginRegistered() && !RegisterPlugin()) {
        prompts->MessageBox(LoadResString(IDS_REGISTER_PLUGIN_FAILED), MB_OK);
        return false;
    }

    // The splash closes itself; start-up does not wait for it.
    if (showSplash && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QPixmap picture(360, 160);
        picture.fill(QColor(0, 0, 128));
        {
            QPainter painter(&picture);
            painter.setPen(Qt::white);
            QFont font = painter.font();
            font.setPointSize(28);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Tramvik"));
        }
        auto* splash = new CSplashWnd(picture, kSplashMilliseconds);
        splash->setWindowFlag(Qt::WindowStaysOnTopHint);
        splash->show();
    }

    m_mainFrame->RestorePlacement(SW_SHOWNORMAL);
    m_mainFrame->update();

    m_outputBar = m_mainFrame->GetOutputBar();
    outputSink = m_outputBar;
    m_progressDialog = nullptr;
    SetWindowTitle({});

    // The translator logs in; anything but OK ends the program.
    {
        CLoginDialog login(m_mainFrame);
        // runLogin, when set, stands in for the modal dialog and decides whether the login counts
        // as passed.
        const bool ok = runLogin ? runLogin(login) : login.DoModal() == IDOK;
        if (!ok) return false;
    }

    // The options come first: `settings` points at them and the affix source holds on to one of
    // their pages. Project operations and the command line follow, because opening a project may
    // need all of them.
    m_options = std::make_unique<COptionsDialog>(programFolder);
    settings = m_options.get();
    // Pseudo-translations take their prefix and suffix from the Options dialog's page.
    m_pseudoAffixes = std::make_unique<CPseudoAffixSource>(*m_options->m_pPseudoTranslate);
    InstallProjectOperations();

    m_commandLine = std::make_unique<CCommandLineInfo>(CCommandLineInfo::Parse(args));
    if (m_commandLine->shellCommand == CCommandLineInfo::FileNew)
        m_commandLine->shellCommand = CCommandLineInfo::FileNothing;
    // False ends start-up, either because a project did not open or because the command was to
    // unregister.
    if (!ProcessCommandLine(*m_commandLine)) return false;
    InstallIdleHandler();
    return true;
}

int CTramvikApp::ExitInstance() {
    // The order runs from users to what they use: the project goes while options and output bar
    // still exist, and each shared pointer is cleared before its object is destroyed.
    if (m_progressDialog) EndProgress();
    SetProject(nullptr);
    settings = nullptr;
    // The affix source refers to a page of m_options, so it must go before the options do.
    m_pseudoAffixes.reset();
    // The function holds a bare pointer to m_overwriteQuestion and has to be dropped first.
    askOverwrite = nullptr;
    m_overwriteQuestion.reset();
    m_options.reset();
    outputSink = nullptr;
    m_outputBar = nullptr;
    if (m_mainFrame) {
        SetMainWnd(nullptr);
        // Editors still open close while the frame goes and may report status text: they find no frame.
        CMainFrame* frame = m_mainFrame;
        m_mainFrame = nullptr;
        delete frame;
    }
    // CoUninitialize must pair with a successful CoInitialize; the flag also keeps a second exit
    // from calling it again.
    if (m_comInitialised) {
        CoUninitialize();
        m_comInitialised = false;
    }
    return 0;
}

void CTramvikApp::SetWindowTitle(const std::string& text) {
    std::string title = LoadResString(IDS_PRODUCT_NAME);
    // Empty text leaves the product name alone, which is how callers reset the title when no
    // project is open.
    if (!text.empty()) title += " - " + text;
    if (m_mainFrame)
        m_mainFrame->setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
}

// The result tells InitInstance whether the program goes on running, not whether the command
// worked.
bool CTramvikApp::ProcessCommandLine(CCommandLineInfo& info) {
    switch (info.shellCommand) {
    case CCommandLineInfo::FileNothing:
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FileDDE:
        return true;
    case CCommandLineInfo::FileNew:
        ExecuteCommand(ID_FILE_NEW);
        return m_mainFrame != nullptr;
    case CCommandLineInfo::FileOpen:
        newProjectFolder = FolderOf(info.fileName);
        return OpenProjectFile(info.fileName);
    case CCommandLineInfo::AppUnregister: {
        CRegistry& registry = GetProfileStore();
        const bool removed = registry.DeleteKey(GetAppRegistryKey());
        prompts->MessageBox(LoadResString(removed ? IDS_UNREGISTERED : IDS_UNREGISTER_FAILED), MB_OK);
        // False even when the key was removed, since the program is meant to end after
        // unregistering.
        return false;
    }
    }
    return false;
}

void CTramvikApp::CloseAllEditors() {
    for (const auto& t : GetDocTemplates())
        t->CloseAllDocuments();
}

// True means that no project stands in the way any more, also when there was none. False means
// that the user cancelled or the save failed, and callers must then leave the project alone.
bool CTramvikApp::CloseProject() {
    CProject* project = GetProject();
    if (!project) return true;
    if (project->IsModified()) {
        const int answer = prompts->MessageBox(LoadResString(IDS_SAVE_PROJECT_BEFORE_CLOSING),
                                               MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return false;
        // The editors close only after Cancel has been ruled out, so cancelling leaves them open.
        // A failed save, in contrast, keeps the project but finds them already closed.
        CloseAllEditors();
        // A save that fails keeps the project open: nothing the user asked to keep is lost.
        if (answer == IDYES && !SaveProject()) return false;
    } else {
        CloseAllEditors();
    }
    // The dialog has no other owner: SetProgressDialog makes it the current one and EndProgress
    // deletes it.
    auto* wait = new CDlgProgress(m_mainFrame, IDS_CLOSING_PROJECT, PROGRESS_NO_CREATE, kProgressTemplate);
    SetProgressDialog(wait);
    if (resetWorkspace) resetWorkspace(nullptr);
    if (m_outputBar) m_outputBar->ClearAll();
    SetWindowTitle({});
    // Only a project owned by this object is released; GetProject may have returned another one.
    if (m_project.get() == project) SetProject(nullptr);
    EndProgress();
    return true;
}

CProject* CTramvikApp::CreateProject(const std::string& path) {
    // The earlier project goes first.
    SetProject(nullptr);
    SetProject(std::make_unique<CProject>());
    m_project->m_bModified = false;
    m_project->m_bStoragePending = false;
    m_project->m_strFolder = FolderOf(path);
    if (m_outputBar) m_outputBar->ClearAll();
    return m_project.get();
}

void CTramvikApp::SetProject(std::unique_ptr<CProject> project) {
    // The shared pointers are cleared before the assignment destroys the old project, so code that
    // runs during its destruction finds no project instead of a dying one. They are set again only
    // if there is a new one.
    openProject = nullptr;
    projectStorage = nullptr;
    m_project = std::move(project);
    if (!m_project) return;
    openProject = m_project.get();
    projectStorage = &m_project->GetDatabase();
}

// Only the reading runs in the worker pass; the messages and the language check follow on the
// calling thread. On failure the half-filled project is left to the caller, and OpenProjectFile
// drops it.
bool CTramvikApp::OpenProject(const std::string& path, CProject& project) {
    bool read = false;
    m_openCancelled = false;
    RunCancellableWorkerPass(
        [&] {
            project.m_bModified = false;
            project.m_bStoragePending = false;
            project.m_strFolder = FolderOf(path);
            read = project.GetDatabase().Open(CommandContext(), path);
            // Asked while the pass's dialog is still up.
            const CProgressSink* progress = GetProgress();
            // A read that finished counts as opened even if Cancel was pressed in the meantime.
            // OpenRecentFile uses this member to tell a cancelled open from a broken file.
            m_openCancelled = !read && progress && progress->IsCancelled();
        },
        IDS_OPENING_PROJECT);
    if (m_openCancelled) return false;
    if (!read) {
        prompts->MessageBox(project.GetDatabase().GetLastError(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The installed locales are refilled here, on the user-interface thread.
    installedLocales = InstalledLocales();
    const LCID source = project.GetSourceLcid(), target = project.GetTargetLcid();
    // Zero means no fault. Any other value refuses the project, even though its file was read
    // without error.
    const unsigned faults = CheckProjectLanguages(source, target, installedLocales, m_languages);
    if (faults != 0) {
        prompts->MessageBox(ProjectLanguageMessage(source, target, faults), MB_OK);
        return false;
    }
    // The flag follows what the file holds: a saved project without files still has none.
    project.m_bNoSourceFiles = !project.HasFiles();
    return true;
}

bool CTramvikApp::OpenProjectFile(const std::string& name) {
    // One spelling per file: the title and the recent-file list show the same path.
    const std::string path = CRecentFileList::Canonical(name);
    // The project is installed as the current one before it is read, so code running during the
    // open already finds it. A failed open takes it out again.
    CProject* project = CreateProject(path);
    if (!OpenProject(path, *project)) {
        SetProject(nullptr);
        return false;
    }
    SetWindowTitle(GetProjectFileName());
    // Reached only after a successful open, so a file that cannot be opened never enters the list
    // here.
    m_recentFiles.Add(path);
    UpdateRecentFileMenu();
    RestoreWorkspaceViews();
    ApplyKeepSourceRule();
    return true;
}

bool CTramvikApp::OpenChosenFile(const std::string& path) {
    // The old project must be gone first; if the user cancels there, neither the folder nor the
    // project changes.
    if (!CloseProject()) return false;
    newProjectFolder = FolderOf(path);
    return OpenProjectFile(path);
}

bool CTramvikApp::OpenRecentFile(int index) {
    const std::vector<std::string>& entries = m_recentFiles.GetEntries();
    if (index < 0 || index >= int(entries.size())) return false;
    // A copy, not a reference: opening changes the recent-file list, and the entry could move or
    // vanish under a reference.
    const std::string path = entries[std::size_t(index)];
    if (OpenChosenFile(path)) return true;
    // A project still present means that the user kept the old one, so the chosen file was never
    // tried. A cancelled open says nothing against the file either; in both cases the entry stays.
    if (GetProject() || m_openCancelled) return false;
    // Reported by the open; an entry that does not open leaves the list.
    const auto& now = m_recentFiles.GetEntries();
    // Looked up again by path, because `index` belongs to the list as it was before the open.
    const auto it = std::find(now.begin(), now.end(), path);
    if (it != now.end()) m_recentFiles.Remove(int(it - now.begin()));
    UpdateRecentFileMenu();
    return false;
}

bool CTramvikApp::SaveProject() {
    CProject* project = GetProject();
    // Nothing to save counts as success.
    if (!project) return true;
    CProjectDatabase& database = project->GetDatabase();
    // A project that has not been stored yet has no database path and takes the name derived from
    // its project information.
    const std::string path = database.GetPath().empty() ? GetProjectFileName() : database.GetPath();
    bool cancelled = false;
    {
        CCommandProgress saving(IDS_SAVING_PROJECT);
        if (database.Create(CommandContext(), path)) return true;
        const CProgressSink* progress = GetProgress();
        // Read inside the block, while the progress of the save still exists; the block then ends
        // it before the message box appears.
        cancelled = progress && progress->IsCancelled();
    }
    // A save the user cancelled was said in the Log pane; any other failure is shown.
    if (!cancelled) prompts->MessageBox(database.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Drops the project without asking about unsaved changes; CloseProject is the way that asks.
void CTramvikApp::DiscardProject() {
    SetProject(nullptr);
    if (resetWorkspace) resetWorkspace(nullptr);
    SetWindowTitle({});
}

void CTramvikApp::RefreshWorkspace(FilterIndexUse index) {
    CProject* project = GetProject();
    if (!project) return;
    CProjectWorkspaceWnd* workspace = m_mainFrame ? m_mainFrame->GetWorkspace() : nullptr;
    CWorkspaceRowSet rows;
    // The rows are built in the worker, but ApplyRows runs here afterwards, since widgets may be
    // touched only by the user-interface thread. The lambda fills a local, so the pass has to be
    // over when this call returns.
    RunWorkerPass([&] { rows = CProjectWorkspaceWnd::BuildRows(project, index); }, IDS_UPDATING_WORKSPACE);
    if (workspace) workspace->ApplyRows(std::move(rows));
    // The rows just built hold the filter view's rows, made from a filter index built with them.
    RefillFilteredTables();
}

void CTramvikApp::RefreshViews() {
    CProject* project = GetProject();
    if (!project) return;
    // Lighter than RefreshWorkspace: only the filter part is rebuilt, on the calling thread and
    // without a pass.
    if (m_mainFrame && m_mainFrame->GetWorkspace()) m_mainFrame->GetWorkspace()->RebuildFilter(project);
    RefillFilteredTables();
}

void CTramvikApp::RefillFilteredTables() {
    m_editors->RefillFilteredTable(TypeStringTable);
    m_editors->RefillFilteredTable(TypeHashDefine);
}

std::string CTramvikApp::GetProjectFileName() const {
    CProject* project = GetProject();
    return project ? CProjectInfoDialog::ProjectFileName(*project) : std::string();
}

void CTramvikApp::ApplyKeepSourceRule() {
    // Without a project the earlier setting stays as it is.
    if (CProject* project = GetProject())
        keepSourceInTarget = KeepSourceFor(project->GetSourceLcid(), project->GetTargetLcid());
}

void CTramvikApp::RestoreWorkspaceViews() {
    if (resetWorkspace) resetWorkspace(GetProject());
}

void CTramvikApp::UpdateRecentFileMenu() {
    if (!m_mainFrame) return;
    const std::vector<std::string>& entries = m_recentFiles.GetEntries();
    for (int i = 0; i < CRecentFileList::kSize; ++i) {
        QAction* action = m_mainFrame->GetActions().Find(UINT(ID_FILE_MRU_FILE1 + i));
        if (!action) continue;
        const bool used = i < int(entries.size());
        // Ampersands are doubled so that Qt shows them instead of making a shortcut: "R&D" in the
        // first slot becomes "&1 R&&D". The path is inserted last, so a "%2" inside it is not
        // replaced.
        if (used)
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(
                QString::fromStdString(entries[std::size_t(i)]).replace('&', QStringLiteral("&&"))));
        else if (i == 0)
            action->setText(QStringLiteral("Recent File"));
        // The first slot stays visible as a disabled placeholder when the list is empty; the other
        // unused slots disappear.
        action->setVisible(used || i == 0);
        action->setEnabled(used);
    }
}

void CTramvikApp::SetProgressDialog(CDlgProgress* dialog) {
    m_progressDialog = dialog;
    // At most one of the two progress dialogs is meant to show: the command's one hides while a
    // pass has its own and comes back when that ends.
    if (m_commandProgress && m_commandProgress->IsCreated()) m_commandProgress->setVisible(!dialog);
}

void CTramvikApp::BeginCommandProgress(UINT captionId) {
    // Calls nest. In begin, begin, end, end the depth goes 1, 2, 1, 0: the first creates the
    // dialog, the last removes it, and the inner caption is not used.
    if (m_commandProgressDepth++ > 0) return;
    m_commandProgress = new CDlgProgress(GetMainFrameWidget(), captionId, 0, kProgressTemplate);
    if (m_progressDialog) m_commandProgress->hide();
}

void CTramvikApp::EndCommandProgress() {
    // An end without a begin is ignored, so the depth cannot drop below zero.
    if (m_commandProgressDepth == 0 || --m_commandProgressDepth > 0) return;
    // The member is cleared before messages are dispatched, so a handler that runs meanwhile does
    // not find the closing dialog.
    CDlgProgress* dialog = std::exchange(m_commandProgress, nullptr);
    dialog->DestroyWindow();
    dialog->PumpMessages(kClosingMessages);
    delete dialog;
}

bool CTramvikApp::ReadSourceFiles(CResourceStore& store, const std::vector<std::string>& files, LCID language,
                                  BinaryParseMode parseMode, UINT statusId) {
    const CRunContext context(RunServicesOf(*this));
    CSourceFileParser parser(context, GetProject());
    return parser.Run(store, files, language, parseMode, statusId);
}

namespace {
// The first argument must be the address of a std::function<void()>, exactly as the two worker
// passes below hand it over.
void RunPassCallback(std::vector<void*>* args) {
    (*static_cast<const std::function<void()>*>((*args)[0]))();
}
} // namespace

void CTramvikApp::InstallProjectOperations() {
    // These functions capture the application but ask for the project at each call, so they follow
    // project changes. Without a project they return false.
    CDlgPseudoTrans::DefaultOperation() = [this](CPseudoTrans& engine) {
        CProject* project = GetProject();
        return project && project->PseudoTranslate(CommandContext(), engine);
    };
    CDlgQASettings::DefaultOperation() = [this](CQA& checker) {
        CProject* project = GetProject();
        return project && project->CheckQuality(CommandContext(), checker);
    };
    m_overwriteQuestion = std::make_unique<COverwriteDialogQuestion>(GetMainFrameWidget());
    // Captures the bare pointer, so it must not be called after m_overwriteQuestion is gone;
    // ExitInstance clears it first.
    askOverwrite = [question = m_overwriteQuestion.get()](const std::string& text) {
        return question->Ask(text);
    };
}

void CTramvikApp::RunWorkerPass(const std::function<void()>& pass, UINT captionId) {
    CWorkerThread worker;
    // Only the address of `pass` is handed over, and callers use its results right after this
    // returns. Both rely on Start coming back only when the pass has finished. The cast merely
    // fits the untyped argument list; RunPassCallback restores the const.
    worker.Start(&RunPassCallback, {const_cast<std::function<void()>*>(&pass)}, captionId);
}

bool CTramvikApp::RunCancellableWorkerPass(const std::function<void()>& pass, UINT captionId) {
    CWorkerThread worker;
    // The last argument is what sets this apart from RunWorkerPass. The result tells whether the
    // pass was cancelled, not whether its work succeeded.
    worker.Start(&RunPassCallback, {const_cast<std::function<void()>*>(&pass)}, captionId, true);
    return worker.WasCancelled();
}

void CTramvikApp::BeginFileProgress(const std::vector<std::string>& scripts, UINT statusId) {
    // The earlier dialog must go before the list is replaced, because it may still point at
    // m_fileProgressScripts. The names are copied into the member for the same reason: the new
    // dialog keeps a pointer to them, and the caller's vector may not last.
    EndProgress();
    m_fileProgressScripts = scripts;
    SetProgressDialog(new CFileProgress(&m_fileProgressScripts, GetMainFrameWidget(), statusId));
}

void CTramvikApp::PostFileStatus(int starting, int value) {
    // Posted rather than called, so the dialog handles it later from its message queue. If no file
    // progress is up, the cast gives null and the status is dropped.
    if (auto* dialog = dynamic_cast<CFileProgress*>(m_progressDialog))
        PostMessage(dialog, FileProgressParsingStatusMessage(), WPARAM(starting), LPARAM(value));
}

void CTramvikApp::EndFileProgress() {
    EndProgress();
}

bool CTramvikApp::BeginPassProgress(UINT statusId) {
    // False means that another dialog is already up. The caller must then not call
    // EndPassProgress, which would end that other dialog.
    if (m_progressDialog) return false;
    // A pass started from a modal dialog (pseudo-translation's OK) shows its bar over that dialog, which
    // would otherwise keep the clicks from its Cancel.
    QWidget* modal = QApplication::activeModalWidget();
    SetProgressDialog(new CDlgProgress(modal ? modal : GetMainFrameWidget(), statusId, PROGRESS_DETERMINATE,
                                       kProgressTemplate));
    return true;
}

void CTramvikApp::EndPassProgress() {
    EndProgress();
}

void CTramvikApp::BeginWaitCursor() {
    // Override cursors need a QApplication. Qt keeps them on a stack, so each begin needs its
    // matching end or the wait cursor stays.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CTramvikApp::EndWaitCursor() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
}

void CTramvikApp::ShowOutputPane(OutputPane pane) {
    if (m_outputBar) m_outputBar->ActivateTab(pane);
}

void CTramvikApp::EndProgress() {
    CDlgProgress* dialog = m_progressDialog;
    // Nothing to do without a dialog, so the callers that end progress as a precaution need no
    // test of their own.
    if (!dialog) return;
    dialog->DestroyWindow();
    dialog->PumpMessages(kClosingMessages);
    // Cleared before the delete, so m_progressDialog never points at freed memory; this also
    // brings a hidden command progress dialog back into view.
    SetProgressDialog(nullptr);
    delete dialog;
}
