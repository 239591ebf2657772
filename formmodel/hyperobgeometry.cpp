// The geometry of a form object: its rectangle through the tracker, rotation and outline, the areas it
// invalidates, hit tests and cursors.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "formmodel/formutil.h"
#include "formmodel/groupinfo.h"
#include "formmodel/hyperob.h"
#include "formmodel/snappoints.h"
#include "platform/framework/gdi/dc.h"

namespace {
// Keeps the object's rectangle in a tracker made on first use and derives the other shapes from
// it: the unrotated frame, an outline relative to the centre and a rotated outline in absolute
// points. SetObjectRect stores a new rectangle and lets AfterRectChange adjust the frame or the
// angle; RecalcRect then rebuilds the outlines and takes the rectangle back from them. SaveRects
// must run before a change so that InvalidateSaved can repaint the old place, while Invalidate
// covers the present one. Hit tests start from the tracker and are narrowed by group, rotation and
// view mode, and the cursor follows from the hit.
constexpr int kInitialSize = 50;
constexpr int kInvalidateMargin = 3;
// Stays in place when GetHatchStyle supplies nothing, and then selects a solid brush.
constexpr int kNoHatch = 99;
constexpr int kMinimumTextPixels = 9;
constexpr int kActualSize = 100;
constexpr int kHitBorder = 18; // the window hit code of a border, taken as the client area
constexpr int kHitClient = 1;
// The sizing cursors of the system, by handle.
constexpr UINT kSizeNwSe = 32642;
constexpr UINT kSizeNeSw = 32643;
constexpr UINT kSizeWe = 32644;
constexpr UINT kSizeNs = 32645;
constexpr UINT kSizeAll = 32646;

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int RoundHalfUp(double value) {
    return int(std::floor(value + 0.5));
}
} // namespace

// At 90 degrees the relative point (10, 0) becomes (0, 10) before the centre is added.
void RotatePoints(const CPoint* source, CPoint* target, int count, double angle, int cx, int cy) {
    const double r = DegreesToRadians(NormalizeDegrees(angle));
    const double c = std::cos(-r);
    const double s = std::sin(-r);
    const bool inPlace = source == target;
    for (int i = 0; i < count; ++i) {
        // Both coordinates are read before the target is written, which is what allows source and
        // target to be the same array.
        double x = source[i].x;
        double y = source[i].y;
        if (inPlace) {
            x -= cx;
            y -= cy;
        }
        target[i] = {RoundHalfUp(c * x + s * y + cx), RoundHalfUp(-s * x + c * y + cy)};
    }
}

CRect& PointsBoundingRect(CRect& rect, const CPoint* points, int count) {
    // Starts inside out so that the first point replaces all four sides. Right and bottom end up
    // as the largest coordinates themselves, not one past them.
    rect = CRect(kNoBoundingPoint, kNoBoundingPoint, -kNoBoundingPoint, -kNoBoundingPoint);
    for (int i = 0; i < count; ++i) {
        rect.left = std::min(rect.left, points[i].x);
        rect.top = std::min(rect.top, points[i].y);
        rect.right = std::max(rect.right, points[i].x);
        rect.bottom = std::max(rect.bottom, points[i].y);
    }
    return rect;
}

// Resets owner, handle size and style even on an existing tracker. Code that only needs the
// tracker to exist calls EnsureTrackerKeepingStyle, which leaves a present style alone.
CObjectTracker* CHyperOb::EnsureTracker() {
    if (!Tracker) {
        Tracker = std::make_unique<CObjectTracker>();
        Tracker->m_rect = CRect(0, 0, kInitialSize, kInitialSize);
    }
    Tracker->m_owner = this;
    Tracker->m_nHandleSize = CObjectTracker::kObjectHandleSize;
    Tracker->m_nStyle = 0;
    return Tracker.get();
}

CRect& CHyperOb::GetRect(CRect& rect, CDC* dc) const {
    rect = Tracker ? Tracker->m_rect : CRect();
    if (dc && !dc->IsPrinting() && View && View->IsMapping()) View->LPtoDPRect(rect, dc);
    return rect;
}

CRect CHyperOb::DeviceArea(CRect area) const {
    if (View) View->LPtoDPRect(area, nullptr);
    return area;
}

// A nonzero angle is not enough: an object that cannot rotate, or one of a special kind, counts as
// unrotated whatever its tracker holds.
BOOL CHyperOb::IsRotated() const {
    return CanRotate() && Tracker && Tracker->m_angle != 0.0 && !HasSpecialKind();
}

// A rotated object can be resized only when ResizeRotates says that its new rectangle is turned
// into an angle.
BOOL CHyperOb::CanResize() const {
    return !CanRotate() || !Tracker || Tracker->m_angle == 0.0 || HasSpecialKind() || ResizeRotates();
}

void CHyperOb::SetObjectRect(const CRect& rect) {
    CObjectTracker* tracker = EnsureTrackerKeepingStyle();
    const CRect old = tracker->m_rect;
    // The view is told before the new rectangle is stored, so GetRect still gives the old one
    // during these calls. Moving (10, 10, 60, 60) to (20, 10, 70, 60) reports a move only, while
    // changing just the left edge reports both. Nothing is reported during tracking or for an
    // object without a code.
    if (View && !View->IsTracking() && !Code.empty() && rect != old) {
        if (rect.TopLeft() != old.TopLeft()) View->OnObjectMoved(this);
        if (rect.Size() != old.Size()) View->OnObjectResized(this);
    }
    tracker->m_rect = rect;
    // The group follows the top-left corner, so a change of only the right or bottom edge leaves
    // it in place.
    if (GroupRecord) GroupRecord->m_rect.OffsetRect(rect.left - old.left, rect.top - old.top);
    AfterRectChange(old);
}

CObjectTracker* CHyperOb::EnsureTrackerKeepingStyle() {
    if (Tracker) return Tracker.get();
    return EnsureTracker();
}

// Needs an existing tracker, which SetObjectRect guarantees, and the rectangle from before the
// change.
void CHyperOb::AfterRectChange(const CRect& old) {
    const CRect now = Tracker->m_rect;
    if (!IsRotated()) {
        SetUnrotatedRect(now);
        return;
    }
    if (!ResizeRotates() || now.Size() == old.Size()) {
        // The rectangle of a rotated object is the box around it, not its frame, so the frame
        // takes over only the shift. A frame (0, 0, 100, 20) turned by 90 degrees about its centre
        // has the box (40, -40, 60, 60); moving the box by 5 moves the frame by 5.
        CRect frame = Tracker->m_frameRect;
        frame.OffsetRect(now.left - old.left, now.top - old.top);
        SetUnrotatedRect(frame);
        return;
    }
    SetRotateAngle(AngleForRect(old));
}

void CHyperOb::SetUnrotatedRect(const CRect& rect) {
    EnsureTrackerKeepingStyle()->m_frameRect = rect;
}

void CHyperOb::SetFrameRect(const CRect& rect) {
    // UpdateOutline compares this rectangle's size with the frame's to tell whether the outline is
    // still current.
    EnsureTrackerKeepingStyle()->m_secondRect = rect;
}

void CHyperOb::SetRotateAngle(double angle) {
    // Only stores the angle; the rotated outline and the rectangle stay as they were until
    // RecalcRect runs.
    EnsureTrackerKeepingStyle()->m_angle = angle;
}

void CHyperOb::RecalcRect() {
    CObjectTracker* tracker = EnsureTrackerKeepingStyle();
    GetPointData();
    // Must come before the bounding box is taken, which reads the points rebuilt here.
    BuildRotatedOutline();
    // The count check keeps an outline without points from storing the inside-out start values of
    // PointsBoundingRect as the rectangle.
    if (IsRotated() && OutlineCount > 1)
        PointsBoundingRect(tracker->m_rect, RotatedOutline.data(), int(RotatedOutline.size()));
    else
        tracker->m_rect = tracker->m_frameRect;
}

void CHyperOb::BuildOutline() {
    const CObjectTracker* tracker = EnsureTrackerKeepingStyle();
    // Once there is an angle, m_rect may be the enlarged box around the rotated shape, so the size
    // has to come from the frame.
    const CRect& basis = tracker->m_angle != 0.0 ? tracker->m_frameRect : tracker->m_rect;
    const int hw = basis.Width() / 2;
    const int hh = basis.Height() / 2;
    // The fifth point repeats the first so that a polyline closes. Halves are whole numbers: a
    // width of 51 gives -25 to 25.
    Outline = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
    OutlineCount = int(Outline.size());
}

void CHyperOb::UpdateOutline() {
    const CObjectTracker* tracker = EnsureTrackerKeepingStyle();
    // The points are relative to the centre, so a pure move keeps them valid and only a new size
    // forces a rebuild.
    if (!Outline.empty() && tracker->m_secondRect.Size() == tracker->m_frameRect.Size()) return;
    BuildOutline();
    SetFrameRect(tracker->m_frameRect);
}

void CHyperOb::BuildRotatedOutline() {
    UpdateOutline();
    // An unrotated object is left with an empty list, so users of RotatedOutline check IsRotated
    // or accept no points.
    RotatedOutline.clear();
    if (!IsRotated()) return;
    // OutlineCount must equal the size of Outline, also in a class that builds its own outline.
    RotatedOutline.resize(std::size_t(OutlineCount));
    const CPoint centre = Tracker->GetCentre();
    RotatePoints(Outline.data(), RotatedOutline.data(), OutlineCount, Tracker->m_angle, centre.x, centre.y);
}

int CHyperOb::GetOutline(std::vector<CPoint>* points) {
    if (!points) {
        if (View && View->HasMultiSelection()) {
            std::vector<CPoint> joined;
            // The joined points are built only to be counted, separators included: two plain
            // rectangles give 12.
            return GetSelectionOutline(joined);
        }
        return OutlineCount;
    }
    if (IsRotated()) {
        const CPoint centre = Tracker->GetCentre();
        points->clear();
        // RotatedOutline is absolute, so the centre is taken off again to match the unrotated
        // case.
        for (const CPoint& p : RotatedOutline)
            points->push_back({p.x - centre.x, p.y - centre.y});
    } else {
        *points = Outline;
    }
    return int(points->size());
}

int CHyperOb::GetSelectionOutline(std::vector<CPoint>& points) {
    points.clear();
    if (!View) return 0;
    const CRect last = EnsureTrackerKeepingStyle()->m_rectLast;
    for (CHyperOb* object : View->GetMultiSelection()) {
        std::vector<CPoint> own;
        object->GetOutline(&own);
        CRect rect;
        object->GetRect(rect, nullptr);
        // The offset runs from the centre of m_rectLast to the object's centre. For (0, 0, 100,
        // 100) and an object at (10, 20, 30, 60) it is 10 - 40 = -30 across and 20 - 30 = -10
        // down.
        const int dx = rect.left - last.left - (last.Width() - rect.Width() + 1) / 2;
        const int dy = rect.top - last.top - (last.Height() - rect.Height() + 1) / 2;
        for (const CPoint& p : own)
            points.push_back({p.x + dx, p.y + dy});
        points.push_back(kOutlineSeparator);
    }
    return int(points.size());
}

void CHyperOb::DrawOutline(CDC& dc) {
    int penWidth = 1;
    int penStyle = PS_SOLID;
    int hatch = kNoHatch;
    GetPenWidth(&penWidth);
    GetPenStyle(&penStyle);
    GetHatchStyle(&hatch);
    COLORREF fore;
    COLORREF back;
    GetForeColor(fore);
    GetBackColor(back);
    // With a pen width of 0 the border takes the fill colour and so does not stand out.
    const COLORREF penColour = penWidth == 0 ? back : fore;
    const DCPen oldPen = dc.SelectPen({penStyle, penWidth, penColour});
    const DCBrush oldBrush = dc.SelectBrush(hatch == kNoHatch ? DCBrush{BS_SOLID, back, 0}
                                                              : DCBrush{BS_HATCHED, penColour, hatch});
    const int count = int(RotatedOutline.size());
    if (IsBackColorDefault()) {
        // A polyline fills nothing, and the transparent mode leaves the gaps of a dashed pen
        // unpainted, so what lies behind stays visible.
        const int mode = dc.SetBkMode(TRANSPARENT);
        dc.Polyline(RotatedOutline.data(), count);
        dc.SetBkMode(mode);
    } else {
        const COLORREF previous = dc.SetBkColor(back);
        dc.Polygon(RotatedOutline.data(), count);
        dc.SetBkColor(previous);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void CHyperOb::SaveRects() {
    GetRect(SavedRect, nullptr);
    GetBoundingRect(SavedBoundingRect, nullptr);
}

CRect& CHyperOb::GetBoundingRect(CRect& rect, CDC* dc) {
    CObjectTracker* tracker = EnsureTrackerKeepingStyle();
    if (View && View->IsEditMode()) {
        tracker->GetZoomedRect(&rect);
        int margin = 0;
        if (GroupRecord) {
            // The distance by which the zoomed rectangle passes the object's own bottom is carried
            // over to the group: bottoms of 64 and 60 give a margin of 4 on each side of the
            // group's rectangle.
            margin = rect.bottom - tracker->m_rect.bottom;
            rect = GroupRecord->m_rect;
        }
        if (const CSnapPointSet* anchors = GetAnchorSet(FALSE)) {
            const CSize extent = anchors->GetOutsideExtent();
            margin = std::max(margin, std::max(extent.cx, extent.cy));
        }
        rect.InflateRect(margin, margin);
    } else {
        rect = tracker->m_rect;
    }
    if (dc && !dc->IsPrinting() && View && View->IsMapping()) {
        View->LPtoDPRect(rect, dc);
        // Mapping can shrink a thin object to nothing; one unit on each side keeps an area that
        // can be clipped or repainted.
        if (rect.Width() == 0) rect.InflateRect(1, 0);
        if (rect.Height() == 0) rect.InflateRect(0, 1);
    }
    return rect;
}

CRect& CHyperOb::GetStatusRect(CRect& rect, BOOL flag) {
    if (GroupRecord && !flag)
        rect = GroupRecord->m_rect;
    else
        GetRect(rect, nullptr);
    if (!View || !View->IsSnapToCentre()) return rect;
    // Keeps a grid of zero from causing a division by zero.
    const int gx = std::max(1, View->GetGridX());
    const int gy = std::max(1, View->GetGridY());
    const int left = rect.left;
    const int top = rect.top;
    // Gives the grid cell, counted from 1, instead of coordinates: left 25 on a grid of 10 becomes
    // 3, with right 4.
    rect = CRect(left / gx + 1, top / gy + 1, left / gx + 2, top / gy + 2);
    if (HasSpecialKind() && !View->HasMultiSelection()) rect.SetRectEmpty();
    return rect;
}

CRect& CHyperOb::GetGroupOrOwnRect(CRect& rect, CDC* dc) {
    if (GroupRecord && GroupRecord->GetAnchorSet(FALSE)) {
        rect = GroupRecord->m_rect;
        return rect;
    }
    return GetRect(rect, dc);
}

BOOL CHyperOb::IntersectsRect(const CRect& rect) {
    CRect own;
    GetRect(own, nullptr);
    // An intersection with a rectangle of no width is empty, so a vertical line at x = 10 is
    // tested as 9 to 11.
    own.InflateRect(1, 1);
    CRect met;
    return met.IntersectRect(own, rect);
}

void CHyperOb::Invalidate(CRect* rectOut) {
    CRect area;
    GetBoundingRect(area, nullptr);
    area.InflateRect(kInvalidateMargin, kInvalidateMargin);
    area = DeviceArea(area);
    // With direct drawing nothing is invalidated, but the caller still receives the area.
    if (View && !View->IsDirectDraw()) View->InvalidateArea(area);
    if (rectOut) *rectOut = area;
}

void CHyperOb::InvalidateSaved(CRect* rectOut) {
    CRect area = SavedBoundingRect;
    area.InflateRect(kInvalidateMargin, kInvalidateMargin);
    if (View && View->IsEditMode() && Tracker) {
        CRect handle;
        Tracker->GetHandleRectAtActualSize(CRectTracker::hitTopLeft, &handle);
        // Selection handles reach past the saved rectangle, so in edit mode the area grows by one
        // handle width to erase them too.
        area.InflateRect(handle.Width(), handle.Width());
    }
    area = DeviceArea(area);
    if (View && !View->IsDirectDraw()) View->InvalidateArea(area);
    if (rectOut) *rectOut = area;
}

void CHyperOb::ClipToObject(CDC& dc) {
    if (View && View->IsMapping()) return;
    // Intersecting can only narrow a clip region, so the earlier one is removed first.
    dc.SelectClipRect(nullptr);
    CRect area;
    dc.IntersectClipRect(GetBoundingRect(area, nullptr));
}

int CHyperOb::HitTest(int x, int y) {
    // A group member answers for the whole group and never reports a handle, so it cannot be
    // resized alone.
    if (GroupRecord)
        return GroupRecord->m_rect.PtInRect({x, y}) ? CRectTracker::hitMiddle : CRectTracker::hitNothing;
    int hit = EnsureTrackerKeepingStyle()->HitTest({x, y});
    const BOOL freeRotate = View && View->IsFreeRotate();
    if (!freeRotate) {
        const BOOL rotationApplies = View && View->IsRotationEditing(this) && IsFlag2Active();
        // Without rotation editing a handle hit is final; only a hit on the body goes on to the
        // polygon test.
        if (!rotationApplies && hit != CRectTracker::hitMiddle) return hit;
        if (!CanResize() && hit >= CRectTracker::hitTopLeft && hit <= CRectTracker::hitLeft)
            hit = CRectTracker::hitNothing;
    }
    // The corners of the box around a rotated shape lie outside the shape and count as a miss.
    if (hit == CRectTracker::hitMiddle && IsRotated() && !PointInRotatedOutline({x, y}))
        hit = CRectTracker::hitNothing;
    if (hit >= CRectTracker::hitTopLeft && hit <= CRectTracker::hitLeft && !(View && View->IsEditMode()))
        hit = CRectTracker::hitMiddle;
    return hit;
}

BOOL CHyperOb::PointInRotatedOutline(CPoint point) const {
    // Winding-number test of the closed polygon.
    int winding = 0;
    const std::size_t n = RotatedOutline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CPoint a = RotatedOutline[i];
        // Wraps from the last point to the first; when the outline already repeats its first
        // point, this edge has no length and adds nothing.
        const CPoint b = RotatedOutline[(i + 1) % n];
        // The products are formed in 64 bits so that large coordinates do not overflow.
        const long long cross = 1LL * (b.x - a.x) * (point.y - a.y) - 1LL * (point.x - a.x) * (b.y - a.y);
        // Each edge includes its end with the smaller y and leaves out the other, so a corner
        // shared by two edges is not counted twice.
        if (a.y <= point.y) {
            if (b.y > point.y && cross > 0) ++winding;
        } else if (b.y <= point.y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

BOOL CHyperOb::SetEditCursor(int x, int y) {
    if (!View || !View->IsTextEditing() || !CanEditText() || !TextRect.PtInRect({x, y})) return FALSE;
    if (View->GetZoom() < kActualSize) {
        LOGFONT font;
        GetFont(font, TRUE);
        const int height = std::abs(int(font.lfHeight));
        // Below about nine pixels text is too small to edit: a height of 12 needs a zoom of at
        // least 75. The zero test has to come before the division.
        if (height == 0 || View->GetZoom() < kMinimumTextPixels * kActualSize / height) return FALSE;
    }
    View->SetCursorResource(kIBeamCursor);
    return TRUE;
}

BOOL CHyperOb::SetCursorAt(int x, int y, int hitCode) {
    if (!View) return FALSE;
    if (View->IsTextEditing() && TextRect.PtInRect({x, y})) return TRUE;
    if (SetEditCursor(x, y)) return TRUE;
    if (View->IsPassThrough()) return FALSE;
    const int h = HitTest(x, y);
    if (View->IsFreeRotate()) {
        View->SetCursorResource(h >= CRectTracker::hitTopLeft && h <= CRectTracker::hitLeft
                                    ? kRotateHandleCursor
                                    : kRotateCursor);
        return TRUE;
    }
    // For a group member only the body counts, since its handles do not resize it.
    if (h != CRectTracker::hitNothing && ((!GroupRecord && CanResize()) || h == CRectTracker::hitMiddle)) {
        if (!CanResize()) {
            View->SetCursorResource(kMoveCursor);
            return TRUE;
        }
        if (hitCode == kHitBorder) hitCode = kHitClient;
        // Any other window part is left to the caller, with the cursor unchanged.
        if (hitCode != kHitClient) return FALSE;
        // Ordered by the tracker's handle numbers: the four corners clockwise from the top left,
        // then top, right, bottom and left. The body's number lies past the end, so it is tested
        // before the table is read.
        static constexpr UINT kHandleCursors[] = {kSizeNwSe, kSizeNeSw, kSizeNwSe, kSizeNeSw,
                                                  kSizeNs,   kSizeWe,   kSizeNs,   kSizeWe};
        View->SetCursorResource(h == CRectTracker::hitMiddle ? kSizeAll : kHandleCursors[h]);
        return TRUE;
    }
    View->SetCursorResource(kArrowCursor);
    // The arrow is set, yet FALSE tells the caller that the object did not claim the point.
    return FALSE;
}
