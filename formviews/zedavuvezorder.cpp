// The layout view's z-order commands over the index rules of layoutgeometry.h, and the combine step of
// Group.
#include <algorithm>

#include "formviews/layoutcommands.h"
#include "formviews/layoutgeometry.h"
#include "formviews/zedavuvez.h"
#include "resources/stringids.h"

// The order lists old indexes by new position, so {2, 0, 1} turns a, b, c into c, a, b. It must
// name every index exactly once: a missing one destroys its object and a repeated one leaves a
// null entry. Only ownership moves, so raw pointers to the objects stay valid.
void CZedavUvez::ReorderObjects(const std::vector<int>& order) {
    auto& objects = GetObjectArray();
    std::vector<std::unique_ptr<CHyperOb>> reordered;
    reordered.reserve(objects.size());
    for (int index : order)
        reordered.push_back(std::move(objects[std::size_t(index)]));
    objects = std::move(reordered);
}

namespace {

struct OrderInput {
    std::vector<bool> controls;
    std::vector<int> selected;
};

OrderInput ReadOrder(const std::vector<CHyperOb*>& objects, const std::vector<CHyperOb*>& selection) {
    OrderInput input;
    // Walking the object list rather than the selection yields ascending indexes: for objects a,
    // b, c, d and a selection of d then b, the result is 1, 3.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        input.controls.push_back(objects[i]->IsControl != FALSE);
        if (std::find(selection.begin(), selection.end(), objects[i]) != selection.end())
            input.selected.push_back(int(i));
    }
    return input;
}

} // namespace

void CZedavUvez::ArrangeFrontBack(UINT command) {
    CHyperOb* current = GetKeyObject();
    if (!m_bEditMode || !current) return;
    AddUndoRecord(MakeUndoRecord(IDS_UNDO_Z_ORDER), FALSE);
    const std::vector<CHyperOb*> working = SelectionOrKey();
    for (CHyperOb* member : working)
        member->Invalidate(nullptr);
    const OrderInput input = ReadOrder(GetObjects(), working);
    ReorderObjects(FrontBackOrder(input.controls, input.selected, command == layoutcmd::kBringToFront));
    if (m_arrSelection.size() == 1) m_arrSelection.clear();
    // The index is looked up again from the pointer saved at the start, since the reorder may have
    // moved the key object.
    m_nCurrent = FindObjectIndex(current);
    NotifySelectionChanged(FALSE);
}

void CZedavUvez::ArrangeStep(UINT command) {
    CHyperOb* current = GetKeyObject();
    if (!m_bEditMode || !current) return;
    AddUndoRecord(MakeUndoRecord(IDS_UNDO_Z_ORDER), FALSE);
    const std::vector<CHyperOb*> working = SelectionOrKey();
    // This copy keeps the old order, which the old indexes in the step order refer to after the
    // list has been rearranged.
    const std::vector<CHyperOb*> before = GetObjects();
    const OrderInput input = ReadOrder(before, working);
    const std::vector<int> order =
        StepOrder(input.controls, input.selected, command == layoutcmd::kBringForward);
    ReorderObjects(order);
    // Only objects whose position changed are redrawn: order {0, 2, 1} invalidates the old entries
    // 2 and 1.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] != int(i)) before[std::size_t(order[i])]->Invalidate(nullptr);
    if (m_arrSelection.size() == 1) m_arrSelection.clear();
    m_nCurrent = FindObjectIndex(current);
    NotifySelectionChanged(FALSE);
}

BOOL CZedavUvez::CombineSelection() {
    if (!HasMultiSelection()) return FALSE;
    std::unique_ptr<CHyperOb> combined = MakeCombinedObject(m_arrSelection);
    if (!combined) return FALSE;
    combined->SetView(this);
    BeginSelectionChange(FALSE);
    OnEditDelete();
    // OnEditDelete has already added a record of the separate members. With undo off, AddObject's
    // own record is dropped, so one undo step reverses the whole combine.
    m_bUndoEnabled = FALSE;
    AddObject(std::move(combined), TRUE, FALSE);
    m_bUndoEnabled = TRUE;
    EndSelectionChange();
    return TRUE;
}
