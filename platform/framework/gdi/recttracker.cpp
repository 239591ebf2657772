/*
 * Draws a selection rectangle with its resize handles, finds the handle under a point and keeps a
 * resized rectangle at its minimum size. The stored rectangle may be inverted, with right below
 * left or bottom below top. Drawing and hit testing therefore use a normalised copy, while
 * GetModifyEdges points at the stored edges, and NormalizeHit translates a handle seen on screen
 * into the stored one. FindShownHandle serves both Draw and HitTest, so the handles that react are
 * the ones drawn.
 */
#include "platform/framework/gdi/recttracker.h"

#include <cstdlib>

#include "platform/framework/gdi/dc.h"

namespace {
CRect Normalised(const CRect& rect) {
    CRect r = rect;
    r.NormalizeRect();
    return r;
}

// Keeps |*moving - fixed| at least `minimum`, in the direction the rectangle has.
void KeepMinimum(int* moving, int fixed, int minimum, bool allowInvert, bool movingIsFar) {
    const int size = movingIsFar ? *moving - fixed : fixed - *moving;
    if (size >= minimum || (allowInvert && size <= -minimum)) return;
    const int sign = allowInvert && size < 0 ? -1 : 1;
    *moving = movingIsFar ? fixed + sign * minimum : fixed - sign * minimum;
}
} // namespace

// Places the box against the outside of r. Corner boxes touch r only at the corner. Top and left
// boxes are centred from the near end, bottom and right boxes from the far end, so rounding works
// from opposite ends. A value that is no handle gives an empty box.
CRect OutsideHandleBox(int handle, const CRect& r, int w, int h) {
    const int W = r.right - r.left - 1;
    const int H = r.bottom - r.top - 1;
    switch (handle) {
    case CRectTracker::hitTopLeft:
        return {r.left - w, r.top - h, r.left, r.top};
    case CRectTracker::hitTopRight:
        return {r.right, r.top - h, r.right + w, r.top};
    case CRectTracker::hitBottomRight:
        return {r.right, r.bottom, r.right + w, r.bottom + h};
    case CRectTracker::hitBottomLeft:
        return {r.left - w, r.bottom, r.left, r.bottom + h};
    case CRectTracker::hitTop: {
        const int x = r.left + HalfRoundedUp(W - w);
        return {x, r.top - h, x + w, r.top};
    }
    case CRectTracker::hitRight: {
        const int y = r.bottom - HalfRoundedUp(H - h) - h;
        return {r.right, y, r.right + w, y + h};
    }
    case CRectTracker::hitBottom: {
        const int x = r.right - HalfRoundedUp(W - w) - w;
        return {x, r.bottom, x + w, r.bottom + h};
    }
    case CRectTracker::hitLeft: {
        const int y = r.top + HalfRoundedUp(H - h);
        return {r.left - w, y, r.left, y + h};
    }
    default:
        return {};
    }
}

UINT CRectTracker::GetHandleMask() const {
    UINT mask = kCornerHandles;
    const int size = GetHandleSize();
    // A side handle needs a side more than 4 units longer than three handles: with size 5 a width
    // of 20 shows it and 19 does not. The absolute value covers an inverted rectangle.
    if (std::abs(m_rect.Width()) - 3 * size > 4) mask |= kTopBottomHandles;
    if (std::abs(m_rect.Height()) - 3 * size > 4) mask |= kLeftRightHandles;
    return mask;
}

void CRectTracker::GetHandleRectAtActualSize(int handle, CRect* rect) const {
    const CRect r = Normalised(m_rect);
    const int size = GetHandleSize();
    CRect box = OutsideHandleBox(handle, r, size, size);
    if (m_nStyle & resizeOutside) {
        *rect = box;
        return;
    }
    // Without resizeOutside, a box lying wholly beyond a side moves in by one handle size. For r =
    // (10, 10, 50, 50) and size 5, the top-left box (5, 5, 10, 10) becomes (10, 10, 15, 15). A
    // side handle lies beyond one side only and moves on that axis alone.
    if (box.right <= r.left) box.OffsetRect(size, 0);
    if (box.left >= r.right) box.OffsetRect(-size, 0);
    if (box.bottom <= r.top) box.OffsetRect(0, size);
    if (box.top >= r.bottom) box.OffsetRect(0, -size);
    *rect = box;
}

int CRectTracker::FindShownHandle(const std::function<bool(int, const CRect&)>& visit) const {
    if (!HandlesShown()) return hitNothing;
    const UINT mask = GetHandleMask();
    // Relies on the handles being numbered consecutively from hitTopLeft to hitLeft, with the mask
    // bit equal to the number. The first handle the visitor accepts ends the search.
    for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
        if (!(mask & (1u << handle))) continue;
        CRect box;
        GetHandleRectAtActualSize(handle, &box);
        if (visit(handle, box)) return handle;
    }
    return hitNothing;
}

int CRectTracker::HitTest(CPoint point) const {
    // Handles go before the interior, because inside handles overlap it and would otherwise be
    // reported as hitMiddle.
    const int handle = FindShownHandle([&](int, const CRect& box) { return bool(box.PtInRect(point)); });
    if (handle != hitNothing) return handle;
    return Normalised(m_rect).PtInRect(point) ? hitMiddle : hitNothing;
}

int CRectTracker::NormalizeHit(int handle) const {
    // Other values, such as hitMiddle, pass through and must not index the tables below.
    if (handle < hitTopLeft || handle > hitLeft) return handle;
    // With a negative width the edge seen on the left is stored as right, so hitTopLeft becomes
    // hitTopRight. If the height is negative too, the second table turns that into hitBottomRight.
    // The tables depend on the numbering of the handles.
    if (m_rect.Width() < 0) {
        static constexpr int kSwapX[] = {1, 0, 3, 2, 4, 7, 6, 5};
        handle = kSwapX[handle];
    }
    if (m_rect.Height() < 0) {
        static constexpr int kSwapY[] = {3, 2, 1, 0, 6, 5, 4, 7};
        handle = kSwapY[handle];
    }
    return handle;
}

// The pointers lead into m_rect, so writing through them resizes the tracker at once. Null marks
// an axis the handle does not move.
CRectTracker::Edges CRectTracker::GetModifyEdges(int handle) {
    switch (handle) {
    case hitTopLeft:
        return {&m_rect.left, &m_rect.top};
    case hitTopRight:
        return {&m_rect.right, &m_rect.top};
    case hitBottomRight:
        return {&m_rect.right, &m_rect.bottom};
    case hitBottomLeft:
        return {&m_rect.left, &m_rect.bottom};
    case hitTop:
        return {nullptr, &m_rect.top};
    case hitRight:
        return {&m_rect.right, nullptr};
    case hitBottom:
        return {nullptr, &m_rect.bottom};
    case hitLeft:
        return {&m_rect.left, nullptr};
    // Only the top-left corner is returned for a move; right and bottom have to be shifted along
    // with it to keep the size.
    case hitMiddle:
        return {&m_rect.left, &m_rect.top};
    default:
        return {};
    }
}

// Corrects the edges the handle moves and leaves the opposite ones fixed; a corner is checked on
// both axes. hitMiddle changes no size and is skipped.
void CRectTracker::AdjustRect(int handle, CRect* rect) {
    if (handle == hitMiddle || handle < hitTopLeft || handle > hitLeft) return;
    const bool allowInvert = m_bAllowInvert != FALSE;
    const bool movesLeft = handle == hitTopLeft || handle == hitBottomLeft || handle == hitLeft;
    const bool movesRight = handle == hitTopRight || handle == hitBottomRight || handle == hitRight;
    const bool movesTop = handle == hitTopLeft || handle == hitTopRight || handle == hitTop;
    const bool movesBottom = handle == hitBottomRight || handle == hitBottomLeft || handle == hitBottom;
    if (movesLeft) KeepMinimum(&rect->left, rect->right, m_sizeMin.cx, allowInvert, false);
    if (movesRight) KeepMinimum(&rect->right, rect->left, m_sizeMin.cx, allowInvert, true);
    if (movesTop) KeepMinimum(&rect->top, rect->bottom, m_sizeMin.cy, allowInvert, false);
    if (movesBottom) KeepMinimum(&rect->bottom, rect->top, m_sizeMin.cy, allowInvert, true);
}

void CRectTracker::GetTrueRect(CRect* rect) const {
    *rect = Normalised(m_rect);
    if (m_nStyle & resizeOutside) rect->InflateRect(GetHandleSize(), GetHandleSize());
}

void CRectTracker::Draw(CDC& dc) {
    const CRect r = Normalised(m_rect);
    // An empty brush keeps Rectangle from painting over what the tracker surrounds.
    const DCBrush oldBrush = dc.SelectBrush({BS_NULL, 0, 0});
    if (m_nStyle & (solidLine | dottedLine)) {
        // A solid line wins when both line styles are set.
        const DCPen oldPen = dc.SelectPen({(m_nStyle & solidLine) ? PS_SOLID : PS_DOT, 0, RGB(0, 0, 0)});
        dc.Rectangle(r);
        dc.SelectPen(oldPen);
    }
    if (m_nStyle & hatchedBorder) {
        CRect band = r;
        // The band lies outside the rectangle, one unit narrower than a handle but at least 1:
        // size 5 gives 4, size 1 gives 1.
        const int width = GetHandleSize() > 1 ? GetHandleSize() - 1 : 1;
        band.InflateRect(width, width);
        const DCPen oldPen = dc.SelectPen({PS_DOT, 0, RGB(0, 0, 0)});
        dc.Rectangle(band);
        dc.SelectPen(oldPen);
    }
    dc.SelectBrush({BS_SOLID, RGB(0, 0, 0), 0});
    FindShownHandle([&](int, const CRect& box) {
        dc.FillSolidRect(box, RGB(0, 0, 0));
        // Returning false keeps the search going, so each shown handle is painted.
        return false;
    });
    // Puts back the brush found on entry, as was done for the pens above.
    dc.SelectBrush(oldBrush);
}
