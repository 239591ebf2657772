/*
 * Hosts a form's layout view between two rulers and keeps the window, the frame object and the
 * auto-save copy in step with it. The constructor lays out the grid and connects commands,
 * messages and the timer; OnCreateClient then adds the view and RegisterView links it to the
 * rulers. First activation enters edit mode, shows the rulers and fits the window. Sizes flow both
 * ways: FitFrameWindow applies the frame object's size to the window, and resizeEvent copies the
 * window's size back. Both depend on GetInnerClientRect, which takes the rulers off.
 */
#include "formviews/hyperframe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <limits>

#include "formmodel/formsettings.h"
#include "formmodel/ui/mdiframewindow.h"
#include "formviews/zedavuvez.h"
#include "platform/framework/dialog.h"
#include "platform/registry/profile.h"

// The frame's window as its frame object sizes it: the client asked for is the form area, so the rulers
// are added while they are on.
class CLayoutFrameWindow : public CMdiFrameWindow {
public:
    CLayoutFrameWindow(QMdiSubWindow* window, const CHyperFrame& frame)
        : CMdiFrameWindow(window), m_frame(frame) {}
    // The difference between the whole frame and its inner rectangle is what the rulers take. If
    // the inner width is 16 less than the frame's, a request for 300 is passed on as 316.
    void SetClientSize(int width, int height, UINT positionFlags) override {
        const CRect client(0, 0, m_frame.width(), m_frame.height());
        const CRect inner = m_frame.GetInnerClientRect();
        CMdiFrameWindow::SetClientSize(width + client.Width() - inner.Width(),
                                       height + client.Height() - inner.Height(), positionFlags);
    }

private:
    // The frame owns this object through m_frameWindow, so the reference stays valid for the
    // object's lifetime.
    const CHyperFrame& m_frame;
};

namespace {

constexpr unsigned kDefaultUnits = ruler::kInches;
constexpr int kPointerMarkWidth = 1;
constexpr char kCopyPrefix = '~';
// The longest period whose milliseconds still fit in an int: 2147483 seconds with a 32-bit int.
constexpr int kMaxAutoSaveSeconds = std::numeric_limits<int>::max() / CHyperFrame::kMillisecondsPerSecond;

std::string AutoSaveFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty variable is treated like an unset one.
    if (data.isEmpty()) data = QDir::homePath() + "/.local/share";
    return (data + "/Ostrel/Tramvik/autosave").toStdString();
}

// A name no other frame of this process uses, and no file in the folder has yet.
std::string NewPathlessCopyName() {
    // The counter is shared by the frames of this process and the process id separates running
    // processes. The existence test covers a file left by an earlier process that had the same id.
    static std::atomic<unsigned> counter{0};
    const std::string folder = AutoSaveFolder();
    for (;;) {
        const std::string name = folder + "/" + kCopyPrefix + "form-" +
                                 std::to_string(QCoreApplication::applicationPid()) + "-" +
                                 std::to_string(++counter) + ".frm";
        if (!QFile::exists(QString::fromStdString(name))) return name;
    }
}

} // namespace

CHyperFrame::CHyperFrame(QWidget* parent) : CHyperRunFrame(parent) {
    auto* client = new QWidget(this);
    // The base class must already have given the frame a layout by this point.
    layout()->addWidget(client);
    auto* grid = new QGridLayout(client);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_viewArea = new QWidget(client);
    auto* area = new QVBoxLayout(m_viewArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    // Row 0 and column 0 stay free for the rulers, and the stretch on cell (1, 1) gives spare
    // space to the view area.
    grid->addWidget(m_viewArea, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    OnCommand(kRulerBarsCommand, [this] { OnRulerBars(); });
    OnUpdateCommand(kRulerBarsCommand, [this](CCmdUI& ui) {
        // The command needs a layout view in edit mode, but the check mark follows the setting
        // even while the command is disabled.
        ui.Enable(GetLayoutView() && IsEditMode());
        ui.SetCheck(m_bShowRulers ? 1 : 0);
    });
    OnMessage(CRulerBar::kUnitsMessage, [this](WPARAM inches, LPARAM) {
        OnRulerUnits(inches);
        return LRESULT(0);
    });
    // The path travels as a pointer inside LPARAM and is read during the call; it may be null.
    OnMessage(CHyperDoc::kSavedMessage, [this](WPARAM, LPARAM path) {
        OnDocumentSaved(reinterpret_cast<const std::string*>(path));
        return LRESULT(0);
    });
    // The timer is only connected here; it does not run until StartAutoSaveTimer finds a positive
    // period.
    connect(&m_autoSaveTimer, &QTimer::timeout, this, [this] { OnAutoSave(); });
}

CHyperFrame::~CHyperFrame() {
    DeleteWrittenCopy();
    // The views outlive this part of the frame for a moment: they must not reach it any more.
    if (auto* view = GetLayoutView()) view->SetRulerLink(nullptr);
    for (CHyperRunView* extra : GetExtraViews())
        if (auto* view = dynamic_cast<CZedavUvez*>(extra)) view->SetRulerLink(nullptr);
    // m_frameWindow is destroyed with the members after this body, so the frame object must drop
    // its raw pointer first.
    if (GetFrameObject()) GetFrameObject()->SetFrameWindow(nullptr);
}

// Fails when the context has no factory or the factory yields no view. A view that is not a
// CHyperRunView is still shown and made active, but is not registered.
bool CHyperFrame::OnCreateClient(CCreateContext& context) {
    if (!context.newView) return false;
    CView* view = context.newView();
    if (!view) return false;
    m_viewArea->layout()->addWidget(view);
    if (context.document) context.document->AddView(view);
    SetActiveView(view);
    if (auto* formView = dynamic_cast<CHyperRunView*>(view)) RegisterView(formView);
    return true;
}

// ---- Ruler bars -------------------------------------------------------------------------------------

CRulerBar* CHyperFrame::CreateHorzRuler() {
    // The cast relies on the grid layout the constructor gave to the view area's parent.
    auto* grid = static_cast<QGridLayout*>(m_viewArea->parentWidget()->layout());
    m_pHorzRuler = new CRulerBar(m_viewArea->parentWidget());
    // Spanning both columns makes the bar cover the corner above the vertical ruler as well.
    grid->addWidget(m_pHorzRuler, 0, 0, 1, 2);
    return m_pHorzRuler;
}

CRulerBar* CHyperFrame::CreateVertRuler() {
    auto* grid = static_cast<QGridLayout*>(m_viewArea->parentWidget()->layout());
    m_pVertRuler = new CRulerBar(m_viewArea->parentWidget());
    grid->addWidget(m_pVertRuler, 1, 0);
    return m_pVertRuler;
}

BOOL CHyperFrame::CreateRulerBars() {
    const unsigned units = GetProfileInt(layoutprofile::kSection, layoutprofile::kRulerUnits, kDefaultUnits);
    // Bars that exist already are used again, so a second call does not add another pair to the
    // grid.
    CRulerBar* horz = m_pHorzRuler ? m_pHorzRuler : CreateHorzRuler();
    CRulerBar* vert = m_pVertRuler ? m_pVertRuler : CreateVertRuler();
    if (!horz->Create(this, units, TRUE) || !vert->Create(this, units, FALSE)) return FALSE;
    ShowRulerBars(FALSE);
    return TRUE;
}

void CHyperFrame::ShowRulerBars(BOOL show) {
    // Missing bars are skipped, so this may run before CreateRulerBars.
    for (CRulerBar* bar : {m_pHorzRuler, m_pVertRuler})
        if (bar) bar->setVisible(show);
}

void CHyperFrame::OnRulerBars() {
    // The setting must change before the refit, because GetInnerClientRect reads it to decide
    // whether the rulers take space.
    m_bShowRulers = !m_bShowRulers;
    ShowRulerBars(m_bShowRulers);
    FitFrameWindow();
}

void CHyperFrame::OnRulerUnits(WPARAM inches) {
    const unsigned units = inches != 0 ? ruler::kInches : ruler::kCentimetres;
    for (CRulerBar* bar : {m_pHorzRuler, m_pVertRuler})
        if (bar && bar->GetRulerCtrl()) bar->GetRulerCtrl()->SetUnits(units);
    // The choice is stored even when no bar exists, and CreateRulerBars reads it back.
    WriteProfileInt(layoutprofile::kSection, layoutprofile::kRulerUnits, int(units));
}

void CHyperFrame::SetRulerOrigin(bool horizontal, int logicalOrigin) {
    CRulerBar* bar = horizontal ? m_pHorzRuler : m_pVertRuler;
    if (!bar) return;
    // The bar takes the primary view's zoom first, so that the origin is set under the current
    // scale. A negative origin becomes 0.
    if (const CHyperRunView* view = GetPrimaryView()) bar->SetZoom(view->GetZoom());
    bar->SetOrigin(std::max(logicalOrigin, 0));
}

void CHyperFrame::SetPointerMark(CPoint clientPoint) {
    for (const auto& [bar, position] :
         {std::pair{m_pHorzRuler, clientPoint.x}, std::pair{m_pVertRuler, clientPoint.y}})
        if (bar && bar->GetRulerCtrl()) bar->GetRulerCtrl()->SetPointerMark(position, kPointerMarkWidth);
}

void CHyperFrame::SetRulerZoom(int zoom) {
    for (CRulerBar* bar : {m_pHorzRuler, m_pVertRuler})
        if (bar) bar->SetZoom(zoom);
}

// The mark covers the rectangle's extent on each axis: a rectangle from x = 40 to 100 marks 60
// pixels from 40 on the horizontal ruler.
void CHyperFrame::MarkTrackRect(const CRect& deviceRect) {
    if (m_pHorzRuler && m_pHorzRuler->GetRulerCtrl())
        m_pHorzRuler->GetRulerCtrl()->SetPointerMark(deviceRect.left, deviceRect.Width());
    if (m_pVertRuler && m_pVertRuler->GetRulerCtrl())
        m_pVertRuler->GetRulerCtrl()->SetPointerMark(deviceRect.top, deviceRect.Height());
}

void CHyperFrame::InvalidateRulers() {
    for (CRulerBar* bar : {m_pHorzRuler, m_pVertRuler})
        if (bar && bar->GetRulerCtrl()) bar->GetRulerCtrl()->Invalidate();
}

void CHyperFrame::FitFrameWindow() {
    // Hooking comes first so that the frame object has the window that adds the ruler space before
    // it applies its size.
    HookSubWindow();
    if (CHyperFrameOb* frameObject = GetFrameObject()) frameObject->ApplyToWindow(kFitFlags);
}

// ---- Auto-save ----------------------------------------------------------------------------------------

void CHyperFrame::StartAutoSaveTimer() {
    // The profile holds seconds and the timer takes milliseconds, so 300 starts it with 300000.
    const int seconds = int(GetProfileInt(layoutprofile::kSection, layoutprofile::kAutoSave, 0));
    if (seconds <= 0) return;
    // A period too long for the timer (a damaged value) is the longest it can run.
    m_autoSaveTimer.start(std::min(seconds, kMaxAutoSaveSeconds) * kMillisecondsPerSecond);
}

std::string CHyperFrame::GetAutoSaveName(const std::string* path) const {
    std::string whole;
    if (path) {
        whole = *path;
    } else {
        const auto* document = dynamic_cast<const CHyperDoc*>(GetActiveDocument());
        if (!document) return {};
        whole = document->GetPathName();
    }
    // Only the part after the last separator gets the prefix: "/forms/a.frm" becomes
    // "/forms/~a.frm", and "a.frm" becomes "~a.frm". An empty path would give a bare "~", which is
    // why GetAutoSaveTarget handles that case itself.
    const std::size_t slash = whole.find_last_of("/\\");
    if (slash == std::string::npos) return kCopyPrefix + whole;
    return whole.substr(0, slash + 1) + kCopyPrefix + whole.substr(slash + 1);
}

std::string CHyperFrame::GetAutoSaveTarget() const {
    const auto* document = dynamic_cast<const CHyperDoc*>(GetActiveDocument());
    if (!document) return {};
    if (!document->GetPathName().empty()) return GetAutoSaveName();
    // The name is chosen on first need and then kept, so later ticks overwrite the same file
    // instead of leaving a new one each time.
    if (m_pathlessCopy.empty()) m_pathlessCopy = NewPathlessCopyName();
    return m_pathlessCopy;
}

void CHyperFrame::OnAutoSave() {
    auto* document = dynamic_cast<CHyperDoc*>(GetActiveDocument());
    if (!document || !document->IsModified()) return;
    const std::string target = GetAutoSaveTarget();
    // Only a document without a path needs the folder made; otherwise the copy goes beside the
    // document's file.
    if (document->GetPathName().empty()) QDir().mkpath(QString::fromStdString(AutoSaveFolder()));
    if (document->DoSave(target, FALSE)) {
        // The target changes once the document gets a path. The old copy goes only after the new
        // one has been written, so a failed save leaves the earlier copy in place.
        if (m_writtenCopy != target) DeleteWrittenCopy();
        m_writtenCopy = target;
    }
    // A copy does not count as saving the document.
    document->SetModifiedFlag(true);
}

void CHyperFrame::OnDocumentSaved(const std::string* path) {
    if (path && path->find(kCopyPrefix) != std::string::npos) return; // an auto-save copy
    // A null path also gets here and counts as a real save.
    DeleteWrittenCopy();
}

void CHyperFrame::DeleteWrittenCopy() {
    // With no copy recorded this does nothing, so repeated calls are harmless. The name is cleared
    // even if the file has already gone.
    if (m_writtenCopy.empty()) return;
    const QString copy = QString::fromStdString(m_writtenCopy);
    if (QFile::exists(copy)) QFile::remove(copy);
    m_writtenCopy.clear();
}

// ---- Views and mode -------------------------------------------------------------------------------------

void CHyperFrame::RegisterView(CHyperRunView* view) {
    // Null, the primary view and a view already listed as extra are ignored, so a view is not
    // linked twice.
    if (!view || view == GetPrimaryView()) return;
    const auto& extra = GetExtraViews();
    if (std::find(extra.begin(), extra.end(), view) != extra.end()) return;
    auto* layoutView = dynamic_cast<CZedavUvez*>(view);
    // Once the first activation is over, a further view is not registered; a layout view just has
    // its selection cleared.
    if (!IsFirstActivation()) {
        if (layoutView) layoutView->ClearSelection(FALSE);
        return;
    }
    CHyperRunFrame::RegisterView(view);
    if (!layoutView) return;
    layoutView->SetRulerLink(this);
    layoutView->ConnectLayoutFrame();
}

CZedavUvez* CHyperFrame::GetLayoutView() const {
    // Null when there is no primary view or it is of another kind, so callers must check the
    // result.
    return dynamic_cast<CZedavUvez*>(GetPrimaryView());
}

BOOL CHyperFrame::IsEditMode() const {
    const CHyperRunView* view = GetPrimaryView();
    return view && view->IsEditMode();
}

CRect CHyperFrame::GetInnerClientRect() const {
    CRect inner = CHyperRunFrame::GetInnerClientRect();
    // The setting counts here, not whether the bars are visible. With 16 and 19 pixels for the
    // rulers, a base rectangle of 800 by 600 becomes 784 by 581.
    if (GetPrimaryView() && IsEditMode() && m_bShowRulers) {
        inner.right -= ruler::kVertWidth;
        inner.bottom -= ruler::kHorzHeight;
    }
    return inner;
}

void CHyperFrame::ActivateFrame(bool first) {
    HookSubWindow();
    // Without the first flag an activation just retries the hook. With it, the frame enters edit
    // mode and is then added to the list of open frames.
    if (!first) return;
    SetEditMode(TRUE);
    CFormSettings* settings = GetFormSettings();
    settings->OpenFrames.push_back(this);
    ++settings->FrameCount;
}

// The argument is ignored and edit mode is always entered. Extra views go first and the primary
// view last; the fit must follow, because the inner rectangle leaves out the rulers only in edit
// mode.
void CHyperFrame::SetEditMode(BOOL) {
    CZedavUvez* view = GetLayoutView();
    if (!view) return;
    for (CHyperRunView* extra : GetExtraViews())
        if (auto* layoutView = dynamic_cast<CZedavUvez*>(extra)) layoutView->EnterEditMode(TRUE);
    view->EnterEditMode(FALSE);
    // The view's own document stands in when the frame has no active one. This call also clears
    // the modified flag that entering edit mode may have set.
    RestoreAfterRun(GetActiveDocument() ? GetActiveDocument() : view->GetDocument());
    ShowRulerBars(m_bShowRulers);
    FitFrameWindow();
}

BOOL CHyperFrame::RestoreAfterRun(CDocument* document) {
    if (CZedavUvez* view = GetLayoutView()) view->RefreshSelection();
    if (document) document->SetModifiedFlag(false);
    return FALSE;
}

void CHyperFrame::ShowToolBars(BOOL show) {
    // Only a real change of state has an effect, so repeated calls do not refresh the selection
    // again.
    if (show && !m_bToolBarsShown) {
        if (CZedavUvez* view = GetLayoutView()) view->RefreshSelection();
        m_bToolBarsShown = TRUE;
    } else if (!show && m_bToolBarsShown) {
        m_bToolBarsShown = FALSE;
    }
}

void CHyperFrame::HookSubWindow() {
    QMdiSubWindow* window = GetSubWindow();
    // Show, activation and fitting all call this, so the first of them that finds a sub-window
    // does the work. The flag prevents a second connection.
    if (m_subWindowHooked || !window) return;
    m_subWindowHooked = true;
    m_frameWindow = std::make_unique<CLayoutFrameWindow>(window, *this);
    if (GetFrameObject()) GetFrameObject()->SetFrameWindow(m_frameWindow.get());
    connect(window, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                OnSubWindowStateChanged(oldState, newState);
            });
}

void CHyperFrame::OnSubWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState) {
    const Qt::WindowStates sizing = Qt::WindowMinimized | Qt::WindowMaximized;
    // Other state bits change too, such as the active one when the user switches windows; those
    // changes must not touch the tool bars.
    if ((oldState & sizing) == (newState & sizing) || !GetPrimaryView()) return;
    if (newState & Qt::WindowMinimized)
        ShowToolBars(FALSE);
    else if (IsEditMode())
        ShowToolBars(TRUE);
}

UINT CHyperFrame::SizeType() const {
    const QMdiSubWindow* window = GetSubWindow();
    // Outside a sub-window the frame counts as restored, so resizeEvent still records its size.
    if (!window) return SIZE_RESTORED;
    if (window->isMinimized()) return SIZE_MINIMIZED;
    return window->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

void CHyperFrame::showEvent(QShowEvent* event) {
    CHyperRunFrame::showEvent(event);
    HookSubWindow();
}

void CHyperFrame::resizeEvent(QResizeEvent* event) {
    CHyperRunFrame::resizeEvent(event);
    CHyperFrameOb* frameObject = GetFrameObject();
    if (!frameObject) return;
    const CRect inner = GetInnerClientRect();
    // When the window already matches the frame object, as after a fit, nothing is recorded and
    // the document is not marked as modified.
    const bool differs = frameObject->Width != inner.Width() || frameObject->Height != inner.Height();
    CHyperRunView* view = GetPrimaryView();
    if (!view) {
        if (differs) frameObject->Width = inner.Width(), frameObject->Height = inner.Height();
        return;
    }
    // A minimized or maximized size is not the form's own, so with a view present only a restored
    // window passes its size on.
    if (SizeType() == SIZE_RESTORED && differs) {
        frameObject->Width = inner.Width();
        frameObject->Height = inner.Height();
        // During the first activation the size is merely stored. Later it also updates the object,
        // and it marks the view modified if the layout is being edited with undo enabled.
        if (!IsFirstActivation()) {
            frameObject->UpdateObject(FALSE, FALSE);
            CZedavUvez* layoutView = GetLayoutView();
            if (IsEditMode() && layoutView && layoutView->IsUndoEnabled()) view->SetModified(TRUE);
        }
    }
    if (CZedavUvez* layoutView = GetLayoutView()) layoutView->UpdateGroupRects();
}
