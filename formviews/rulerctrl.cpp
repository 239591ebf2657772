/*
 * Paints the picture that ruler::Layout computes and lays the pointer mark over it. Origin, zoom
 * and units are plain state read afresh by each paint; SetOrigin and SetUnits drop the mark and
 * repaint everything, while a moving mark repaints only its old and new rectangles. m_rcMark
 * counts only while m_bMarkShown is set.
 */
#include "formviews/rulerctrl.h"

#include <QFontMetrics>
#include <QPainter>

#include "formmodel/fontvalue.h"
#include "platform/core/resstrings.h"
#include "platform/framework/classicstyle.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"
#include "resources/stringids.h"

namespace {

QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

} // namespace

CRulerCtrl::CRulerCtrl(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background with this attribute, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Like a static control, the ruler lets clicks through to its bar.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

BOOL CRulerCtrl::Init(unsigned units, BOOL horizontal) {
    m_nUnits = ruler::ValidUnits(units);
    m_bHorizontal = horizontal;
    LOGFONT logFont{};
    ParseLogFontText(logFont, LoadResString(IDS_FORM_DEFAULT_FIXED_FONT).c_str());
    m_font = FontFromLogFont(logFont);
    update();
    return TRUE;
}

CRect CRulerCtrl::GetEdgeRect() const {
    CRect area(0, 0, width(), height());
    if (m_bHorizontal) {
        area.top += ruler::kHorzTopGap;
        area.left += ruler::kCornerWidth;
    }
    return area;
}

// Both directions end up equally thick: a horizontal control 19 high loses the gap of 3 and two
// edges of 2, a vertical one 16 wide only the two edges, which leaves 12 pixels each.
CRect CRulerCtrl::GetStripRect() const {
    CRect strip = GetEdgeRect();
    strip.DeflateRect(ruler::kEdge, ruler::kEdge);
    return strip;
}

ruler::Picture CRulerCtrl::LayoutPicture(const CRect& area) const {
    const QFontMetrics metrics(m_font);
    const ruler::Scale scale{bool(m_bHorizontal), m_nOrigin, m_nZoom, m_nUnits};
    return ruler::Layout(scale, area, [&metrics](const std::string& text) {
        return CSize(metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height());
    });
}

void CRulerCtrl::SetPointerMark(int position, int width) {
    const std::optional<CRect> mark =
        ruler::PointerMark(CRect(0, 0, this->width(), height()), m_bHorizontal, position, width);
    if (!mark) {
        ClearPointerMark();
        return;
    }
    if (m_bMarkShown && *mark == m_rcMark) return;
    // The old rectangle is queued before m_rcMark is overwritten; otherwise the old mark would
    // stay on the screen.
    if (m_bMarkShown) update(ToQRect(m_rcMark));
    m_rcMark = *mark;
    m_bMarkShown = TRUE;
    update(ToQRect(m_rcMark));
}

void CRulerCtrl::ClearPointerMark() {
    if (!m_bMarkShown) return;
    m_bMarkShown = FALSE;
    update(ToQRect(m_rcMark));
}

void CRulerCtrl::Invalidate() {
    m_bMarkShown = FALSE;
    update();
}

void CRulerCtrl::SetOrigin(unsigned origin) {
    m_nOrigin = origin;
    Invalidate();
}

void CRulerCtrl::SetUnits(unsigned units) {
    m_nUnits = ruler::ValidUnits(units);
    Invalidate();
}

void CRulerCtrl::DrawRuler(QPainter& painter, const CRect& area) {
    painter.fillRect(ToQRect(area), ToQColor(GetSysColor(COLOR_WINDOW)));
    CRect edge = area;
    DrawEdge(painter, &edge, EDGE_SUNKEN, BF_RECT);
    CRect strip = area;
    strip.DeflateRect(ruler::kEdge, ruler::kEdge);
    painter.save();
    // Layout drops ticks that leave the strip but not labels, so this clip keeps a number at
    // either end off the sunken edge.
    painter.setClipRect(ToQRect(strip));
    const QColor ink = ToQColor(GetSysColor(COLOR_BTNTEXT));
    painter.setPen(QPen(ink, 1));
    painter.setFont(m_font);
    const ruler::Picture picture = LayoutPicture(strip);
    for (const ruler::Tick& tick : picture.ticks)
        painter.drawLine(tick.from.x, tick.from.y, tick.to.x, tick.to.y);
    const QFontMetrics metrics(m_font);
    for (const ruler::Label& label : picture.labels) {
        const QString text = QString::fromStdString(label.text);
        painter.save();
        // Moving before turning makes the label's point the pivot. drawText expects a baseline, so
        // the ascent puts the text's top left corner on that point.
        painter.translate(label.at.x, label.at.y);
        if (!m_bHorizontal) painter.rotate(-90);
        painter.drawText(0, metrics.ascent(), text);
        painter.restore();
    }
    painter.restore();
}

void CRulerCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The corner box over the vertical ruler and the gap above the strip show the button face.
    if (m_bHorizontal) painter.fillRect(rect(), ToQColor(GetSysColor(COLOR_BTNFACE)));
    DrawRuler(painter, GetEdgeRect());
    if (!m_bMarkShown) return;
    // Difference with white inverts each channel, so white turns black and black ticks turn white.
    // The strip has just been redrawn beneath, so an earlier inversion is not undone by a second
    // one.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(ToQRect(m_rcMark), Qt::white);
}
