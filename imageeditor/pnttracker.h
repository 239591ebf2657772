#pragma once
// The selection frame of the paint control, tracked as button-down, moves and button-up instead of a
// modal loop. It works in the control's zoomed and scrolled client pixels and keeps the frame on whole
// image pixels; the pointer is never moved: a point outside the image (grown by the margin) is clamped.
#include "platform/framework/geometry.h"

class CPntCtrl;

class CPntTracker {
public:
    static constexpr int kHitNothing = -1;
    static constexpr int kHitInside = 8;
    // Client pixels the tracked point may lie outside the image.
    static constexpr int kReach = 5;

    // A tracker for a button-down at `client`: the hit is that of the owner's selection frame, -1 when
    // the selection covers the whole image or the owner is read-only.
    CPntTracker(const CPntCtrl& owner, CPoint client);

    int GetHit() const { return m_hit; }
    bool IsRubberBand() const { return m_hit == kHitNothing; }
    const CRect& GetStartingFrame() const { return m_startingFrame; }
    // A pointer move: answers the tracked frame in image pixels.
    CRect Move(CPoint client);
    // The frame the tracking would give now, in image pixels.
    CRect GetTrackedImageRect() const;
    // Whether the frame differs from the starting frame.
    bool HasChanged() const { return m_moved && GetTrackedImageRect() != m_startingFrame; }
    // The frame at the end of a successful tracking: the tracked frame when it has an area, else the
    // image bounds.
    CRect GetResult() const;
    CPoint ClampPoint(CPoint client) const;

private:
    // Whole image pixels between two client points (floored, also left of or above the image).
    CSize PixelDelta(CPoint from, CPoint to) const;
    CPoint ImagePixel(CPoint client) const;

    const CPntCtrl& m_owner;
    int m_hit = kHitNothing;
    CRect m_startingFrame;
    CRect m_imageBounds;
    CPoint m_point;   // the button-down point on its pixel's top-left corner, client pixels
    CPoint m_current; // the clamped pointer, client pixels
    bool m_moved = false;
};
