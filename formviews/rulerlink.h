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
    // Both ruler bars take the view's zoom percentage (without repainting: an origin follows).
    virtual void SetRulerZoom(int zoom) = 0;
    // A tracked rectangle (client device units) as the marks of both ruler controls: the horizontal one
    // its left edge and width, the vertical one its top edge and height.
    virtual void MarkTrackRect(const CRect& deviceRect) = 0;
    // Both ruler bars and their controls are repainted (with erasing).
    virtual void InvalidateRulers() = 0;
    // The frame's view-changed hook (the selection was cleared).
    virtual void OnViewChanged() = 0;
};
