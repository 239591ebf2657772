// The layout view's mouse rules: which object a click selects, Shift toggling, the rubber band, and the
// drags that move, resize or copy one object, a multi-selection or a group. A drag is a session of the
// view (press, moves, release; Escape or a right press cancels): the rules run their steps before the
// drag at the press and the rest at the release.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <map>

#include "formmodel/hyperob.h"
#include "formviews/layoutgeometry.h"
#include "formviews/zedavuvez.h"
#include "resources/stringids.h"

namespace {
// A handle under the pointer and the cursor that shows it.
Qt::CursorShape CursorForHit(int hit) {
    // The body falls to the default and gets the move cursor. hitNothing would get it too, so
    // OnSetCursor filters that out before calling.
    switch (hit) {
    case CRectTracker::hitTopLeft:
    case CRectTracker::hitBottomRight:
        return Qt::SizeFDiagCursor;
    case CRectTracker::hitTopRight:
    case CRectTracker::hitBottomLeft:
        return Qt::SizeBDiagCursor;
    case CRectTracker::hitTop:
    case CRectTracker::hitBottom:
        return Qt::SizeVerCursor;
    case CRectTracker::hitRight:
    case CRectTracker::hitLeft:
        return Qt::SizeHorCursor;
    default:
        return Qt::SizeAllCursor;
    }
}

CPoint ClientPoint(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

TrackKeys KeysOf(const QMouseEvent* event) {
    return {(event->modifiers() & Qt::ShiftModifier) ? TRUE : FALSE,
            (event->modifiers() & Qt::AltModifier) ? TRUE : FALSE};
}
} // namespace

// The view as the window of its trackers' tracks.
class CLayoutTrackWindow : public ITrackWindow {
public:
    explicit CLayoutTrackWindow(CZedavUvez& view) : m_view(view) {}
    // A grab by the viewport itself does not count, since the drag belongs to it.
    BOOL IsMouseGrabbedElsewhere() const override {
        const QWidget* grabber = QWidget::mouseGrabber();
        return grabber && grabber != m_view.GetViewport();
    }
    // No explicit capture is needed: Qt sends the moves to the widget that was pressed until the
    // button is released, and CLayoutTrackFilter picks them up.
    void CaptureTrackMouse(BOOL) override {}
    void ShowTrackOutline(const std::vector<CPoint>& points) override {
        // The points are copied and painted later by DrawForm, so a tracker does not draw on the
        // screen itself.
        m_view.m_trackOutline = points;
        m_view.InvalidateTrackFeedback();
    }
    void ShowTrackBand(const CRect& band) override {
        m_view.m_trackBand = band;
        m_view.InvalidateTrackFeedback();
    }

private:
    CZedavUvez& m_view;
};

// Routes the mouse of the view's viewport, Escape and a right press to the running track.
class CLayoutTrackFilter : public QObject {
public:
    explicit CLayoutTrackFilter(CZedavUvez& view) : m_view(view) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter is installed on the application, so Escape is caught whichever widget has the
        // focus. The mouse events below are limited to the viewport.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_view.CancelTrack();
            return true;
        }
        if (watched != m_view.GetViewport()) return false;
        switch (event->type()) {
        case QEvent::MouseMove:
            m_view.StepTrack(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            // EndTrack and CancelTrack lead to FinishTrack, which destroys this filter while the
            // call is still running. After them the code may return but must not touch m_view or
            // another member.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_view.EndTrack(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) m_view.CancelTrack();
            // Further presses are swallowed during a drag, so they cannot start a second one.
            return true;
        default:
            return false;
        }
    }

private:
    CZedavUvez& m_view;
};

// Holds what one drag needs from press to release. A single drag fills object and record, a frame
// drag fills frame, and the rubber band fills band. The tracker pointer does not own anything: it
// points to the tracker of whichever of these is set, so that one must live as long as the track.
struct CZedavUvez::LayoutTrack {
    enum Kind { onSelection, toSelect, frameMove, groupResize, rubberBand };
    explicit LayoutTrack(CZedavUvez& view, Kind trackKind) : kind(trackKind), window(view) {}
    Kind kind;
    CHyperOb* object = nullptr;           // single drags: the object
    std::unique_ptr<CHyperOb> frame;      // frame drags: the selection frame
    std::unique_ptr<CObjectTracker> band; // the rubber band's free tracker
    std::unique_ptr<CUndoRecord> record;  // "Move/Resize" of the state before the drag
    CRect r0;                             // the dragged rectangle before (logical)
    CObjectTracker* tracker = nullptr;
    CLayoutTrackWindow window;
};

void CZedavUvez::LayoutTrackDeleter::operator()(LayoutTrack* track) const {
    // The deletion stands here because the struct is complete in this file, while the header
    // merely declares it.
    delete track;
}

CObjectTracker* CZedavUvez::DraggedObjectTracker() const {
    // Just single drags set object. For a frame or a rubber band DrawForm gets null and leaves the
    // objects' rectangles alone.
    return m_pTrack && m_pTrack->object ? m_pTrack->tracker : nullptr;
}

CRect CZedavUvez::DraggedObjectStart() const {
    return m_pTrack ? m_pTrack->r0 : CRect();
}

// ---- Events -------------------------------------------------------------------------------------------

void CZedavUvez::OnMouseEvent(QMouseEvent* event) {
    // While a drag runs, its filter handles the mouse, and nothing here may start another one.
    if (!IsEditMode() || m_pTrack) return;
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
        OnLButtonDown(ClientPoint(event), event->modifiers());
        return;
    }
    if (event->type() == QEvent::MouseMove && event->buttons() == Qt::NoButton)
        OnSetCursor(ClientPoint(event));
}

// Takes over the track and keeps it only if its tracker agrees to start. Otherwise the track is
// destroyed on return together with its frame and undo record, and the view is unchanged.
BOOL CZedavUvez::BeginTrack(LayoutTrackPtr track, CPoint clientPoint) {
    BOOL began = FALSE;
    if (track->kind == LayoutTrack::rubberBand)
        began = track->tracker->TrackFromPoint(track->window, clientPoint.x, clientPoint.y, TRUE);
    else
        began = track->tracker->TrackObject(track->window, clientPoint, FALSE);
    if (!began) return FALSE;
    // The track is stored before the filter is installed, because StepTrack and EndTrack do
    // nothing without m_pTrack. Moving the pointer does not move the struct, so the window
    // reference given to the tracker stays valid.
    m_pTrack = std::move(track);
    m_pTrackFilter = std::make_unique<CLayoutTrackFilter>(*this);
    qApp->installEventFilter(m_pTrackFilter.get());
    return TRUE;
}

void CZedavUvez::StepTrack(QMouseEvent* event) {
    if (m_pTrack) m_pTrack->tracker->TrackTo(ClientPoint(event), KeysOf(event));
}

void CZedavUvez::EndTrack(QMouseEvent* event) {
    if (!m_pTrack) return;
    const BOOL changed = m_pTrack->tracker->EndTrack(ClientPoint(event), KeysOf(event));
    // Ctrl is read at the release, not at the press, so the user can still choose between moving
    // and copying during the drag.
    FinishTrack(changed, (event->modifiers() & Qt::ControlModifier) ? TRUE : FALSE);
}

void CZedavUvez::CancelTrack() {
    if (!m_pTrack) return;
    m_pTrack->tracker->CancelTrack();
    // Both arguments are FALSE, and each of the functions that end a drag returns at once without
    // a change.
    FinishTrack(FALSE, FALSE);
}

void CZedavUvez::FinishTrack(BOOL changed, BOOL ctrl) {
    qApp->removeEventFilter(m_pTrackFilter.get());
    m_pTrackFilter.reset();
    // The track is moved out of the view before its end is carried out, so the view no longer
    // counts as dragging. The local pointer keeps the tracker and frame alive until the function
    // returns.
    LayoutTrackPtr track = std::move(m_pTrack);
    m_trackOutline.clear();
    m_trackBand.SetRectEmpty();
    switch (track->kind) {
    case LayoutTrack::onSelection:
    case LayoutTrack::toSelect:
        FinishSingleDrag(*track, changed, ctrl);
        break;
    case LayoutTrack::frameMove:
    case LayoutTrack::groupResize:
        FinishFrameDrag(*track, changed, ctrl);
        break;
    case LayoutTrack::rubberBand:
        FinishRubberBand(*track, changed);
        break;
    }
    InvalidateAll();
}

void CZedavUvez::InvalidateTrackFeedback() {
    // update() queues a repaint, so several quick mouse moves can be shown by one painting.
    if (QWidget* viewport = GetViewport()) viewport->update();
}

// ---- Mouse rules --------------------------------------------------------------------------------------

void CZedavUvez::OnLButtonDown(CPoint clientPoint, Qt::KeyboardModifiers keys) {
    if (m_pTrack || !IsEditMode()) return;
    const QWidget* grabber = QWidget::mouseGrabber();
    if (grabber && grabber != GetViewport()) return;
    CPoint logical = clientPoint;
    DPtoLP(logical);
    // Trackers start from this point in client units, while the hit tests use logical units.
    m_pressPoint = clientPoint;
    int index = -1;
    BOOL handled = FALSE;
    if (GetKeyObject()) handled = ClickOnSelection(&index, logical, keys);
    if (!handled && !GetKeyObject()) handled = ClickToSelect(index, logical, keys);
    // An index other than -1 shows that ClickOnSelection has tried to drag the current object, so
    // no band may follow.
    if (!handled && !GetKeyObject() && index == -1) RubberBandSelect(logical);
}

BOOL CZedavUvez::IsLockedForClicks(const CHyperOb* object) const {
    if (object->IsHiddenOrLocked()) return TRUE;
    if (object->GroupID == CHyperOb::kNoGroup) return FALSE;
    const CGroupInfo* record = object->FindGroupRecord();
    // The group's record can lock the members together, even if the clicked member itself is not
    // locked.
    return record && record->GetFirstOption();
}

BOOL CZedavUvez::CanDragHit(int hit, const CHyperOb* object) const {
    // While snapping to centres a handle drag is a move (the tracker turns the handle into the body).
    if (hit == CRectTracker::hitMiddle || IsSnapToCentre()) return CanMove();
    // ClickToSelect passes no object and so skips the object's own flag; ClickOnSelection passes
    // the current one.
    return CanResize() && (!object || object->IsFlag2Active());
}

// TRUE means the press is used up. FALSE is also returned after a drag was started, but then the
// key object still exists, and OnLButtonDown does nothing more.
BOOL CZedavUvez::ClickOnSelection(int* index, CPoint logical, Qt::KeyboardModifiers keys) {
    CHyperOb* current = GetKeyObject();
    const int hit = current->HitTest(logical.x, logical.y);
    const bool shift = keys & Qt::ShiftModifier;
    // Shift on a handle of a single object is not a toggle, so it goes on to the resize below.
    if (HasMultiSelection() ||
        (shift && (hit == CRectTracker::hitNothing || hit == CRectTracker::hitMiddle))) {
        if (ClickInMultiSelection(logical, keys)) return TRUE;
        ClearSelection(FALSE);
        return FALSE;
    }
    if (hit == CRectTracker::hitNothing) {
        ClearSelection(FALSE);
        return FALSE;
    }
    // If the drag is not permitted the press is still consumed, which keeps the object selected.
    if (!CanDragHit(hit, current)) return TRUE;
    LayoutTrackPtr track(new LayoutTrack(*this, LayoutTrack::onSelection));
    // The undo record has to be taken now, before the tracker changes the rectangle.
    // FinishSingleDrag adds it only if something has changed.
    track->record = MakeUndoRecord(IDS_UNDO_MOVE_RESIZE);
    track->object = current;
    track->tracker = current->GetTracker();
    current->GetRect(track->r0, nullptr);
    *index = m_nCurrent;
    // A drag that cannot begin is a drag without a change: the selection stays.
    BeginTrack(std::move(track), m_pressPoint);
    return FALSE;
}

BOOL CZedavUvez::ClickToSelect(int, CPoint logical, Qt::KeyboardModifiers keys) {
    const std::vector<CHyperOb*> objects = GetObjects();
    // The search takes the lowest index that is hit. PaintOrder paints the non-controls with the
    // higher indexes first, so among these the lowest index is the one on top.
    const auto found = std::find_if(objects.begin(), objects.end(), [&](CHyperOb* object) {
        return object->HitTest(logical.x, logical.y) != CRectTracker::hitNothing &&
               !IsLockedForClicks(object);
    });
    if (found == objects.end()) return FALSE;
    CHyperOb* object = *found;
    m_nCurrent = int(found - objects.begin());
    object->Select(TRUE);
    const int hit = object->HitTest(logical.x, logical.y);
    NotifySelectionChanged(FALSE);
    if (object->GroupID != CHyperOb::kNoGroup) {
        // A grouped object is not dragged alone: the press goes on to ClickInMultiSelection, which
        // drags the frame. With Shift the object is merely selected.
        if (!(keys & Qt::ShiftModifier)) ClickInMultiSelection(logical, keys);
        return TRUE;
    }
    if (!CanDragHit(hit, nullptr)) return TRUE;
    LayoutTrackPtr track(new LayoutTrack(*this, LayoutTrack::toSelect));
    track->record = MakeUndoRecord(IDS_UNDO_MOVE_RESIZE);
    track->object = object;
    track->tracker = object->GetTracker();
    object->GetRect(track->r0, nullptr);
    // repaint() draws at once, so the new selection is visible before the drag begins.
    if (QWidget* viewport = GetViewport()) viewport->repaint();
    BeginTrack(std::move(track), m_pressPoint);
    return TRUE;
}

// Handles a press while several objects are selected: a Shift toggle, a move of the frame or a
// resize of a group. FALSE tells ClickOnSelection that the press hit nothing usable, and the
// selection is then cleared.
BOOL CZedavUvez::ClickInMultiSelection(CPoint logical, Qt::KeyboardModifiers keys) {
    const auto onBody = std::find_if(m_arrSelection.begin(), m_arrSelection.end(), [&](CHyperOb* member) {
        return member->HitTest(logical.x, logical.y) == CRectTracker::hitMiddle;
    });
    // If no body was hit, this equals the array size, which ShiftClickToggle reads as "not a
    // member".
    const int member = int(onBody - m_arrSelection.begin());
    if ((keys & Qt::ShiftModifier) && ShiftClickToggle(logical, member)) return TRUE;
    if (!CanMove() || !GetKeyObject()) return FALSE;
    const LONG group = GetCommonGroupId(m_arrSelection);
    CHyperOb* source = GetKeyObject();
    const CGroupInfo* record = nullptr;
    if (group != CHyperOb::kNoGroup) {
        for (CHyperOb* m : m_arrSelection)
            if (m->GroupRecord) source = m;
        record = source->FindGroupRecord();
    }
    auto frame = MakeSelectionFrame(source, TRUE);
    if (onBody == m_arrSelection.end()) {
        // Outside the bodies a press counts only as a resize of a whole group. It needs no Ctrl,
        // one common group id, permission from the view and from the record, and a hit on the
        // frame.
        const bool resizesGroup = !(keys & Qt::ControlModifier) && group != CHyperOb::kNoGroup &&
                                  CanResize() && record && record->GetThirdOption() &&
                                  frame->HitTest(logical.x, logical.y) != CRectTracker::hitNothing;
        if (!resizesGroup) return FALSE;
    }
    LayoutTrackPtr track(new LayoutTrack(*this, onBody == m_arrSelection.end() ? LayoutTrack::groupResize
                                                                               : LayoutTrack::frameMove));
    frame->GetRect(track->r0, nullptr);
    // The tracker pointer is fetched before the frame is moved; it stays valid because the move
    // transfers the pointer, not the object.
    track->tracker = frame->GetTracker();
    track->frame = std::move(frame);
    if (QWidget* viewport = GetViewport()) viewport->repaint();
    BeginTrack(std::move(track), m_pressPoint);
    return TRUE;
}

BOOL CZedavUvez::ShiftClickToggle(CPoint logical, int member) {
    CHyperOb* current = GetKeyObject();
    if (!HasMultiSelection() && current &&
        current->HitTest(logical.x, logical.y) == CRectTracker::hitMiddle) {
        // Shift on the body of the single selected object deselects it.
        ClearSelection(FALSE);
        return TRUE;
    }
    if (member < int(m_arrSelection.size())) {
        CHyperOb* removed = m_arrSelection[std::size_t(member)];
        removed->Deselect(TRUE);
        m_arrSelection.erase(m_arrSelection.begin() + member);
        // If the key was removed, the next entry takes over as current object and is selected as
        // key.
        if (removed == current && !m_arrSelection.empty()) {
            m_nCurrent = FindObjectIndex(m_arrSelection.front());
            m_arrSelection.front()->Select(TRUE);
        }
        if (m_arrSelection.size() == 1) ClearSelection(TRUE);
        NotifySelectionChanged(FALSE);
        return TRUE;
    }
    for (CHyperOb* object : GetObjects()) {
        if (object->IsHiddenOrLocked() || IsSelected(object)) continue;
        if (object->HitTest(logical.x, logical.y) != CRectTracker::hitMiddle) continue;
        // The single object enters the array first and so stays the key: with A selected, Shift on
        // B gives A, B.
        if (!HasMultiSelection() && current) m_arrSelection.push_back(current);
        object->Select(FALSE);
        m_arrSelection.push_back(object);
        NotifySelectionChanged(FALSE);
        return TRUE;
    }
    return FALSE;
}

void CZedavUvez::RubberBandSelect(CPoint) {
    // The unused parameter is the logical point; the band starts from m_pressPoint in client
    // units.
    LayoutTrackPtr track(new LayoutTrack(*this, LayoutTrack::rubberBand));
    track->band = std::make_unique<CObjectTracker>();
    track->tracker = track->band.get();
    BeginTrack(std::move(track), m_pressPoint);
}

// Builds a temporary object that stands for the whole selection, so that a frame can be hit and
// dragged like one object. It is not added to the form. The source gives it its properties and
// tracker style, and the rectangle covers the selection.
std::unique_ptr<CHyperOb> CZedavUvez::MakeSelectionFrame(const CHyperOb* source, BOOL snap) const {
    auto frame = std::make_unique<CHyperOb>();
    frame->CopyFrom(*source);
    frame->SetView(const_cast<CZedavUvez*>(this));
    CObjectTracker* tracker = frame->EnsureTracker();
    tracker->m_nStyle = source->GetTracker() ? source->GetTracker()->m_nStyle : 0;
    // The frame must not pass for a member or record holder of the group it was copied from.
    frame->GroupRecord.reset();
    frame->GroupID = CHyperOb::kNoGroup;
    const CRect united = GetSelectionRect(frame.get(), snap);
    tracker->m_rect = united;
    tracker->m_frameRect = united;
    frame->SaveRects();
    frame->BuildOutline();
    return frame;
}

// ---- The ends of the drags ----------------------------------------------------------------------------

void CZedavUvez::FinishSingleDrag(LayoutTrack& track, BOOL changed, BOOL ctrl) {
    if (!changed) return; // the record is discarded
    CHyperOb* object = track.object;
    CRect r1 = track.tracker->m_rect;
    // Objects with ExtraFlag keep swapped edges, because normalising would lose the direction in
    // which they were drawn out.
    if (!object->ExtraFlag) r1.NormalizeRect();
    const CRect& r0 = track.r0;
    const bool moved = r1.TopLeft() != r0.TopLeft();
    if (track.kind == LayoutTrack::toSelect && !moved && ctrl) {
        track.tracker->m_rect = r0; // a copy needs a displacement
        return;
    }
    AddUndoRecord(std::move(track.record), FALSE);
    if (ctrl) {
        if (moved) CopyDraggedObject(object, r0, r1);
    } else {
        if (track.tracker->m_currentHandle == CRectTracker::hitMiddle) {
            // A move must not change the size, so right and bottom are derived from the start. A
            // width of 80 dropped at left 37 gives right 117, whatever the tracker reports.
            r1.right = r1.left + r0.Width();
            r1.bottom = r1.top + r0.Height();
        }
        // The tracker returns to the start first, so that SetObjectRect sees a change from the old
        // rectangle to the new one.
        track.tracker->m_rect = r0;
        object->SetObjectRect(r1);
        object->UpdateObject(TRUE, FALSE);
        if (track.kind == LayoutTrack::toSelect) NotifySelectionChanged(FALSE);
    }
    if (track.kind == LayoutTrack::onSelection) UpdateGroupRects();
}

void CZedavUvez::FinishFrameDrag(LayoutTrack& track, BOOL changed, BOOL ctrl) {
    if (!changed) return;
    const CRect r1 = track.tracker->m_rect;
    // The top left corner gives the displacement: from 40,60 to 55,50 the offset is 15,-10.
    const CSize offset(r1.left - track.r0.left, r1.top - track.r0.top);
    if (ctrl) {
        // Copies land one unit below the drop, whatever the offset (a drag of one unit up included).
        if (offset != CSize(0, 0)) CopySelectionTo(CSize(offset.cx, offset.cy + 1));
        return;
    }
    if (track.kind == LayoutTrack::frameMove) {
        MoveSelection(offset.cx, offset.cy, FALSE);
        return;
    }
    AddUndoRecord(MakeUndoRecord(IDS_UNDO_MOVE_RESIZE), FALSE);
    // The record takes the dropped rectangle before the members are resized. UpdateGroupRects
    // afterwards replaces it with the union the members really have.
    for (CHyperOb* member : m_arrSelection)
        if (member->GroupRecord) member->GroupRecord->m_rect = r1;
    ResizeGroup(m_arrSelection, track.r0, r1, TRUE);
    UpdateGroupRects();
}

void CZedavUvez::FinishRubberBand(LayoutTrack& track, BOOL changed) {
    if (!changed) return;
    CRect band = track.tracker->m_rect;
    band.NormalizeRect();
    // The band was tracked in device units, while the objects' rectangles are logical.
    DPtoLPRect(band, nullptr);
    BOOL taken = FALSE;
    for (CHyperOb* object : GetObjects()) {
        if (IsLockedForClicks(object)) continue;
        CRect rect;
        object->GetRect(rect, nullptr);
        // Both corners must lie inside, so touching an object is not enough. PtInRect excludes the
        // right and bottom edge: a band ending at 100 does not take an object whose right edge is
        // 100.
        if (!band.PtInRect(rect.TopLeft()) || !band.PtInRect(rect.BottomRight())) continue;
        if (!taken) m_nCurrent = FindObjectIndex(object);
        // The first object found becomes the key, and the later ones are selected as ordinary
        // members.
        object->Select(!taken);
        m_arrSelection.push_back(object);
        taken = TRUE;
    }
    if (!taken) return;
    NotifySelectionChanged(FALSE);
    // A single find does not stay in the array, since one selected object is represented by
    // m_nCurrent.
    if (m_arrSelection.size() == 1) ClearSelection(TRUE);
}

// ---- Moves and copies ---------------------------------------------------------------------------------

void CZedavUvez::CopyDraggedObject(CHyperOb* source, const CRect& r0, const CRect& r1) {
    std::unique_ptr<CHyperOb> clone(source->Clone());
    // The original goes back to where the drag began; only the clone moves to r1.
    source->GetTracker()->m_rect = r0;
    clone->SetView(this);
    clone->EnsureTracker()->m_nStyle = 0;
    clone->GetTracker()->m_rect = r0;
    clone->SetObjectRect(r1);
    // AddObject receives ownership of the clone, so the clone pointer must not be used after the
    // call.
    if (AddObject(std::move(clone), TRUE, TRUE)) NotifySelectionChanged(TRUE);
}

// Copies the selected objects, puts a picture of the copies on the clipboard and adds them
// displaced by the offset. The new objects become the selection, and each copied group becomes a
// group of its own.
void CZedavUvez::CopySelectionTo(CSize offset) {
    const std::vector<CHyperOb*> objects = GetObjects();
    std::vector<int> selected;
    for (CHyperOb* member : m_arrSelection)
        selected.push_back(FindObjectIndex(member));
    std::vector<std::unique_ptr<CHyperOb>> copies;
    // Cloning in array order keeps the stacking of the copies among themselves. It is finished
    // before the first AddObject, which may change the selection being read here.
    for (int index : SortByArrayOrder(selected))
        copies.emplace_back(objects[std::size_t(index)]->Clone());
    std::vector<CHyperOb*> pictured;
    for (const auto& copy : copies)
        pictured.push_back(copy.get());
    CopySelectionPicture(pictured);
    std::map<LONG, LONG> groups;
    BOOL first = TRUE;
    SetSerializing(TRUE);
    for (auto& copy : copies) {
        if (copy->GroupID != CHyperOb::kNoGroup) {
            // Members of one group share one new id. If the last id is 7, two copies from group 3
            // both get 8, and a copy from group 5 then gets 9. The counter moves just when the old
            // id is met for the first time.
            auto [at, fresh] = groups.try_emplace(copy->GroupID, m_nLastGroupId + 1);
            if (fresh) ++m_nLastGroupId;
            copy->GroupID = at->second;
            if (copy->GroupRecord) copy->GroupRecord->m_groupCode = DefaultGroupCode(copy->GroupID);
        }
        CRect rect;
        copy->GetRect(rect, nullptr);
        rect.OffsetRect(offset.cx, offset.cy);
        copy->SetView(this);
        copy->GetTracker()->m_nStyle = 0;
        copy->SetObjectRect(rect);
        // The plain pointer is taken before the move empties copy.
        CHyperOb* added = copy.get();
        if (!AddObject(std::move(copy), first, TRUE)) continue;
        // The flag stays TRUE until an object was really added, so a failed first copy hands its
        // role to the next.
        first = FALSE;
        m_arrSelection.push_back(added);
    }
    // The copies land one unit below the drop, which may be past the form's edge.
    KeepObjectsInside(m_arrSelection);
    SetSerializing(FALSE);
    if (m_arrSelection.size() == 1) ClearSelection(TRUE);
    NotifySelectionChanged(TRUE);
}

// ---- Cursors ------------------------------------------------------------------------------------------

void CZedavUvez::OnSetCursor(CPoint clientPoint) {
    QWidget* viewport = GetViewport();
    if (!viewport) return;
    CPoint logical = clientPoint;
    DPtoLP(logical);
    int hit = CRectTracker::hitNothing;
    // A single object shows the cursor of its own handles, a whole group those of a temporary
    // frame, and a mixed selection the move cursor over a member's body.
    if (!HasMultiSelection()) {
        if (CHyperOb* current = GetKeyObject()) hit = current->HitTest(logical.x, logical.y);
    } else if (GetCommonGroupId(m_arrSelection) != CHyperOb::kNoGroup) {
        auto frame = MakeSelectionFrame(m_arrSelection.front(), FALSE);
        hit = frame->HitTest(logical.x, logical.y);
        const CGroupInfo* record = m_arrSelection.front()->FindGroupRecord();
        // Without permission to resize the group, the frame's handles show the move cursor instead
        // of promising a resize.
        if (hit != CRectTracker::hitMiddle && !(record && record->GetThirdOption() && CanResize()))
            hit = hit == CRectTracker::hitNothing ? hit : CRectTracker::hitMiddle;
    } else {
        for (CHyperOb* member : m_arrSelection)
            if (member->HitTest(logical.x, logical.y) == CRectTracker::hitMiddle)
                hit = CRectTracker::hitMiddle;
    }
    if (hit == CRectTracker::hitNothing)
        viewport->unsetCursor();
    else
        viewport->setCursor(CursorForHit(hit));
}
