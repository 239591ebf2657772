#pragma once
// Long passes over a project run one at a time on a worker thread, while the user-interface thread
// shows "Please wait..." and keeps the rest of the interface from reacting: it repaints windows and
// lets the progress dialog's Cancel work, and throws every other input away.
//
// A pass reports through the progress dialog: it posts the registered messages "Global Progress
// Message" (new bar position) and "Global Status Message" (string-table id of the status text) to the
// dialog, which is what CDlgProgress's CProgressSink side does from any thread.
#include <QPixmap>
#include <QThread>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/appcontext.h"
#include "platform/framework/dialog.h"

class QLabel;
class CGradientProgressCtrl;
class CSftTree;
class QProgressBar;
class QPushButton;

// The registered messages of progress reporting (registered on first use, the same number each time).
UINT GlobalProgressMessage();
UINT GlobalStatusMessage();
UINT FileProgressParsingStatusMessage();

// Flags of CDlgProgress.
enum : DWORD {
    PROGRESS_NO_CREATE = 0x1,   // do not create the window at construction (only the wait cursor shows)
    PROGRESS_DETERMINATE = 0x2, // bar from 0 to 100 instead of the animated bar
    PROGRESS_NO_CANCEL = 0x4,   // no Cancel button
};

// The template of the plain progress dialog.
inline constexpr UINT kProgressTemplate = 3120;

class CDlgProgress : public CDialog, public CProgressSink {
    Q_OBJECT
public:
    CDlgProgress(QWidget* parent, UINT statusId, DWORD flags, UINT templateId = kProgressTemplate);
    ~CDlgProgress() override;

    bool OnInitDialog() override;
    // Only requests cancellation; the dialog stays open and the pass decides.
    void OnCancel() override;
    // Ends the dialog's window ("Ready" in the status bar again, wait cursor off). False without one.
    bool DestroyWindow();

    bool IsCreated() const { return m_created; }
    bool IsDeterminate() const { return m_determinate; }
    bool IsCancelShown() const { return m_cancelShown; }
    bool IsCancelRequested() const { return m_cancelRequested.load(); }
    void RequestCancel() { m_cancelRequested = true; }
    UINT GetStatusId() const { return m_statusId; }

    // The bar and the status text as shown now.
    int GetBarPosition() const;
    int GetAnimationPhase() const;
    QString GetStatusText() const;

    // User-interface thread only.
    void SetStatusText(const QString& text);
    void SetBarPosition(int position);

    // ---- CProgressSink: safe from the worker thread ----
    void SetRange(int upper) override;
    void PostProgress(int position) override;
    void PostStatus(unsigned stringId) override;
    bool IsCancelled() const override { return IsCancelRequested() && !m_cancelWithdrawn.load(); }
    // Disables Cancel (the button stays where it is, greyed): the pass goes to its end.
    void WithdrawCancel() override;
    bool IsCancelWithdrawn() const { return m_cancelWithdrawn.load(); }
    // Restores the wait cursor, advances the animation and handles the waiting events of the
    // user-interface thread for a short slice (about one millisecond per message allowed), discarding
    // input that is not for this dialog or a message box.
    void PumpMessages(int maxMessages) override;

protected:
    void MarkCreated() { m_created = true; }

private:
    UINT m_statusId;
    QWidget* m_parent;
    UINT m_templateId;
    DWORD m_flags;
    bool m_created = false;
    bool m_determinate;
    bool m_cancelShown;
    QPushButton* m_cancelButton = nullptr;
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_cancelWithdrawn{false};
    CGradientProgressCtrl* m_bar = nullptr;
    QLabel* m_status = nullptr;
    bool m_waitCursor = false;
};

// The per-file dialog of source-file parsing ("Parsing"): the count of files done, the list of files
// with a picture for each file's state, and the bar of the current file. Driven by the registered
// message "FileProgress Parsing Status Message": wParam 1 when file lParam (its row) starts, wParam 0
// when the current file ends (lParam 1 success, 0 failure).
class CFileProgress : public CDlgProgress {
    Q_OBJECT
public:
    CFileProgress(const std::vector<std::string>* scripts, QWidget* parent, UINT statusId);
    bool OnInitDialog() override;

    CSftTree* GetFileList() const { return m_fileList; }
    int GetFileCountPosition() const;
    int GetCurrentRow() const { return m_currentRow; }
    // -1 not started, 2 being parsed, 1 parsed, 0 failed.
    int GetRowState(int row) const;
    // The whole path of a row, shown as its tool tip.
    QString GetRowToolTip(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnParsingStatus(WPARAM starting, LPARAM value);
    void ShowParsingStatus(const QString& path);

    const std::vector<std::string>* m_scripts;
    int m_scriptCount;
    CSftTree* m_fileList = nullptr;
    QProgressBar* m_fileCountBar = nullptr;
    int m_currentRow = 0;
    QPixmap m_parsedPicture, m_failedPicture, m_parsingPicture;
    std::map<int, bool> m_rowResults;
};

// Runs one pass on a thread of its own. The callback receives the address of the argument array;
// entries point into the caller's frame, so Start returns only after the thread has ended.
class CWorkerThread : public QThread {
    Q_OBJECT
public:
    using Callback = void (*)(std::vector<void*>* args);
    CWorkerThread() = default;
    ~CWorkerThread() override;

    // Stores the callback and a copy of the array, dispatches waiting events, starts the thread at
    // the highest priority and waits behind a "Please wait..." dialog showing the caption string; with
    // `cancellable` the dialog has Cancel, which the pass asks about (IsCancelled) and acts on.
    void Start(Callback callback, const std::vector<void*>& args, UINT captionId, bool cancellable = false);
    // Waits for the thread behind the progress dialog; returns only when the thread has ended.
    void Wait(UINT captionId);

    // Whether the last run reached its callback (false when COM could not be initialised).
    bool RanCallback() const { return m_ranCallback; }
    // Whether Cancel was pressed while the last run's dialog was up (also after the pass last asked).
    bool WasCancelled() const { return m_cancelled; }

protected:
    void run() override;

private:
    CDlgProgress* MakeDialog(UINT captionId, bool cancellable = false);
    void WaitBehind(CDlgProgress* dialog);
    Callback m_callback = nullptr;
    std::vector<void*> m_args;
    std::atomic<bool> m_ranCallback{false};
    bool m_cancelled = false;
};

// The filter of the waiting user-interface thread: while one exists, input events for windows other
// than the allowed dialog (or a modal message box) are discarded, not queued; timer events of every
// other object are discarded too (a timer ticks again once the pass is over); registered messages and
// plain events posted to other objects are set aside and posted again when the filter ends, so they
// reach their windows after the pass. Paint, move and resize events, calls handed over to the
// application object (message boxes asked for by the pass) and events for the objects that take
// messages during a pass (AllowDuringPass) go through.
class CInputDiscarder : public QObject {
public:
    explicit CInputDiscarder(QWidget* allowed);
    ~CInputDiscarder() override;
    // Events thrown away while the filter was installed (for checks).
    static int DiscardedCount();
    // Whether a filter is installed now (a pass runs, or a long step holds input back).
    static bool IsHolding();
    // An object that handles the messages a pass sends it while the pass runs (the output bar).
    static void AllowDuringPass(QObject* receiver);
    static void EndAllowDuringPass(QObject* receiver);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SetAside;
    bool IsAllowed(QObject* watched) const;
    bool Defer(QObject* watched, QEvent* event);
    QWidget* m_allowed;
    std::vector<SetAside> m_setAside;
};
