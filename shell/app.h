#pragma once
// The program's one application object: starts the program in a fixed order, holds the open project
// and the objects that live as long as the program runs, logs the translator in, and shuts down.
// It is the application context through which the core reaches the output bar, the settings, the
// current progress dialog and message boxes.
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "host/editoropener.h"
#include "model/languagelist.h"
#include "model/qacounters.h"
#include "model/ui/fonttextmeasurer.h"
#include "parsing/binary/binaryparsemode.h"
#include "platform/com/com.h"
#include "platform/core/appcontext.h"
#include "platform/framework/docview.h"
#include "project/overwritequestion.h"
#include "project/project.h"
#include "project/pseudoaffix.h"
#include "shell/recentfilelist.h"
#include "shell/workspacerows.h"

class CDlgProgress;
class CResourceStore;
class CLoginDialog;
class CMainFrame;
class CProjectCommands;
class COptionsDialog;
class COutputControlBar;
class QWidget;

// The project the running application holds open, else the one named as the open project of the
// application context installed; null without one.
CProject* AppProject();

// Commands of the recent-file entries of the File menu.
enum : UINT { ID_FILE_MRU_FILE1 = 57616, ID_FILE_MRU_FILE4 = 57619 };

// What the command line asks for.
struct CCommandLineInfo {
    enum Kind { FileNothing, FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister };
    Kind shellCommand = FileNothing;
    std::string fileName;
    // Reads the arguments (without the program name): a file name, "/p", "/pt", "/dde", "/unregister".
    static CCommandLineInfo Parse(const QStringList& args);
};

class CTramvikApp : public CWinApp, public CAppContext {
public:
    CTramvikApp();
    ~CTramvikApp() override;

    // Start-up, in the program's fixed order; false ends the program.
    bool InitInstance(const QStringList& args);
    // Shutdown after the main loop: options, project and COM are released. Returns the exit code.
    int ExitInstance();

    // The main window's caption: the product name, then " - " and text when text is not empty.
    void SetWindowTitle(const std::string& text);
    bool ProcessCommandLine(CCommandLineInfo& info);
    // Closes the open project (asking to save a modified one); false when the user cancels or the save
    // that the user asked for fails (the project then stays open).
    bool CloseProject();

    // ---- the open project ----
    // Makes a new empty project the open one (the caller has closed any earlier one): its modified flags
    // clear, its folder the folder of `path`; every output pane is cleared.
    CProject* CreateProject(const std::string& path);
    // Reads the project file at `path` into `project` on a worker pass behind a progress dialog with
    // Cancel, then checks its languages. False after one message box: the file's fault, or what is wrong
    // with the languages; or false without one when the user cancelled (the Log says so).
    bool OpenProject(const std::string& path, CProject& project);
    // Opens a project file as the command line does: the title, the recent-file list, the workspace and
    // the keep-source rule follow. False (after the message) with no project open.
    bool OpenProjectFile(const std::string& path);
    // Closes the open project and opens the recent-file entry; an entry that cannot be opened is
    // removed from the list (a cancelled open keeps it). False when nothing was opened.
    bool OpenRecentFile(int index);
    // Closes the open project and opens the project file chosen with File > Open as a recent-file entry
    // opens. False when nothing was opened.
    bool OpenChosenFile(const std::string& path);
    // Writes the open project to its file; false after a message box telling why.
    bool SaveProject();
    // Deletes the open project without saving it (a New that did not complete): no file is touched.
    void DiscardProject();
    // Rebuilds the workspace trees, the filter view's among them, from the open project in one worker
    // pass, and refills the filtered documents as RefreshViews does. After a command that left the
    // project's filter index built from the store as it is, `index` AsBuilt spares building it again.
    void RefreshWorkspace(FilterIndexUse index = FilterIndexUse::Rebuild);
    // The views derived from the trees: the filter view, and the first open filtered string-table and
    // #define documents refilled. Nothing without a project.
    void RefreshViews();
    // The File menu's recent-file entries show the list.
    void UpdateRecentFileMenu();
    // The main menu's project commands (their dialogs and choosers can be answered by a test).
    CProjectCommands& GetCommands() { return *m_commands; }
    // The open project's file name: its folder, its name and ".loc"; empty without a project.
    std::string GetProjectFileName() const;
    // Sets whether edited untranslated texts keep their source, from the open project's languages.
    void ApplyKeepSourceRule();
    CRecentFileList& GetRecentFiles() { return m_recentFiles; }
    // Asks the workspace views to show the open project, or nothing (null) when it closes. The workspace
    // sets it; unset, nothing happens.
    std::function<void(CProject* project)> resetWorkspace;
    void CloseAllEditors() override;
    // The open project, or null.
    CProject* GetProject() const { return m_project.get(); }
    // The source-file parse driver for the open project (see CSourceFileParser): false when nothing
    // could be parsed or the user cancelled.
    bool ReadSourceFiles(CResourceStore& store, const std::vector<std::string>& files, LCID language,
                         BinaryParseMode parseMode, UINT statusId);

    // The current progress dialog: present while a pass runs.
    void SetProgressDialog(CDlgProgress* dialog);
    void EndProgress();
    CDlgProgress* GetProgressDialog() const {
        return m_progressDialog ? m_progressDialog : m_commandProgress;
    }
    // The progress dialog with Cancel of a command that runs its steps on the user-interface thread: the
    // current progress dialog whenever no dialog of one of its steps (a parse, a worker pass) is, and
    // hidden while one is. Nested commands share the outermost one. See CCommandProgress.
    void BeginCommandProgress(UINT captionId);
    void EndCommandProgress();

    // ---- editors (each editor kind registers with GetEditors().Register) ----
    CEditorOpener& GetEditors() { return *m_editors; }
    // The string-table or #define documents of a file index (0: "General", every file).
    CResourceDoc* OpenStringTable(const CResourceKey* key, int fileIndex, bool conditional, bool filtered);
    CResourceDoc* OpenHashDefines(const CResourceKey* key, int fileIndex, bool conditional, bool filtered);
    // The editor of a resource of another kind (menu, version information, DLGINIT, user resource,
    // accelerators, dialog, image); null when none could open.
    CResourceDoc* OpenResourceEditor(CResourceObject* resource, const CResourceKey* key);
    CResourceDoc* FindResourceDocument(CMultiDocTemplate* docTemplate, const CResourceObject* resource);
    CResourceDoc* FindEditorOf(const CResourceObject* resource) const;

    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    QWidget* GetMainFrameWidget() const;
    COutputControlBar* GetOutputBar() const { return m_outputBar; }
    COptionsDialog* GetOptions() const { return m_options.get(); }
    // The prefix and suffix choices of the Options dialog's page for pseudo-translations (null before the
    // login and after the end), and the Overwrite? dialog of regenerations.
    const IPseudoAffixProvider* GetPseudoAffixes() const { return m_pseudoAffixes.get(); }
    IOverwriteQuestion* GetOverwriteQuestion() const { return m_overwriteQuestion.get(); }
    const std::string& GetTranslatorName() const { return userName; }

    // ---- CAppContext ----
    CProgressSink* GetProgress() override;
    void ShowStatusText(const std::string& text) override;
    void DispatchWaitingMessages(int maxMessages) override;
    // Through the progress dialog when a pass runs, else behind a CInputDiscarder of its own.
    void DispatchHoldingInput(int maxMessages) override;
    // Runs the pass through a CWorkerThread (Start) behind "Please wait...".
    void RunWorkerPass(const std::function<void()>& pass, UINT captionId) override;
    // The same behind a dialog with Cancel.
    bool RunCancellableWorkerPass(const std::function<void()>& pass, UINT captionId) override;
    // A CFileProgress over the scripts, parented to the main window, as the current progress dialog.
    void BeginFileProgress(const std::vector<std::string>& scripts, UINT statusId) override;
    void PostFileStatus(int starting, int value) override;
    void EndFileProgress() override;
    bool BeginPassProgress(UINT statusId) override;
    void EndPassProgress() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void ShowOutputPane(OutputPane pane) override;

    // ---- start-up settings (tests and the program set them before InitInstance) ----
    // The login: by default CLoginDialog runs modally; a test answers for the user. True for OK.
    std::function<bool(CLoginDialog& dialog)> runLogin;
    // The registration tool and the plug-in library, by absolute path (default: beside the program).
    std::string registrationTool;
    std::string pluginLibrary;
    // The plug-in's class.
    CLSID pluginClass;
    // Seconds the registration tool may take.
    int registrationTimeoutSeconds = 60;
    // Whether the splash window shows.
    bool showSplash = true;
    // How many times start-up ran the registration tool (checks).
    int registrationRuns = 0;

    // The prompts that show message boxes on the user-interface thread (null: Qt's message boxes).
    // Boxes asked for by a worker thread are handed to the user-interface thread first.
    void SetUiPrompts(CPrompts* shown);

    // Whether the plug-in's class is registered (its class key and the key's InprocServer32).
    bool IsPluginRegistered() const;

private:
    // The settings dialogs of pseudo-translation and quality assurance run the open project's operations,
    // and a regeneration run asks Overwrite? with its dialog.
    void InstallProjectOperations();
    // Makes `project` the open project (null: none) after the earlier one is deleted; the application
    // context's open project and storage object are those of the open project.
    void SetProject(std::unique_ptr<CProject> project);
    bool RegisterPlugin();
    void RestoreWorkspaceViews();
    // The first open filtered string-table and #define documents refilled.
    void RefillFilteredTables();

    CMainFrame* m_mainFrame = nullptr;
    COutputControlBar* m_outputBar = nullptr;
    CDlgProgress* m_progressDialog = nullptr;
    CDlgProgress* m_commandProgress = nullptr;
    int m_commandProgressDepth = 0;
    bool m_openCancelled = false;                   // the last OpenProject was cancelled by the user
    std::vector<std::string> m_fileProgressScripts; // the list the per-file dialog shows
    CLanguageList m_languages; // the user's, named as the context's; the Options dialog loads and edits it
    std::unique_ptr<COptionsDialog> m_options;
    CFontTextMeasurer m_textMeasurer;
    std::unique_ptr<IPseudoAffixProvider> m_pseudoAffixes;
    std::unique_ptr<IOverwriteQuestion> m_overwriteQuestion;
    CTextMeasurer* m_previousMeasurer = nullptr;
    bool m_measurerInstalled = false;
    std::unique_ptr<CPrompts> m_ownPrompts;
    std::unique_ptr<CCommandLineInfo> m_commandLine;
    CAppContext* m_previousContext = nullptr;
    CQaCounters m_qaCounters; // the QA findings of this run, handed to the contexts of its commands
    bool m_comInitialised = false;
    std::unique_ptr<CProject> m_project; // the open project
    CRecentFileList m_recentFiles;
    std::unique_ptr<CEditorOpener> m_editors =
        std::make_unique<CEditorOpener>(*this, [] { return AppProject(); });
    std::unique_ptr<CProjectCommands> m_commands;
};

// The running application object, or null.
CTramvikApp* TramvikApp();

// The command progress dialog of the running application for the guard's lifetime (nothing without an
// application).
class CCommandProgress {
public:
    explicit CCommandProgress(UINT captionId) : m_app(TramvikApp()) {
        if (m_app) m_app->BeginCommandProgress(captionId);
    }
    ~CCommandProgress() {
        if (m_app) m_app->EndCommandProgress();
    }
    CCommandProgress(const CCommandProgress&) = delete;
    CCommandProgress& operator=(const CCommandProgress&) = delete;

private:
    CTramvikApp* m_app;
};
