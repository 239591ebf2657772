#pragma once
// A snapshot of a whole form for Undo and Redo: clones of the view object, the frame object and every
// form object, the selection and the current index, and the name of the action that follows it. The
// record owns its clones and can be restored any number of times.
#include <memory>
#include <vector>

#include "formmodel/hyperob.h"
#include "formmodel/viewob.h"

class CUndoRecord {
public:
    static constexpr UINT kNoActionName = UINT(-1);

    CUndoRecord() = default;
    CUndoRecord(const CUndoRecord&) = delete;
    CUndoRecord& operator=(const CUndoRecord&) = delete;

    void Capture(const CZedavUvezOb* viewObject, const CHyperBaseOb* frameObject,
                 const std::vector<CHyperOb*>& objects, const std::vector<CHyperOb*>& selection,
                 int currentIndex, UINT actionName);
    // The slots receive new clones of the record's view and frame objects (left alone when the record has
    // none); `objects` is replaced by new clones and `selection` points into it.
    void Restore(std::unique_ptr<CZedavUvezOb>& viewObjectSlot,
                 std::unique_ptr<CHyperBaseOb>& frameObjectSlot,
                 std::vector<std::unique_ptr<CHyperOb>>& objects, std::vector<CHyperOb*>& selection,
                 int& currentIndexOut) const;
    BOOL IsSameState(const CUndoRecord& other) const;

    UINT GetActionName() const { return m_actionName; }
    std::size_t GetObjectCount() const { return m_objects.size(); }

private:
    std::unique_ptr<CHyperBaseOb> CloneFrame(const CHyperBaseOb& frame) const;

    std::unique_ptr<CHyperBaseOb> m_frameObject;
    std::unique_ptr<CZedavUvezOb> m_viewObject;
    std::vector<std::unique_ptr<CHyperOb>> m_objects;
    std::vector<CHyperOb*> m_selection; // into m_objects; null where a selected object was not found
    int m_currentIndex = -1;
    UINT m_actionName = kNoActionName;
};
