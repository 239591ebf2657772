#pragma once
// What the layout view tells its frame's ruler bars and view-change hook. The layout frame implements it
// and hands it to its views (CZedavUvez::SetRulerLink); a view without a frame has none.
#include "platform/framework/geometry.h"

class ILayoutRulerLink {
public:
    virtual ~ILayoutRulerLink() = default;
    // The logical position of the view's client origin on one axis (the ruler bar's origin).
    virtual void SetRulerOrigin(bool horizontal, int logicalOrigin) = 0;
    // The pointer's client position as a mark of width 1 on both ruler controls.
    virtual void SetPointerMark(CPoint clientPoint) = 0;
    // Both ruler bars and their controls are repainted (with erasing).
    virtual void InvalidateRulers() = 0;
    // The frame's view-changed hook (the selection was cleared).
    virtual void OnViewChanged() = 0;
};
