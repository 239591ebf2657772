// The layout view's alignment and sizing engine and Space Evenly, over the rules of layoutgeometry.h.
#include <algorithm>

#include "formviews/layoutgeometry.h"
#include "formviews/zedavuvez.h"
#include "resources/stringids.h"

namespace {

CRect RectOf(const CHyperOb* object) {
    CRect rect;
    return object->GetRect(rect, nullptr);
}

// The rectangle of the object's group record, or its own rectangle when it has none.
CRect GroupOrOwnRect(const CHyperOb* object) {
    // A grouped object without a reachable record falls through to its own rectangle.
    if (object->GroupID != CHyperOb::kNoGroup)
        if (const CGroupInfo* record = object->FindGroupRecord()) return record->m_rect;
    return RectOf(object);
}

} // namespace

// Groups come out in order of first appearance and ungrouped objects are dropped: ids 3, none, 5,
// 3 give two lists, the two objects of group 3 and then the one of group 5. No list is ever empty,
// so callers may use front().
std::vector<std::vector<CHyperOb*>> CZedavUvez::CollectChangedGroups(const std::vector<CHyperOb*>& objects) {
    std::vector<std::vector<CHyperOb*>> groups;
    for (CHyperOb* object : objects) {
        if (object->GroupID == CHyperOb::kNoGroup) continue;
        const auto list = std::find_if(groups.begin(), groups.end(), [object](const auto& members) {
            return members.front()->GroupID == object->GroupID;
        });
        if (list == groups.end())
            groups.push_back({object});
        else
            list->push_back(object);
    }
    return groups;
}

void CZedavUvez::AlignSelection(int mode, const CSize* offset) {
    CHyperOb* current = GetKeyObject();
    if (!current) return;
    // Taken after the key check and before the first move, so a call without a key leaves no undo
    // step and the snapshot holds the old positions.
    AddUndoRecord(MakeUndoRecord(IDS_UNDO_ALIGNING), FALSE);
    // Copied once up front: with an offset the key itself moves in the loops below, and the others
    // must still be measured against its old place.
    const CRect reference = GroupOrOwnRect(current);
    for (CHyperOb* object : SelectionOrKey()) {
        // Grouped objects wait for the second loop, where each group is handled as one rectangle.
        // The key is the reference and stays put, unless an offset moves everything.
        if (object->GroupID != CHyperOb::kNoGroup || (!offset && object == current)) continue;
        CRect out;
        CSize moved;
        AlignRect(mode, reference, RectOf(object), out, moved, offset);
        object->SetObjectRect(out);
    }
    for (const auto& members : CollectChangedGroups(m_arrSelection)) {
        CHyperOb* first = members.front();
        if (!offset && first->GroupID == current->GroupID) continue;
        const CRect groupRect = GroupOrOwnRect(first);
        CRect out;
        CSize moved;
        // A TRUE result leads to fitting the members from the old group rectangle to the new one;
        // otherwise all members shift by the same `moved`, which keeps their places relative to
        // each other.
        if (AlignRect(mode, reference, groupRect, out, moved, offset)) {
            ResizeGroup(members, groupRect, out, FALSE);
            continue;
        }
        for (CHyperOb* member : members) {
            CRect rect = RectOf(member);
            rect.OffsetRect(moved);
            member->SetObjectRect(rect);
        }
    }
    ApplyObjectChanges(m_arrSelection, 1);
    current->UpdateObject(TRUE, FALSE);
    // Comes last because the group rectangles are built from the members' final positions.
    UpdateGroupRects();
}

void CZedavUvez::MoveSelection(int dx, int dy, BOOL skipCurrent) {
    // Leaves before the undo record is made, so a zero offset or a view that forbids moving adds
    // no step.
    if ((dx == 0 && dy == 0) || !CanMove()) return;
    AddUndoRecord(MakeUndoRecord(IDS_UNDO_MOVE_RESIZE), FALSE);
    const CHyperOb* current = GetKeyObject();
    for (CHyperOb* member : m_arrSelection) {
        if (skipCurrent && member == current) continue;
        CRect rect = RectOf(member);
        rect.OffsetRect(dx, dy);
        member->SetObjectRect(rect);
    }
    // May correct positions again, so it runs before the changes are applied and the group
    // rectangles rebuilt.
    KeepObjectsInside(m_arrSelection);
    ApplyObjectChanges(m_arrSelection, 0);
    UpdateGroupRects();
}

void CZedavUvez::ResizeGroup(const std::vector<CHyperOb*>& members, const CRect& oldRect,
                             const CRect& newRect, BOOL update) {
    if (newRect == oldRect) return;
    // A holder's record would follow its own move (SetObjectRect offsets it): it stands aside meanwhile.
    CHyperOb* holder = nullptr;
    std::unique_ptr<CGroupInfo> record;
    for (CHyperOb* member : members) {
        if (update && member->GroupRecord) {
            holder = member;
            record = std::move(member->GroupRecord);
        }
        member->SetObjectRect(ResizeMemberRect(RectOf(member), oldRect, newRect));
    }
    if (!update) return;
    // The record goes back before the holder is updated; left in the local pointer, it would be
    // destroyed on return.
    if (holder) holder->GroupRecord = std::move(record);
    for (CHyperOb* member : members)
        if (member != holder) member->UpdateObject(TRUE, FALSE);
    if (holder) holder->UpdateObject(TRUE, FALSE);
}

BOOL CZedavUvez::KeepRectInForm(CRect& rect, BOOL, BOOL resize, BOOL keepEdge) {
    // The step follows the grid-shown flag and the snapping argument its own flag, so snapping
    // with a hidden grid passes a step of 1.
    return KeepRectInArea(rect, GetLayoutRect(TRUE), GetGridStepX(), GetGridStepY(), IsSnapToGrid(), resize,
                          keepEdge);
}

void CZedavUvez::SpaceSelection(BOOL across) {
    if (!m_bEditMode || m_arrSelection.size() < 2) return;
    // One grouped member is enough to refuse the whole command, before any undo record is made.
    if (std::any_of(m_arrSelection.begin(), m_arrSelection.end(),
                    [](const CHyperOb* m) { return m->GroupID != CHyperOb::kNoGroup; }))
        return;
    AddUndoRecord(MakeUndoRecord(IDS_UNDO_SPACING), FALSE);
    std::vector<CRect> rects;
    for (const CHyperOb* member : m_arrSelection)
        rects.push_back(RectOf(member));
    SpaceEvenly(rects, across);
    // Rectangles and members are matched by index, so SpaceEvenly has to leave the order of the
    // vector alone. Members whose rectangle did not change are not touched.
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i] != RectOf(m_arrSelection[i])) {
            m_arrSelection[i]->SetObjectRect(rects[i]);
            m_arrSelection[i]->UpdateObject(TRUE, FALSE);
        }
    if (CHyperOb* current = GetKeyObject()) current->UpdateObject(TRUE, FALSE);
    UpdateGroupRects();
}

// Returns a copy, so a caller can loop over it even if the selection changes meanwhile; it is
// empty when nothing is selected.
std::vector<CHyperOb*> CZedavUvez::SelectionOrKey() const {
    if (HasMultiSelection()) return m_arrSelection;
    if (CHyperOb* key = GetKeyObject()) return {key};
    return {};
}
