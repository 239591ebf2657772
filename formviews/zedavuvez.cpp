// The layout view: mode, grid switches and the selection primitives.
#include "formviews/zedavuvez.h"

#include <algorithm>

#include "formmodel/formsettings.h"
#include "formmodel/formutil.h"
#include "formmodel/frameob.h"
#include "formviews/layoutgeometry.h"

namespace {
// Read back as a signed 16-bit value this is -2, which is neither an object index nor kNoCurrent,
// so EndSelectionChange finds the current index changed.
constexpr DWORD kForcedSignature = 0xFFFE;
} // namespace

CZedavUvez::CZedavUvez(QWidget* parent) : CHyperRunView(parent) {
    m_ptPasteOffset = CPoint(GetFormSettings()->PasteOffset.x, GetFormSettings()->PasteOffset.y);
    SetZoomSteps({50, 100, 150, 200, 300, 400});
    RegisterCommands();
}

CZedavUvez::~CZedavUvez() {
    // The base's destructor deletes the objects; the selection must not outlive them.
    m_arrSelection.clear();
    m_arrUngrouped.clear();
}

// ---- Mode and grid ------------------------------------------------------------------------------------

void CZedavUvez::SetEditMode(BOOL edit) {
    // Read before the next line clears the bit, or the last line would have nothing to restore.
    const BOOL gridShown = IsGridShown();
    SetShowGrid(FALSE);
    m_bEditMode = edit;
    ResetForMode(edit);
    SetShowGrid(gridShown);
}

BOOL CZedavUvez::EnterEditMode(BOOL) {
    SetEditMode(TRUE);
    setEnabled(true);
    return TRUE;
}

BOOL CZedavUvez::IsSnapToCentre() const {
    // Both bits must be set (4 | 8 = 12): centre snapping without grid snapping counts as off.
    const DWORD both = kFlagSnapToGrid | kFlagSnapToCentre;
    return (GetFlags() & both) == both;
}

void CZedavUvez::SetFlag(DWORD flag, BOOL on) {
    SetFlags(on ? (GetFlags() | flag) : (GetFlags() & ~flag));
}

// ---- Selection ----------------------------------------------------------------------------------------

BOOL CZedavUvez::IsSelected(const CHyperOb* object) {
    const CObjectTracker* tracker = object ? object->GetTracker() : nullptr;
    return tracker && tracker->m_nStyle != 0;
}

int CZedavUvez::FindObjectIndex(const CHyperOb* object) const {
    const auto objects = GetObjects();
    const auto at = std::find(objects.begin(), objects.end(), object);
    return at == objects.end() ? -1 : int(at - objects.begin());
}

CHyperOb* CZedavUvez::GetKeyObject() const {
    const auto objects = GetObjects();
    // The range check covers kNoCurrent as well as an index left beyond the end of a shortened
    // array.
    if (m_nCurrent < 0 || m_nCurrent >= int(objects.size())) return nullptr;
    return objects[std::size_t(m_nCurrent)];
}

CHyperOb* CZedavUvez::GetCurrentObject() const {
    return HasMultiSelection() ? nullptr : GetKeyObject();
}

void CZedavUvez::SetCurrentObject(CHyperOb* object) {
    // An object outside the array gives -1, which equals kNoCurrent, so passing one leaves no
    // current object.
    m_nCurrent = FindObjectIndex(object);
}

// With A current and an empty list, adding B gives {A, B}; with nothing selected, adding A gives
// {A} and makes it the key. Duplicates are not filtered, so the caller must pass an object that is
// not yet a member.
void CZedavUvez::AddToSelection(CHyperOb* object) {
    if (!GetKeyObject())
        m_nCurrent = FindObjectIndex(object);
    else if (m_arrSelection.empty())
        m_arrSelection.push_back(GetKeyObject());
    // The list is still empty here only if the object has just become the key, so this must run
    // before the push_back.
    object->Select(m_arrSelection.empty());
    m_arrSelection.push_back(object);
}

void CZedavUvez::ClearSelection(BOOL keepCurrent) {
    if (HasMultiSelection()) {
        for (CHyperOb* member : m_arrSelection)
            member->Deselect(TRUE);
        m_arrSelection.clear();
        // The loop above unmarked the key too, so it is marked again. This path returns without a
        // notification; reporting the change is left to the caller. A single selection ignores
        // keepCurrent and is cleared.
        if (keepCurrent) {
            if (CHyperOb* key = GetKeyObject()) key->Select(TRUE);
            return;
        }
        m_nCurrent = kNoCurrent;
        NotifySelectionChanged(FALSE);
    } else if (CHyperOb* current = GetKeyObject()) {
        current->Deselect(TRUE);
        m_nCurrent = kNoCurrent;
        NotifySelectionChanged(FALSE);
    }
}

BOOL CZedavUvez::NotifySelectionChanged(BOOL force) {
    if (force) m_dwSelectionSignature = (m_dwSelectionSignature & 0xFFFF) | (kForcedSignature << 16);
    // Runs before the change is counted or reported, so that the hook sees groups already selected
    // or deselected as a whole.
    ApplyGroupSelectionRule();
    if (m_bInSelectionChange)
        ++m_nSelectionChanges;
    else
        OnSelectionChanged();
    return m_bInSelectionChange;
}

void CZedavUvez::BeginSelectionChange(BOOL force) {
    m_bInSelectionChange = TRUE;
    m_nSelectionChanges = 0;
    // Low word the member count, high word the current index: index 5 with 2 members packs to
    // 0x00050002, and no current object gives 0xFFFF in the high word.
    m_dwSelectionSignature = (DWORD(m_arrSelection.size()) & 0xFFFF) | (DWORD(m_nCurrent) << 16);
    if (force) m_dwSelectionSignature = (m_dwSelectionSignature & 0xFFFF) | (kForcedSignature << 16);
}

BOOL CZedavUvez::EndSelectionChange() {
    m_bInSelectionChange = FALSE;
    // The cast through short restores the sign, so 0xFFFF becomes -1 again and compares equal to
    // kNoCurrent.
    const int startCurrent = int(short(m_dwSelectionSignature >> 16));
    const int startCount = int(short(m_dwSelectionSignature & 0xFFFF));
    // Only the key index and the member count are compared. A batch that clears object 5 and
    // selects it again ends as it began and reports nothing, unless it was forced.
    const BOOL changed =
        m_nSelectionChanges > 0 && (startCurrent != m_nCurrent || startCount != int(m_arrSelection.size()));
    m_nSelectionChanges = 0;
    if (changed) OnSelectionChanged();
    return changed;
}

void CZedavUvez::RefreshSelection() {
    for (CHyperOb* object : GetObjects())
        object->Deselect(FALSE);
    if (CHyperOb* key = GetKeyObject()) {
        key->Select(TRUE);
        // The key is normally a member as well; without the test, Select(FALSE) would replace the
        // key marking it has just received.
        for (CHyperOb* member : m_arrSelection)
            if (member != key) member->Select(FALSE);
        key->UpdateObject(TRUE, FALSE);
        NotifySelectionChanged(TRUE);
    } else {
        // If nothing was selected, ClearSelection finds nothing to do and reports nothing, so the
        // notification has to come from here.
        NotifySelectionChanged(FALSE);
        ClearSelection(FALSE);
    }
}

CRect CZedavUvez::GetSelectionRect(CHyperOb* first, BOOL snap) const {
    CRect united;
    // With a null `first` and an empty list nothing is united: the current object of a single
    // selection is not looked up, so the caller has to pass it.
    if (!first && !m_arrSelection.empty()) first = m_arrSelection.front();
    if (first) first->GetRect(united, nullptr);
    for (CHyperOb* member : m_arrSelection) {
        CRect rect;
        member->GetRect(rect, nullptr);
        united.UnionRect(united, rect);
    }
    if (snap && IsSnapToCentre()) united = SnapSelectionRect(united, GetGridX(), GetGridY());
    return united;
}

// ---- Life ---------------------------------------------------------------------------------------------

void CZedavUvez::ResetContents() {
    // Both lists hold pointers that are not owned, so they are emptied before the base resets the
    // contents.
    m_arrSelection.clear();
    m_arrUngrouped.clear();
    CHyperRunView::ResetContents();
    m_nCurrent = kNoCurrent;
    m_pUngroupedInfo.reset();
    AddUndoRecord(nullptr, FALSE);
    SetRedoRecord(nullptr);
}

CHyperBaseOb* CZedavUvez::GetUndoFrameObject() const {
    return GetFrameObject();
}
