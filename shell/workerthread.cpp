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
#include "shell/app.h"
#include "platform/treegrid/sfttree.h"
#include "shell/gradientprogress.h"
#include "resources/stringids.h"

namespace {

enum : unsigned {
    kFileProgressTemplate = 3119,
    IDC_FILE_COUNT_BAR = 3865,
    IDC_FILE_LIST = 3863,
    IDC_PROGRESS_STATUS = 3986,
    IDC_PROGRESS_BAR = 3928,
};

int g_discarded = 0;
int g_filterDepth = 0;

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool IsInputEvent(QEvent::Type t)
{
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

bool IsInside(QObject* object, QWidget* ancestor)
{
    for (QObject* o = object; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

} // namespace

UINT GlobalProgressMessage()
{
    static const UINT msg = RegisterWindowMessage("Global Progress Message");
    return msg;
}

UINT GlobalStatusMessage()
{
    static const UINT msg = RegisterWindowMessage("Global Status Message");
    return msg;
}

UINT FileProgressParsingStatusMessage()
{
    static const UINT msg = RegisterWindowMessage("FileProgress Parsing Status Message");
    return msg;
}

// ---- CInputDiscarder --------------------------------------------------------------------------------

struct CInputDiscarder::SetAside {
    QPointer<QObject> receiver;
    QEvent::Type type;
    bool isMessage; // a registered message with the three values below; else a plain event of `type`
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

namespace {

std::set<QObject*>& PassReceivers() {
    static std::set<QObject*> receivers;
    return receivers;
}

} // namespace

CInputDiscarder::CInputDiscarder(QWidget* allowed) : allowed_(allowed) {
    ++g_filterDepth;
    qApp->installEventFilter(this);
}

CInputDiscarder::~CInputDiscarder()
{
    qApp->removeEventFilter(this);
    --g_filterDepth;
    // What was set aside goes back to the queue, in its order, for the event loop after the pass.
    for (SetAside& s : setAside_) {
        if (!s.receiver) continue;
        if (s.isMessage)
            PostMessage(s.receiver, s.message, s.wParam, s.lParam);
        else
            QCoreApplication::postEvent(s.receiver, new QEvent(s.type));
    }
}

int CInputDiscarder::DiscardedCount() { return g_discarded; }

void CInputDiscarder::AllowDuringPass(QObject* receiver) {
    PassReceivers().insert(receiver);
}

void CInputDiscarder::EndAllowDuringPass(QObject* receiver) {
    PassReceivers().erase(receiver);
}

bool CInputDiscarder::IsAllowed(QObject* watched) const {
    if (allowed_ && IsInside(watched, allowed_)) return true;
    for (QObject* o = watched; o; o = o->parent())
        if (PassReceivers().count(o)) return true;
    // A message box asked for while waiting (by the pass, through the user-interface thread) works.
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != allowed_ && IsInside(watched, modal);
}

bool CInputDiscarder::Defer(QObject* watched, QEvent* event) {
    if (CMessageEvent* message = CMessageEvent::From(event)) {
        setAside_.push_back(
            {watched, event->type(), true, message->message, message->wParam, message->lParam});
        return true;
    }
    if (event->type() >= QEvent::User && event->type() <= QEvent::MaxUser &&
        typeid(*event) == typeid(QEvent)) {
        setAside_.push_back({watched, event->type(), false, 0, 0, 0});
        return true;
    }
    return false; // an event that cannot be made again goes through
}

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
    : CDialog(templateId, parent), statusId_(statusId), parent_(parent), templateId_(templateId), flags_(flags),
      determinate_((flags & PROGRESS_DETERMINATE) != 0), cancelShown_((flags & PROGRESS_NO_CANCEL) == 0)
{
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
        tmpl.controls.push_back({IDC_FILE_LIST, CtlKind::Custom, {}, 6, 41, 340, 95,
                                 [](QWidget* p) -> QWidget* { return new CSftTree(p); }});
        tmpl.controls.push_back({IDC_PROGRESS_BAR, CtlKind::Custom, {}, 6, 146, 340, 9,
                                 [](QWidget* p) -> QWidget* { return new CGradientProgressCtrl(p); }});
        tmpl.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("&Cancel"), 156, 161, 50, 14, {}});
    } else {
        tmpl.caption = windowTitle();
        tmpl.cx = 249;
        tmpl.cy = 65;
        tmpl.controls.push_back({IDC_PROGRESS_STATUS, CtlKind::Static, {}, 5, 12, 238, 8, {}});
        tmpl.controls.push_back({IDC_PROGRESS_BAR, CtlKind::Custom, {}, 5, 25, 240, 7,
                                 [](QWidget* p) -> QWidget* { return new CGradientProgressCtrl(p); }});
        tmpl.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("&Cancel"), 99, 41, 50, 14, {}});
    }
    SetTemplate(tmpl);
    setModal(false);
    OnMessage(GlobalProgressMessage(), [this](WPARAM w, LPARAM) -> LRESULT {
        if (bar_) {
            bar_->SetPos(static_cast<int>(w));
            bar_->repaint();
        }
        return 0;
    });
    OnMessage(GlobalStatusMessage(), [this](WPARAM w, LPARAM) -> LRESULT {
        if (status_)
            status_->setText(Utf8(LoadResString(static_cast<unsigned>(w))));
        return 0;
    });
    if (!(flags & PROGRESS_NO_CREATE)) {
        Create();
        show();
        created_ = true;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    }
}

CDlgProgress::~CDlgProgress()
{
    if (waitCursor_)
        QApplication::restoreOverrideCursor();
}

bool CDlgProgress::OnInitDialog()
{
    status_ = qobject_cast<QLabel*>(GetDlgItem(IDC_PROGRESS_STATUS));
    bar_ = qobject_cast<CGradientProgressCtrl*>(GetDlgItem(IDC_PROGRESS_BAR));
    if (status_)
        status_->setText(Utf8(LoadResString(statusId_)));
    auto* cancel = qobject_cast<QPushButton*>(GetDlgItem(IDCANCEL));
    if (cancelShown_) {
        cancelButton_ = cancel;
    } else if (cancel) {
        // Without Cancel the dialog ends below the bar: the button row goes.
        cancel->hide();
        const int bottomGap = height() - (cancel->y() + cancel->height());
        setFixedHeight(cancel->y() + bottomGap);
    }
    if (bar_) {
        if (determinate_) {
            bar_->SetRange32(0, 100);
            bar_->SetPos(0);
        } else {
            // The animated bar: a moving band of three colours, driven by the message pump.
            bar_->SetColors({RGB(0, 0, 128), RGB(166, 202, 240), RGB(0, 0, 128)});
            bar_->SetRange32(0, 100);
            bar_->SetPos(100);
            bar_->SetAnimationStep(1);
        }
        bar_->update();
    }
    return true;
}

void CDlgProgress::OnCancel() { cancelRequested_ = true; }

bool CDlgProgress::DestroyWindow()
{
    if (CTramvikApp* app = TramvikApp())
        app->ShowStatusText(LoadResString(IDS_READY));
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
    if (!created_)
        return false;
    hide();
    created_ = false;
    return true;
}

void CDlgProgress::PumpMessages(int maxMessages)
{
    if (waitCursor_ && !QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!determinate_ && bar_ && created_) {
        bar_->OnTimer(12); // one animation step
        bar_->repaint();
    }
    if (maxMessages <= 0)
        return;
    CInputDiscarder filter(created_ ? this : nullptr);
    QCoreApplication::processEvents(QEventLoop::AllEvents, maxMessages);
}

void CDlgProgress::SetStatusText(const QString& text)
{
    if (status_)
        status_->setText(text);
}

void CDlgProgress::SetBarPosition(int position)
{
    if (bar_) {
        bar_->SetPos(position);
        bar_->repaint();
    }
}

int CDlgProgress::GetBarPosition() const { return bar_ ? bar_->GetPos() : 0; }
int CDlgProgress::GetAnimationPhase() const { return bar_ ? bar_->GetPhase() : 0; }
QString CDlgProgress::GetStatusText() const { return status_ ? status_->text() : QString(); }

void CDlgProgress::SetRange(int upper)
{
    QMetaObject::invokeMethod(this, [this, upper] {
        if (bar_)
            bar_->SetRange32(0, upper);
    }, Qt::QueuedConnection);
}

void CDlgProgress::PostProgress(int position)
{
    PostMessage(this, GlobalProgressMessage(), static_cast<WPARAM>(position), 0);
}

void CDlgProgress::PostStatus(unsigned stringId)
{
    PostMessage(this, GlobalStatusMessage(), stringId, 0);
}

// ---- CWorkerThread ----------------------------------------------------------------------------------

CWorkerThread::~CWorkerThread()
{
    // The pass works on its caller's data: never leave while it can still touch it.
    QThread::wait();
}

void CWorkerThread::Start(Callback callback, const std::vector<void*>& args, UINT captionId)
{
    callback_ = callback;
    args_ = args;
    ranCallback_ = false;
    if (CTramvikApp* app = TramvikApp())
        app->DispatchWaitingMessages(-1);
    else
        QCoreApplication::processEvents();
    // The dialog exists before the pass starts, so that the pass always finds it.
    CDlgProgress* dialog = MakeDialog(captionId);
    QThread::start(QThread::HighestPriority);
    WaitBehind(dialog);
}

CDlgProgress* CWorkerThread::MakeDialog(UINT captionId)
{
    CTramvikApp* app = TramvikApp();
    QWidget* parent = app ? app->GetMainFrameWidget() : nullptr;
    auto* dialog = new CDlgProgress(parent, captionId, PROGRESS_NO_CANCEL, 3120);
    if (app)
        app->SetProgressDialog(dialog);
    return dialog;
}

void CWorkerThread::Wait(UINT captionId) { WaitBehind(MakeDialog(captionId)); }

void CWorkerThread::WaitBehind(CDlgProgress* dialog)
{
    for (;;) {
        // Only the thread's end ends the wait: the pass uses the caller's data until then.
        const bool ended = QThread::wait(QDeadlineTimer(15));
        dialog->PumpMessages(5);
        if (ended)
            break;
    }
    CTramvikApp* app = TramvikApp();
    if (app && app->GetProgressDialog() == dialog) {
        app->EndProgress();
    } else {
        dialog->DestroyWindow();
        delete dialog;
    }
}

void CWorkerThread::run()
{
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(hr)) {
        // The message is shown by the user-interface thread.
        if (CPrompts* prompts = AfxGetAppContext()->GetPrompts())
            prompts->MessageBox(LoadResString(IDS_DCOM_NOT_SUPPORTED), MB_OK);
        return;
    }
    ranCallback_ = true;
    if (callback_)
        callback_(&args_);
    CoUninitialize();
}

// ---- CFileProgress ----------------------------------------------------------------------------------

CFileProgress::CFileProgress(const std::vector<std::string>* scripts, QWidget* parent, UINT statusId)
    : CDlgProgress(parent, statusId, PROGRESS_NO_CREATE | PROGRESS_DETERMINATE, kFileProgressTemplate),
      scripts_(scripts), scriptCount_(scripts ? static_cast<int>(scripts->size()) : 0)
{
    setObjectName("Parsing");
    OnMessage(FileProgressParsingStatusMessage(), [this](WPARAM w, LPARAM l) -> LRESULT {
        OnParsingStatus(w, l);
        return 0;
    });
    Create();
    show();
    MarkCreated();
}

bool CFileProgress::OnInitDialog()
{
    CDlgProgress::OnInitDialog();
    fileList_ = qobject_cast<CSftTree*>(GetDlgItem(IDC_FILE_LIST));
    fileCountBar_ = qobject_cast<QProgressBar*>(GetDlgItem(IDC_FILE_COUNT_BAR));
    QStyle* st = style();
    parsedPicture_ = st->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16);
    failedPicture_ = st->standardIcon(QStyle::SP_DialogCancelButton).pixmap(16, 16);
    parsingPicture_ = st->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16);
    const QPixmap plain = st->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16);
    if (fileCountBar_) {
        fileCountBar_->setTextVisible(false);
        fileCountBar_->setRange(0, std::max(scriptCount_, 1));
        fileCountBar_->setValue(0);
    }
    if (QLabel* status = qobject_cast<QLabel*>(GetDlgItem(IDC_PROGRESS_STATUS)))
        status->setWordWrap(true); // "... is being parsed" with a long path takes the second line
    if (fileList_) {
        fileList_->SetShowHeader(false);
        // One column as wide as the list; a path too long for it loses its middle, and its tool tip
        // shows it whole.
        fileList_->header()->setStretchLastSection(true);
        fileList_->setTextElideMode(Qt::ElideMiddle);
        fileList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fileList_->viewport()->installEventFilter(this);
        fileList_->SetDefaultRowPictures(plain, plain, plain);
        if (scripts_)
            for (const std::string& path : *scripts_)
                fileList_->AddRow(QString::fromStdString(path));
    }
    return true;
}

void CFileProgress::OnParsingStatus(WPARAM starting, LPARAM value)
{
    if (starting == 1) {
        if (fileCountBar_)
            fileCountBar_->setValue(fileCountBar_->value() + 1);
        currentRow_ = static_cast<int>(value);
        if (fileList_ && currentRow_ >= 0 && currentRow_ < fileList_->GetRowCount()) {
            fileList_->SetRowPicture(currentRow_, parsingPicture_);
            fileList_->SetCaretRow(currentRow_);
            fileList_->EnsureRowVisible(currentRow_);
            ShowParsingStatus(fileList_->GetRowText(currentRow_));
        }
        return;
    }
    SetBarPosition(0);
    if (fileList_ && currentRow_ >= 0 && currentRow_ < fileList_->GetRowCount()) {
        fileList_->SetRowPicture(currentRow_, value ? parsedPicture_ : failedPicture_);
        rowResults_[currentRow_] = value != 0;
    }
}

bool CFileProgress::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && fileList_ && watched == fileList_->viewport()) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = fileList_->indexAt(help->pos());
        if (index.isValid())
            QToolTip::showText(help->globalPos(), GetRowToolTip(index.row()), fileList_->viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return CDlgProgress::eventFilter(watched, event);
}

QString CFileProgress::GetRowToolTip(int row) const {
    if (!scripts_ || row < 0 || row >= static_cast<int>(scripts_->size())) return {};
    return QString::fromStdString((*scripts_)[static_cast<std::size_t>(row)]);
}

void CFileProgress::ShowParsingStatus(const QString& path) {
    const QString format = Utf8(LoadResString(IDS_BEING_PARSED));
    auto* status = qobject_cast<QLabel*>(GetDlgItem(IDC_PROGRESS_STATUS));
    QString shown = path;
    if (status && status->width() > 0) // a path longer than the line loses its middle
        shown = status->fontMetrics().elidedText(path, Qt::ElideMiddle, status->width());
    SetStatusText(QString(format).replace(QStringLiteral("%s"), shown));
    if (status) status->setToolTip(QString(format).replace(QStringLiteral("%s"), path));
}

int CFileProgress::GetFileCountPosition() const {
    return fileCountBar_ ? fileCountBar_->value() : 0;
}

int CFileProgress::GetRowState(int row) const
{
    auto it = rowResults_.find(row);
    if (it != rowResults_.end())
        return it->second ? 1 : 0;
    return row == currentRow_ ? 2 : -1;
}
