/*
 * Turns the requests a form object makes of its view into text entries, and converts coordinates
 * with plain arithmetic instead of a device context. RectText writes the rectangles in those
 * entries, and TakeCalls hands the record over and leaves it empty. The conversions apply zoom and
 * scroll only while mapping is set, and otherwise leave their argument unchanged. Object lookups
 * walk the test's own list in its order.
 */
#include "tests/formmodel/fakeformview.h"

#include "formmodel/hyperob.h"
#include "platform/framework/gdi/dc.h"

std::string RectText(const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::vector<std::string> CFakeFormView::TakeCalls() {
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
}

// With zoom 200 and scroll.x 10, logical 30 becomes 30 x 200 / 100 - 10 = 50. MulDiv rounds to the
// nearest whole number, so at zoom 50 a logical 5 gives 3, which DPtoLPRect turns back into 6.
void CFakeFormView::LPtoDP(CPoint& point) const {
    if (!mapping) return;
    point = {MulDiv(point.x, zoom, 100) - scroll.x, MulDiv(point.y, zoom, 100) - scroll.y};
}

void CFakeFormView::LPtoDPRect(CRect& rect, CDC*) const {
    CPoint a = rect.TopLeft();
    CPoint b = rect.BottomRight();
    LPtoDP(a);
    LPtoDP(b);
    rect = CRect(a, b);
}

void CFakeFormView::DPtoLPRect(CRect& rect, CDC*) const {
    if (!mapping) return;
    // The inverse adds the scroll before it scales. Zoom is the divisor here, so it must not be 0
    // while mapping.
    rect = CRect(MulDiv(rect.left + scroll.x, 100, zoom), MulDiv(rect.top + scroll.y, 100, zoom),
                 MulDiv(rect.right + scroll.x, 100, zoom), MulDiv(rect.bottom + scroll.y, 100, zoom));
}

void CFakeFormView::SetUpdating(BOOL updating) {
    calls.push_back(updating ? "SetUpdating:1" : "SetUpdating:0");
}

void CFakeFormView::InvalidateArea(const CRect& deviceRect) {
    calls.push_back("InvalidateArea:" + RectText(deviceRect));
}

void CFakeFormView::DrawAreaNow(const CRect& deviceRect) {
    calls.push_back("DrawAreaNow:" + RectText(deviceRect));
}

void CFakeFormView::OnPrepareDC(CDC& dc) {
    if (!mapping) return;
    // The mode comes first, because GDI ignores extents set in its fixed mapping modes.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(zoom, zoom);
    dc.SetViewportOrg(-scroll.x, -scroll.y);
}

void CFakeFormView::SetCursorResource(UINT cursorId) {
    calls.push_back("SetCursor:" + std::to_string(cursorId));
}

CHyperOb* CFakeFormView::FindObjectByCode(const std::string& code, const CRuntimeClass* runtimeClass) const {
    // A null class matches objects of every class; with duplicate codes the first in the list
    // wins.
    for (CHyperOb* object : objects)
        if (object->Code == code && (!runtimeClass || object->IsKindOf(runtimeClass))) return object;
    return nullptr;
}

std::vector<CHyperOb*> CFakeFormView::GetObjectsInRect(const CRect& rect) const {
    std::vector<CHyperOb*> met;
    for (CHyperOb* object : objects) {
        CRect area;
        CRect overlap;
        // IntersectRect fails on an empty overlap, so rectangles that only share an edge do not
        // meet.
        if (overlap.IntersectRect(object->GetRect(area, nullptr), rect)) met.push_back(object);
    }
    return met;
}

void CFakeFormView::SetModified(BOOL modified) {
    calls.push_back("SetModified:" + std::to_string(modified));
}

void CFakeFormView::ShowStatusRect(const CRect& rect) {
    calls.push_back("ShowStatusRect:" + RectText(rect));
}
