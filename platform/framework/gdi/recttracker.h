#pragma once
// The class library's rectangle tracker: a rectangle with a style, resize handles and a minimum size.
// The form objects' tracker derives from it and replaces the handle geometry away from actual size, the
// drawing of the handles and the tracking loop; the rules it keeps are these.
//
// Styles (bits): solidLine 0x01 and dottedLine 0x02 draw the border; hatchedBorder 0x04 draws a dotted
// band of (handle size - 1) pixels around it; resizeInside 0x08 and resizeOutside 0x10 show the eight
// handles inside or outside the rectangle (either bit means "handles shown"); hatchInside 0x20 is kept
// but not drawn. Higher bits belong to derived trackers.
//
// Handles and hit codes: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 top, 5 right,
// 6 bottom, 7 left; 8 is the body (a move); -1 is nothing.
//
// Handle mask: bit n stands for handle n. The corners (0x0F) always; the top and bottom middle handles
// (0x50) when |width| - 3 x handle size > 4; the left and right middle handles (0xA0) when
// |height| - 3 x handle size > 4.
//
// Handle box (at actual size), on the normalised rectangle (L, T, R, B), w = h = the handle size,
// W = R - L - 1, H = B - T - 1 and half(n) = floor(n / 2 + 0.5). With resizeOutside the boxes lie
// outside the rectangle: 0 (L - w, T - h, L, T), 1 (R, T - h, R + w, T), 2 (R, B, R + w, B + h),
// 3 (L - w, B, L, B + h), 4 x = L + half(W - w): (x, T - h, x + w, T), 5 y = B - half(H - h) - h:
// (R, y, R + w, y + h), 6 x = R - half(W - w) - w: (x, B, x + w, B + h), 7 y = T + half(H - h):
// (L - w, y, L, y + h). With resizeInside every box is moved inward by its own size on the axes where it
// lay outside (a corner box then covers the rectangle's corner pixel square).
//
// Hit test: with handles shown, handles 0 to 7 of the mask in that order, the first box holding the point
// wins; then the normalised rectangle holds the point: 8; else -1. Handle numbers are those of the
// normalised rectangle; NormalizeHit turns them into the handle of the rectangle as stored (a rectangle
// inverted horizontally swaps 0/1, 3/2 and 5/7; vertically 0/3, 1/2 and 4/6).
//
// Edges each handle moves: 0 left and top, 1 right and top, 2 right and bottom, 3 left and bottom, 4 top,
// 5 right, 6 bottom, 7 left; 8 moves the whole rectangle (left and top, size kept).
//
// Minimum size (AdjustRect): after a handle other than 8 moves an edge, a width whose magnitude is below
// the minimum width is made the minimum width by moving that same edge (keeping the direction of an
// inverted rectangle when inversion is allowed; without it a negative width also becomes the minimum).
// The same for the height. Defaults: handle size 4, minimum size 8 by 8 (twice the in-place border width
// of 4).
#include <functional>

#include "platform/core/win32types.h"
#include "platform/framework/geometry.h"

class CDC;

class CRectTracker {
public:
    enum Style : UINT {
        solidLine = 0x01,
        dottedLine = 0x02,
        hatchedBorder = 0x04,
        resizeInside = 0x08,
        resizeOutside = 0x10,
        hatchInside = 0x20,
    };
    enum Hit : int {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };
    static constexpr int kDefaultHandleSize = 4;
    static constexpr UINT kCornerHandles = 0x0F;
    static constexpr UINT kTopBottomHandles = 0x50;
    static constexpr UINT kLeftRightHandles = 0xA0;

    CRectTracker() = default;
    CRectTracker(const CRect& rect, UINT style) : m_rect(rect), m_nStyle(style) {}
    virtual ~CRectTracker() = default;

    // The pointers to the edges of m_rect that the handle moves (null: that axis stays).
    struct Edges {
        int* x = nullptr;
        int* y = nullptr;
    };

    virtual void Draw(CDC& dc);
    virtual void AdjustRect(int handle, CRect* rect);
    virtual UINT GetHandleMask() const;
    virtual int GetHandleSize() const { return m_nHandleSize; }

    BOOL HandlesShown() const { return (m_nStyle & (resizeInside | resizeOutside)) != 0; }
    // The box of handle 0-7 at actual size (see above).
    void GetHandleRectAtActualSize(int handle, CRect* rect) const;
    // The boxes of the handles the style shows and the handle mask keeps, handle 0 first; the first for
    // which `visit(handle, box)` answers true, or hitNothing.
    int FindShownHandle(const std::function<bool(int, const CRect&)>& visit) const;
    int HitTest(CPoint point) const;
    int NormalizeHit(int handle) const;
    Edges GetModifyEdges(int handle);
    // The normalised rectangle with the handles shown outside it.
    void GetTrueRect(CRect* rect) const;

    CRect m_rect;
    CSize m_sizeMin{2 * kDefaultHandleSize, 2 * kDefaultHandleSize};
    int m_nHandleSize = kDefaultHandleSize;
    UINT m_nStyle = 0;
    BOOL m_bAllowInvert = FALSE;
    CRect m_rectLast;
    CSize m_sizeLast;
    BOOL m_bErase = FALSE;
    BOOL m_bFinalErase = FALSE;
};

// floor(n / 2 + 0.5) in integers.
constexpr int HalfRoundedUp(int n) {
    const int twice = n + 1;
    return twice >= 0 ? twice / 2 : -((-twice + 1) / 2);
}

// The box of handle 0-7 outside the rectangle (L, T, R, B) for a handle of w by h (the table above).
CRect OutsideHandleBox(int handle, const CRect& rect, int w, int h);
