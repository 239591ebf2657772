// The layout view's groups: the group rule that selects and deselects a group as a whole, and the group
// rectangles.
#include <QGuiApplication>
#include <algorithm>
#include <map>

#include "formmodel/snappoints.h"
#include "formviews/zedavuvez.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

// Keeps grouped objects selected as a unit and creates, dissolves and restores groups. Members
// share a GroupID, and one of them holds the GroupRecord with the group's rectangle, name and
// options. Changed objects are marked by SelectionChanged; ApplyGroupSelectionRule picks a leader
// per group, brings the other members to the leader's state and then makes the record holder the
// key object. A multi-selection stands in m_arrSelection with its key first and m_nCurrent
// pointing to it, while a single selection is m_nCurrent alone with the array empty. OnUngroup
// saves the members and the record that OnRegroup passes through OnGroup again.
CRect RectOf(const CHyperOb* object) {
    CRect rect;
    return object->GetRect(rect, nullptr);
}

} // namespace

// Ids 4, 4, 4 give 4, while 4, 4, 7, an ungrouped first object or an empty list give kNoGroup. The
// result therefore does not tell mixed groups from no group.
LONG CZedavUvez::GetCommonGroupId(const std::vector<CHyperOb*>& objects) {
    if (objects.empty()) return CHyperOb::kNoGroup;
    const LONG id = objects.front()->GroupID;
    if (id == CHyperOb::kNoGroup) return CHyperOb::kNoGroup;
    for (const CHyperOb* object : objects)
        if (object->GroupID != id) return CHyperOb::kNoGroup;
    return id;
}

// Recomputes the rectangle of every record held in the selection from the selected members with
// the same id. Members outside the selection do not count, so the group should be selected as a
// whole when this runs.
void CZedavUvez::UpdateGroupRects() {
    for (CHyperOb* holder : m_arrSelection) {
        if (!holder->GroupRecord) continue;
        CRect united;
        for (CHyperOb* member : m_arrSelection) {
            if (member->GroupID != holder->GroupID) continue;
            CRect rect;
            member->GetRect(rect, nullptr);
            united.UnionRect(united, rect);
        }
        holder->GroupRecord->m_rect = united;
    }
}

void CZedavUvez::DeselectObject(CHyperOb* object) {
    object->Deselect(TRUE);
    RemoveFromSelection(object);
}

// Takes the object out of the bookkeeping without deselecting it; callers call Deselect first. An
// object that is not in the array is taken for the single selection, so this must not be called
// for one that is not selected.
void CZedavUvez::RemoveFromSelection(CHyperOb* member) {
    const auto at = std::find(m_arrSelection.begin(), m_arrSelection.end(), member);
    if (at == m_arrSelection.end()) {
        // It was the single selected object.
        m_nCurrent = kNoCurrent;
        ClearSelection(FALSE);
        return;
    }
    // This has to be read before the erase, which invalidates the iterator.
    const bool wasKey = at == m_arrSelection.begin();
    m_arrSelection.erase(at);
    if (wasKey && !m_arrSelection.empty()) {
        // The next entry becomes the key. From A, B, removing A makes B current, and the array is
        // then emptied because one object is left.
        m_nCurrent = FindObjectIndex(m_arrSelection.front());
        m_arrSelection.front()->Select(TRUE);
    }
    if (m_arrSelection.size() == 1) m_arrSelection.clear();
}

// Gives all members the selection state of the first one, which must exist. Members already in
// that state are left alone, so none is entered twice.
void CZedavUvez::ApplyGroupChange(std::vector<CHyperOb*>& members) {
    CHyperOb* leader = members.front();
    const BOOL leaderSelected = IsSelected(leader);
    for (CHyperOb* member : members) {
        if (member == leader || IsSelected(member) == leaderSelected) {
            member->SelectionChanged = FALSE;
            continue;
        }
        if (leaderSelected) {
            // A single selection is not in the array yet, so the current object is entered first
            // and stays the key.
            if (m_arrSelection.empty())
                if (CHyperOb* current = GetKeyObject()) m_arrSelection.push_back(current);
            member->Select(FALSE);
            m_arrSelection.push_back(member);
        } else {
            member->Deselect(TRUE);
            RemoveFromSelection(member);
        }
        // Clearing the flag keeps a member changed here from counting as a leader in the next run
        // of the group rule.
        member->SelectionChanged = FALSE;
    }
}

void CZedavUvez::PromoteRecordHolder() {
    CHyperOb* current = GetKeyObject();
    if (!HasMultiSelection() || !current || current->GroupID == CHyperOb::kNoGroup || current->GroupRecord ||
        !IsSelected(current))
        return;
    const auto holder =
        std::find_if(m_arrSelection.begin(), m_arrSelection.end(), [current](CHyperOb* member) {
            return member->GroupID == current->GroupID && member->GroupRecord != nullptr;
        });
    if (holder == m_arrSelection.end()) return;
    // Saved before the swap, since the holder iterator points to the former key afterwards.
    CHyperOb* newKey = *holder;
    // The key stands first: the holder takes the current object's place.
    const auto currentAt = std::find(m_arrSelection.begin(), m_arrSelection.end(), current);
    std::iter_swap(currentAt != m_arrSelection.end() ? currentAt : m_arrSelection.begin(), holder);
    m_nCurrent = FindObjectIndex(newKey);
    // Select takes TRUE for the key and FALSE for the other members, so both objects have to be
    // told about the exchange.
    newKey->Select(TRUE);
    current->Select(FALSE);
}

void CZedavUvez::ApplyGroupSelectionRule() {
    // Selecting and deselecting below may lead back here; the flag makes such a nested call return
    // without effect.
    if (m_bCheckingGroups) return;
    m_bCheckingGroups = TRUE;
    const auto objects = GetObjects();
    // Leaders in object-array order, one per group id among the changed grouped objects.
    std::vector<CHyperOb*> leaders;
    std::map<LONG, bool> seen;
    for (CHyperOb* object : objects) {
        if (object->GroupID == CHyperOb::kNoGroup || !object->SelectionChanged) continue;
        // The flag is cleared for every changed member of a group, even though just the first
        // becomes its leader. If A and B of group 4 and C of group 7 changed, the leaders are A
        // and C.
        object->SelectionChanged = FALSE;
        if (!seen[object->GroupID]) {
            seen[object->GroupID] = true;
            leaders.push_back(object);
        }
    }
    for (CHyperOb* leader : leaders) {
        // The leader goes first because ApplyGroupChange reads the wanted state from the front.
        std::vector<CHyperOb*> members{leader};
        for (CHyperOb* object : objects)
            if (object != leader && object->GroupID == leader->GroupID) members.push_back(object);
        ApplyGroupChange(members);
    }
    PromoteRecordHolder();
    m_bCheckingGroups = FALSE;
}

// Without a record the member's own one is used, and just if it has no name yet, so a restored
// group keeps its name. A record passed in is renamed regardless.
void CZedavUvez::NameGroup(CGroupInfo* record, int index) {
    if (index < 0 || index >= int(m_arrSelection.size())) return;
    CHyperOb* member = m_arrSelection[std::size_t(index)];
    if (!record) {
        record = member->GroupRecord.get();
        if (!record || !record->m_groupCode.empty()) return;
    }
    record->m_groupCode = DefaultGroupCode(member->GroupID);
}

std::string CZedavUvez::DefaultGroupCode(LONG groupId) {
    return LoadResString(IDS_GROUP_NAME) + std::to_string(groupId);
}

void CZedavUvez::OnGroup() {
    if (!m_bEditMode || !HasMultiSelection()) return;
    // Without Ctrl, CombineSelection gets the first chance, and no group is made if it succeeds.
    // Holding Ctrl goes straight to grouping.
    if (!(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) && CombineSelection()) return;
    m_arrUngrouped.clear();
    AddUndoRecord(MakeUndoRecord(IDS_UNDO_GROUP), FALSE);
    const LONG id = ++m_nLastGroupId;
    CRect united = RectOf(m_arrSelection.front());
    BOOL noSnapPoints = TRUE;
    CGroupInfo* record = nullptr;
    for (std::size_t i = 0; i < m_arrSelection.size(); ++i) {
        CHyperOb* member = m_arrSelection[i];
        // Dropping the old records leaves one holder in the new group, also when several groups
        // are merged.
        member->GroupRecord.reset();
        member->GroupID = id;
        if (i == 0) {
            // A record kept by OnUngroup is reused, which brings back its name and options. Moving
            // it out empties m_pUngroupedInfo for the next group.
            member->GroupRecord = m_pUngroupedInfo ? std::move(m_pUngroupedInfo)
                                                   : std::unique_ptr<CGroupInfo>(member->CreateGroupRecord());
            record = member->GroupRecord.get();
        } else {
            united.UnionRect(united, RectOf(member));
        }
        const CSnapPointSet* points = member->GetAnchorSet(FALSE);
        if (points && points->GetCount() > 0) noSnapPoints = FALSE;
    }
    record->m_rect = united;
    // The switch is on when no member has a snap point of its own.
    record->m_snapPointSwitch = noSnapPoints;
    NameGroup(nullptr, 0);
    RefreshSelection();
}

void CZedavUvez::OnUngroup() {
    if (!m_bEditMode || !HasMultiSelection()) return;
    AddUndoRecord(MakeUndoRecord(IDS_UNDO_GROUP), FALSE);
    m_arrUngrouped.clear();
    m_pUngroupedInfo.reset();
    for (CHyperOb* member : m_arrSelection) {
        if (member->GroupRecord) {
            // No object of this system has lines attached to its group's snap points.
            member->Invalidate(nullptr);
            // The record outlives the group here so that OnGroup can pick it up again.
            m_pUngroupedInfo = std::move(member->GroupRecord);
        }
        member->GroupID = CHyperOb::kNoGroup;
        m_arrUngrouped.push_back(member);
    }
    RefreshSelection();
}

void CZedavUvez::OnRegroup() {
    if (!m_bEditMode || m_arrUngrouped.empty()) return;
    // The state is recorded before the selection changes. Undo is off during OnGroup, so its own
    // record is not added and one undo step covers the whole command.
    auto record = MakeUndoRecord(IDS_UNDO_GROUP);
    // The list is moved out first because OnGroup clears m_arrUngrouped.
    const std::vector<CHyperOb*> members = std::move(m_arrUngrouped);
    m_arrUngrouped.clear();
    ClearSelection(FALSE);
    m_arrSelection = members;
    m_nCurrent = FindObjectIndex(members.front());
    RefreshSelection();
    m_bUndoEnabled = FALSE;
    OnGroup();
    m_bUndoEnabled = TRUE;
    AddUndoRecord(std::move(record), FALSE);
}
