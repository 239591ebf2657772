#pragma once
// The geometry of the layout view as free functions over rectangles and integers, without Qt: the
// rules that the view's commands apply to its objects' rectangles and to the order of its object array.
#include <functional>
#include <vector>

#include "platform/core/win32types.h"
#include "platform/framework/geometry.h"

// The virtual-key codes the layout view reads.
namespace layoutkeys {
constexpr UINT kTab = 0x09;
constexpr UINT kShift = 0x10;
constexpr UINT kControl = 0x11;
constexpr UINT kMenu = 0x12;
constexpr UINT kLeft = 0x25;
constexpr UINT kUp = 0x26;
constexpr UINT kRight = 0x27;
constexpr UINT kDown = 0x28;
} // namespace layoutkeys

// The modes of AlignRect and of the view's AlignSelection (the commands pass these numbers).
enum AlignMode : int {
    kAlignOffset = -1, // moved by a given offset (Centre in View)
    kAlignBottom = 0,
    kAlignLeft = 1,
    kAlignRight = 2,
    kAlignTop = 3,
    kAlignHorzCentre = 4, // middles on one horizontal line
    kAlignVertCentre = 5, // middles on one vertical line
    kSameSize = 6,
    kSameHeight = 7,
    kSameWidth = 8,
};

// The rule of one mode for one rectangle against the reference: `out` is the moved or sized rectangle,
// `offset` the move (0, 0 for a sizing mode). A moving mode other than the six named ones moves by
// `given` ((0, 0) when null). TRUE when the mode sizes.
BOOL AlignRect(int mode, const CRect& reference, const CRect& rect, CRect& out, CSize& offset,
               const CSize* given);

// A member's rectangle scaled and moved from the old group rectangle to the new one (halves rounded
// away from the old edge). An axis on which the old rectangle has no extent is left as it was.
CRect ResizeMemberRect(const CRect& member, const CRect& oldRect, const CRect& newRect);

// Pulls a rectangle back into the layout area (moving it, or with `resize` moving only the edge that is
// out). An axis is handled only when the rectangle is narrower than the area less one grid step. With
// `resize`, snapping on and `keepEdge` off, a left (top) edge put on the area's edge that is not on the
// grid step is moved one step further in. TRUE when a rule applied.
BOOL KeepRectInArea(CRect& rect, const CRect& area, int stepX, int stepY, BOOL snapToGrid, BOOL resize,
                    BOOL keepEdge);

// Space Evenly over rectangles in selection order: sorted by left (top) edge, equal edges keeping their
// order, the first stays and each next one starts one gap after the previous one's end; the gap is the
// union's extent less the summed extents, divided by n - 1 (truncated). Fewer than two rectangles stay.
void SpaceEvenly(std::vector<CRect>& rects, BOOL across);

// The selection rectangle while snapping to centres: grown by half a grid step (truncated) on every side,
// then each edge snapped to its step (steps below 1 count as 1).
CRect SnapSelectionRect(CRect rect, int gridX, int gridY);

// One arrow key on the selection's rectangle U: moved (no Shift) or its right or bottom edge moved
// (Shift), by `count` units or `count` grid steps (Ctrl). FALSE for a key that is not an arrow.
BOOL ApplyArrowKey(CRect& united, UINT key, UINT count, BOOL shift, BOOL ctrl, int gridX, int gridY);

// What a keyboard move does to the selection.
struct KeyMovePlan {
    enum Kind { refuse, moveSelection, setRect };
    Kind kind = refuse;
    CSize offset;  // moveSelection: the offset of every member
    CRect newRect; // setRect: the single object's new rectangle
};
// The whole rule of an arrow key on the selection: U is the union of the selection (the current object's
// rectangle for a single selection); the area is the layout area. Snapping to centres turns Shift off and
// Ctrl on. Leaving the area (touching its right or bottom edge included) refuses; a multi-selection is
// never resized; a single object is kept in the area and refused below its minimum size.
KeyMovePlan PlanKeyMove(const CRect& united, const CRect& area, UINT key, UINT count, BOOL shift, BOOL ctrl,
                        BOOL snapToCentre, BOOL multiSelection, int gridX, int gridY, CSize minimumSize,
                        int stepX, int stepY, BOOL snapToGrid);

// The steps of the view's grid of the scroll-end rule: the position snapped down to a multiple of
// step × zoom / 100; unchanged when that is 0.
int SnapScrollEnd(int position, int gridStep, int zoom);

// ---- The object array's order, on indexes ----

// The selected indexes from the back to the front (highest first).
std::vector<int> SortByArrayOrder(std::vector<int> selected);
// The new order (old indexes, front first) after Bring to Front (toFront) or Send to Back of the selected
// indexes. Controls lead the array and stay among themselves.
std::vector<int> FrontBackOrder(const std::vector<bool>& isControl, const std::vector<int>& selected,
                                BOOL toFront);
// The new order after Bring Forward (forward) or Send Backward: each selected object swaps with its
// neighbour unless that is a selected object that cannot move, the end or the other run.
std::vector<int> StepOrder(const std::vector<bool>& isControl, const std::vector<int>& selected,
                           BOOL forward);

// ---- Mnemonics ----

// The character codes 0 to 255 (after `lower`) that more than one entry of the lists names, ascending;
// each inner list is one control's mnemonics. Values outside 0 to 255 are skipped.
std::vector<int> FindDuplicateMnemonics(const std::vector<std::vector<int>>& perControl,
                                        const std::function<int(int)>& lower);
