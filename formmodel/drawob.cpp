/*
 * Adds line, hatch and shadow settings to the base object, carries them along on copying and
 * enlarges the bounds when a shadow is set.
 */
#include "formmodel/drawob.h"

IMPLEMENT_SERIAL(CHyperDrawOb, RUNTIME_CLASS(CHyperOb), 0)

void CHyperDrawOb::CopyFrom(const CHyperBaseOb& other) {
    CHyperOb::CopyFrom(other);
    const auto* drawn = dynamic_cast<const CHyperDrawOb*>(&other);
    // From an object of another class just the base part is copied.
    if (!drawn) return;
    PenWidth = drawn->PenWidth;
    PenStyle = drawn->PenStyle;
    HatchStyle = drawn->HatchStyle;
    ShadowStyle = drawn->ShadowStyle;
}

CRect& CHyperDrawOb::GetBoundingRect(CRect& rect, CDC* dc) {
    CHyperOb::GetBoundingRect(rect, dc);
    int shadow = 0;
    // All four sides move out: 100 x 50 becomes 120 x 70.
    if (GetShadowStyle(&shadow) && shadow != 0) rect.InflateRect(kShadowMargin, kShadowMargin);
    return rect;
}

BOOL CHyperDrawOb::GetPenWidth(int* width) const {
    if (width) *width = PenWidth;
    return TRUE;
}

BOOL CHyperDrawOb::GetPenStyle(int* style) const {
    if (style) *style = PenStyle;
    return TRUE;
}
