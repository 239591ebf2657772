// The dialog editor view's mouse and keys: the drag of the dialog's frame while no object is current
// (width and height only; the top-left handle does nothing), the layout view's click unless Ctrl or Alt
// is held, the context menu of a right press, the frame tracker's cursors and the Tab repaint.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "dialogeditor/ui/dlgeditview.h"
#include "dialogeditor/ui/dlgframetracker.h"
#include "platform/core/resstrings.h"
#include "platform/framework/menus.h"

namespace {

CPoint ClientPointOf(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

TrackKeys TrackKeysOf(const QMouseEvent* event) {
    return {(event->modifiers() & Qt::ShiftModifier) ? TRUE : FALSE,
            (event->modifiers() & Qt::AltModifier) ? TRUE : FALSE};
}

// Ctrl or either Alt key (AltGr included).
bool HoldsCtrlOrAlt(Qt::KeyboardModifiers keys) {
    return keys & (Qt::ControlModifier | Qt::AltModifier | Qt::GroupSwitchModifier);
}

// The view's viewport as the window of the frame tracker's drag.
class CFrameTrackWindow : public ITrackWindow {
public:
    explicit CFrameTrackWindow(CDlgEditView& view) : m_view(view) {}
    BOOL IsMouseGrabbedElsewhere() const override {
        const QWidget* grabber = QWidget::mouseGrabber();
        return grabber && grabber != m_view.GetViewport();
    }
    void CaptureTrackMouse(BOOL) override {}
    void ShowTrackOutline(const std::vector<CPoint>&) override { Repaint(); }
    void ShowTrackBand(const CRect&) override { Repaint(); }

private:
    void Repaint() {
        if (QWidget* viewport = m_view.GetViewport()) viewport->update();
    }
    CDlgEditView& m_view;
};

} // namespace

std::string_view CDlgEditView::ContextMenuText() {
    return FindResourceBlob("MENU", std::to_string(kContextMenuId));
}

std::string_view CDlgEditView::FrameMenuText() {
    return FindResourceBlob("MENU", std::to_string(kFrameMenuId));
}

std::string_view CDlgEditView::AcceleratorText() {
    return FindResourceBlob("ACCELERATOR", std::to_string(kAcceleratorTableId));
}

void CDlgEditView::PlaceFrameTracker() {
    if (CDlgFrameTracker* tracker = GetFrameTracker()) tracker->m_rect = GetOuterRect();
}

BOOL CDlgEditView::IsFrameTracking() const {
    return m_frameTracker && m_frameTracker->IsFrameTracking();
}

BOOL CDlgEditView::IsFrameTrackerShown() const {
    const QWidget* viewport = GetViewport();
    const bool focused = hasFocus() || (viewport && viewport->hasFocus());
    return m_frameTracker && IsActiveInFrame() && !GetKeyObject() && focused;
}

// ---- Events -------------------------------------------------------------------------------------------

void CDlgEditView::OnMouseEvent(QMouseEvent* event) {
    if (IsFrameTracking()) {
        const CPoint client = ClientPointOf(event);
        if (event->type() == QEvent::MouseMove) {
            m_frameTracker->TrackFrameTo(client, TrackKeysOf(event));
        } else if (event->type() == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) {
            FinishFrameDrag(m_frameTracker->EndFrameTrack(client, TrackKeysOf(event)));
        } else if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::RightButton) {
            m_frameTracker->CancelFrameTrack();
            FinishFrameDrag(FALSE);
        }
        return;
    }
    if (IsEditMode() && !IsTrackRunning() && event->type() == QEvent::MouseButtonPress &&
        event->button() == Qt::RightButton) {
        OnRButtonDown(ClientPointOf(event));
        return;
    }
    CZedavUvez::OnMouseEvent(event);
}

void CDlgEditView::OnKeyEvent(QKeyEvent* event) {
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape && IsFrameTracking()) {
        m_frameTracker->CancelFrameTrack();
        FinishFrameDrag(FALSE);
        event->accept();
        return;
    }
    // A Tab while the frame tracker shows repaints the whole view (the tracker goes with the selection).
    const bool tab = event->type() == QEvent::KeyPress && event->key() == Qt::Key_Tab;
    const BOOL trackerShown = tab && IsFrameTrackerShown();
    CZedavUvez::OnKeyEvent(event);
    if (trackerShown) InvalidateAll();
}

// ---- Left button --------------------------------------------------------------------------------------

void CDlgEditView::OnLButtonDown(CPoint clientPoint, Qt::KeyboardModifiers keys) {
    SetActiveInFrame(TRUE);
    if (!GetKeyObject() && BeginFrameDrag(clientPoint)) return;
    const bool hadCurrent = GetKeyObject() != nullptr;
    if (!HoldsCtrlOrAlt(keys)) CZedavUvez::OnLButtonDown(clientPoint, keys);
    if ((GetKeyObject() != nullptr) != hadCurrent) InvalidateAll();
}

BOOL CDlgEditView::BeginFrameDrag(CPoint clientPoint) {
    if (!m_frameTracker || !m_layout || !IsEditMode()) return FALSE;
    const CPoint scroll = GetScrollPosition();
    const int hit = m_frameTracker->HitTestFrame(CPoint(clientPoint.x + scroll.x, clientPoint.y + scroll.y));
    // The top-left handle and the inside do nothing: the dialog never moves.
    if (hit <= CRectTracker::hitTopLeft || hit >= CRectTracker::hitMiddle) return FALSE;
    if (!m_frameTrackWindow) m_frameTrackWindow = std::make_unique<CFrameTrackWindow>(*this);
    return m_frameTracker->TrackHandle(*m_frameTrackWindow, clientPoint, scroll, FALSE);
}

void CDlgEditView::FinishFrameDrag(BOOL changed) {
    if (changed && m_layout) {
        // Back from the outer rectangle to the dialog's rectangle: only its width and height count.
        CRect rect = m_frameTracker->m_rect;
        rect.NormalizeRect();
        const CDialogMetrics& metrics = m_layout->GetMetrics();
        rect.OffsetRect(-metrics.marginX, -metrics.marginY);
        rect.bottom -= metrics.captionHeight + metrics.frameHeight;
        SetDialogRect(rect);
    }
    PlaceFrameTracker();
    InvalidateAll();
}

// ---- Right button and cursors -------------------------------------------------------------------------

void CDlgEditView::OnRButtonDown(CPoint clientPoint) {
    m_contextMenu = std::make_unique<CContextMenu>(ContextMenuText(), 0, this);
    QWidget* viewport = GetViewport();
    const QPoint local(clientPoint.x, clientPoint.y);
    m_contextMenu->Track(viewport ? viewport->mapToGlobal(local) : mapToGlobal(local));
}

void CDlgEditView::OnSetCursor(CPoint clientPoint) {
    QWidget* viewport = GetViewport();
    if (viewport && m_frameTracker && !GetKeyObject()) {
        const CPoint scroll = GetScrollPosition();
        const CPoint viewPoint(clientPoint.x + scroll.x, clientPoint.y + scroll.y);
        if (!GetOuterRect().PtInRect(viewPoint) &&
            m_frameTracker->SetCursor(*viewport, clientPoint, scroll, TRUE))
            return;
    }
    CZedavUvez::OnSetCursor(clientPoint);
}
