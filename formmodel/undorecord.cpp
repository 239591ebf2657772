/*
 * Copies the state of a form into a record and back. Capture clones the objects and translates the
 * selection from the caller's pointers to its own clones; Restore clones those again and
 * translates the selection by position. The record never hands out its own clones, so the caller
 * may change what it gets without touching the snapshot.
 */
#include "formmodel/undorecord.h"

#include <algorithm>

#include "formmodel/eventtail.h"

std::unique_ptr<CHyperBaseOb> CUndoRecord::CloneFrame(const CHyperBaseOb& frame) const {
    return std::unique_ptr<CHyperBaseOb>(CloneByClass(frame));
}

void CUndoRecord::Capture(const CZedavUvezOb* viewObject, const CHyperBaseOb* frameObject,
                          const std::vector<CHyperOb*>& objects, const std::vector<CHyperOb*>& selection,
                          int currentIndex, UINT actionName) {
    m_viewObject.reset(viewObject ? viewObject->Clone() : nullptr);
    m_frameObject = frameObject ? CloneFrame(*frameObject) : nullptr;
    m_objects.clear();
    // One slot per selected object keeps the selection order, although the loop below runs in
    // object order. With objects A, B, C and the selection C, A the slots hold the clones of C and
    // A. An object without a tracker, or with tracker style 0, leaves its slot null.
    m_selection.assign(selection.size(), nullptr);
    for (const CHyperOb* object : objects) {
        m_objects.emplace_back(object->Clone());
        const CObjectTracker* tracker = object->GetTracker();
        if (!tracker || tracker->m_nStyle == 0 || selection.empty()) continue;
        const auto at = std::find(selection.begin(), selection.end(), object);
        if (at != selection.end()) m_selection[std::size_t(at - selection.begin())] = m_objects.back().get();
    }
    m_currentIndex = currentIndex;
    m_actionName = actionName;
}

void CUndoRecord::Restore(std::unique_ptr<CZedavUvezOb>& viewObjectSlot,
                          std::unique_ptr<CHyperBaseOb>& frameObjectSlot,
                          std::vector<std::unique_ptr<CHyperOb>>& objects, std::vector<CHyperOb*>& selection,
                          int& currentIndexOut) const {
    if (m_viewObject) viewObjectSlot.reset(m_viewObject->Clone());
    if (m_frameObject) frameObjectSlot = CloneFrame(*m_frameObject);
    objects.clear();
    selection.clear();
    currentIndexOut = -1;
    for (const auto& clone : m_objects)
        objects.emplace_back(clone->Clone());
    for (const CHyperOb* selected : m_selection) {
        const auto at = std::find_if(m_objects.begin(), m_objects.end(),
                                     [selected](const auto& clone) { return clone.get() == selected; });
        // Null slots are dropped, so the restored selection can be shorter than the captured one.
        if (selected && at != m_objects.end())
            selection.push_back(objects[std::size_t(at - m_objects.begin())].get());
    }
    currentIndexOut = m_currentIndex;
}

BOOL CUndoRecord::IsSameState(const CUndoRecord& other) const {
    return m_currentIndex == other.m_currentIndex && m_selection.size() == other.m_selection.size();
}
