#pragma once
// A view with a viewport widget and two scroll bars (the class library's scroll view). The scroll sizes
// are set in MM_TEXT: the total size of the document and the page and line steps, in device pixels. A
// bar shows only while the total size on its axis exceeds the viewport. The scroll position is the bars'
// values; logical and device positions are equal in MM_TEXT.
//
// The bars report to OnHScroll and OnVScroll with the Windows codes (SB_...): a line or page step, then
// SB_ENDSCROLL; dragging the slider SB_THUMBTRACK, releasing it SB_THUMBPOSITION and SB_ENDSCROLL. The
// viewport's paint, mouse, key and wheel events reach the view's handlers; painting runs OnPrepareDC
// (viewport origin at minus the scroll position) and OnDraw. No key or wheel scrolls unless the view
// does it itself.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/framework/docview.h"
#include "platform/framework/geometry.h"

class CDC;
class QPaintDevice;
class QScrollBar;

enum ScrollBarCode : UINT {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

class CScrollView : public CView {
    Q_OBJECT
public:
    explicit CScrollView(QWidget* parent = nullptr);
    ~CScrollView() override;

    // Page and line sizes of 0 take the defaults: a tenth of the total for the page and a tenth of the
    // page for the line (at least 1).
    void SetScrollSizes(int mapMode, CSize total, CSize page = CSize(0, 0), CSize line = CSize(0, 0));
    CSize GetTotalSize() const { return m_total; }
    CSize GetPageSize() const { return m_page; }
    CSize GetLineSize() const { return m_line; }
    // The scroll position (logical and device units are equal in MM_TEXT).
    CPoint GetScrollPosition() const { return GetDeviceScrollPos(); }
    CPoint GetDeviceScrollPos() const;
    // Scrolls to the position, kept inside the scroll ranges.
    void ScrollToPosition(CPoint position);
    // The ranges of the bars: (max x, max y) the position can reach (0 when a bar is hidden).
    CSize GetScrollRange() const;
    bool IsHorizontalBarShown() const;
    bool IsVerticalBarShown() const;

    QWidget* GetViewportWidget() const { return m_viewport; }
    QScrollBar* GetHorizontalBar() const { return m_hbar; }
    QScrollBar* GetVerticalBar() const { return m_vbar; }
    // The viewport's client rectangle (0, 0, width, height).
    CRect GetClientRect() const;

    // The device context preparation: the viewport origin at minus the scroll position.
    virtual void OnPrepareDC(CDC& dc);
    virtual void OnDraw(CDC&) {}
    // Bar reports (code, slider position).
    virtual void OnHScroll(UINT code, int position);
    virtual void OnVScroll(UINT code, int position);
    // The viewport was resized to (cx, cy).
    virtual void OnSize(int cx, int cy);

    // Prints the view on a page of a printer (a QPrinter, a QPdfWriter: any paint device): a painter on
    // it, a printing device context, OnPrepareDC and OnDraw. The device is GetPrintDevice() meanwhile.
    void Print(QPaintDevice& printer);
    const QPaintDevice* GetPrintDevice() const { return m_printDevice; }

protected:
    // The viewport's events; TRUE when handled. Paint runs OnPrepareDC and OnDraw; mouse, key and wheel
    // events go to the handlers below (which do nothing by default).
    virtual bool ViewportEvent(QEvent* event);
    virtual void OnMouseEvent(QMouseEvent*) {}
    // Keys of the view (which has the focus); the default passes them on to the parent.
    virtual void OnKeyEvent(QKeyEvent* event);
    virtual void OnWheelEvent(QWheelEvent*) {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void LayoutBars();
    void ConnectBar(QScrollBar* bar, bool horizontal);
    void ReportScroll(bool horizontal, UINT code, int position);

    QWidget* m_viewport;
    QScrollBar* m_hbar;
    QScrollBar* m_vbar;
    CSize m_total{0, 0};
    CSize m_page{0, 0};
    CSize m_line{0, 0};
    const QPaintDevice* m_printDevice = nullptr;
};
