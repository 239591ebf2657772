// The layout view's undo and redo: a pending record with a stack of older ones each, merging of
// keyboard runs, and applying a snapshot back to the form.
#include <algorithm>

#include "formmodel/formsettings.h"
#include "formmodel/frameob.h"
#include "formviews/zedavuvez.h"
#include "resources/stringids.h"

namespace {

// The actions after which Regroup is no longer offered.
BOOL EndsRegroup(UINT action) {
    switch (action) {
    case IDS_UNDO_IMPORT:
    case IDS_UNDO_TAB_ORDER:
    case IDS_UNDO_INSERT:
    case IDS_UNDO_Z_ORDER:
    case IDS_UNDO_DELETE:
        return TRUE;
    default:
        return FALSE;
    }
}

// The actions whose runs merge into one step.
BOOL Merges(UINT action) {
    switch (action) {
    case IDS_UNDO_KEY_MOVE_RESIZE:
    case IDS_UNDO_PROPERTY:
    case IDS_UNDO_ROTATE:
    case IDS_UNDO_EDIT_POINTS:
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

std::unique_ptr<CUndoRecord> CZedavUvez::MakeUndoRecord(UINT actionName) const {
    auto record = std::make_unique<CUndoRecord>();
    // The record captures the state as it is now, so callers that change the form must make it
    // before the change.
    record->Capture(GetViewObject(), GetUndoFrameObject(), GetObjects(), m_arrSelection, m_nCurrent,
                    actionName);
    return record;
}

void CZedavUvez::ForgetUngrouped() {
    m_arrUngrouped.clear();
    m_pUngroupedInfo.reset();
}

void CZedavUvez::AddUndoRecord(std::unique_ptr<CUndoRecord> record, BOOL keepRedo) {
    // This comes before the enabled check, so such an action ends Regroup even while undo is
    // switched off.
    if (record && EndsRegroup(record->GetActionName())) ForgetUngrouped();
    if (!m_bUndoEnabled) return;
    // A new action makes the redo steps obsolete. Redo itself passes keepRedo as TRUE, or the
    // record it is about to apply would be thrown away here.
    if (!keepRedo) SetRedoRecord(nullptr);
    // On a merge the new record is dropped and the pending one stays, so a single undo goes back
    // to the state captured by the earlier record.
    if (CanMergeUndo(record.get(), m_pUndo.get())) {
        SetModified(TRUE);
        return;
    }
    if (GetFormSettings()->UndoEnabled) {
        if (m_pUndo) m_arrUndo.push_back(std::move(m_pUndo));
        // The limit counts the older records, not the pending one: with a limit of 3, a fourth
        // stacked record pushes out the oldest, leaving four steps in total. A negative limit
        // counts as 0.
        const std::size_t limit = std::size_t(std::max(0, GetFormSettings()->UndoLimit));
        while (m_arrUndo.size() > limit)
            m_arrUndo.erase(m_arrUndo.begin());
        m_pUndo = std::move(record);
        // Adding a null record therefore empties the whole history, including the pending record
        // just moved onto the stack.
        if (!m_pUndo) m_arrUndo.clear();
    } else {
        m_pUndo = std::move(record);
    }
    if (m_pUndo) SetModified(TRUE);
}

void CZedavUvez::SetRedoRecord(std::unique_ptr<CUndoRecord> record) {
    if (record) ForgetUngrouped();
    if (!m_bUndoEnabled) return;
    if (GetFormSettings()->UndoEnabled) {
        // With a null record, the pending one is stacked here and then cleared with the rest two
        // lines below.
        if (m_pRedo) m_arrRedo.push_back(std::move(m_pRedo));
        m_pRedo = std::move(record);
        if (!m_pRedo) m_arrRedo.clear();
    } else {
        m_pRedo = std::move(record);
    }
    if (m_pRedo) SetModified(TRUE);
}

BOOL CZedavUvez::CanMergeUndo(const CUndoRecord* newRecord, const CUndoRecord* pending) const {
    if (!newRecord || !pending) return FALSE;
    if (newRecord->GetActionName() != pending->GetActionName()) return FALSE;
    return Merges(newRecord->GetActionName()) && newRecord->IsSameState(*pending);
}

void CZedavUvez::ApplyUndoRecord(std::unique_ptr<CUndoRecord> record) {
    CHyperFrameOb* frame = GetFrameObject();
    const CSize sizeBefore = frame ? CSize(frame->Width, frame->Height) : CSize();
    BOOL hasView = FALSE;
    BOOL hasFrame = FALSE;
    if (record) {
        auto& viewSlot = GetViewObjectSlot();
        const CZedavUvezOb* viewBefore = viewSlot.get();
        std::unique_ptr<CHyperBaseOb> frameCopy;
        // Both lists hold raw pointers to objects that Restore may replace, so they are emptied
        // first.
        m_arrSelection.clear();
        m_arrUngrouped.clear();
        record->Restore(viewSlot, frameCopy, GetObjectArray(), m_arrSelection, m_nCurrent);
        // A different pointer in the slot means the record brought its own view object, which then
        // needs its view set and an update.
        hasView = viewSlot.get() != viewBefore;
        // The frame object belongs to the frame: it takes the stored copy's values.
        if (frameCopy && frame) {
            frame->CopyFrom(*frameCopy);
            hasFrame = TRUE;
        }
        record.reset();
    }
    const BOOL sizeChanged = frame && CSize(frame->Width, frame->Height) != sizeBefore;
    // These are kept because the frame's update after a size change may disturb the restored
    // current index and selection; they are put back afterwards.
    const int keptCurrent = m_nCurrent;
    const std::vector<CHyperOb*> keptSelection = m_arrSelection;
    // While the flag is off, AddUndoRecord and SetRedoRecord return early, so updates made during
    // the restore cannot add steps of their own.
    m_bUndoEnabled = FALSE;
    if (hasView) {
        GetViewObject()->SetView(this);
        GetViewObject()->UpdateObject(FALSE, FALSE);
    }
    if (hasFrame) {
        frame->UpdateObject(sizeChanged, FALSE);
        if (sizeChanged) {
            m_nCurrent = keptCurrent;
            m_arrSelection = keptSelection;
        }
    }
    for (CHyperOb* object : GetObjects()) {
        object->SetView(this);
        object->RecalcRect();
        object->Invalidate(nullptr);
    }
    m_bUndoEnabled = TRUE;
    if (!IsMapping()) SetZoom(kDefaultZoom, FALSE);
    RefreshSelection();
}

void CZedavUvez::OnEditUndo() {
    if (!m_bEditMode || !CanUndo()) return;
    // The present state is saved under the same action name before the restore overwrites it,
    // which is what lets Redo return to it.
    SetRedoRecord(MakeUndoRecord(m_pUndo->GetActionName()));
    ApplyUndoRecord(std::move(m_pUndo));
    // The move left m_pUndo empty, so the newest stacked record takes its place: with C pending
    // over A and B, undo applies C, makes B pending and leaves A stacked.
    if (GetFormSettings()->UndoEnabled && !m_arrUndo.empty()) {
        m_pUndo = std::move(m_arrUndo.back());
        m_arrUndo.pop_back();
    }
}

void CZedavUvez::OnEditRedo() {
    if (!m_bEditMode || !CanRedo()) return;
    // The present state becomes the pending undo step before the redo record is applied, mirroring
    // OnEditUndo.
    AddUndoRecord(MakeUndoRecord(m_pRedo->GetActionName()), TRUE);
    ApplyUndoRecord(std::move(m_pRedo));
    if (GetFormSettings()->UndoEnabled && !m_arrRedo.empty()) {
        m_pRedo = std::move(m_arrRedo.back());
        m_arrRedo.pop_back();
    }
}
