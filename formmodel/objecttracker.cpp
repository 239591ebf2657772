#include "formmodel/objecttracker.h"

#include <cstdlib>

#include "formmodel/groupinfo.h"
#include "formmodel/hyperob.h"
#include "platform/framework/gdi/dc.h"

namespace {
constexpr int kActualSize = 100;
constexpr int kHandleMargin = 5;
} // namespace

IFormView* CObjectTracker::GetView() const {
    return m_owner ? m_owner->GetView() : nullptr;
}

int CObjectTracker::GetZoom() const {
    const IFormView* view = GetView();
    return view ? view->GetZoom() : kActualSize;
}

CPoint CObjectTracker::GetCentre() const {
    return {(m_frameRect.right - m_frameRect.left) / 2 + m_frameRect.left,
            (m_frameRect.bottom - m_frameRect.top) / 2 + m_frameRect.top};
}

UINT CObjectTracker::GetDrawHandleMask() const {
    const int zoom = GetZoom();
    if (zoom == kActualSize) return GetHandleMask();
    if (zoom < kActualSize || (m_owner && m_owner->GroupRecord)) return kCornerHandles;
    const int w = MulDiv(std::abs(m_rect.Width()), zoom, kActualSize);
    const int h = MulDiv(std::abs(m_rect.Height()), zoom, kActualSize);
    const int g = 3 * GetHandleSize();
    UINT mask = kCornerHandles;
    if (w - g >= kHandleMargin) mask |= kTopBottomHandles;
    if (h - g >= kHandleMargin) mask |= kLeftRightHandles;
    return mask;
}

void CObjectTracker::GetHandleRect(int handle, CRect* rect, BOOL toDevice) const {
    CRect box;
    GetHandleRectAtActualSize(handle, &box);
    if (GetZoom() == kActualSize) {
        *rect = box;
        return;
    }
    CRect r = m_rect;
    const IFormView* view = GetView();
    if (toDevice && view) {
        view->LPtoDPRect(r, nullptr);
        const CPoint scroll = view->GetDeviceScrollPosition();
        r.OffsetRect(scroll.x, scroll.y);
    }
    *rect = OutsideHandleBox(handle, r, box.Width(), box.Height());
}

void CObjectTracker::GetZoomedRect(CRect* rect) const {
    *rect = m_rect;
    if (m_nStyle == 0) return;
    const int grow = MulDiv(GetHandleSize() + 1, kActualSize, GetZoom());
    rect->InflateRect(grow, grow);
}

int CObjectTracker::HitTest(CPoint point) const {
    CRect zoomed;
    GetZoomedRect(&zoomed);
    zoomed.NormalizeRect();
    if (!zoomed.PtInRect(point)) return hitNothing;
    if (!HandlesShown()) return hitMiddle;
    CPoint device = point;
    if (const IFormView* view = GetView()) {
        view->LPtoDP(device);
        const CPoint scroll = view->GetDeviceScrollPosition();
        device.Offset(scroll.x, scroll.y);
    }
    const UINT mask = GetHandleMask();
    for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
        if (!(mask & (1u << handle))) continue;
        CRect box;
        GetHandleRect(handle, &box, TRUE);
        if (box.PtInRect(device)) return handle;
    }
    if (m_nStyle & hatchedBorder) return hitNothing;
    CRect body = m_rect;
    body.NormalizeRect();
    body.InflateRect(1, 1);
    return body.PtInRect(point) ? hitMiddle : hitNothing;
}

void CObjectTracker::Draw(CDC& dc) {
    if (!HandlesShown()) return;
    if (m_owner && m_owner->GroupRecord) {
        const CRect own = m_rect;
        m_rect = m_owner->GroupRecord->m_rect;
        DrawHandles(dc);
        m_rect = own;
        return;
    }
    if (m_owner && m_owner->GroupID >= 0) return;
    DrawHandles(dc);
}

void CObjectTracker::DrawHandles(CDC& dc) {
    const IFormView* view = GetView();
    const HandleColours colours =
        view ? view->GetHandleColours()
             : HandleColours{RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)};
    const std::size_t pair = (m_nStyle & kSecondColours) ? 2 : 0;
    const DCBrush normal{BS_SOLID, colours[pair + 1], 0};
    const DCBrush marked{BS_SOLID, colours[4], 0};
    const DCPen oldPen = dc.SelectPen({PS_SOLID, 0, colours[pair]});
    const DCBrush oldBrush = dc.SelectBrush(normal);
    const bool mayMark = !view || !view->HasMultiSelection();
    const UINT mask = GetDrawHandleMask();
    for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
        if (!(mask & (1u << handle))) continue;
        CRect box;
        GetHandleRect(handle, &box, TRUE);
        if (mayMark && (m_nStyle & (kMarkedHandle << handle))) dc.SelectBrush(marked);
        const int mode = dc.SetMapMode(MM_TEXT);
        const CSize windowExt = dc.GetWindowExt();
        const CSize viewportExt = dc.GetViewportExt();
        dc.Rectangle(box);
        dc.SelectBrush(normal);
        dc.SetMapMode(mode);
        dc.SetWindowExt(windowExt.cx, windowExt.cy);
        dc.SetViewportExt(viewportExt.cx, viewportExt.cy);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}
