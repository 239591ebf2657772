// The layout view's object list: adding and deleting objects, Delete and Select All.
#include <algorithm>

#include "formmodel/layerfmt.h"
#include "formmodel/viewob.h"
#include "formviews/zedavuvez.h"
#include "resources/stringids.h"

namespace {

// The index of the first object that is not a control (the array's size when all are).
std::size_t FirstNonControl(const std::vector<std::unique_ptr<CHyperOb>>& objects) {
    const auto at = std::find_if(objects.begin(), objects.end(), [](const auto& o) { return !o->IsControl; });
    return std::size_t(at - objects.begin());
}

} // namespace

BOOL CZedavUvez::AddObject(std::unique_ptr<CHyperOb> object, BOOL record, BOOL skipFitting) {
    CRect rect;
    object->GetRect(rect, nullptr);
    rect.NormalizeRect();
    // Both sides must be at most one unit for the object to be refused: a rect from (10,10) to
    // (11,11) returns FALSE, while a flat line from (10,10) to (60,10) passes.
    if (rect.left + 1 >= rect.right && rect.top + 1 >= rect.bottom) return FALSE; // the object goes
    if (record) {
        // The snapshot is taken before the selection is cleared and the list changes, so undoing
        // the insert brings back the earlier selection too.
        AddUndoRecord(MakeUndoRecord(IDS_UNDO_INSERT), FALSE);
        ClearSelection(FALSE);
    }
    m_bAddingObjects = TRUE;
    if (!object->GetView()) object->SetView(this);
    object->GetRect(rect, nullptr);
    if (!skipFitting) KeepRectInForm(rect, object->ExtraFlag, FALSE, FALSE);
    object->SetObjectRect(rect);

    const std::string typeName = object->GetTypeName();
    WORD& counter = m_mapNameCounters.try_emplace(object->GetRuntimeClass(), WORD(1)).first->second;
    const int used = object->SetCode(typeName, counter);
    // The counter moves past the number only if it ended up in the name: with type name "Box" and
    // 5 returned, Code "Box5" stores 6, and a different Code stores 5.
    counter = WORD(object->Code == typeName + std::to_string(used) ? used + 1 : used);

    if (CLayerFmt* layers = GetViewObject() ? GetViewObject()->GetLayers() : nullptr)
        object->LayerID = layers->GetInsertionLayerId();

    auto& objects = GetObjectArray();
    // Controls go in front of the other objects: with two controls and one label, a new control
    // lands at 0 and a new label at 2.
    const std::size_t at = object->IsControl ? 0 : FirstNonControl(objects);
    CHyperOb* added = object.get();
    objects.insert(objects.begin() + std::ptrdiff_t(at), std::move(object));
    // A recorded insert makes the new object current. Otherwise the index must follow the shift:
    // after an insert at 2, current 4 becomes 5 and current 1 stays.
    if (record)
        m_nCurrent = int(at);
    else if (m_nCurrent >= int(at))
        ++m_nCurrent;
    OnObjectAdded(added, skipFitting);
    added->UpdateObject(TRUE, FALSE);
    m_bAddingObjects = FALSE;
    added->Select(record);
    return TRUE;
}

BOOL CZedavUvez::DeleteObjectAt(int index) {
    auto& objects = GetObjectArray();
    if (index < 0 || index >= int(objects.size())) return FALSE;
    CHyperOb* object = objects[std::size_t(index)].get();
    if (!object->IsDeletable()) return FALSE;
    if (object->GroupID != CHyperOb::kNoGroup) {
        // The group's option is read from whichever selected member carries the GroupRecord. If
        // none in the selection does, the group does not block the delete.
        const auto holder = std::find_if(m_arrSelection.begin(), m_arrSelection.end(), [object](CHyperOb* m) {
            return m->GroupID == object->GroupID && m->GroupRecord != nullptr;
        });
        if (holder != m_arrSelection.end() && !(*holder)->GroupRecord->GetSecondOption()) return FALSE;
    }
    object->PrepareDelete();
    const std::string name = object->Code;
    object->Invalidate(nullptr);
    // Regroup must not reach a deleted member.
    m_arrUngrouped.erase(std::remove(m_arrUngrouped.begin(), m_arrUngrouped.end(), object),
                         m_arrUngrouped.end());
    // This destroys the object, so the name was copied and the area invalidated first.
    // m_arrSelection and m_nCurrent are left for the caller to correct.
    objects.erase(objects.begin() + index);
    OnObjectDeleted(name);
    return TRUE;
}

void CZedavUvez::OnEditDelete() {
    if (!m_bEditMode) return;
    // The snapshot must hold the objects while they still exist, but it is added only once
    // something has really been deleted.
    auto record = MakeUndoRecord(IDS_UNDO_DELETE);
    BOOL deleted = FALSE;
    if (!HasMultiSelection()) {
        deleted = GetKeyObject() && DeleteObjectAt(m_nCurrent);
    } else {
        // A copy is walked because the loop erases from m_arrSelection.
        const std::vector<CHyperOb*> members = m_arrSelection;
        for (CHyperOb* member : members) {
            if (!DeleteObjectAt(FindObjectIndex(member))) continue;
            deleted = TRUE;
            // The entry must go before the next pass, because DeleteObjectAt reads the GroupID of
            // members in m_arrSelection and would otherwise follow a pointer to a destroyed
            // object.
            m_arrSelection.erase(std::find(m_arrSelection.begin(), m_arrSelection.end(), member));
        }
    }
    if (!deleted) return; // the record is discarded
    AddUndoRecord(std::move(record), FALSE);
    // Members that refused stay where they are, no longer marked: the selection is emptied below.
    for (CHyperOb* survivor : m_arrSelection)
        survivor->Deselect(TRUE);
    m_nCurrent = kNoCurrent;
    m_arrSelection.clear();
    NotifySelectionChanged(FALSE);
    ClearSelection(FALSE);
}

void CZedavUvez::OnEditSelectAll() {
    if (!m_bEditMode) return;
    for (CHyperOb* object : GetObjects())
        if (!object->IsHiddenOrLocked() && !IsSelected(object)) AddToSelection(object);
    NotifySelectionChanged(FALSE);
}
