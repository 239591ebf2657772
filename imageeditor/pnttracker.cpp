// The selection frame's tracking: hit, clamping, and the frame in whole image pixels.
#include "imageeditor/pnttracker.h"

#include <algorithm>
#include <cmath>

#include "imageeditor/paintctrl.h"

namespace {
// Handle numbers as HitSelection answers them: corners, then sides, each clockwise. kHitInside
// follows as 8.
enum Hit { kTopLeft, kTopRight, kBottomRight, kBottomLeft, kTop, kRight, kBottom, kLeft };
} // namespace

CPntTracker::CPntTracker(const CPntCtrl& owner, CPoint client)
    : m_owner(owner), m_startingFrame(owner.GetSelection()), m_imageBounds(owner.GetDib().GetBounds()) {
    m_point = owner.ImageToClient(ImagePixel(client));
    m_current = m_point;
    m_hit = owner.HitSelection(client); // the handles lie outside the frame, off the pixel grid
    // There is nowhere to move a selection of the whole image, so a press inside it starts a
    // rubber band; its handles still resize.
    if (m_hit == kHitInside && m_startingFrame == m_imageBounds) m_hit = kHitNothing;
    if (owner.IsReadOnly()) m_hit = kHitNothing;
}

CPoint CPntTracker::ImagePixel(CPoint client) const {
    const double scale = m_owner.GetZoomScale();
    const CPoint origin = m_owner.ImageToClient(CPoint(0, 0));
    if (scale <= 0) return CPoint();
    // Floor, not truncation, keeps pixels left of the image distinct: at scale 4, one client pixel
    // left of the origin is -0.25, so -1 and not 0.
    return CPoint(int(std::floor((client.x - origin.x) / scale)),
                  int(std::floor((client.y - origin.y) / scale)));
}

CSize CPntTracker::PixelDelta(CPoint from, CPoint to) const {
    const CPoint a = ImagePixel(from), b = ImagePixel(to);
    return CSize(b.x - a.x, b.y - a.y);
}

CPoint CPntTracker::ClampPoint(CPoint client) const {
    CRect reach = m_owner.ImageToClient(m_imageBounds);
    reach.InflateRect(kReach, kReach);
    return CPoint(std::clamp(client.x, reach.left, reach.right),
                  std::clamp(client.y, reach.top, reach.bottom));
}

// Only the latest point is stored; the frame is worked out afresh from the starting frame, so
// rounding does not build up over many moves.
CRect CPntTracker::Move(CPoint client) {
    m_current = ClampPoint(client);
    m_moved = true;
    return GetTrackedImageRect();
}

CRect CPntTracker::GetTrackedImageRect() const {
    if (!m_owner.GetDib().IsValid()) return m_startingFrame;
    const CSize d = PixelDelta(m_point, m_current);
    CRect r = m_startingFrame;
    switch (m_hit) {
    case kHitNothing: {
        const CPoint from = ImagePixel(m_point), to = ImagePixel(m_current);
        // The end pixel is not included: dragging from pixel 2 to 5 gives width 3, and staying
        // within one pixel gives an empty frame.
        r = CRect(from, to);
        break;
    }
    case kHitInside:
        r.OffsetRect(d.cx, d.cy);
        return r; // a moved selection may lie partly outside the image
    case kTopLeft:
        r.left += d.cx, r.top += d.cy;
        break;
    case kTopRight:
        r.right += d.cx, r.top += d.cy;
        break;
    case kBottomRight:
        r.right += d.cx, r.bottom += d.cy;
        break;
    case kBottomLeft:
        r.left += d.cx, r.bottom += d.cy;
        break;
    case kTop:
        r.top += d.cy;
        break;
    case kRight:
        r.right += d.cx;
        break;
    case kBottom:
        r.bottom += d.cy;
        break;
    case kLeft:
        r.left += d.cx;
        break;
    default:
        break;
    }
    // ClampPoint lets the pointer go slightly outside, so the edges are held to the image here. An
    // edge dragged past its opposite leaves the frame inverted until GetResult normalizes it.
    r.left = std::clamp(r.left, 0, m_imageBounds.right);
    r.right = std::clamp(r.right, 0, m_imageBounds.right);
    r.top = std::clamp(r.top, 0, m_imageBounds.bottom);
    r.bottom = std::clamp(r.bottom, 0, m_imageBounds.bottom);
    return r;
}

CRect CPntTracker::GetResult() const {
    CRect r = GetTrackedImageRect();
    r.NormalizeRect();
    // A plain click with no hit therefore selects the whole image.
    return r.Width() != 0 && r.Height() != 0 ? r : m_imageBounds;
}
