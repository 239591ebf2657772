/*
 * Does the arithmetic behind layout commands: aligning, sizing and spacing rectangles, planning
 * arrow-key moves, and reordering controls. The functions keep no state; callers pass the values
 * in and apply the results. PlanKeyMove builds on ApplyArrowKey and KeepRectInArea, while the two
 * ordering functions start from SortByArrayOrder. Orders are lists of old indices, with position 0
 * at the front.
 */
#include "formviews/layoutgeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "formmodel/formutil.h"

// Returns TRUE when the mode changes the size and FALSE when it moves the rectangle. For a size
// mode the top left corner stays and offset is zero; otherwise out is rect shifted by offset.
BOOL AlignRect(int mode, const CRect& reference, const CRect& rect, CRect& out, CSize& offset,
               const CSize* given) {
    out = rect;
    offset = CSize(0, 0);
    const CRect& rf = reference;
    const CRect& r = rect;
    switch (mode) {
    case kAlignBottom:
        offset.cy = rf.bottom - r.bottom;
        break;
    case kAlignLeft:
        offset.cx = rf.left - r.left;
        break;
    case kAlignRight:
        offset.cx = rf.right - r.right;
        break;
    case kAlignTop:
        offset.cy = rf.top - r.top;
        break;
    case kAlignHorzCentre:
        // Centring on a horizontal line moves the rectangle vertically. A reference from 10 to 30
        // and a rectangle from 0 to 10 have centres 20 and 5, so cy is 15.
        offset.cy = (rf.top + rf.Height() / 2) - (r.top + r.Height() / 2);
        break;
    case kAlignVertCentre:
        offset.cx = (rf.left + rf.Width() / 2) - (r.left + r.Width() / 2);
        break;
    case kSameSize:
        out.right = r.left + rf.Width();
        out.bottom = r.top + rf.Height();
        return TRUE;
    case kSameHeight:
        out.bottom = r.top + rf.Height();
        return TRUE;
    case kSameWidth:
        out.right = r.left + rf.Width();
        return TRUE;
    default:
        // An unlisted mode moves by the given offset, or not at all when given is null.
        if (given) offset = *given;
        break;
    }
    out.OffsetRect(offset);
    return FALSE;
}

namespace {

int ScaleOffset(int value, int oldStart, double factor, int newStart) {
    // Adding 0.5 before cutting rounds a product of zero or more to the nearest integer. Value 15
    // from start 10 at factor 1.5 is 7.5, which becomes 8; with a new start of 20 the result is
    // 28.
    return int(std::trunc((value - oldStart) * factor + 0.5)) + newStart;
}

// One axis of KeepRectInArea: low/high are the rectangle's edges, areaLow/areaHigh the area's.
BOOL KeepAxis(int& low, int& high, int areaLow, int areaHigh, int step, BOOL snapToGrid, BOOL resize,
              BOOL keepEdge) {
    // A rectangle nearly as large as the area is left alone, even if it sticks out. With an area
    // of 100 and a step of 10, that begins at an extent of 90.
    if (high - low >= (areaHigh - areaLow) - step) return FALSE;
    const auto stepInside = [&](int& edge) {
        if (snapToGrid && !keepEdge && step != 0 && edge % step != 0) edge += step;
    };
    if (low < areaLow) {
        // A move shifts both edges and keeps the extent, while a resize pulls in the outer edge
        // alone. For an area starting at 0, an extent from -5 to 15 becomes 0 to 20 or, off the
        // grid rules, 0 to 15.
        if (!resize) {
            high += areaLow - low;
            low = areaLow;
        } else {
            low = areaLow;
            stepInside(low);
        }
    } else if (high < areaLow) {
        // Since low is not below the area here, this is reached only by a reversed rectangle whose
        // high edge lies before its low one.
        high = areaLow;
        stepInside(high);
    } else if (areaHigh < high) {
        if (!resize) {
            low -= high - areaHigh;
            high = areaHigh;
        } else {
            high = areaHigh;
        }
    } else if (areaHigh < low) {
        // This too needs a reversed rectangle: high is within the limit while low is beyond it.
        low = areaHigh;
    } else {
        return FALSE;
    }
    return TRUE;
}

} // namespace

// Both edges are scaled from the old rectangle's start, so members that share an edge still share
// it afterwards. Growing 0..100 to 50..250 doubles the offsets, and a member at 10..30 lands at
// 70..110.
CRect ResizeMemberRect(const CRect& member, const CRect& oldRect, const CRect& newRect) {
    CRect r = member;
    // An axis with no extent has no scale factor, so the member keeps its position and size on
    // that axis.
    if (oldRect.Width() != 0) {
        const double sx = double(newRect.Width()) / oldRect.Width();
        r.left = ScaleOffset(member.left, oldRect.left, sx, newRect.left);
        r.right = ScaleOffset(member.right, oldRect.left, sx, newRect.left);
    }
    if (oldRect.Height() != 0) {
        const double sy = double(newRect.Height()) / oldRect.Height();
        r.top = ScaleOffset(member.top, oldRect.top, sy, newRect.top);
        r.bottom = ScaleOffset(member.bottom, oldRect.top, sy, newRect.top);
    }
    return r;
}

BOOL KeepRectInArea(CRect& rect, const CRect& area, int stepX, int stepY, BOOL snapToGrid, BOOL resize,
                    BOOL keepEdge) {
    // Both axes are worked out before the results are joined; calling KeepAxis inside the || would
    // skip y whenever x changed.
    const BOOL x =
        KeepAxis(rect.left, rect.right, area.left, area.right, stepX, snapToGrid, resize, keepEdge);
    const BOOL y =
        KeepAxis(rect.top, rect.bottom, area.top, area.bottom, stepY, snapToGrid, resize, keepEdge);
    return x || y;
}

// The gap is the united span less all extents, shared between neighbours. For 0..10, 12..22 and
// 50..60 it is (60 - 30) / 2 = 15, so the middle one moves to 25..35 and the outer ones stay.
void SpaceEvenly(std::vector<CRect>& rects, BOOL across) {
    const std::size_t n = rects.size();
    // Fewer than two rectangles have no gap, and a single one would make the divisor below zero.
    if (n < 2) return;
    const auto start = [across](const CRect& r) { return across ? r.left : r.top; };
    const auto end = [across](const CRect& r) { return across ? r.right : r.bottom; };
    CRect united;
    long long extents = 0;
    std::vector<std::size_t> sorted;
    for (std::size_t i = 0; i < n; ++i) {
        const CRect& r = rects[i];
        united = i == 0 ? r
                        : CRect(std::min(united.left, r.left), std::min(united.top, r.top),
                                std::max(united.right, r.right), std::max(united.bottom, r.bottom));
        extents += end(r) - start(r);
        // Inserting before the first larger start keeps rectangles with equal starts in their
        // input order.
        const auto at = std::find_if(sorted.begin(), sorted.end(),
                                     [&](std::size_t j) { return start(rects[j]) > start(r); });
        sorted.insert(at, i);
    }
    // The gap is negative when the rectangles overlap in total, so the divisor is cast to a signed
    // type. Division drops any remainder.
    const int gap = int((end(united) - start(united) - extents) / (long long)(n - 1));
    for (std::size_t k = 1; k < n; ++k) {
        CRect& r = rects[sorted[k]];
        const int extent = end(r) - start(r);
        // The predecessor has already been moved, so the loop must run in sorted order.
        const int newStart = end(rects[sorted[k - 1]]) + gap;
        if (across) {
            r.left = newStart;
            r.right = newStart + extent;
        } else {
            r.top = newStart;
            r.bottom = newStart + extent;
        }
    }
}

CRect SnapSelectionRect(CRect rect, int gridX, int gridY) {
    // A step below 1 becomes 1, and its half is then 0, so the rectangle does not grow. With a
    // step of 20, each edge moves out by 10 before it is snapped.
    const int gx = std::max(1, gridX);
    const int gy = std::max(1, gridY);
    rect.left -= gx / 2;
    rect.top -= gy / 2;
    rect.right += gx / 2;
    rect.bottom += gy / 2;
    SnapToGrid(rect.left, gx);
    SnapToGrid(rect.top, gy);
    SnapToGrid(rect.right, gx);
    SnapToGrid(rect.bottom, gy);
    return rect;
}

// Shift moves only the right or bottom edge, which resizes; without it the whole rectangle moves.
// A count of 3 means 3 units, or 30 with ctrl and a grid of 10. Other keys return FALSE and change
// nothing. Limits are left to the caller.
BOOL ApplyArrowKey(CRect& united, UINT key, UINT count, BOOL shift, BOOL ctrl, int gridX, int gridY) {
    const int n = int(count);
    const int dx = ctrl ? n * gridX : n;
    const int dy = ctrl ? n * gridY : n;
    switch (key) {
    case layoutkeys::kLeft:
        if (shift)
            united.right -= dx;
        else
            united.OffsetRect(-dx, 0);
        return TRUE;
    case layoutkeys::kRight:
        if (shift)
            united.right += dx;
        else
            united.OffsetRect(dx, 0);
        return TRUE;
    case layoutkeys::kUp:
        if (shift)
            united.bottom -= dy;
        else
            united.OffsetRect(0, -dy);
        return TRUE;
    case layoutkeys::kDown:
        if (shift)
            united.bottom += dy;
        else
            united.OffsetRect(0, dy);
        return TRUE;
    default:
        return FALSE;
    }
}

KeyMovePlan PlanKeyMove(const CRect& united, const CRect& area, UINT key, UINT count, BOOL shift, BOOL ctrl,
                        BOOL snapToCentre, BOOL multiSelection, int gridX, int gridY, CSize minimumSize,
                        int stepX, int stepY, BOOL snapToGrid) {
    KeyMovePlan plan;
    // Snapping to the centre rules out resizing by key and makes every move a whole grid step.
    if (snapToCentre) {
        shift = FALSE;
        ctrl = TRUE;
    }
    CRect u = united;
    if (!ApplyArrowKey(u, key, count, shift, ctrl, gridX, gridY)) return plan;
    // The near edges may touch the area but the far ones may not: in an area from 0 to 100, left =
    // 0 passes and right = 100 is refused. A refused key returns the plan as it was constructed.
    if (u.left < area.left || u.right >= area.right || u.top < area.top || u.bottom >= area.bottom)
        return plan;
    if (multiSelection) {
        // Several controls can only be moved together, so a key that would change the united size
        // is refused.
        if (u.Width() != united.Width() || u.Height() != united.Height()) return plan;
        plan.kind = KeyMovePlan::moveSelection;
        plan.offset = CSize(u.left - united.left, u.top - united.top);
        return plan;
    }
    KeepRectInArea(u, area, stepX, stepY, snapToGrid, shift, FALSE);
    // The minimum applies only to a resize, so a control that is already too small can still be
    // moved.
    if (shift && (u.Width() < minimumSize.cx || u.Height() < minimumSize.cy)) return plan;
    plan.kind = KeyMovePlan::setRect;
    plan.newRect = u;
    return plan;
}

int SnapScrollEnd(int position, int gridStep, int zoom) {
    // The grid step is scaled by the zoom in percent. Step 10 at 150 is 15, so position 50 becomes
    // 45. A scaled step of 0 would break the remainder and leaves the position as it is.
    const int step = gridStep * zoom / 100;
    if (step == 0 || position % step == 0) return position;
    return position / step * step;
}

std::vector<int> SortByArrayOrder(std::vector<int> selected) {
    // Sorting puts equal indices side by side, which unique needs. Without duplicates, an index
    // cannot be placed twice in an order.
    std::sort(selected.begin(), selected.end(), std::greater<int>());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    return selected;
}

// Selected controls stay ahead of the other items. With two controls followed by two others,
// bringing 3 to the front gives 0, 1, 3, 2, and sending 0 to the back gives 1, 0, 2, 3. Selected
// indices must be valid for isControl.
std::vector<int> FrontBackOrder(const std::vector<bool>& isControl, const std::vector<int>& selected,
                                BOOL toFront) {
    const std::vector<int> backToFront = SortByArrayOrder(selected);
    std::vector<int> order;
    for (int i = 0; i < int(isControl.size()); ++i)
        if (std::find(backToFront.begin(), backToFront.end(), i) == backToFront.end()) order.push_back(i);
    // Counts up to just behind the last unselected control, the border between the two kinds.
    std::size_t behindControls = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (isControl[std::size_t(order[i])]) behindControls = i + 1;
    for (auto it = backToFront.rbegin(); it != backToFront.rend(); ++it) {
        const int x = *it;
        const bool control = isControl[std::size_t(x)];
        if (toFront) {
            order.insert(order.begin() + std::ptrdiff_t(control ? 0 : behindControls), x);
            ++behindControls;
        } else if (control) {
            order.insert(order.begin() + std::ptrdiff_t(behindControls), x);
            ++behindControls;
        } else {
            order.push_back(x);
        }
    }
    return order;
}

// Moves each selected item one place, and items already packed against the end stay put. For four
// controls, stepping 1 and 2 forward gives 1, 2, 0, 3, while 0 and 1 do not move.
std::vector<int> StepOrder(const std::vector<bool>& isControl, const std::vector<int>& selected,
                           BOOL forward) {
    std::vector<int> order(isControl.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    const std::vector<int> backToFront = SortByArrayOrder(selected);
    const auto control = [&](int position) {
        return bool(isControl[std::size_t(order[std::size_t(position)])]);
    };
    // p is where the previous selected item ended up. Starting just outside the list makes the end
    // act like a blocked neighbour.
    int p = forward ? -1 : int(order.size());
    const auto step = [&](int x) {
        const int i = int(std::find(order.begin(), order.end(), x) - order.begin());
        const int d = i - p;
        p = i;
        // A distance of 1 means the place ahead is the end or another selected item. Otherwise i
        // is at least 1, so i - 1 is valid. An item that is not a control may not pass a control.
        if (forward && d != 1 && (control(i) || !control(i - 1))) {
            std::swap(order[std::size_t(i)], order[std::size_t(i - 1)]);
            p = i - 1;
        } else if (!forward && d != -1 && (!control(i) || control(i + 1))) {
            // The mirror case: a control may not step behind an item that is not one.
            std::swap(order[std::size_t(i)], order[std::size_t(i + 1)]);
            p = i + 1;
        }
    };
    // Work starts at the end the items move towards, so each one knows whether the neighbour ahead
    // of it has moved.
    if (forward)
        std::for_each(backToFront.rbegin(), backToFront.rend(), step);
    else
        std::for_each(backToFront.begin(), backToFront.end(), step);
    return order;
}

std::vector<int> FindDuplicateMnemonics(const std::vector<std::vector<int>>& perControl,
                                        const std::function<int(int)>& lower) {
    constexpr int kCodes = 256;
    std::array<int, kCodes> counts{};
    for (const auto& characters : perControl)
        for (int c : characters) {
            // Folding makes "S" and "s" count as one code if lower maps both to 115. Codes outside
            // 0 to 255 are ignored, and a character repeated within one control counts twice.
            const int code = lower(c);
            if (code >= 0 && code < kCodes) ++counts[std::size_t(code)];
        }
    std::vector<int> duplicates;
    // Going through the codes in order returns each duplicate once, in ascending order.
    for (int code = 0; code < kCodes; ++code)
        if (counts[std::size_t(code)] > 1) duplicates.push_back(code);
    return duplicates;
}
