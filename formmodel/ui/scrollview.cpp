/*
 * Gives a view a child viewport with two scroll bars and turns Qt's events into calls of
 * overridable handlers for drawing, mouse, keys, size and scrolling. Viewport events arrive
 * through an event filter and go on to ViewportEvent; bar actions go through ReportScroll. The
 * bars' values are the scroll position itself: a change repaints the viewport, and OnPrepareDC
 * turns the values into the drawing origin. New scroll sizes and resizes both end in LayoutBars,
 * which settles the bars and their ranges.
 */
#include "formmodel/ui/scrollview.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/framework/painterdc.h"

namespace {

constexpr int kDefaultStepDivisor = 10;

// Both bars share the vertical names, so SB_LINEUP from the horizontal bar means one step left.
UINT CodeOfAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
        return SB_THUMBTRACK;
    default:
        return SB_ENDSCROLL;
    }
}

// The floor of 1 keeps a size below 10 from giving a step of 0, which would not move the bar.
int DefaultStep(int size) {
    return std::max(1, size / kDefaultStepDivisor);
}

} // namespace

CScrollView::CScrollView(QWidget* parent)
    : CView(parent), m_viewport(new QWidget(this)), m_hbar(new QScrollBar(Qt::Horizontal, this)),
      m_vbar(new QScrollBar(Qt::Vertical, this)) {
    // The viewport is a plain QWidget, so this filter is how its paint and mouse events reach the
    // view.
    m_viewport->installEventFilter(this);
    // Without tracking, Qt sends mouse moves only while a button is held.
    m_viewport->setMouseTracking(true);
    m_viewport->setFocusPolicy(Qt::NoFocus);
    m_viewport->setAutoFillBackground(true); // the erase before each paint
    // The view itself takes the focus, not the viewport or the bars, so keys normally arrive in
    // keyPressEvent below.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(nullptr);
    ConnectBar(m_hbar, true);
    ConnectBar(m_vbar, false);
    m_hbar->hide();
    m_vbar->hide();
}

CScrollView::~CScrollView() = default;

void CScrollView::ConnectBar(QScrollBar* bar, bool horizontal) {
    bar->setFocusPolicy(Qt::NoFocus);
    connect(bar, &QScrollBar::valueChanged, this, [this] { m_viewport->update(); });
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, horizontal](int action) {
        const UINT code = CodeOfAction(action);
        // Qt moves the bar only after this signal: a finished move is made first, so that what the
        // end of the scroll does (a snap to the grid) starts from the new position and stays.
        if (code != SB_THUMBTRACK) bar->setValue(bar->sliderPosition());
        ReportScroll(horizontal, code, bar->sliderPosition());
        if (code != SB_THUMBTRACK) ReportScroll(horizontal, SB_ENDSCROLL, bar->sliderPosition());
    });
    // A drag reports SB_THUMBTRACK as it goes and holds back SB_ENDSCROLL until this release,
    // whereas a step or page action sends its end at once.
    connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar, horizontal] {
        ReportScroll(horizontal, SB_THUMBPOSITION, bar->value());
        ReportScroll(horizontal, SB_ENDSCROLL, bar->value());
    });
}

void CScrollView::ReportScroll(bool horizontal, UINT code, int position) {
    if (horizontal)
        OnHScroll(code, position);
    else
        OnVScroll(code, position);
}

void CScrollView::OnHScroll(UINT, int) {}
void CScrollView::OnVScroll(UINT, int) {}
void CScrollView::OnSize(int, int) {}

// Missing steps are derived in a chain, so the page must be settled before the line: a total width
// of 1000 with no steps given makes a page of 100 and a line of 10. Negative totals count as 0.
void CScrollView::SetScrollSizes(int, CSize total, CSize page, CSize line) {
    m_total = CSize(std::max(0, total.cx), std::max(0, total.cy));
    m_page = CSize(page.cx > 0 ? page.cx : DefaultStep(m_total.cx),
                   page.cy > 0 ? page.cy : DefaultStep(m_total.cy));
    m_line =
        CSize(line.cx > 0 ? line.cx : DefaultStep(m_page.cx), line.cy > 0 ? line.cy : DefaultStep(m_page.cy));
    LayoutBars();
}

void CScrollView::LayoutBars() {
    const int w = width();
    const int h = height();
    const int barW = m_vbar->sizeHint().width();
    const int barH = m_hbar->sizeHint().height();
    bool needH = m_total.cx > w;
    bool needV = m_total.cy > h;
    // One bar takes room from the other direction and may force the second bar. With a 200 x 200
    // view, bars 16 thick and a total of 190 x 300, the vertical bar leaves 184 of width, so the
    // horizontal one is needed too. One pass is enough, since by then both are on.
    if (needH && !needV) needV = m_total.cy > h - barH;
    if (needV && !needH) needH = m_total.cx > w - barW;
    const int clientW = std::max(0, w - (needV ? barW : 0));
    const int clientH = std::max(0, h - (needH ? barH : 0));
    // On a visible view this can call OnSize at once, before the ranges below are set, so an
    // override may still see those of the previous layout.
    m_viewport->setGeometry(0, 0, clientW, clientH);
    m_hbar->setGeometry(0, clientH, clientW, barH);
    m_vbar->setGeometry(clientW, 0, barW, clientH);
    // The maximum puts the last pixel at the viewport's edge: total 190 with 184 visible scrolls
    // by up to 6. For an unneeded bar the range 0 also pulls its value back to 0, so no offset
    // stays behind.
    m_hbar->setRange(0, needH ? m_total.cx - clientW : 0);
    m_vbar->setRange(0, needV ? m_total.cy - clientH : 0);
    m_hbar->setPageStep(std::max(1, int(m_page.cx)));
    m_vbar->setPageStep(std::max(1, int(m_page.cy)));
    m_hbar->setSingleStep(std::max(1, int(m_line.cx)));
    m_vbar->setSingleStep(std::max(1, int(m_line.cy)));
    m_hbar->setVisible(needH);
    m_vbar->setVisible(needV);
    m_viewport->update();
}

CPoint CScrollView::GetDeviceScrollPos() const {
    return CPoint(m_hbar->value(), m_vbar->value());
}

// The bars clamp the position to their ranges, so the scroll sizes must be set first. The viewport
// repaints, but no scroll handler is called, as setValue triggers no slider action.
void CScrollView::ScrollToPosition(CPoint position) {
    m_hbar->setValue(position.x);
    m_vbar->setValue(position.y);
}

CSize CScrollView::GetScrollRange() const {
    return CSize(m_hbar->maximum(), m_vbar->maximum());
}

// Asks isHidden because isVisible would also be false while the view's window is not yet shown.
bool CScrollView::IsHorizontalBarShown() const {
    return !m_hbar->isHidden();
}

bool CScrollView::IsVerticalBarShown() const {
    return !m_vbar->isHidden();
}

CRect CScrollView::GetClientRect() const {
    return CRect(0, 0, m_viewport->width(), m_viewport->height());
}

// Printing starts from the form's origin whatever the scroll position; on screen, a scroll of 40
// puts logical x 40 at the viewport's left edge.
void CScrollView::OnPrepareDC(CDC& dc) {
    const CPoint scroll = GetDeviceScrollPos();
    dc.SetViewportOrg(dc.IsPrinting() ? 0 : -scroll.x, dc.IsPrinting() ? 0 : -scroll.y);
}

// Returns without drawing when the painter cannot start on the device. m_printDevice points to the
// caller's device only for the duration of the call, so it is cleared on the exception path too
// before rethrowing.
void CScrollView::Print(QPaintDevice& printer) {
    QPainter painter(&printer);
    if (!painter.isActive()) return;
    CPainterDC dc(painter);
    dc.SetPrinting(TRUE);
    m_printDevice = &printer;
    try {
        OnPrepareDC(dc);
        OnDraw(dc);
    } catch (...) {
        m_printDevice = nullptr;
        throw;
    }
    m_printDevice = nullptr;
}

// True marks the event as used up and keeps it from the viewport; an override should pass on what
// it does not handle, or painting and input stop here.
bool CScrollView::ViewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(m_viewport);
        CPainterDC dc(painter);
        OnPrepareDC(dc);
        OnDraw(dc);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        OnMouseEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        OnKeyEvent(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::Wheel:
        OnWheelEvent(static_cast<QWheelEvent*>(event));
        return true; // never scrolls the bars by itself
    default:
        return false;
    }
}

bool CScrollView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_viewport) {
        // A resize goes to OnSize and not to ViewportEvent, and false lets the viewport still
        // process it.
        if (event->type() == QEvent::Resize) {
            OnSize(m_viewport->width(), m_viewport->height());
            return false;
        }
        if (ViewportEvent(event)) return true;
    }
    return CView::eventFilter(watched, event);
}

// Presses and releases share OnKeyEvent, so an override has to tell them apart by the event's
// type.
void CScrollView::keyPressEvent(QKeyEvent* event) {
    OnKeyEvent(event);
}

void CScrollView::keyReleaseEvent(QKeyEvent* event) {
    OnKeyEvent(event);
}

void CScrollView::OnKeyEvent(QKeyEvent* event) {
    event->ignore(); // unhandled keys go on to the frame
}

void CScrollView::resizeEvent(QResizeEvent* event) {
    CView::resizeEvent(event);
    LayoutBars();
}
