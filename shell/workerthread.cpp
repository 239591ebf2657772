/*
 * Keeps the user-interface thread painting and responsive while a long pass runs on a worker
 * thread. CWorkerThread::Start puts up a CDlgProgress, starts the thread, then alternates a short
 * wait for the thread with one PumpMessages slice until the thread has ended. PumpMessages handles
 * waiting events under a CInputDiscarder that exists for that slice alone. The pass reports back
 * through posted messages, queued calls and two atomic flags, so the dialog's sink methods leave
 * its widgets to the user-interface thread. CFileProgress builds on the same dialog and adds a row
 * for each source file.
 */
#include "shell/workerthread.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimerEvent>
#include <QToolTip>
#include <set>
#include <typeinfo>

#include "platform/com/com.h"
#include "platform/core/resstrings.h"
#include "platform/treegrid/sfttree.h"
#include "resources/stringids.h"
#include "shell/app.h"
#include "shell/gradientprogress.h"

namespace {

// These numbers tie the templates built in the CDlgProgress constructor to the GetDlgItem calls.
// Both templates use the same status and bar numbers, so CDlgProgress::OnInitDialog works with
// either.
enum : unsigned {
    kFileProgressTemplate = 3119,
    IDC_FILE_COUNT_BAR = 3865,
    IDC_FILE_LIST = 3863,
    IDC_PROGRESS_STATUS = 3986,
    IDC_PROGRESS_BAR = 3928,
};

int g_discarded = 0;
// A depth and not a flag: filters can nest, and IsHolding must stay true until the outermost one
// has gone.
int g_filterDepth = 0;

QString Utf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The list decides what the filter may throw away. A type missing here counts as no input and goes
// on to its receiver, as paint and close events must.
bool IsInputEvent(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Walks the QObject parents, so the ancestor itself and whatever is owned beneath it match,
// including objects that are not widgets, such as a timer. A null object gives false.
bool IsInside(QObject* object, QWidget* ancestor) {
    for (QObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

} // namespace

UINT GlobalProgressMessage() {
    // Initialisation of a local static is thread-safe, which matters because the first call may
    // come from the worker thread through PostProgress.
    static const UINT msg = RegisterWindowMessage("Global Progress Message");
    return msg;
}

UINT GlobalStatusMessage() {
    static const UINT msg = RegisterWindowMessage("Global Status Message");
    return msg;
}

UINT FileProgressParsingStatusMessage() {
    static const UINT msg = RegisterWindowMessage("FileProgress Parsing Status Message");
    return msg;
}

// ---- CInputDiscarder --------------------------------------------------------------------------------

struct CInputDiscarder::SetAside {
    // The receiver may be destroyed between being set aside and the filter's end. The QPointer
    // then turns null and the destructor skips the entry.
    QPointer<QObject> receiver;
    QEvent::Type type;
    bool isMessage; // a registered message with the three values below; else a plain event of `type`
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

namespace {

// Holds bare addresses that are compared and not followed. A receiver has to be taken out before
// it is destroyed, or a later object at the same address would be let through. Being a set, it
// keeps one entry however often a receiver is added, so one EndAllowDuringPass undoes them all.
std::set<QObject*>& PassReceivers() {
    static std::set<QObject*> receivers;
    return receivers;
}

} // namespace

CInputDiscarder::CInputDiscarder(QWidget* allowed) : m_allowed(allowed) {
    ++g_filterDepth;
    qApp->installEventFilter(this);
}

CInputDiscarder::~CInputDiscarder() {
    // The filter comes off before anything is posted again. Events are reposted here and not in
    // Defer because processEvents would otherwise meet the same event repeatedly within one slice.
    // During a long pass an event may be set aside and reposted once per slice until the pass is
    // over.
    qApp->removeEventFilter(this);
    --g_filterDepth;
    // What was set aside goes back to the queue, in its order, for the event loop after the pass.
    for (SetAside& s : m_setAside) {
        if (!s.receiver) continue;
        if (s.isMessage)
            PostMessage(s.receiver, s.message, s.wParam, s.lParam);
        else
            QCoreApplication::postEvent(s.receiver, new QEvent(s.type));
    }
}

int CInputDiscarder::DiscardedCount() {
    return g_discarded;
}

bool CInputDiscarder::IsHolding() {
    return g_filterDepth > 0;
}

void CInputDiscarder::AllowDuringPass(QObject* receiver) {
    PassReceivers().insert(receiver);
}

void CInputDiscarder::EndAllowDuringPass(QObject* receiver) {
    PassReceivers().erase(receiver);
}

// An object passes if it lies under the allowed dialog, under a registered receiver or under the
// active modal widget. With a null m_allowed, as PumpMessages gives while no window is up, just
// the last two tests count.
bool CInputDiscarder::IsAllowed(QObject* watched) const {
    if (m_allowed && IsInside(watched, m_allowed)) return true;
    for (QObject* o = watched; o; o = o->parent())
        if (PassReceivers().count(o)) return true;
    // A message box asked for while waiting (by the pass, through the user-interface thread) works.
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != m_allowed && IsInside(watched, modal);
}

// True means a copy was kept and the caller must stop the original. Only the values are copied,
// because Qt deletes a posted event after delivery and its pointer would dangle.
bool CInputDiscarder::Defer(QObject* watched, QEvent* event) {
    if (CMessageEvent* message = CMessageEvent::From(event)) {
        m_setAside.push_back(
            {watched, event->type(), true, message->message, message->wParam, message->lParam});
        return true;
    }
    // The typeid test asks for exactly QEvent: a derived event may carry data that a new QEvent of
    // the same type would lose.
    if (event->type() >= QEvent::User && event->type() <= QEvent::MaxUser &&
        typeid(*event) == typeid(QEvent)) {
        m_setAside.push_back({watched, event->type(), false, 0, 0, 0});
        return true;
    }
    return false; // an event that cannot be made again goes through
}

// Returning true stops the event, false lets it go on. Timer and input events are lost and counted
// in g_discarded. Events in the user range are kept through Defer and not counted. Queued calls
// have a Qt type below the user range, so those made by SetRange and WithdrawCancel get through.
bool CInputDiscarder::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Timer) {
        if (IsAllowed(watched)) return false;
        ++g_discarded;
        return true;
    }
    if (type >= QEvent::User && type <= QEvent::MaxUser) {
        if (IsAllowed(watched) || watched == QCoreApplication::instance()) return false;
        return Defer(watched, event);
    }
    if (!IsInputEvent(type)) return false; // paint, moves, close requests, calls handed over: as usual
    if (IsAllowed(watched)) return false;
    if (!watched->isWidgetType() && !watched->inherits("QWindow")) return false;
    ++g_discarded;
    return true;
}

// ---- CDlgProgress -----------------------------------------------------------------------------------

CDlgProgress::CDlgProgress(QWidget* parent, UINT statusId, DWORD flags, UINT templateId)
    : CDialog(templateId, parent), m_statusId(statusId), m_parent(parent), m_templateId(templateId),
      m_flags(flags), m_determinate((flags & PROGRESS_DETERMINATE) != 0),
      m_cancelShown((flags & PROGRESS_NO_CANCEL) == 0) {
    setObjectName("PleaseWait");
    setWindowTitle(QStringLiteral("Please wait..."));
    CDlgTemplate tmpl;
    if (templateId == kFileProgressTemplate) {
        // "Parsing": the file count, the list of files and the bar of the current file.
        tmpl.caption = QStringLiteral("Parsing");
        tmpl.cx = 347;
        tmpl.cy = 183;
        tmpl.controls.push_back({IDC_PROGRESS_STATUS, CtlKind::Static, {}, 5, 5, 335, 19, {}});
        tmpl.controls.push_back({IDC_FILE_COUNT_BAR, CtlKind::Progress, {}, 6, 26, 340, 9, {}});
        tmpl.controls.push_back(
            {IDC_FILE_LIST, CtlKind::Custom, {}, 6, 41, 340, 95, [](QWidget* p) -> QWidget* {
                 return new CSftTree(p);
             }});
        tmpl.controls.push_back(
            {IDC_PROGRESS_BAR, CtlKind::Custom, {}, 6, 146, 340, 9, [](QWidget* p) -> QWidget* {
                 return new CGradientProgressCtrl(p);
             }});
        tmpl.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("&Cancel"), 156, 161, 50, 14, {}});
    } else {
        tmpl.caption = windowTitle();
        tmpl.cx = 249;
        tmpl.cy = 65;
        tmpl.controls.push_back({IDC_PROGRESS_STATUS, CtlKind::Static, {}, 5, 12, 238, 8, {}});
        tmpl.controls.push_back(
            {IDC_PROGRESS_BAR, CtlKind::Custom, {}, 5, 25, 240, 7, [](QWidget* p) -> QWidget* {
                 return new CGradientProgressCtrl(p);
             }});
        tmpl.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("&Cancel"), 99, 41, 50, 14, {}});
    }
    SetTemplate(tmpl);
    setModal(false);
    // The handlers test their pointers because m_bar and m_status stay null until OnInitDialog has
    // run. repaint draws at once instead of waiting for a paint event.
    OnMessage(GlobalProgressMessage(), [this](WPARAM w, LPARAM) -> LRESULT {
        if (m_bar) {
            m_bar->SetPos(static_cast<int>(w));
            m_bar->repaint();
        }
        return 0;
    });
    OnMessage(GlobalStatusMessage(), [this](WPARAM w, LPARAM) -> LRESULT {
        if (m_status) m_status->setText(Utf8(LoadResString(static_cast<unsigned>(w))));
        return 0;
    });
    // Virtual calls made while this constructor runs stop at CDlgProgress. A derived class with
    // its own OnInitDialog therefore passes PROGRESS_NO_CREATE and creates the window in its own
    // constructor, as CFileProgress does.
    if (!(flags & PROGRESS_NO_CREATE)) {
        Create();
        show();
        m_created = true;
    }
    // Override cursors form a stack, so each push needs one pop. m_waitCursor records that a pop
    // is owed, and whichever of DestroyWindow and the destructor comes first does it.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    }
}

CDlgProgress::~CDlgProgress() {
    if (m_waitCursor) QApplication::restoreOverrideCursor();
}

bool CDlgProgress::OnInitDialog() {
    m_status = qobject_cast<QLabel*>(GetDlgItem(IDC_PROGRESS_STATUS));
    m_bar = qobject_cast<CGradientProgressCtrl*>(GetDlgItem(IDC_PROGRESS_BAR));
    if (m_status) m_status->setText(Utf8(LoadResString(m_statusId)));
    auto* cancel = qobject_cast<QPushButton*>(GetDlgItem(IDCANCEL));
    if (m_cancelShown) {
        m_cancelButton = cancel;
    } else if (cancel) {
        // Without Cancel the dialog ends below the bar: the button row goes.
        cancel->hide();
        // The space under the button is kept as the new bottom margin. In the units of the plain
        // template: height 65, button at 41 and 14 high, gap 65 - 55 = 10, new height 41 + 10 =
        // 51.
        const int bottomGap = height() - (cancel->y() + cancel->height());
        setFixedHeight(cancel->y() + bottomGap);
    }
    if (m_bar) {
        if (m_determinate) {
            m_bar->SetRange32(0, 100);
            m_bar->SetPos(0);
        } else {
            // The animated bar: a moving band of three colours, driven by the message pump.
            m_bar->SetColors({RGB(0, 0, 128), RGB(166, 202, 240), RGB(0, 0, 128)});
            m_bar->SetRange32(0, 100);
            m_bar->SetPos(100);
            m_bar->SetAnimationStep(1);
        }
        m_bar->update();
    }
    return true;
}

// Does not call the base class, so the window stays up. The pass learns of the request when it
// next asks IsCancelled.
void CDlgProgress::OnCancel() {
    m_cancelRequested = true;
}

void CDlgProgress::WithdrawCancel() {
    // The flag is set before the button is greyed, so IsCancelled answers false from here on even
    // if the queued call has not run yet.
    m_cancelWithdrawn = true;
    // The button belongs to the user-interface thread.
    QMetaObject::invokeMethod(this, [this] {
        if (m_cancelButton) m_cancelButton->setEnabled(false);
    });
}

// The status text and the cursor are restored even when there is no window to end. The window is
// only hidden; deleting the object is left to the owner. A second call returns false.
bool CDlgProgress::DestroyWindow() {
    if (CTramvikApp* app = TramvikApp()) app->ShowStatusText(LoadResString(IDS_READY));
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
    if (!m_created) return false;
    hide();
    m_created = false;
    return true;
}

void CDlgProgress::PumpMessages(int maxMessages) {
    // Other code may have emptied the cursor stack during the pass. One push then restores the
    // single entry that m_waitCursor still owes.
    if (m_waitCursor && !QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!m_determinate && m_bar && m_created) {
        m_bar->OnTimer(12); // one animation step
        m_bar->repaint();
    }
    // Zero or less advances the animation but handles no events.
    if (maxMessages <= 0) return;
    CInputDiscarder filter(m_created ? this : nullptr);
    // The second argument is a time limit in milliseconds, not a number of events. The filter
    // above must outlive this call; its destructor then gives back what was set aside.
    QCoreApplication::processEvents(QEventLoop::AllEvents, maxMessages);
}

void CDlgProgress::SetStatusText(const QString& text) {
    if (m_status) m_status->setText(text);
}

void CDlgProgress::SetBarPosition(int position) {
    if (m_bar) {
        m_bar->SetPos(position);
        m_bar->repaint();
    }
}

int CDlgProgress::GetBarPosition() const {
    return m_bar ? m_bar->GetPos() : 0;
}
int CDlgProgress::GetAnimationPhase() const {
    return m_bar ? m_bar->GetPhase() : 0;
}
QString CDlgProgress::GetStatusText() const {
    return m_status ? m_status->text() : QString();
}

void CDlgProgress::SetRange(int upper) {
    // Queued even when called on the user-interface thread, so the new range applies only once the
    // event loop runs. Naming this as the context drops the call if the dialog is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, upper] {
            if (m_bar) m_bar->SetRange32(0, upper);
        },
        Qt::QueuedConnection);
}

void CDlgProgress::PostProgress(int position) {
    // A negative position survives the trip: -1 becomes a large unsigned value here, and the
    // handler's cast to int makes it -1 again.
    PostMessage(this, GlobalProgressMessage(), static_cast<WPARAM>(position), 0);
}

void CDlgProgress::PostStatus(unsigned stringId) {
    PostMessage(this, GlobalStatusMessage(), stringId, 0);
}

// ---- CWorkerThread ----------------------------------------------------------------------------------

CWorkerThread::~CWorkerThread() {
    // The pass works on its caller's data: never leave while it can still touch it.
    QThread::wait();
}

void CWorkerThread::Start(Callback callback, const std::vector<void*>& args, UINT captionId,
                          bool cancellable) {
    // All members the pass reads are set before QThread::start, so the new thread sees them
    // without a lock. The array is copied, but its entries still point at the caller's data.
    m_callback = callback;
    m_args = args;
    m_ranCallback = false;
    m_cancelled = false;
    // Events already waiting are handled before this pass has a filter. Left in the queue, input
    // for other windows would be discarded by the first PumpMessages.
    if (CTramvikApp* app = TramvikApp())
        app->DispatchWaitingMessages(-1);
    else
        QCoreApplication::processEvents();
    // The dialog exists before the pass starts, so that the pass always finds it.
    CDlgProgress* dialog = MakeDialog(captionId, cancellable);
    QThread::start(QThread::HighestPriority);
    WaitBehind(dialog);
}

CDlgProgress* CWorkerThread::MakeDialog(UINT captionId, bool cancellable) {
    CTramvikApp* app = TramvikApp();
    QWidget* parent = app ? app->GetMainFrameWidget() : nullptr;
    // Without PROGRESS_NO_CREATE the dialog is already on screen when the constructor returns.
    // Without an application object it has no parent, and WaitBehind deletes it.
    auto* dialog = new CDlgProgress(parent, captionId, cancellable ? DWORD(0) : DWORD(PROGRESS_NO_CANCEL),
                                    kProgressTemplate);
    if (app) app->SetProgressDialog(dialog);
    return dialog;
}

void CWorkerThread::Wait(UINT captionId) {
    WaitBehind(MakeDialog(captionId));
}

void CWorkerThread::WaitBehind(CDlgProgress* dialog) {
    for (;;) {
        // Only the thread's end ends the wait: the pass uses the caller's data until then.
        const bool ended = QThread::wait(QDeadlineTimer(15));
        dialog->PumpMessages(5);
        if (ended) break;
    }
    // Read before the dialog is given up below. This is the raw request, so a press made before
    // WithdrawCancel counts here although IsCancelled already answers false.
    m_cancelled = dialog->IsCancelRequested();
    CTramvikApp* app = TramvikApp();
    if (app && app->GetProgressDialog() == dialog) {
        app->EndProgress();
    } else {
        dialog->DestroyWindow();
        delete dialog;
    }
}

void CWorkerThread::run() {
    // COM is initialised per thread, so the pass needs its own call. On failure the callback is
    // not run, m_ranCallback stays false and there is no CoUninitialize, which must match a
    // successful call only.
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(hr)) {
        // The message is shown by the user-interface thread.
        if (CPrompts* prompts = AfxGetAppContext()->GetPrompts())
            prompts->MessageBox(LoadResString(IDS_DCOM_NOT_SUPPORTED), MB_OK);
        return;
    }
    m_ranCallback = true;
    if (m_callback) m_callback(&m_args);
    CoUninitialize();
}

// ---- CFileProgress ----------------------------------------------------------------------------------

CFileProgress::CFileProgress(const std::vector<std::string>* scripts, QWidget* parent, UINT statusId)
    : CDlgProgress(parent, statusId, PROGRESS_NO_CREATE | PROGRESS_DETERMINATE, kFileProgressTemplate),
      m_scripts(scripts), m_scriptCount(scripts ? static_cast<int>(scripts->size()) : 0) {
    setObjectName("Parsing");
    // Registered before Create, so the handler is in place when the window appears. The base
    // constructor got flags 0x1 | 0x2 = 0x3: no window yet, bar from 0 to 100, and Cancel shown
    // because bit 0x4 is clear.
    OnMessage(FileProgressParsingStatusMessage(), [this](WPARAM w, LPARAM l) -> LRESULT {
        OnParsingStatus(w, l);
        return 0;
    });
    Create();
    show();
    MarkCreated();
}

bool CFileProgress::OnInitDialog() {
    CDlgProgress::OnInitDialog();
    m_fileList = qobject_cast<CSftTree*>(GetDlgItem(IDC_FILE_LIST));
    m_fileCountBar = qobject_cast<QProgressBar*>(GetDlgItem(IDC_FILE_COUNT_BAR));
    QStyle* st = style();
    m_parsedPicture = st->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16);
    m_failedPicture = st->standardIcon(QStyle::SP_DialogCancelButton).pixmap(16, 16);
    m_parsingPicture = st->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16);
    const QPixmap plain = st->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16);
    if (m_fileCountBar) {
        m_fileCountBar->setTextVisible(false);
        // A QProgressBar with the range 0 to 0 shows a busy animation, so an empty script list
        // gets 0 to 1 instead.
        m_fileCountBar->setRange(0, std::max(m_scriptCount, 1));
        m_fileCountBar->setValue(0);
    }
    if (QLabel* status = qobject_cast<QLabel*>(GetDlgItem(IDC_PROGRESS_STATUS)))
        status->setWordWrap(true); // "... is being parsed" with a long path takes the second line
    if (m_fileList) {
        m_fileList->SetShowHeader(false);
        // One column as wide as the list; a path too long for it loses its middle, and its tool tip
        // shows it whole.
        m_fileList->header()->setStretchLastSection(true);
        m_fileList->setTextElideMode(Qt::ElideMiddle);
        m_fileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tool tip events of an item view arrive at its viewport, not at the view, so the filter
        // goes there.
        m_fileList->viewport()->installEventFilter(this);
        m_fileList->SetDefaultRowPictures(plain, plain, plain);
        // Rows are added in script order, so row n is script n. OnParsingStatus and GetRowToolTip
        // rely on this. The vector is borrowed and must outlive the dialog.
        if (m_scripts)
            for (const std::string& path : *m_scripts)
                m_fileList->AddRow(QString::fromStdString(path));
    }
    return true;
}

// The end message names no row, so it applies to the row of the last start. For example (1, 4)
// then (0, 0) marks row 4 as failed. The count bar moves when a file starts: of three files it
// reads 1 during the first and is full during the third.
void CFileProgress::OnParsingStatus(WPARAM starting, LPARAM value) {
    if (starting == 1) {
        if (m_fileCountBar) m_fileCountBar->setValue(m_fileCountBar->value() + 1);
        m_currentRow = static_cast<int>(value);
        if (m_fileList && m_currentRow >= 0 && m_currentRow < m_fileList->GetRowCount()) {
            m_fileList->SetRowPicture(m_currentRow, m_parsingPicture);
            m_fileList->SetCaretRow(m_currentRow);
            m_fileList->EnsureRowVisible(m_currentRow);
            ShowParsingStatus(m_fileList->GetRowText(m_currentRow));
        }
        return;
    }
    SetBarPosition(0);
    if (m_fileList && m_currentRow >= 0 && m_currentRow < m_fileList->GetRowCount()) {
        m_fileList->SetRowPicture(m_currentRow, value ? m_parsedPicture : m_failedPicture);
        m_rowResults[m_currentRow] = value != 0;
    }
}

bool CFileProgress::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_fileList && watched == m_fileList->viewport()) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The event's position is in viewport coordinates, which is what indexAt expects.
        // Returning true afterwards keeps the list from showing a tool tip of its own.
        const QModelIndex index = m_fileList->indexAt(help->pos());
        if (index.isValid())
            QToolTip::showText(help->globalPos(), GetRowToolTip(index.row()), m_fileList->viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return CDlgProgress::eventFilter(watched, event);
}

QString CFileProgress::GetRowToolTip(int row) const {
    if (!m_scripts || row < 0 || row >= static_cast<int>(m_scripts->size())) return {};
    return QString::fromStdString((*m_scripts)[static_cast<std::size_t>(row)]);
}

void CFileProgress::ShowParsingStatus(const QString& path) {
    const QString format = Utf8(LoadResString(IDS_BEING_PARSED));
    auto* status = qobject_cast<QLabel*>(GetDlgItem(IDC_PROGRESS_STATUS));
    QString shown = path;
    if (status && status->width() > 0) // a path longer than the line loses its middle
        shown = status->fontMetrics().elidedText(path, Qt::ElideMiddle, status->width());
    // Replaced as text and not through a printf call, so a percent sign in a path does no harm.
    // The tool tip takes the uncut path.
    SetStatusText(QString(format).replace(QStringLiteral("%s"), shown));
    if (status) status->setToolTip(QString(format).replace(QStringLiteral("%s"), path));
}

int CFileProgress::GetFileCountPosition() const {
    return m_fileCountBar ? m_fileCountBar->value() : 0;
}

int CFileProgress::GetRowState(int row) const {
    // Results are looked up first because m_currentRow still names a finished file until the next
    // one starts.
    auto it = m_rowResults.find(row);
    if (it != m_rowResults.end()) return it->second ? 1 : 0;
    return row == m_currentRow ? 2 : -1;
}
