// The layout view's groups: the group rule that selects and deselects a group as a whole, and the group
// rectangles.
#include <algorithm>
#include <map>

#include "formviews/zedavuvez.h"

LONG CZedavUvez::GetCommonGroupId(const std::vector<CHyperOb*>& objects) {
    if (objects.empty()) return CHyperOb::kNoGroup;
    const LONG id = objects.front()->GroupID;
    if (id == CHyperOb::kNoGroup) return CHyperOb::kNoGroup;
    for (const CHyperOb* object : objects)
        if (object->GroupID != id) return CHyperOb::kNoGroup;
    return id;
}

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

void CZedavUvez::RemoveFromSelection(CHyperOb* member) {
    const auto at = std::find(m_arrSelection.begin(), m_arrSelection.end(), member);
    if (at == m_arrSelection.end()) {
        // It was the single selected object.
        m_nCurrent = kNoCurrent;
        ClearSelection(FALSE);
        return;
    }
    const bool wasKey = at == m_arrSelection.begin();
    m_arrSelection.erase(at);
    if (wasKey && !m_arrSelection.empty()) {
        m_nCurrent = FindObjectIndex(m_arrSelection.front());
        m_arrSelection.front()->Select(TRUE);
    }
    if (m_arrSelection.size() == 1) m_arrSelection.clear();
}

void CZedavUvez::ApplyGroupChange(std::vector<CHyperOb*>& members) {
    CHyperOb* leader = members.front();
    const BOOL leaderSelected = IsSelected(leader);
    for (CHyperOb* member : members) {
        if (member == leader || IsSelected(member) == leaderSelected) {
            member->SelectionChanged = FALSE;
            continue;
        }
        if (leaderSelected) {
            if (m_arrSelection.empty())
                if (CHyperOb* current = GetKeyObject()) m_arrSelection.push_back(current);
            member->Select(FALSE);
            m_arrSelection.push_back(member);
        } else {
            member->Deselect(TRUE);
            RemoveFromSelection(member);
        }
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
    CHyperOb* newKey = *holder;
    // The key stands first: the holder takes the current object's place.
    const auto currentAt = std::find(m_arrSelection.begin(), m_arrSelection.end(), current);
    std::iter_swap(currentAt != m_arrSelection.end() ? currentAt : m_arrSelection.begin(), holder);
    m_nCurrent = FindObjectIndex(newKey);
    newKey->Select(TRUE);
    current->Select(FALSE);
}

void CZedavUvez::ApplyGroupSelectionRule() {
    if (m_bCheckingGroups) return;
    m_bCheckingGroups = TRUE;
    const auto objects = GetObjects();
    // Leaders in object-array order, one per group id among the changed grouped objects.
    std::vector<CHyperOb*> leaders;
    std::map<LONG, bool> seen;
    for (CHyperOb* object : objects) {
        if (object->GroupID == CHyperOb::kNoGroup || !object->SelectionChanged) continue;
        object->SelectionChanged = FALSE;
        if (!seen[object->GroupID]) {
            seen[object->GroupID] = true;
            leaders.push_back(object);
        }
    }
    for (CHyperOb* leader : leaders) {
        std::vector<CHyperOb*> members{leader};
        for (CHyperOb* object : objects)
            if (object != leader && object->GroupID == leader->GroupID) members.push_back(object);
        ApplyGroupChange(members);
    }
    PromoteRecordHolder();
    m_bCheckingGroups = FALSE;
}
