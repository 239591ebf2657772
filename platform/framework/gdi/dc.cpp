/*
 * Keeps the drawing state of a device context and turns logical coordinates into device pixels
 * before a derived class draws them. A drawing call converts a copy of its geometry with LPtoDP,
 * which goes through MapX and MapY to MapAxis and MulDiv, and hands the result to a virtual device
 * call. Rectangles are normalised after the conversion, because a negative extent mirrors an axis
 * and swaps their sides. The clip is part of the saved state but stays in device units, so later
 * mapping changes do not move it; changes to it are announced through OnClipChanged.
 */
#include "platform/framework/gdi/dc.h"

#include <cstdint>

#include "platform/framework/gdi/classicdraw.h"
#include "platform/framework/gdi/syscolor.h"

// Rounds on magnitudes and puts the sign back at the end, since integer division truncates toward
// zero. With 5 * 1 / 2 the sum (5 + 1) / 2 gives 3, and -5 gives -3 in the same way.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = std::int64_t(number) * numerator;
    const std::int64_t magnitude = product < 0 ? -product : product;
    // Widened before the negation, because the lowest int has no positive counterpart in 32 bits.
    const std::int64_t divisor = denominator < 0 ? -std::int64_t(denominator) : denominator;
    const std::int64_t quotient = (magnitude + divisor / 2) / divisor;
    const bool negative = (product < 0) != (denominator < 0);
    return int(negative ? -quotient : quotient);
}

int CDC::SetMapMode(int mode) {
    const int previous = m_state.mapMode;
    m_state.mapMode = mode;
    return previous;
}

CPoint CDC::SetWindowOrg(int x, int y) {
    const CPoint previous = m_state.windowOrg;
    m_state.windowOrg = {x, y};
    return previous;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    const CPoint previous = m_state.viewportOrg;
    m_state.viewportOrg = {x, y};
    return previous;
}

CSize CDC::SetWindowExt(int cx, int cy) {
    const CSize previous = m_state.windowExt;
    m_state.windowExt = {cx, cy};
    return previous;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    const CSize previous = m_state.viewportExt;
    m_state.viewportExt = {cx, cy};
    return previous;
}

namespace {
// One axis of the mapping; the extents count only in MM_ANISOTROPIC.
int MapAxis(int value, int windowOrg, int viewportOrg, int windowExt, int viewportExt, bool toDevice) {
    // The zero test must come before MulDiv, whose -1 for a zero denominator would land one unit
    // off the origin. A zero extent in the numerator needs no test, as the product is then 0.
    if (toDevice)
        return windowExt == 0 ? viewportOrg : viewportOrg + MulDiv(value - windowOrg, viewportExt, windowExt);
    return viewportExt == 0 ? windowOrg : windowOrg + MulDiv(value - viewportOrg, windowExt, viewportExt);
}
} // namespace

int CDC::MapX(int x, bool toDevice) const {
    // Outside MM_ANISOTROPIC both extents are passed as 1, so MulDiv returns the offset unchanged.
    // The stored extents are kept and count again when the mode is switched back.
    const bool scaled = m_state.mapMode == MM_ANISOTROPIC;
    return MapAxis(x, m_state.windowOrg.x, m_state.viewportOrg.x, scaled ? m_state.windowExt.cx : 1,
                   scaled ? m_state.viewportExt.cx : 1, toDevice);
}

int CDC::MapY(int y, bool toDevice) const {
    const bool scaled = m_state.mapMode == MM_ANISOTROPIC;
    return MapAxis(y, m_state.windowOrg.y, m_state.viewportOrg.y, scaled ? m_state.windowExt.cy : 1,
                   scaled ? m_state.viewportExt.cy : 1, toDevice);
}

void CDC::LPtoDP(CPoint* points, int count) const {
    for (int i = 0; i < count; ++i)
        points[i] = {MapX(points[i].x, true), MapY(points[i].y, true)};
}

// Maps the corners one by one and does not reorder them, so left may exceed right afterwards.
// Callers that need an ordered rectangle normalise it themselves.
void CDC::LPtoDP(CRect* rect) const {
    *rect = CRect(MapX(rect->left, true), MapY(rect->top, true), MapX(rect->right, true),
                  MapY(rect->bottom, true));
}

void CDC::DPtoLP(CPoint* points, int count) const {
    for (int i = 0; i < count; ++i)
        points[i] = {MapX(points[i].x, false), MapY(points[i].y, false)};
}

void CDC::DPtoLP(CRect* rect) const {
    *rect = CRect(MapX(rect->left, false), MapY(rect->top, false), MapX(rect->right, false),
                  MapY(rect->bottom, false));
}

// The level is the stack depth after the push, which makes the first save level 1.
int CDC::SaveDC() {
    m_saved.push_back(m_state);
    return int(m_saved.size());
}

BOOL CDC::RestoreDC(int level) {
    const int depth = int(m_saved.size());
    // With three saves, -1 gives level 3 and -3 gives level 1. Level 0 and anything beyond the
    // depth fail the next test and leave the state alone.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth) return FALSE;
    m_state = m_saved[target - 1];
    // Drops the restored level together with those above it, so a level can be restored once and
    // the next SaveDC returns the same number again.
    m_saved.resize(target - 1);
    // The restored state may carry another clip, or none, and the derived class has to follow it.
    OnClipChanged();
    return TRUE;
}

// The rectangle is ordered before it is met with the clip, as the mapping may have mirrored it.
// The clip stays set even when nothing is left of it, which differs from having no clip at all.
void CDC::IntersectClipRect(const CRect& rect) {
    CRect device = rect;
    LPtoDP(&device);
    device.NormalizeRect();
    if (m_state.clip) {
        CRect met;
        met.IntersectRect(*m_state.clip, device);
        device = met;
    }
    m_state.clip = device;
    OnClipChanged();
}

void CDC::SelectClipRect(const CRect* deviceRect) {
    if (deviceRect)
        m_state.clip = *deviceRect;
    else
        m_state.clip.reset();
    OnClipChanged();
}

BOOL CDC::GetClipBox(CRect* rect) const {
    if (!m_state.clip) return FALSE;
    *rect = *m_state.clip;
    DPtoLP(rect);
    // Converting back through a negative extent can swap the sides.
    rect->NormalizeRect();
    return TRUE;
}

DCPen CDC::SelectPen(const DCPen& pen) {
    const DCPen previous = m_state.pen;
    m_state.pen = pen;
    return previous;
}

DCBrush CDC::SelectBrush(const DCBrush& brush) {
    const DCBrush previous = m_state.brush;
    m_state.brush = brush;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF colour) {
    const COLORREF previous = m_state.bkColour;
    m_state.bkColour = colour;
    return previous;
}

int CDC::SetBkMode(int mode) {
    const int previous = m_state.bkMode;
    m_state.bkMode = mode;
    return previous;
}

void CDC::Rectangle(const CRect& rect) {
    CRect device = rect;
    LPtoDP(&device);
    device.NormalizeRect();
    DrawDeviceRectangle(device);
}

void CDC::FillSolidRect(const CRect& rect, COLORREF colour) {
    CRect device = rect;
    LPtoDP(&device);
    device.NormalizeRect();
    FillDeviceRect(device, colour);
}

// Works on a copy, so the caller's points stay logical. A negative count is taken as zero and
// gives an empty list.
std::vector<CPoint> CDC::ToDevice(const CPoint* points, int count) const {
    std::vector<CPoint> device(points, points + (count > 0 ? count : 0));
    LPtoDP(device.data(), int(device.size()));
    return device;
}

void CDC::Polyline(const CPoint* points, int count) {
    if (count >= 2) DrawDevicePolyline(ToDevice(points, count));
}

// Two points are enough here too; fewer draw nothing.
void CDC::Polygon(const CPoint* points, int count) {
    if (count >= 2) DrawDevicePolygon(ToDevice(points, count));
}

namespace {
struct BorderColours {
    COLORREF topLeft;
    COLORREF bottomRight;
};

// The colours of one border; outer selects the outer pair of bits of edge.
std::optional<BorderColours> EdgeColours(UINT edge, UINT flags, bool outer) {
    const UINT raised = outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
    const UINT sunken = outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
    // No value means the edge lacks this border; DrawEdge then neither draws it nor moves the
    // sides in.
    if (!(edge & (raised | sunken))) return std::nullopt;
    // Tested before BF_FLAT, so BF_MONO wins when both are set.
    if (flags & BF_MONO) {
        const COLORREF c = GetSysColor(outer ? COLOR_WINDOWFRAME : COLOR_WINDOW);
        return BorderColours{c, c};
    }
    if (flags & BF_FLAT) {
        const COLORREF c = GetSysColor(outer ? COLOR_BTNSHADOW : COLOR_BTNFACE);
        return BorderColours{c, c};
    }
    const bool soft = (flags & BF_SOFT) != 0;
    // The comparison swaps the light colours under BF_SOFT: the outer border takes COLOR_3DLIGHT
    // without it and COLOR_BTNHIGHLIGHT with it, the inner border the reverse.
    const COLORREF light = GetSysColor(outer != soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(outer ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW);
    const COLORREF sunkenLight = GetSysColor(outer != soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT);
    const COLORREF sunkenDark = GetSysColor(outer ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
    // Raised wins if both bits of a border are set. A sunken border has its dark colour at the top
    // left instead.
    if (edge & raised) return BorderColours{light, dark};
    return BorderColours{sunkenDark, sunkenLight};
}
} // namespace

BOOL CDC::DrawEdge(CRect* rect, UINT edge, UINT flags) {
    CRect r = *rect;
    LPtoDP(&r);
    r.NormalizeRect();
    // The order matters because r shrinks between the passes. With BF_RECT and both borders, a
    // device rectangle (0, 0, 10, 10) gets its outer lines at the rim, its inner lines on (1, 1,
    // 9, 9), and (2, 2, 8, 8) remains.
    for (const bool outer : {true, false}) {
        const std::optional<BorderColours> colours = EdgeColours(edge, flags, outer);
        if (!colours || r.IsRectEmpty()) continue;
        if (flags & BF_TOP) FillDeviceRect(CRect(r.left, r.top, r.right, r.top + 1), colours->topLeft);
        if (flags & BF_LEFT) FillDeviceRect(CRect(r.left, r.top, r.left + 1, r.bottom), colours->topLeft);
        if (flags & BF_BOTTOM)
            FillDeviceRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), colours->bottomRight);
        if (flags & BF_RIGHT)
            FillDeviceRect(CRect(r.right - 1, r.top, r.right, r.bottom), colours->bottomRight);
        // A side that was not drawn does not move, so the inner border and the fill reach right up
        // to it.
        r = CRect(r.left + ((flags & BF_LEFT) ? 1 : 0), r.top + ((flags & BF_TOP) ? 1 : 0),
                  r.right - ((flags & BF_RIGHT) ? 1 : 0), r.bottom - ((flags & BF_BOTTOM) ? 1 : 0));
    }
    if ((flags & BF_MIDDLE) && !r.IsRectEmpty())
        FillDeviceRect(r, GetSysColor((flags & (BF_FLAT | BF_MONO)) ? COLOR_WINDOW : COLOR_BTNFACE));
    // The borders are counted in device pixels and converted back. At 200 percent two borders turn
    // a logical (0, 0, 10, 10) into (1, 1, 9, 9). Without the flag the caller's rectangle is not
    // written.
    if (flags & BF_ADJUST) {
        DPtoLP(&r);
        *rect = r;
    }
    return TRUE;
}

// The derived class works on a device copy. The caller's rectangle changes only when the control
// was drawn and DFCS_ADJUSTRECT is set.
BOOL CDC::DrawFrameControl(CRect* rect, UINT type, UINT state) {
    CRect r = *rect;
    LPtoDP(&r);
    r.NormalizeRect();
    const BOOL drawn = DrawDeviceFrameControl(&r, type, state);
    if (drawn && (state & DFCS_ADJUSTRECT)) {
        DPtoLP(&r);
        *rect = r;
    }
    return drawn;
}

BOOL CDC::DrawDeviceFrameControl(CRect*, UINT, UINT) {
    return FALSE;
}
