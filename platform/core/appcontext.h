#pragma once
// What the core (model, plug-in bridge, parsing, project) reads from the application object, and the
// services through which it reaches the user: the output panes, the settings, the current progress
// dialog and message boxes. The shell implements these with Qt; tests install recording fakes.
//
// One application context exists at a time and is reached through AfxGetAppContext(), the way every
// part of the program reaches "the current application".
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/filetable.h"
#include "platform/core/outputkey.h"
#include "platform/core/outputtexts.h"
#include "platform/core/win32types.h"

class CLanguageList;
class CResourceStore;
class CTextMeasurer;
class CQaCounters;
class CProjectInfo;
class IProjectStorage;
enum class BinaryParseMode : int;

// The panes of the output bar, in tab order.
enum class OutputPane { Log = 0, ParseErrors = 1, QaErrors = 2, FindReplace = 3 };

// Rows of column texts (UTF-8), `columns` texts a row one row after another, each row with the key
// it leads back to. (A run over a big project adds hundreds of thousands of rows: the texts lie in
// arenas of their own, and growing never moves the rows already added.)
struct COutputTable {
    std::size_t columns = 0;
    COutputTexts cells;
    std::deque<COutputKey> keys; // one a row
    std::size_t RowCount() const { return keys.size(); }
};

// The output bar as the core sees it. May be called from a worker thread: an implementation that owns
// windows hands the row over to its user-interface thread.
class COutputSink {
public:
    virtual ~COutputSink() = default;
    // Adds one row with a copy of the key (which may be null); returns the new row's index.
    virtual int AddLine(OutputPane pane, const std::string& text, const COutputKey* key) = 0;
    // Adds a message row (its text already carries any severity prefix) and, when a location text is
    // given, one child row under it with that location.
    virtual void AddMessage(OutputPane pane, const std::string& text, const std::string* location,
                            const COutputKey* key) = 0;
    // The same for texts in the code page of a language (0: the system's ANSI code page); a sink that
    // shows texts converts them from that code page. By default the language is not used.
    virtual int AddLineIn(OutputPane pane, const std::string& text, const COutputKey* key, LCID lcid) {
        (void)lcid;
        return AddLine(pane, text, key);
    }
    virtual void AddMessageIn(OutputPane pane, const std::string& text, const std::string* location,
                              const COutputKey* key, LCID lcid) {
        (void)lcid;
        AddMessage(pane, text, location, key);
    }
    // Adds one row of column texts (UTF-8) with a copy of the key (which may be null). A sink that
    // shows one text per row gets the texts joined by tabs.
    virtual int AddCellsRow(OutputPane pane, const std::vector<std::string>& cells, const COutputKey* key) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i)
            text += (i ? "\t" : "") + cells[i];
        return AddLine(pane, text, key);
    }
    // Adds the rows of a table at once (a run's results, thousands of rows): a sink that shows columns
    // may keep the texts and show each as it comes into view. By default row by row.
    virtual void AddCellsRows(OutputPane pane, COutputTable&& table) {
        std::vector<std::string> cells(table.columns);
        for (std::size_t row = 0; row < table.RowCount(); ++row) {
            for (std::size_t column = 0; column < table.columns; ++column)
                cells[column] = table.cells[row * table.columns + column];
            AddCellsRow(pane, cells, &table.keys[row]);
        }
    }
    // Deletes every row of the pane.
    virtual void Clear(OutputPane pane) = 0;
};

// The settings store: the current value of a settings group or value of the profile section "Options"
// ("RC Parser", "Binary Output", "Source LCID", ...) as the page that owns it holds it right now, or
// that page's default when it has never been loaded.
class CSettingsReader {
public:
    virtual ~CSettingsReader() = default;
    virtual std::string GetValue(std::string_view name) const = 0;
    // The switch at `index` of a settings group of '0'/'1' digits: true only for the digit '1'. A store
    // that holds its switches as values may answer without writing the group out.
    virtual bool GetSwitch(std::string_view group, std::size_t index) const {
        std::string v = GetValue(group);
        return index < v.size() && v[index] == '1';
    }
};

// The current progress dialog of a running pass.
class CProgressSink {
public:
    virtual ~CProgressSink() = default;
    virtual void SetRange(int upper) = 0;           // bar from 0 to upper
    virtual void PostProgress(int position) = 0;    // "Global Progress Message"
    virtual void PostStatus(unsigned stringId) = 0; // "Global Status Message"
    virtual bool IsCancelled() const = 0;           // the dialog's Cancel was pressed
    virtual void PumpMessages(int maxMessages) = 0;
    // The pass has come to a point from which it can no longer stop: the dialog takes its Cancel away,
    // and IsCancelled says false from then on (the pass asked once more just before).
    virtual void WithdrawCancel() {}
};

// Message boxes and questions. Only ever shown from the user-interface thread.
class CPrompts {
public:
    virtual ~CPrompts() = default;
    // Shows `text` with the MB_* style and returns the ID* answer.
    virtual int MessageBox(const std::string& text, UINT style) = 0;
};

// The application object's fields that the core reads and writes, and its services.
class CAppContext {
public:
    virtual ~CAppContext() = default;

    virtual COutputSink* GetOutputSink() { return outputSink; }
    virtual CSettingsReader* GetSettings() { return settings; }
    virtual CProgressSink* GetProgress() { return progress; }
    virtual CPrompts* GetPrompts() { return prompts; }
    const std::string& GetUserName() const { return userName; }

    // Hooks of the main window; they do nothing without a user interface.
    // Shows a text in the main frame's status bar.
    virtual void ShowStatusText(const std::string& text) { (void)text; }
    // Dispatches waiting window messages of the user-interface thread: at most `maxMessages`, or every
    // one until none is left when it is negative.
    virtual void DispatchWaitingMessages(int maxMessages) { (void)maxMessages; }
    // The same as the wait behind a pass does it, for a long step of the user-interface thread that
    // shows no dialog of its own: the windows are painted, but input to them is thrown away, their timers
    // skip and posted messages wait until the step is over, so that nothing reaches what the step is
    // still building; the main window does not close meanwhile.
    virtual void DispatchHoldingInput(int maxMessages) { (void)maxMessages; }

    // Hooks of the passes over a project; plain defaults without a user interface.
    // Runs `pass` on a worker thread behind a "Please wait..." dialog showing the caption string and
    // returns when it has ended (the user-interface thread takes no other input meanwhile). The default
    // runs it on the calling thread.
    virtual void RunWorkerPass(const std::function<void()>& pass, UINT captionId) {
        (void)captionId;
        pass();
    }
    // The same behind a dialog with Cancel, whose state the pass asks through GetProgress(); true when
    // Cancel was pressed before the dialog went. The default runs it on the calling thread, where the
    // pass asks the current progress dialog, and says whether that one was cancelled.
    virtual bool RunCancellableWorkerPass(const std::function<void()>& pass, UINT captionId) {
        RunWorkerPass(pass, captionId);
        const CProgressSink* sink = GetProgress();
        return sink && sink->IsCancelled();
    }
    // The per-file progress dialog of a parse run over `scripts`, showing the status string; it is the
    // current progress dialog (GetProgress) until EndFileProgress.
    virtual void BeginFileProgress(const std::vector<std::string>& scripts, UINT statusId) {
        (void)scripts;
        (void)statusId;
    }
    // "FileProgress Parsing Status Message" to the per-file dialog: (1, row) before the file of that
    // row, (0, 1) after a successful parse, (0, 0) after a failed one.
    virtual void PostFileStatus(int starting, int value) {
        (void)starting;
        (void)value;
    }
    virtual void EndFileProgress() {}
    // The progress dialog of a pass over the project that the user may stop: a bar and Cancel under the
    // status string; it is the current progress dialog (GetProgress) until EndPassProgress. False (and
    // nothing made) while another progress dialog is up: the pass then reports to that one.
    virtual bool BeginPassProgress(UINT statusId) {
        (void)statusId;
        return false;
    }
    virtual void EndPassProgress() {}
    // Closes every editor; each stores its pending edits into the resources first.
    virtual void CloseAllEditors() {}
    // The wait cursor (nested calls pair up); see CWaitCursorGuard.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // Brings a pane of the output bar to the front.
    virtual void ShowOutputPane(OutputPane pane) { (void)pane; }

    // Services (not owned here).
    COutputSink* outputSink = nullptr;
    CSettingsReader* settings = nullptr;
    CProgressSink* progress = nullptr;
    CPrompts* prompts = nullptr;
    // The application's objects of the model, handed to the context of every command it starts (null:
    // the command's context uses fixed metrics and counts for itself).
    CTextMeasurer* textMeasurer = nullptr;
    CQaCounters* qaFindings = nullptr;
    // The open project's languages and its storage object (null while no project is open); the
    // project sets them while it is open.
    const CProjectInfo* openProject = nullptr;
    IProjectStorage* projectStorage = nullptr;
    // The user's language list, which the application loads at start-up and the Options dialog edits
    // (null: none; its readers see an empty list).
    CLanguageList* languages = nullptr;
    // Asks the user for the name of a file to save (path, dialog title, "HTML files (*.html)|*.html||"
    // style filter, default extension); false on Cancel. None without a user interface.
    std::function<bool(std::string& path, const std::string& title, const std::string& filter,
                       const std::string& ext)>
        chooseSaveFile;
    // A test's stand-in for a failing disk: true for the step of a project file's save (the project file's
    // SaveStep) that is to fail. Empty: none fails.
    std::function<bool(int step)> saveFault;
    // A test's stand-in for the import of a parse run's modules through the binary bridge: imports the
    // modules into a new store (none when the import cannot run), `failed` receiving the number of
    // modules whose import failed. Empty: the bridge imports them.
    std::function<std::unique_ptr<CResourceStore>(const std::vector<std::string>& modules, LCID language,
                                                  LCID storeLanguage, BinaryParseMode parseMode, int& failed)>
        importModules;
    // Asks the Overwrite? question of a regeneration run about an existing output and returns the
    // answer (the Yes, No and Cancel ids, or Yes to All and No to All). None: the message box asks with
    // Yes, No and Cancel.
    std::function<int(const std::string& question)> askOverwrite;

    // Fields of the application object.
    bool keepSourceInTarget = false;
    std::string userName; // the translator, set by the login
    std::string newProjectFolder;
    std::string importCoordinatesFolder;
    // The files of the program run, under the keys its texts carry.
    CFileTable& files = ProgramFileTable();
    int parseRunMarker = -1;                          // -1 no parse run; 0 primary store; 1 secondary store
    std::map<std::string, std::string> parseRunFiles; // upper-cased path -> path, during a parse run
    std::string programFolder;                        // ends with a separator
    std::set<LCID> installedLocales;
    int sizeToContentTolerance = 0; // pixels; a QA run stores its slider value here
};

// The current application context; never null (a quiet default context is used until one is set).
CAppContext* AfxGetAppContext();
// Installs `ctx` as the current context (null restores the quiet default); returns the previous one.
CAppContext* AfxSetAppContext(CAppContext* ctx);

// The progress dialog with Cancel of a context (by default the current one) (BeginPassProgress) for the
// guard's lifetime.
class CPassProgressGuard {
public:
    explicit CPassProgressGuard(UINT statusId) : CPassProgressGuard(*AfxGetAppContext(), statusId) {}
    CPassProgressGuard(CAppContext& app, UINT statusId)
        : m_app(&app), m_made(m_app->BeginPassProgress(statusId)) {}
    ~CPassProgressGuard() {
        if (m_made) m_app->EndPassProgress();
    }
    CPassProgressGuard(const CPassProgressGuard&) = delete;
    CPassProgressGuard& operator=(const CPassProgressGuard&) = delete;

private:
    CAppContext* m_app;
    bool m_made;
};

// Shows the wait cursor of a context (by default the current one) for the guard's lifetime.
class CWaitCursorGuard {
public:
    CWaitCursorGuard() : CWaitCursorGuard(*AfxGetAppContext()) {}
    explicit CWaitCursorGuard(CAppContext& app) : m_app(&app) { m_app->BeginWaitCursor(); }
    ~CWaitCursorGuard() { m_app->EndWaitCursor(); }
    CWaitCursorGuard(const CWaitCursorGuard&) = delete;
    CWaitCursorGuard& operator=(const CWaitCursorGuard&) = delete;

private:
    CAppContext* m_app;
};
