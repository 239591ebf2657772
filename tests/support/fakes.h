#pragma once
// Recording fakes of the application context's services, and a guard that installs them for one test.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/languagelist.h"
#include "model/qacounters.h"
#include "model/resourcekey.h"
#include "model/runcontext.h"
#include "platform/core/appcontext.h"
#include "tests/support/filekeys.h"

struct RecordedRow {
    OutputPane pane;
    std::string text;
    std::optional<std::string> location; // child row of a message
    bool hadKey = false;
    std::optional<CResourceKey> key; // the sink's own copy of the key it was given
    LCID lcid = 0;                   // the language whose code page the text is in (0: the system's)
};

class CRecordingOutputSink : public COutputSink {
public:
    int AddLine(OutputPane pane, const std::string& text, const COutputKey* key) override;
    void AddMessage(OutputPane pane, const std::string& text, const std::string* location,
                    const COutputKey* key) override;
    int AddLineIn(OutputPane pane, const std::string& text, const COutputKey* key, LCID lcid) override;
    void AddMessageIn(OutputPane pane, const std::string& text, const std::string* location,
                      const COutputKey* key, LCID lcid) override;
    void Clear(OutputPane pane) override;
    // The texts of one pane's rows, in order.
    std::vector<std::string> Texts(OutputPane pane) const;
    std::vector<RecordedRow> rows;
};

class CFakeSettings : public CSettingsReader {
public:
    std::string GetValue(std::string_view name) const override;
    std::map<std::string, std::string, std::less<>> values;
};

class CFakeProgress : public CProgressSink {
public:
    void SetRange(int upper) override { range = upper; }
    void PostProgress(int position) override { positions.push_back(position); }
    void PostStatus(unsigned id) override { statuses.push_back(id); }
    bool IsCancelled() const override {
        ++cancelChecks;
        if (cancelWithdrawn) return false;
        return cancelled || (cancelAfterChecks >= 0 && cancelChecks > cancelAfterChecks);
    }
    void PumpMessages(int) override {
        ++pumps;
        if (onPump) onPump();
    }
    void WithdrawCancel() override { cancelWithdrawn = true; }
    int range = 0;
    std::vector<int> positions;
    std::vector<unsigned> statuses;
    bool cancelled = false;
    int cancelAfterChecks = -1; // >= 0: Cancel is seen as pressed once the pass asked this many times
    mutable int cancelChecks = 0;
    int pumps = 0;
    std::function<void()> onPump; // stands for the events a pump delivers
    bool cancelWithdrawn = false; // the pass said it no longer stops
};

// Answers message boxes from a queue (IDOK when the queue is empty) and records what was shown.
class CScriptedPrompts : public CPrompts {
public:
    int MessageBox(const std::string& text, UINT style) override;
    std::deque<int> answers;
    std::vector<std::string> shown;
};

// Installs a fresh context with all fakes, and fresh QA counters, for the lifetime of the object.
class CTestApp : public CAppContext {
public:
    CTestApp();
    ~CTestApp() override;
    CRecordingOutputSink output;
    CFakeSettings fakeSettings;
    CFakeProgress fakeProgress;
    CScriptedPrompts fakePrompts;
    CQaCounters qaCounters;     // the application's QA counters (qaFindings)
    CLanguageList languageList; // the user's language list (languages), empty until a test fills it

    // ---- the hooks of the passes, recorded ----
    // Runs the pass on a thread of its own and joins it; records the caption.
    void RunWorkerPass(const std::function<void()>& pass, UINT captionId) override;
    // The same; the progress dialog shows the caption as its status first (posted to `progress`), and
    // whether `progress` was cancelled after the pass is the answer.
    bool RunCancellableWorkerPass(const std::function<void()>& pass, UINT captionId) override;
    void BeginFileProgress(const std::vector<std::string>& scripts, UINT statusId) override;
    void PostFileStatus(int starting, int value) override;
    void EndFileProgress() override { ++fileProgressEnds; }
    void CloseAllEditors() override { ++editorCloses; }
    void BeginWaitCursor() override { ++waitCursorDepth; }
    void EndWaitCursor() override { --waitCursorDepth; }
    void ShowOutputPane(OutputPane pane) override { shownPanes.push_back(pane); }
    // Counts the turn and calls onHoldingInput (which stands for the events the turn delivers).
    void DispatchHoldingInput(int) override {
        ++holdingTurns;
        if (onHoldingInput) onHoldingInput();
    }

    std::vector<UINT> workerCaptions;   // one per pass run
    bool lastPassOnOtherThread = false; // the last pass ran on a thread other than the caller's
    std::vector<std::string> fileProgressScripts;
    UINT fileProgressStatus = 0;
    int fileProgressBegins = 0;
    int fileProgressEnds = 0;
    std::vector<std::pair<int, int>> fileStatusPosts;
    std::function<void(int, int)> onFileStatus; // called after recording each post
    int editorCloses = 0;
    int waitCursorDepth = 0;
    std::vector<OutputPane> shownPanes;
    int holdingTurns = 0;
    std::function<void()> onHoldingInput;

private:
    CAppContext* m_previous;
};

// The context of a command a test runs: the services of the application context installed when it is
// made (a CTestApp's fakes, when one is alive).
class CAppRun : public CRunContext {
public:
    CAppRun() : CRunContext(RunServicesOf(*AfxGetAppContext())) {}
};

// A fresh empty temporary folder, removed with the object.
class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Path of a file under tests/fixtures.
std::string FixturePath(const std::string& relative);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
