/*
 * Converts between dialog units, client-relative pixels and view pixels for one dialog. The
 * constructor fixes the metrics that all conversions use, and SetDialogRect then derives the
 * outer, client and caption rectangles, which the scroll size needs. Control rectangles depend on
 * the metrics alone.
 */
#include "dialogeditor/core/dialoglayout.h"

#include <algorithm>

#include "model/textfit.h"

namespace {

// Zoom percentages and divisors of the dialog-unit conversion.
constexpr int HorizontalZoom = 102, HorizontalDivisor = 4;
constexpr int VerticalZoom = 103, VerticalDivisor = 8;
// The client area starts this far inside the outer frame (left) and below the caption (top).
constexpr int ClientInsetX = 3, ClientInsetY = 1;
// A tracker minimum that is not positive.
constexpr int SmallestTrackerMinimum = 5;

} // namespace

// Returns a reference into the record, so a caller that replaces the record's target set must copy
// the result first.
const CCoordinates& ReferenceCoordinates(const CTransCoord& record) {
    return record.GetTranslated().IsZero() ? record.GetSource() : record.GetTranslated();
}

CDialogLayout::CDialogLayout(const CDialogMetrics& metrics, bool hasCaption)
    : m_metrics(metrics), m_hasCaption(hasCaption) {
    // Zeroing the sizes lets the offsets below do without a caption test: with the classic sizes
    // the shift down is 5 + 3 + 18 = 26, without a caption just 5.
    if (!hasCaption) {
        m_metrics.frameWidth = 0;
        m_metrics.frameHeight = 0;
        m_metrics.captionHeight = 0;
    }
}

int CDialogLayout::ScaleX(int units) const {
    return ScaleDialogUnits(units, m_metrics.baseUnitX, HorizontalZoom, HorizontalDivisor);
}
int CDialogLayout::ScaleY(int units) const {
    return ScaleDialogUnits(units, m_metrics.baseUnitY, VerticalZoom, VerticalDivisor);
}
int CDialogLayout::UnscaleX(int pixels) const {
    return UnscaleDialogUnits(pixels, m_metrics.baseUnitX, HorizontalZoom, HorizontalDivisor);
}
int CDialogLayout::UnscaleY(int pixels) const {
    return UnscaleDialogUnits(pixels, m_metrics.baseUnitY, VerticalZoom, VerticalDivisor);
}

CRect CDialogLayout::CoordinatesToRect(const CCoordinates& coordinates) const {
    const int left = ScaleX(coordinates.GetXValue());
    const int top = ScaleY(coordinates.GetYValue());
    // The width is scaled on its own rather than as a difference of scaled edges, so equal widths
    // give equal pixels at every position.
    return CRect(left, top, left + ScaleX(coordinates.GetWidthValue()),
                 top + ScaleY(coordinates.GetHeightValue()));
}

// Uses only the size of the rectangle. For 200 x 100 with margin 5, frame 3 and caption 18, top is
// 26, outer is (5, 5, 205, 126), client (8, 27, 205, 126) and caption (8, 8, 202, 26).
void CDialogLayout::SetDialogRect(const CRect& rect) {
    int width = rect.Width();
    int height = rect.Height();
    if (m_hasCaption) height = std::max(height, m_metrics.frameHeight);
    m_dialogWidth = std::max(width, 1);
    m_dialogHeight = std::max(height, 1);
    const int mx = m_metrics.marginX, my = m_metrics.marginY;
    const int fx = m_metrics.frameWidth, fy = m_metrics.frameHeight;
    const int top = my + fy + m_metrics.captionHeight;
    m_outer = CRect(mx, my, mx + m_dialogWidth, top + m_dialogHeight);
    m_client = CRect(mx + ClientInsetX, top + ClientInsetY, mx + m_dialogWidth, top + m_dialogHeight);
    m_caption = CRect(mx + fx, my + fy, mx + m_dialogWidth - fx, top);
}

void CDialogLayout::ClientToView(CRect& rect) const {
    rect.OffsetRect(m_metrics.marginX, m_metrics.marginY + m_metrics.frameHeight + m_metrics.captionHeight);
}

void CDialogLayout::ViewToClient(CRect& rect) const {
    rect.OffsetRect(-m_metrics.marginX,
                    -(m_metrics.marginY + m_metrics.frameHeight + m_metrics.captionHeight));
}

CSize CDialogLayout::GetScrollSize() const {
    return CSize(m_outer.right * 3 / 2, m_outer.bottom * 3 / 2);
}

CRect CDialogLayout::ItemRect(const CTransCoord& coordinates, bool isComboBox) const {
    CRect rect = CoordinatesToRect(ReferenceCoordinates(coordinates));
    ClientToView(rect);
    // Only the shown height changes; the record keeps its own.
    if (isComboBox) rect.bottom = rect.top + ScaleY(ComboBoxShownHeight);
    return rect;
}

CRect CDialogLayout::DialogClientRect(const CRect& outerRect) const {
    CRect rect = outerRect;
    ViewToClient(rect);
    // Undoes the part of the shift that lies inside the outer frame: (5, 5, 205, 126) moves to (0,
    // -21, 200, 100), and adding 18 + 3 brings the top to 0.
    rect.top += m_metrics.captionHeight + m_metrics.frameHeight;
    return rect;
}

// For a 20 x 20 minimum and a 15 x 0 object, the width becomes 15 and the height, being 0, becomes
// 5.
CSize TrackerMinimumSize(CSize minimum, const CRect& objectRect) {
    CSize result(std::min(minimum.cx, objectRect.Width()), std::min(minimum.cy, objectRect.Height()));
    if (result.cx <= 0) result.cx = SmallestTrackerMinimum;
    if (result.cy <= 0) result.cy = SmallestTrackerMinimum;
    return result;
}
