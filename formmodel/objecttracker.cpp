/*
 * Hit-tests and draws the handles of an object and runs the mouse drags that move, resize or first
 * size it. TrackObject or TrackFromPoint opens a session through TrackHandle, TrackTo feeds it
 * mouse positions, and EndTrack or CancelTrack closes it in FinishTrack. The session lives in
 * m_track, and a second one cannot start while it runs. During the drag of an owned object with a
 * view, m_rect holds device coordinates; AdjustRect keeps the snapped logical rectangle beside it,
 * and FinishTrack puts that one into m_rect if the drag changed anything.
 */
#include "formmodel/objecttracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "formmodel/formutil.h"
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

// Chooses the handles to draw. Away from 100 percent, a zoom below it or a grouped owner leaves
// the corners only. Above it, the middle handles appear if three handles fit along the side with 5
// pixels to spare: with handles of 7, a width of 16 at 150 percent gives 24 - 21 = 3, so the top
// and bottom ones are left out.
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
    // At other zooms only the size of the box is taken from actual size, so handles do not grow
    // with the object; their place comes from the converted rectangle.
    CRect r = m_rect;
    const IFormView* view = GetView();
    if (toDevice && view) {
        view->LPtoDPRect(r, nullptr);
        // HitTest shifts its point by the same scroll position, which keeps boxes and point
        // comparable.
        const CPoint scroll = view->GetDeviceScrollPosition();
        r.OffsetRect(scroll.x, scroll.y);
    }
    *rect = OutsideHandleBox(handle, r, box.Width(), box.Height());
}

void CObjectTracker::GetZoomedRect(CRect* rect) const {
    *rect = m_rect;
    if (m_nStyle == 0) return;
    // The margin is in logical units and so shrinks as the zoom grows: handles of 7 at 200 percent
    // give 8 * 100 / 200 = 4 units, which are again 8 pixels on the screen.
    const int grow = MulDiv(GetHandleSize() + 1, kActualSize, GetZoom());
    rect->InflateRect(grow, grow);
}

// Takes a logical point. The grown rectangle rejects far points first, then the handles are tried,
// and the body comes last, so a handle wins where it overlaps the body.
int CObjectTracker::HitTest(CPoint point) const {
    CRect zoomed;
    GetZoomedRect(&zoomed);
    // PtInRect finds nothing in an inverted rectangle, hence the normalizing here and for the body
    // below.
    zoomed.NormalizeRect();
    if (!zoomed.PtInRect(point)) return hitNothing;
    if (!HandlesShown()) return hitMiddle;
    // The handle boxes are in device units, so a converted copy is tested against them; the body
    // test still needs the logical point.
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
    // PtInRect leaves out the right and bottom edges, so an object of zero width could not be hit
    // at all. Grown by one, 10..10 becomes 9..11 and holds 9 and 10.
    body.InflateRect(1, 1);
    return body.PtInRect(point) ? hitMiddle : hitNothing;
}

void CObjectTracker::Draw(CDC& dc) {
    if (!HandlesShown()) return;
    if (m_owner && m_owner->GroupRecord) {
        // Handles are placed from m_rect, so the group's rectangle stands in for it while they are
        // drawn, and the object's own is put back afterwards.
        const CRect own = m_rect;
        m_rect = m_owner->GroupRecord->m_rect;
        DrawHandles(dc);
        m_rect = own;
        return;
    }
    // A member of a group without the group record draws nothing, leaving the handles to the
    // member that has it.
    if (m_owner && m_owner->GroupID >= 0) return;
    DrawHandles(dc);
}

void CObjectTracker::DrawHandles(CDC& dc) {
    const IFormView* view = GetView();
    const HandleColours colours =
        view ? view->GetHandleColours()
             : HandleColours{RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)};
    // Colours come in pen and brush pairs: entries 0 and 1, or 2 and 3 with kSecondColours. Entry
    // 4 fills marked handles.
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
        // The box is in device pixels, so it is drawn in MM_TEXT, where one unit is one pixel.
        const int mode = dc.SetMapMode(MM_TEXT);
        const CSize windowExt = dc.GetWindowExt();
        const CSize viewportExt = dc.GetViewportExt();
        dc.Rectangle(box);
        // Back to the normal brush, so that a mark colours its own handle only.
        dc.SelectBrush(normal);
        dc.SetMapMode(mode);
        dc.SetWindowExt(windowExt.cx, windowExt.cy);
        dc.SetViewportExt(viewportExt.cx, viewportExt.cy);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// Tracking.

void CObjectTracker::OnChangedRect(const CRect&) {
    // StepTrack sets m_bFinalErase before it calls this, so the last step of a drag clears the
    // flag.
    m_changed = !m_bFinalErase;
}

void CObjectTracker::AdjustRect(int handle, CRect* rect) {
    CRectTracker::AdjustRect(handle, rect);
    if (m_owner) ConstrainOwned(handle, rect);
}

// Takes and returns device coordinates but applies its rules in logical ones. Later steps have the
// last word: the form bounds come first, then the grid, then the aspect ratio, which may take an
// edge off the grid again, and at the end the owner's own limits, which are left out for a
// multiple selection.
void CObjectTracker::ConstrainOwned(int handle, CRect* rect) {
    m_currentHandle = handle;
    IFormView* view = GetView();
    CRect logical = *rect;
    if (view) {
        view->DPtoLPRect(logical, nullptr);
        view->KeepTrackRectInForm(logical, handle != hitMiddle);
    }
    // Alt drops the edge snapping, never the centre snapping of a move.
    if (handle == hitMiddle && view && view->IsSnapToCentre())
        SnapCentreToGrid(handle, &logical);
    else if (!m_track.keys.alt)
        SnapEdgesToGrid(handle, &logical);
    if (m_track.keys.shift && handle != hitMiddle) KeepAspect(handle, &logical);
    if (!view || !view->HasMultiSelection()) m_owner->ConstrainTrackRect(handle, logical);
    // Kept because the way back to device units loses precision: at 50 percent a logical 101 falls
    // on 50.5 pixels. FinishTrack uses this copy.
    m_track.logicalRect = logical;
    m_track.hasLogical = TRUE;
    *rect = logical;
    if (view) {
        view->LPtoDPRect(*rect, nullptr);
        view->MarkTrackOnRulers(*rect);
    }
}

// The ratio comes from m_rectLast, the rectangle before the drag. Starting from 200 by 100, a
// bottom right drag to width 300 sets the height to 100 * 300 / 200 = 150. The top corners move
// the top edge instead, so that the bottom stays put.
void CObjectTracker::KeepAspect(int handle, CRect* rect) const {
    const int oldWidth = m_rectLast.Width();
    const int oldHeight = m_rectLast.Height();
    if (oldWidth == 0 || oldHeight == 0) return; // no ratio to keep
    switch (handle) {
    case hitTopLeft:
    case hitTopRight:
        rect->top = rect->bottom - oldHeight * rect->Width() / oldWidth;
        break;
    case hitTop:
    case hitBottom:
        rect->right = rect->left + oldWidth * rect->Height() / oldHeight;
        break;
    default:
        rect->bottom = rect->top + oldHeight * rect->Width() / oldWidth;
        break;
    }
}

void CObjectTracker::SnapEdgesToGrid(int handle, CRect* rect) {
    const IFormView* view = GetView();
    if (!view) return;
    const int gx = view->GetTrackSnapStepX();
    const int gy = view->GetTrackSnapStepY();
    if (gx <= 0 || gy <= 0) return;
    // Normally only the dragged edges snap. For an owner with empty code all four do on a bottom
    // right drag, the handle TrackFromPoint uses, because there the left and top edges come from
    // the raw press point.
    const bool all = handle == hitBottomRight && m_owner->GetCode().empty();
    const auto among = [handle, all](std::initializer_list<int> handles) {
        return all || std::find(handles.begin(), handles.end(), handle) != handles.end();
    };
    if (among({hitTopLeft, hitBottomLeft, hitLeft, hitMiddle})) SnapToGrid(rect->left, gx);
    if (among({hitTopLeft, hitTopRight, hitTop, hitMiddle})) SnapToGrid(rect->top, gy);
    if (handle == hitMiddle) {
        // A move snaps left and top only and shifts the other two edges from SavedRect by the same
        // distance, so the size cannot change: if left goes from 12 to 24, right goes from 52 to
        // 64.
        const CRect& start = m_owner->SavedRect;
        rect->right = start.right + (rect->left - start.left);
        rect->bottom = start.bottom + (rect->top - start.top);
        return;
    }
    // An edge at the minimum size is not snapped, so the object keeps exactly that size.
    if (among({hitTopRight, hitBottomRight, hitRight}) && rect->Width() != m_sizeMin.cx)
        SnapToGrid(rect->right, gx);
    if (among({hitBottomRight, hitBottomLeft, hitBottom}) && rect->Height() != m_sizeMin.cy)
        SnapToGrid(rect->bottom, gy);
}

namespace {
// The centre of one axis snapped: on a grid line for an even number of steps, midway otherwise.
void SnapAxisCentre(int* low, int* high, int step) {
    const int size = *high - *low;
    int half = step / 2;
    // Sizes up to 3 short of a multiple count as that multiple. With a step of 8, a size of 13
    // gives 16 / 8 = 2, which is even, so the centre goes on a line; a size of 8 keeps half at 4.
    if (size - 3 >= step && ((size + 3) / step) % 2 == 0) half = 0;
    // The half step is added before snapping and taken off afterwards. For 10..18 and a step of 8
    // the centre is 4 + 14 = 18; if that snaps to 16, low becomes 16 - 4 - 4 = 8 and high 16.
    int centre = half + (*low + *high) / 2;
    SnapToGrid(centre, step);
    *low = centre - half - size / 2;
    *high = *low + size;
}
} // namespace

void CObjectTracker::SnapCentreToGrid(int, CRect* rect) {
    const IFormView* view = GetView();
    if (!view) return;
    const int gx = view->GetTrackSnapStepX();
    const int gy = view->GetTrackSnapStepY();
    if (gx <= 0 || gy <= 0) return;
    SnapAxisCentre(&rect->left, &rect->right, gx);
    SnapAxisCentre(&rect->top, &rect->bottom, gy);
}

// Builds the drag outline in device units. The owner's points are relative to its centre, so each
// is scaled first and then shifted to where the centre has moved.
std::vector<CPoint> CObjectTracker::ScaledOutline(const CRect& deviceRect) const {
    const IFormView* view = GetView();
    CRect start = m_rectLast;
    CPoint centre = GetCentre();
    if (view) {
        view->LPtoDPRect(start, nullptr);
        view->LPtoDP(centre);
    }
    const int oldWidth = start.Width();
    const int oldHeight = start.Height();
    const int newWidth = deviceRect.Width();
    const int newHeight = deviceRect.Height();
    // A side that was 0 has no ratio and keeps scale 1, which also avoids dividing by zero.
    double sx = oldWidth ? double(newWidth) / oldWidth : 1.0;
    double sy = oldHeight ? double(newHeight) / oldHeight : 1.0;
    CPoint shift(deviceRect.left - start.left, deviceRect.top - start.top);
    // Resizing moves the centre by half the growth: from width 100 to 150 with the left edge
    // fixed, that is 25.
    if (sx != 1.0) shift.x += (newWidth - oldWidth) / 2;
    if (sy != 1.0) shift.y += (newHeight - oldHeight) / 2;
    // Without ExtraFlag an inverted rectangle does not mirror the outline.
    if (!m_owner->ExtraFlag) {
        sx = std::fabs(sx);
        sy = std::fabs(sy);
    }
    shift.Offset(centre.x, centre.y);
    // The outline is in logical units: at another zoom it is scaled to the device as well.
    const double zoom = double(GetZoom()) / kActualSize;
    std::vector<CPoint> source;
    if (view && view->HasMultiSelection())
        m_owner->GetSelectionOutline(source);
    else
        m_owner->GetOutline(&source);
    // An owner without an outline gets a closed box around the centre, its first corner repeated
    // at the end.
    if (source.empty()) {
        const int hw = m_rectLast.Width() / 2;
        const int hh = m_rectLast.Height() / 2;
        source = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
    }
    std::vector<CPoint> points;
    points.reserve(source.size());
    for (const CPoint& p : source) {
        // Separators pass unchanged; scaled and shifted they would no longer be recognized.
        if (p == kOutlineSeparator) {
            points.push_back(p);
            continue;
        }
        points.push_back({int(p.x * sx * zoom + 0.5) + shift.x, int(p.y * sy * zoom + 0.5) + shift.y});
    }
    return points;
}

// An erase pass hands the window an empty band or outline. Without an owner the plain band is used
// and m_rectLast follows it; with one, m_rectLast stays at the starting rectangle that
// ScaledOutline and KeepAspect measure from.
void CObjectTracker::DrawTrackerRect(const CRect& rect, ITrackWindow& window) {
    const BOOL erase = m_bErase || m_bFinalErase;
    if (!m_owner) {
        CRect band = rect;
        band.NormalizeRect();
        if (erase) window.ShowTrackBand(CRect());
        if (!m_bErase) window.ShowTrackBand(band);
        m_rectLast = band;
        return;
    }
    std::vector<CPoint> points = ScaledOutline(rect);
    window.ShowTrackOutline(erase ? std::vector<CPoint>() : points);
    if (m_bFinalErase)
        m_outline.clear();
    else
        m_outline = std::move(points);
}

BOOL CObjectTracker::TrackHandle(int handle, ITrackWindow& window, CPoint devicePoint) {
    if (IsTracking() || window.IsMouseGrabbedElsewhere()) return FALSE;
    // This resets the whole session, so callers set kind and savedRect after TrackHandle has
    // succeeded.
    m_track = TrackSession{};
    m_track.window = &window;
    m_track.handle = handle;
    m_track.startSize = m_rect.Size();
    m_track.startRect = m_rect;
    m_track.pressPoint = devicePoint;
    window.CaptureTrackMouse(TRUE);
    const Edges edges = GetModifyEdges(handle);
    // The distance from the mouse to the grabbed edge is kept, so the edge does not jump: pressed
    // at 103 with the edge at 100, moving to 110 puts it at 107.
    m_track.offset = {edges.x ? devicePoint.x - *edges.x : 0, edges.y ? devicePoint.y - *edges.y : 0};
    m_bErase = FALSE;
    m_bFinalErase = FALSE;
    return TRUE;
}

void CObjectTracker::StepTrack(CPoint devicePoint, TrackKeys keys, BOOL final) {
    m_track.keys = keys;
    const CRect previous = m_rect;
    const Edges edges = GetModifyEdges(m_track.handle);
    if (edges.x) *edges.x = devicePoint.x - m_track.offset.x;
    if (edges.y) *edges.y = devicePoint.y - m_track.offset.y;
    // The mouse sets only one corner in a move; the opposite one is rebuilt from the starting size
    // before AdjustRect sees the rectangle.
    if (m_track.handle == hitMiddle) {
        m_rect.right = m_rect.left + m_track.startSize.cx;
        m_rect.bottom = m_rect.top + m_track.startSize.cy;
    }
    AdjustRect(m_track.handle, &m_rect);
    m_bFinalErase = final;
    const bool changed = m_rect != previous;
    if (changed || final) {
        // The old shape is erased before the new one is drawn, and only if something has been
        // drawn.
        if (m_track.drawn) {
            m_bErase = TRUE;
            DrawTrackerRect(previous, *m_track.window);
        }
        OnChangedRect(previous);
        // The final step does not count as drawing, so a press and release without a drawn move
        // leaves this unset and FinishTrack restores the starting rectangle.
        if (!final) m_track.drawn = TRUE;
    }
    if (final || !changed) return;
    m_bErase = FALSE;
    DrawTrackerRect(m_rect, *m_track.window);
}

void CObjectTracker::TrackTo(CPoint devicePoint, TrackKeys keys) {
    if (IsTracking()) StepTrack(devicePoint, keys, FALSE);
}

BOOL CObjectTracker::EndTrack(CPoint devicePoint, TrackKeys keys) {
    if (!IsTracking()) return FALSE;
    StepTrack(devicePoint, keys, TRUE);
    return FinishTrack(FALSE);
}

void CObjectTracker::CancelTrack() {
    if (IsTracking()) FinishTrack(TRUE);
}

BOOL CObjectTracker::FinishTrack(BOOL cancelled) {
    // The rest works on a copy, because the session is cleared before the mouse is released; a
    // CancelTrack arriving during the release then finds nothing to finish.
    const TrackSession track = m_track;
    if (cancelled && track.drawn) {
        m_bErase = TRUE;
        m_bFinalErase = TRUE;
        DrawTrackerRect(m_rect, *track.window);
    }
    m_track = TrackSession{};
    track.window->CaptureTrackMouse(FALSE);
    if (cancelled || !track.drawn) m_rect = track.startRect;
    m_bErase = FALSE;
    m_bFinalErase = FALSE;
    const bool changed = m_rect != track.startRect;
    if (changed) {
        if (m_owner && track.hasLogical) m_rect = track.logicalRect;
        return TRUE;
    }
    // With no change the rectangle from before the session returns. A plain click in
    // TrackFromPoint also shifts it by the press point less half its size: 0..40 clicked at 100
    // becomes 80..120. The result is FALSE even then.
    m_rect = track.savedRect;
    if (track.kind == TrackKind::point && !cancelled)
        m_rect.OffsetRect(track.pressPoint.x - m_rect.Width() / 2, track.pressPoint.y - m_rect.Height() / 2);
    return FALSE;
}

BOOL CObjectTracker::TrackObject(ITrackWindow& window, CPoint devicePoint, BOOL allowInvert) {
    if (IsTracking()) return FALSE;
    const CRect saved = m_rect;
    IFormView* view = GetView();
    // The mouse point is in device units, so m_rect is converted for the hit test and the drag.
    // Each early return below must put the saved rectangle back.
    if (m_owner && view) view->LPtoDPRect(m_rect, nullptr);
    int handle = CRectTracker::HitTest(devicePoint);
    if (handle == hitNothing) {
        m_rect = saved;
        return FALSE;
    }
    if (m_owner) {
        const bool resizes = m_owner->IsFlag2Active() && !(view && view->IsSnapToCentre());
        // When the owner may not be resized, or the view snaps centres, grabbing a handle moves
        // the object instead.
        if (handle != hitMiddle && !resizes) handle = hitMiddle;
        m_rectLast = saved;
    }
    m_bAllowInvert = allowInvert;
    if (!TrackHandle(handle, window, devicePoint)) {
        m_rect = saved;
        return FALSE;
    }
    m_track.kind = TrackKind::object;
    m_track.savedRect = saved;
    return TRUE;
}

BOOL CObjectTracker::TrackFromPoint(ITrackWindow& window, int x, int y, BOOL allowInvert) {
    if (IsTracking()) return FALSE;
    const CRect saved = m_rect;
    // Starts as an empty rectangle at the press point and grows by its bottom right corner. The
    // former rectangle goes to m_rectLast for an owned object, so the outline is scaled from its
    // size.
    m_rect = CRect(x, y, x, y);
    if (m_owner) m_rectLast = saved;
    m_bAllowInvert = allowInvert;
    if (!TrackHandle(hitBottomRight, window, CPoint(x, y))) {
        m_rect = saved;
        return FALSE;
    }
    m_track.kind = TrackKind::point;
    m_track.savedRect = saved;
    return TRUE;
}
