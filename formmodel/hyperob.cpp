/*
 * Implements the behaviour that form objects share: rectangles, events, selection, group and layer
 * lookups, and fallbacks for fonts and colours. Initialize attaches the view and creates the
 * tracker before it sets a rectangle, since later steps use both. Changes are shown through
 * UpdateObject, which gathers the old and new areas for repainting. Select and Deselect keep the
 * tracker style, the saved rectangles and the view's notifications in step. Members of a group
 * share one record, held by one of them, and FindGroupRecord locates it.
 */
#include "formmodel/hyperob.h"

#include "formmodel/eventtail.h"
#include "formmodel/formsettings.h"
#include "formmodel/groupinfo.h"
#include "formmodel/snappoints.h"
#include "formmodel/viewob.h"
#include "platform/framework/gdi/dc.h"
#include "platform/framework/gdi/syscolor.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CHyperOb, RUNTIME_CLASS(CHyperBaseOb), 0)

namespace {
// The properties whose change re-applies the rectangle: Left, Right, Top, Bottom.
constexpr LONG kFirstEdgeProperty = 27136;
// The four edge identifiers are consecutive, so OnPropertyChanged can test them as one range.
constexpr LONG kLastEdgeProperty = 27139;
constexpr const char* kAnyArgument = "*";
} // namespace

CHyperOb::CHyperOb() {
    for (CEquationValue* event : {&EventPumpData, &EventClick, &EventInitialize, &EventDblClick,
                                  &EventMouseDown, &EventMouseMove, &EventMouseUp})
        event->SetEmptyEvent();
    for (CEquationValue* mouse : {&EventMouseDown, &EventMouseMove, &EventMouseUp})
        mouse->SetParameterList(kAnyArgument);
    // Both conditions start as the constant "1", so a new object counts as enabled and visible.
    Enable.Set(CEquationValue::kConstant, "1");
    Visible.Set(CEquationValue::kConstant, "1");
    Font.Clear();
}

CHyperOb::~CHyperOb() = default;

void CHyperOb::OnPropertyChanged(LONG propertyId) {
    if (propertyId < kFirstEdgeProperty || propertyId > kLastEdgeProperty || IsRotated()) return;
    CRect rect;
    // Reading the rectangle and setting it again runs the edited edges through SetObjectRect.
    // Rotated objects are left out above.
    SetObjectRect(GetRect(rect, nullptr));
}

BOOL CHyperOb::GetPropertyRect(CRect& rect) {
    GetRect(rect, nullptr);
    return TRUE;
}

BOOL CHyperOb::GetScreenRect(CRect& rect) {
    rect = DeviceArea(GetBoundingRect(rect, nullptr));
    if (View) {
        const CPoint origin = View->GetScreenOrigin();
        // With a screen origin of (100, 50), a left edge at 10 becomes 110. Without a view the
        // area stays unshifted.
        rect.OffsetRect(origin.x, origin.y);
    }
    return TRUE;
}

COLORREF CHyperOb::GetDefaultBackColor() const {
    const CZedavUvezOb* viewObject = View ? View->GetViewObject() : nullptr;
    return viewObject ? viewObject->GetEffectiveColor() : GetSysColor(COLOR_BTNFACE);
}

// Copies settings, tracker geometry, group record and snap points from another CHyperOb; an object
// of another class is ignored. The tracker is created first because the geometry is written into
// it.
void CHyperOb::CopyFrom(const CHyperBaseOb& base) {
    const auto* other = dynamic_cast<const CHyperOb*>(&base);
    if (!other) return;
    CObjectTracker* tracker = EnsureTracker();
    if (const CObjectTracker* from = other->Tracker.get()) {
        tracker->m_rect = from->m_rect;
        tracker->m_sizeMin = from->m_sizeMin;
        tracker->m_nHandleSize = from->m_nHandleSize;
        tracker->m_frameRect = from->m_frameRect;
        tracker->m_secondRect.SetRectEmpty();
    }
    Code = other->Code;
    ClientData = other->ClientData; // what the object stands for (a dialog item) stays with its copies
    EventPumpData = other->EventPumpData;
    EventClick = other->EventClick;
    CursorPointer = other->CursorPointer;
    ToolTipText = other->ToolTipText;
    HelpContextID = other->HelpContextID;
    Enable = other->Enable;
    Visible = other->Visible;
    EventInitialize = other->EventInitialize;
    BackColor = other->BackColor;
    ForeColor = other->ForeColor;
    Font = other->Font;
    GroupID = other->GroupID;
    // The record is owned by its object, so the copy gets a new one. The reset comes first so that
    // a source without a record leaves none behind here.
    GroupRecord.reset();
    if (other->GroupRecord) {
        GroupRecord.reset(CreateGroupRecord());
        GroupRecord->CopyFrom(*other->GroupRecord);
    }
    LayerID = other->LayerID;
    CHyperOb& source = const_cast<CHyperOb&>(*other);
    // TRUE asks for the object's own points; in ChooseAnchorSet, FALSE would allow the group's
    // shared set instead.
    if (CSnapPointSet* own = GetAnchorSet(TRUE))
        if (CSnapPointSet* theirs = source.GetAnchorSet(TRUE))
            own->GetAnchors().CopyFrom(theirs->GetAnchors());
    if (other->Tracker) tracker->m_angle = other->Tracker->m_angle;
    TagText = other->TagText;
    Tag = other->Tag;
    EventDblClick = other->EventDblClick;
    EventMouseDown = other->EventMouseDown;
    EventMouseMove = other->EventMouseMove;
    EventMouseUp = other->EventMouseUp;
    Flag1 = other->Flag1;
    Flag2 = other->Flag2;
    Flag3 = other->Flag3;
    Flag4 = other->Flag4;
    Flag5 = other->Flag5;
    Locked = other->Locked;
    // The view is set last because SetView also assigns the owner of the snap point sets, and
    // which set is in effect can depend on the GroupID and GroupRecord copied above.
    SetView(other->View);
}

CHyperOb* CHyperOb::Clone() const {
    CHyperOb* clone = CloneByClass(*this);
    // Just the pointer is copied, so the clone and this object refer to the same client data.
    if (clone) clone->ClientData = ClientData;
    return clone;
}

int CHyperOb::FireThroughView(CEquationValue& record) {
    return View ? int(View->FireEvent(record, 0)) : 0;
}

int CHyperOb::FirePumpData(LONG) {
    FireThroughView(EventPumpData);
    return 0;
}

int CHyperOb::FireClick() {
    // A click without an action is not sent to the view; FirePumpData and FireDblClick make no
    // such test.
    return EventClick.HasNoAction() ? 0 : FireThroughView(EventClick);
}

int CHyperOb::FireDblClick() {
    return FireThroughView(EventDblClick);
}

void CHyperOb::ResolveValues() {
    EventInitialize.Resolve(this, IDS_FORM_PROP_EVENT_INITIALIZE);
    EventPumpData.Resolve(this, IDS_FORM_PROP_EVENT_PUMP_DATA);
    // Interactive controls skip this record here. For other controls it is resolved under the
    // change event's name, and for plain objects under the click event's name.
    if (!IsInteractiveControl())
        EventClick.Resolve(this, IsControl ? IDS_FORM_PROP_EVENT_CHANGE : IDS_FORM_PROP_EVENT_CLICK);
    Enable.Resolve(this, IDS_FORM_PROP_ENABLE);
    Visible.Resolve(this, IDS_FORM_PROP_VISIBLE);
    EventDblClick.Resolve(this, IDS_FORM_PROP_EVENT_DBL_CLICK);
    EventMouseDown.Resolve(this, IDS_FORM_PROP_EVENT_MOUSE_DOWN);
    EventMouseMove.Resolve(this, IDS_FORM_PROP_EVENT_MOUSE_MOVE);
    EventMouseUp.Resolve(this, IDS_FORM_PROP_EVENT_MOUSE_UP);
}

void CHyperOb::ClearData(BOOL all) {
    // A partial clear does nothing at this level; a full one detaches the event records and the
    // Enable and Visible conditions.
    if (!all) return;
    for (CEquationValue* record : {&EventPumpData, &EventClick, &EventInitialize, &Enable, &Visible,
                                   &EventDblClick, &EventMouseDown, &EventMouseMove, &EventMouseUp})
        record->Detach();
}

// Gives the object a code that no other object in the view uses, and returns the number it ended
// on. An existing unique code is kept, and then number comes back unchanged.
int CHyperOb::SetCode(const std::string& base, int number) {
    const auto taken = [this](const std::string& code) {
        const CHyperOb* found = View ? View->FindObjectByCode(code, nullptr) : nullptr;
        // Finding this object itself is no conflict, otherwise it could not keep its own code.
        return found && found != this;
    };
    if (!Code.empty() && !taken(Code)) return number;
    // A negative number asks for the bare base, which is taken without a duplicate check.
    if (number < 0) {
        Code = base;
        return number;
    }
    // If "Text1" and "Text2" are taken, base "Text" with number 1 gives "Text3" and returns 3.
    // Without a view nothing counts as taken.
    while (taken(base + std::to_string(number)))
        ++number;
    Code = base + std::to_string(number);
    return number;
}

void CHyperOb::SetView(IFormView* view) {
    CHyperBaseOb::SetView(view);
    if (CSnapPointSet* own = GetAnchorSet(TRUE)) own->SetOwner(this);
    // The effective set may be the group's shared one, which then names this object as its owner.
    if (CSnapPointSet* effective = GetAnchorSet(FALSE)) effective->SetOwner(this);
}

void CHyperOb::Initialize(IFormView* view, const CRect* rect, BOOL isNew) {
    SetView(view);
    EnsureTracker();
    if (isNew) InitDefaults();
    if (rect) SetObjectRect(*rect);
    // An empty frame rectangle is filled from the current rectangle, so the object has one even
    // when the caller passed no rect.
    if (Tracker->m_frameRect.IsRectEmpty()) {
        CRect current;
        SetUnrotatedRect(GetRect(current, nullptr));
    }
    // The outline is built last, once the defaults and the rectangle are in place.
    if (isNew) BuildOutline();
}

BOOL CHyperOb::ConstrainTrackRect(int, CRect&) {
    return FALSE;
}

void CHyperOb::ShowStatus() {
    if (!View) return;
    CRect status;
    View->ShowStatusRect(GetStatusRect(status, FALSE));
}

// Repaints the object after a change; a non-zero flag also recalculates its geometry. The affected
// areas are joined in collected, so (0,0,10,10) and (20,0,30,10) give (0,0,30,10). There is no
// return between the two SetUpdating calls, so the updating state is always ended.
void CHyperOb::UpdateObject(int flag, BOOL modified) {
    if (!View) return;
    if (modified) View->SetModified(modified);
    View->SetUpdating(TRUE);
    const BOOL direct = View->IsDirectDraw();
    CRect collected;
    CRect area;
    Invalidate(&area);
    collected = area;
    if (flag) {
        if (CSnapPointSet* anchors = GetAnchorSet(FALSE)) anchors->UpdateConnectedLines();
        // The saved area has to be invalidated before SaveRects replaces it, or the object's
        // former place would drop out of the repaint.
        InvalidateSaved(&area);
        collected.UnionRect(collected, area);
        RecalcRect();
        SaveRects();
        if (View->IsEditMode()) {
            UpdateOverlaps();
            ShowStatus();
        }
    }
    // The second pass picks up the area as it stands after the recalculation.
    Invalidate(&area);
    collected.UnionRect(collected, area);
    if (direct && !View->DeclinesDirectDraw()) View->DrawAreaNow(collected);
    View->SetUpdating(FALSE);
    View->OnObjectChanged(this);
}

void CHyperOb::UpdateOverlaps() {
    // A group member without the group record does nothing; the member that holds it checks with
    // the whole group's rectangle.
    if (!View || (GroupID >= 0 && !GroupRecord)) return;
    CRect area;
    if (GroupRecord)
        area = GroupRecord->m_rect;
    else
        GetRect(area, nullptr);
    // A rectangle (10,10,20,20) is searched as (9,9,21,21), one unit wider on each side.
    area.InflateRect(1, 1);
    const std::vector<CHyperOb*> met = View->GetObjectsInRect(area);
    if (View->IsSnapToCentre()) {
        for (const CHyperOb* other : met) {
            if (other->LayerID != LayerID) continue;
            // On the same layer, members of other groups and ungrouped objects count as overlaps;
            // this object and its fellow members do not. One hit is enough to post the check.
            if ((other->GroupID >= 0 && other->GroupID != GroupID) || (other->GroupID < 0 && other != this)) {
                View->PostOverlapCheck(this);
                return;
            }
        }
    }
    // No class of this system has line links, so no overlapping object needs updating.
}

void CHyperOb::Draw(CDC& dc) {
    // The placeholder is tested before visibility, so a solid block is drawn even for an object
    // that would be hidden.
    if (Placeholder) {
        CRect rect;
        dc.FillSolidRect(GetRect(rect, nullptr), GetSysColor(COLOR_BTNTEXT));
        return;
    }
    if (!IsShown()) return;
    TextRect.SetRectEmpty();
    ExtraRect.SetRectEmpty();
    DrawObject(dc);
    for (const std::unique_ptr<CHotSpot>& spot : HotSpots)
        spot->Draw(dc);
    // The tracker comes last so that it lies on top of the object and its hot spots, and it is
    // kept out of printed output.
    if (View && View->IsEditMode() && View->DrawsTrackers() && !dc.IsPrinting()) DrawTracker(dc);
}

void CHyperOb::DrawTracker(CDC& dc) {
    if (Tracker) Tracker->Draw(dc);
}

void CHyperOb::NotifySelection(UINT oldStyle, BOOL selected) {
    // The view hears about a change between selected and not selected. Going from primary to
    // secondary leaves the style non-zero, so nothing is reported.
    if ((oldStyle != 0) == (selected != FALSE)) return;
    SelectionChanged = TRUE;
    if (!View) return;
    if (selected)
        View->OnObjectSelected(this);
    else
        View->OnObjectDeselected(this);
}

void CHyperOb::Select(BOOL primary) {
    CObjectTracker* tracker = EnsureTrackerKeepingStyle();
    const UINT oldStyle = tracker->m_nStyle;
    // While the view is tracking with ShowSelection off, the area is refreshed but the style stays
    // as it was and no notification is sent.
    if (View && View->IsTracking() && !GetFormSettings()->ShowSelection) {
        Invalidate(nullptr);
        SaveRects();
        return;
    }
    const UINT style = primary ? CObjectTracker::kPrimaryStyle : CObjectTracker::kSecondaryStyle;
    // The hatched border is set just while the area is invalidated and the rectangles are saved,
    // so both can allow for it; the plain style then replaces it.
    tracker->m_nStyle = style | CRectTracker::hatchedBorder;
    Invalidate(nullptr);
    SaveRects();
    tracker->m_nStyle = style;
    if (primary) ShowStatus();
    NotifySelection(oldStyle, TRUE);
}

void CHyperOb::Deselect(BOOL invalidate) {
    CObjectTracker* tracker = EnsureTrackerKeepingStyle();
    const UINT oldStyle = tracker->m_nStyle;
    // Invalidation comes before the style is cleared, while the tracker still has its selected
    // look. SaveRects follows afterwards, with the style at 0.
    if (invalidate) Invalidate(nullptr);
    tracker->m_nStyle = 0;
    SaveRects();
    NotifySelection(oldStyle, FALSE);
}

LOGFONT CHyperOb::GetEffectiveFont(const LOGFONT& logFont) const {
    // A height of 0 means that no font is set. The search goes from the given font to the view
    // object's font, then to the default in the form settings.
    if (logFont.lfHeight != 0) return logFont;
    const CZedavUvezOb* viewObject = View ? View->GetViewObject() : nullptr;
    if (viewObject && viewObject->Font.GetLogFont()->lfHeight != 0) return *viewObject->Font.GetLogFont();
    return GetFormSettings()->DefaultObjectFont;
}

BOOL CHyperOb::ResetLinks() {
    if (CSnapPointSet* anchors = GetAnchorSet(FALSE)) anchors->ClearConnections();
    return TRUE;
}

BOOL CHyperOb::RefreshLinks() {
    return TRUE;
}

BOOL CHyperOb::ShowsSnapPoints() const {
    if (!View) return TRUE;
    // Grouped objects and multiple selections show no points of their own.
    return View->IsSnapPointDisplay() && GroupID < 0 && !View->HasMultiSelection();
}

CAnchorFmt* CHyperOb::GetAnchorList(BOOL own) {
    CSnapPointSet* set = GetAnchorSet(own);
    return set ? &set->GetAnchors() : nullptr;
}

// Returns the group's shared points in place of set when own is FALSE and the group has its switch
// on. The shared set is given this object as owner on each such call; in other cases set comes
// back unchanged.
CSnapPointSet* CHyperOb::ChooseAnchorSet(BOOL own, CSnapPointSet* set) {
    if (!own && GroupID >= 0) {
        if (CGroupInfo* group = FindGroupRecord())
            if (CSnapPointSet* groupSet = group->GetAnchorSet(FALSE)) {
                groupSet->SetOwner(this);
                return groupSet;
            }
    }
    return set;
}

// The caller takes ownership of the new record; CopyFrom puts it straight into GroupRecord.
CGroupInfo* CHyperOb::CreateGroupRecord() const {
    return new CGroupInfo;
}

CGroupInfo* CHyperOb::FindGroupRecord() const {
    if (GroupRecord) return GroupRecord.get();
    // Searching the other members is limited to edit mode. Elsewhere, a member that does not hold
    // the record itself gets null.
    if (!View || !View->IsEditMode() || !Tracker || GroupID < 0) return nullptr;
    for (const CHyperOb* other : View->GetObjects())
        if (other->GroupID == GroupID && other->GroupRecord) return other->GroupRecord.get();
    return nullptr;
}

BOOL CHyperOb::IsEnabled() const {
    return Enable.GetLong() != 0 && IsShown();
}

CLayerFmt* CHyperOb::GetFormLayers() const {
    const CZedavUvezOb* viewObject = View ? View->GetViewObject() : nullptr;
    return viewObject ? viewObject->GetLayers() : nullptr;
}

BOOL CHyperOb::IsShown() const {
    if (!View) return TRUE;
    // Visible is ignored in edit mode, so a hidden object can still be edited. Layer visibility
    // applies in both modes, and a form without layers hides nothing.
    if (!View->IsEditMode() && Visible.GetLong() == 0) return FALSE;
    const CLayerFmt* layers = GetFormLayers();
    return !layers || layers->IsLayerVisible(LayerID);
}

BOOL CHyperOb::IsHiddenOrLocked() const {
    // A hidden object counts as locked too, so callers need a single test.
    if (!IsShown() || Locked) return TRUE;
    const CLayerFmt* layers = GetFormLayers();
    return layers && layers->IsLayerLocked(LayerID);
}

BOOL CHyperOb::IsFlag2Active() const {
    return Flag2 && !(View && View->IsSnapToCentre());
}

void CHyperOb::SetFontFromLog(const LOGFONT& logFont) {
    *Font.GetLogFont() = logFont;
}

BOOL CHyperOb::GetFont(LOGFONT& logFont, BOOL withFallback) const {
    // Without the fallback the stored font is returned as it is, possibly with a height of 0.
    logFont = withFallback ? GetEffectiveFont(*Font.GetLogFont()) : *Font.GetLogFont();
    return TRUE;
}

BOOL CHyperOb::GetForeColor(COLORREF& colour) const {
    // The default marker stays stored and is translated on each call, so such an object follows
    // the current system colour.
    colour = ForeColor == kDefaultColour ? GetSysColor(COLOR_BTNTEXT) : ForeColor;
    return TRUE;
}

BOOL CHyperOb::GetBackColor(COLORREF& colour) const {
    // For the background the default comes from the view object's effective colour, or from the
    // button face when there is none.
    colour = BackColor == kDefaultColour ? GetDefaultBackColor() : BackColor;
    return TRUE;
}
