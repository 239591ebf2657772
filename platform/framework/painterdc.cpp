/*
 * Draws shapes given in device pixels on a QPainter. The pen, brush and background are read from
 * the CDC state just before each outlined or filled shape, so changes to that state need no notice
 * here. The clip works the other way: it is pushed to the painter when OnClipChanged runs.
 */
#include "platform/framework/painterdc.h"

#include <QPolygon>

#include "platform/framework/classicstyle.h"

namespace {
QPolygon ToPolygon(const std::vector<CPoint>& points) {
    QPolygon polygon;
    for (const CPoint& p : points)
        polygon << QPoint(p.x, p.y);
    return polygon;
}
} // namespace

// COLORREF keeps red in the low byte, so 0x0000FF is red; handing the raw number to QColor would
// swap red and blue.
QColor ToQColor(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The painter is borrowed and must outlive this object; its earlier transform is not restored.
CPainterDC::CPainterDC(QPainter& painter) : m_painter(painter) {
    m_painter.setTransform(QTransform());
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

QTransform CPainterDC::MappingTransform() const {
    const State& s = GetState();
    double sx = 1.0;
    double sy = 1.0;
    // A zero extent would divide by zero, so the scale then stays 1.
    if (s.mapMode == MM_ANISOTROPIC && s.windowExt.cx && s.windowExt.cy) {
        sx = double(s.viewportExt.cx) / s.windowExt.cx;
        sy = double(s.viewportExt.cy) / s.windowExt.cy;
    }
    // Factors apply left to right: with window origin 10, scale 2 and viewport origin 5, x = 30
    // becomes (30 - 10) * 2 + 5 = 45.
    return QTransform::fromTranslate(-s.windowOrg.x, -s.windowOrg.y) * QTransform::fromScale(sx, sy) *
           QTransform::fromTranslate(s.viewportOrg.x, s.viewportOrg.y);
}

void CPainterDC::ApplyPenAndBrush() {
    const State& s = GetState();
    if (s.pen.style == PS_NULL) {
        m_painter.setPen(Qt::NoPen);
    } else {
        QPen pen(ToQColor(s.pen.colour));
        // Qt draws a pen of width 0 one pixel wide.
        pen.setWidth(s.pen.width > 1 ? s.pen.width : 0);
        pen.setStyle(s.pen.style == PS_DOT    ? Qt::DotLine
                     : s.pen.style == PS_DASH ? Qt::DashLine
                                              : Qt::SolidLine);
        m_painter.setPen(pen);
    }
    if (s.brush.kind == BS_NULL)
        m_painter.setBrush(Qt::NoBrush);
    else
        m_painter.setBrush(QBrush(ToQColor(s.brush.colour),
                                  s.brush.kind == BS_HATCHED ? Qt::DiagCrossPattern : Qt::SolidPattern));
    m_painter.setBackgroundMode(s.bkMode == TRANSPARENT ? Qt::TransparentMode : Qt::OpaqueMode);
    m_painter.setBackground(QBrush(ToQColor(s.bkColour)));
}

void CPainterDC::DrawDeviceRectangle(const CRect& rect) {
    if (rect.IsRectEmpty()) return;
    ApplyPenAndBrush();
    const State& s = GetState();
    if (s.brush.kind != BS_NULL)
        m_painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), m_painter.brush());
    if (s.pen.style == PS_NULL) return;
    m_painter.setBrush(Qt::NoBrush);
    // Qt's outline reaches one pixel past the given size: for left 10 and right 20 the width 9
    // puts the right edge on pixel 19, the last one filled.
    m_painter.drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
}

void CPainterDC::FillDeviceRect(const CRect& rect, COLORREF colour) {
    if (rect.IsRectEmpty()) return;
    m_painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(colour));
}

void CPainterDC::DrawDevicePolyline(const std::vector<CPoint>& points) {
    ApplyPenAndBrush();
    m_painter.drawPolyline(ToPolygon(points));
}

void CPainterDC::DrawDevicePolygon(const std::vector<CPoint>& points) {
    ApplyPenAndBrush();
    m_painter.drawPolygon(ToPolygon(points), Qt::WindingFill);
}

BOOL CPainterDC::DrawDeviceFrameControl(CRect* rect, UINT type, UINT state) {
    return ::DrawFrameControl(m_painter, rect, type, state);
}

void CPainterDC::OnClipChanged() {
    const State& s = GetState();
    // setClipRect replaces the former clip and turns clipping back on.
    if (s.clip)
        m_painter.setClipRect(QRect(s.clip->left, s.clip->top, s.clip->Width(), s.clip->Height()));
    else
        m_painter.setClipping(false);
}
