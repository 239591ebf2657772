// The layout view's keyboard: arrow-key moves and resizing, Tab through the objects.
#include <algorithm>

#include "formviews/layoutgeometry.h"
#include "formviews/zedavuvez.h"
#include "resources/stringids.h"

namespace {

// The virtual-key code of a Qt key the layout view reads; 0 for the others.
UINT VirtualKeyOf(const QKeyEvent* event) {
    // Qt reports Shift+Tab as Key_Backtab. Both become kTab here, and OnKeyEvent sets the shift
    // argument for Key_Backtab itself.
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return layoutkeys::kTab;
    case Qt::Key_Shift:
        return layoutkeys::kShift;
    case Qt::Key_Control:
        return layoutkeys::kControl;
    case Qt::Key_Alt:
        return layoutkeys::kMenu;
    case Qt::Key_Left:
        return layoutkeys::kLeft;
    case Qt::Key_Up:
        return layoutkeys::kUp;
    case Qt::Key_Right:
        return layoutkeys::kRight;
    case Qt::Key_Down:
        return layoutkeys::kDown;
    default:
        return 0;
    }
}

} // namespace

void CZedavUvez::OnKeyEvent(QKeyEvent* event) {
    const UINT key = VirtualKeyOf(event);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // At least one step is taken, even if the event reports a repeat count of 0.
    const UINT count = UINT(std::max(1, event->count()));
    BOOL handled = FALSE;
    if (key != 0 && event->type() == QEvent::KeyPress)
        handled =
            OnKeyDownEdit(key, count, (modifiers & Qt::ShiftModifier) || event->key() == Qt::Key_Backtab,
                          (modifiers & Qt::ControlModifier) != 0);
    else if (key != 0)
        handled = OnKeyUpEdit(key, count);
    if (handled)
        event->accept();
    else
        event->ignore(); // default processing: on to the frame; the view never scrolls by keys
}

bool CZedavUvez::focusNextPrevChild(bool next) {
    // Returning false stops Qt from moving the focus to another widget on Tab.
    if (m_bEditMode) return false; // the key reaches OnKeyDownEdit
    return CHyperRunView::focusNextPrevChild(next);
}

BOOL CZedavUvez::OnKeyDownEdit(UINT key, UINT count, BOOL shift, BOOL ctrl) {
    if (!m_bEditMode) return FALSE;
    // Tab is treated before the test for a current object, because it has to work when nothing is
    // selected. On a form without objects it goes on and ends unhandled.
    if (key == layoutkeys::kTab && !GetObjectArray().empty()) return SelectNextObject(shift);
    CHyperOb* current = GetKeyObject();
    if (!current || !CanMove()) return FALSE;
    const CRect united = GetSelectionRect(current, FALSE);
    const CObjectTracker* tracker = current->GetTracker();
    // The tracker's minimum size limits a resize by keys; without a tracker the limit is 0 by 0.
    const CSize minimum = tracker ? tracker->m_sizeMin : CSize(0, 0);
    const KeyMovePlan plan = PlanKeyMove(united, GetLayoutRect(TRUE), key, count, shift, ctrl,
                                         IsSnapToCentre(), HasMultiSelection(), GetGridX(), GetGridY(),
                                         minimum, GetGridStepX(), GetGridStepY(), IsSnapToGrid());
    switch (plan.kind) {
    case KeyMovePlan::moveSelection:
        MoveSelection(plan.offset.cx, plan.offset.cy, FALSE);
        return TRUE;
    case KeyMovePlan::setRect:
        // The undo record must be made while the object still has its old rectangle.
        AddUndoRecord(MakeUndoRecord(IDS_UNDO_KEY_MOVE_RESIZE), FALSE);
        current->SetObjectRect(plan.newRect);
        current->UpdateObject(TRUE, FALSE);
        UpdateGroupRects();
        // FALSE leaves the key event unaccepted, so OnKeyEvent passes it on although the rectangle
        // was set.
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CZedavUvez::OnKeyUpEdit(UINT, UINT) {
    return FALSE;
}

// Without Shift the search runs down the array, with Shift up, and wraps at the ends. For four
// objects with index 0 current, Tab tries 3, 2, 1, and Shift+Tab tries 1, 2, 3. Selected, hidden
// and locked objects are skipped.
BOOL CZedavUvez::SelectNextObject(BOOL shift) {
    const auto objects = GetObjects();
    const int count = int(objects.size());
    const int start = m_nCurrent;
    // Without a current object the start lies just outside the array, so the first step lands on
    // index count - 1, or on 0 with Shift.
    int index = GetKeyObject() ? start : (shift ? -1 : count);
    int found = kNoCurrent;
    for (int step = 0; step < count; ++step) {
        index = shift ? (index >= count - 1 ? 0 : index + 1) : (index <= 0 ? count - 1 : index - 1);
        const CHyperOb* object = objects[std::size_t(index)];
        if (!IsSelected(object) && !object->IsHiddenOrLocked()) {
            found = index;
            break;
        }
    }
    // This covers the case that nothing is current and nothing can be selected. It must stay
    // before BeginSelectionChange, which needs its matching EndSelectionChange.
    if (found == start) return TRUE;
    BeginSelectionChange(TRUE);
    if (start >= 0 && start < count) {
        m_nCurrent = start;
        ClearSelection(FALSE);
    }
    if (found != kNoCurrent) {
        m_nCurrent = found;
        objects[std::size_t(found)]->Select(TRUE);
        NotifySelectionChanged(FALSE);
    } else {
        m_nCurrent = kNoCurrent;
    }
    EndSelectionChange();
    return TRUE;
}
