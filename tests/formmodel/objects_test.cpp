// The form object base with the recording view: geometry, hit tests, codes, selection, the update path,
// copies, drawn objects, group records and undo records.
#include <gtest/gtest.h>

#include "formmodel/drawob.h"
#include "formmodel/groupinfo.h"
#include "formmodel/undorecord.h"
#include "formmodel/viewob.h"
#include "tests/formmodel/fakeformview.h"

namespace {

// An object that may turn (its third flag), as the shape classes do.
class CTurnableOb : public CHyperOb {
public:
    BOOL CanRotate() const override { return Flag3; }
};

// A drawn object with a shadow, as the bordered classes answer.
class CShadowedOb : public CHyperDrawOb {
public:
    // The test changes this between two calls to compare the bounds of one object with and without
    // its shadow.
    int shadow = 2;
    BOOL GetShadowStyle(int* style) const override {
        *style = shadow;
        return TRUE;
    }
};

// Turns points into "x,y" texts, so that a whole outline is compared, and printed on failure, as
// one list.
std::vector<std::string> Points(const std::vector<CPoint>& points) {
    std::vector<std::string> text;
    for (const CPoint& p : points)
        text.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
    return text;
}

// Returns a copy, so the result stays valid after the local rectangle is gone.
CRect RectOf(const CHyperOb& object) {
    CRect r;
    return object.GetRect(r, nullptr);
}

} // namespace

TEST(FormObject, TrackerIsMadeOnRequestAndKeepsItsRectangle) {
    CHyperOb object;
    // Asking for the tracker does not create it; only EnsureTracker does, and then with a default
    // rectangle of 50 by 50.
    EXPECT_EQ(object.GetTracker(), nullptr);
    CObjectTracker* tracker = object.EnsureTracker();
    EXPECT_EQ(tracker->m_rect, CRect(0, 0, 50, 50));
    EXPECT_EQ(tracker->m_nHandleSize, 7);
    EXPECT_EQ(tracker->m_owner, &object);
    tracker->m_rect = CRect(1, 2, 3, 4);
    tracker->m_nStyle = CObjectTracker::kPrimaryStyle;
    // A second request returns the same tracker. It clears the style, here from primary to 0, but
    // leaves the rectangle alone, so calling it again on a placed object does not move it.
    EXPECT_EQ(object.EnsureTracker(), tracker);
    EXPECT_EQ(tracker->m_nStyle, 0u);
    EXPECT_EQ(tracker->m_rect, CRect(1, 2, 3, 4));
}

TEST(FormObject, MovingKeepsTheFrameAndRotationBoundsTheOutline) {
    CTurnableOb object;
    object.EnsureTracker();
    object.SetObjectRect(CRect(0, 0, 100, 20));
    // Both rectangles are 100 by 20, so the second call is a pure move by (30, 40), and the frame
    // has to follow it.
    object.SetObjectRect(CRect(30, 40, 130, 60));
    EXPECT_EQ(object.GetTracker()->m_frameRect, CRect(30, 40, 130, 60));
    object.RecalcRect();
    EXPECT_EQ(RectOf(object), CRect(30, 40, 130, 60));

    object.SetObjectRect(CRect(0, 0, 100, 20));
    object.SetRotateAngle(90.0);
    object.RecalcRect();
    EXPECT_EQ(RectOf(object), CRect(40, -40, 60, 60)); // 20 x 100 about the centre (50, 10)
    // The outline's bounds have changed to 20 by 100, but the frame still holds the rectangle
    // before rotation. The two must be kept apart, since the frame is what gets turned.
    EXPECT_EQ(object.GetTracker()->m_frameRect, CRect(0, 0, 100, 20));
    // Moving a rotated object moves its frame by the same offset.
    object.SetObjectRect(CRect(50, -30, 70, 70));
    // The bounds went from (40, -40) to (50, -30), an offset of (10, 10). Added to the frame
    // 0,0,100,20 this gives 10,10,110,30.
    EXPECT_EQ(object.GetTracker()->m_frameRect, CRect(10, 10, 110, 30));
}

TEST(FormObject, OutlinesAndPointHelpers) {
    CHyperOb object;
    object.EnsureTracker();
    object.SetObjectRect(CRect(0, 0, 7, 5));
    object.BuildOutline();
    // Outline points are relative to the object's centre. Half of 7 by 5 is 3 and 2 in whole
    // numbers, and the fifth point repeats the first to close the shape.
    EXPECT_EQ(Points(object.Outline), (std::vector<std::string>{"-3,-2", "3,-2", "3,2", "-3,2", "-3,-2"}));
    CRect none;
    // Without points the result is an inverted rectangle, left greater than right, and not an
    // empty one at the origin. A caller has to allow for that.
    EXPECT_EQ(PointsBoundingRect(none, nullptr, 0), CRect(999999, 999999, -999999, -999999));
    // Rounding is floor(v + 0.5) on both sides of zero: -0.707 becomes -1, not 0.
    const CPoint source[] = {{-1, 0}, {10, 0}};
    CPoint target[2];
    // The point (10, 0) turns to (7.07, 7.07) and becomes (7, 7).
    RotatePoints(source, target, 2, 45.0, 0, 0);
    EXPECT_EQ(target[0], CPoint(-1, -1));
    EXPECT_EQ(target[1], CPoint(7, 7));
    CPoint absolute[] = {{12, 5}};
    // Source and target are the same array, so both coordinates of a point must be read before
    // either is written. Turning (12, 5) by half a circle about (10, 5) gives (8, 5).
    RotatePoints(absolute, absolute, 1, 180.0, 10, 5);
    EXPECT_EQ(absolute[0], CPoint(8, 5));
}

TEST(FormObject, GroupedObjectAnswersForTheWholeGroupRectangle) {
    CFakeFormView view;
    CHyperOb object;
    object.Initialize(&view, nullptr, FALSE);
    object.SetObjectRect(CRect(0, 0, 20, 20));
    object.Select(TRUE);
    object.GroupID = 1;
    object.GroupRecord = std::make_unique<CGroupInfo>();
    // The group's rectangle is much larger than the object's own 20 by 20, so the cases below can
    // tell which of them is tested.
    object.GroupRecord->m_rect = CRect(0, 0, 200, 100);
    // The point (150, 50) lies outside the object but inside the group, and counts as the body, 8.
    // The group's left and top edges belong to it, its right edge at 200 does not, and (-4, -4)
    // finds no handle although the object is selected.
    const struct {
        CPoint point;
        int hit;
    } cases[] = {{{150, 50}, 8}, {{-4, -4}, -1}, {{0, 0}, 8}, {{200, 50}, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(object.HitTest(c.point.x, c.point.y), c.hit) << c.point.x << "," << c.point.y;
    // The group's rectangle moves with its holder.
    object.SetObjectRect(CRect(5, 10, 25, 30));
    // The object moved by (5, 10), and the group's rectangle takes the same offset while keeping
    // its size.
    EXPECT_EQ(object.GroupRecord->m_rect, CRect(5, 10, 205, 110));
}

TEST(FormObject, HitTestOutsideEditModeAndForFixedObjects) {
    CFakeFormView view;
    CHyperOb object;
    object.Initialize(&view, nullptr, FALSE);
    object.SetObjectRect(CRect(10, 10, 110, 60));
    object.Select(TRUE);
    // The point lies five pixels outside the corner (10, 10), within reach of the first handle, so
    // the answer is handle 0 and not a miss.
    EXPECT_EQ(object.HitTest(5, 5), 0);
    view.editMode = FALSE;
    view.rotationEditing = TRUE; // handles then become the body outside edit mode
    EXPECT_EQ(object.HitTest(5, 5), 8);
}

TEST(FormObject, UniqueCodesAskTheView) {
    CFakeFormView view;
    CHyperOb first;
    CHyperOb second;
    // The view can only find a clash among the objects it lists, so both are entered before any
    // code is set.
    view.objects = {&first, &second};
    first.SetView(&view);
    second.SetView(&view);
    EXPECT_EQ(first.SetCode("Button", 1), 1);
    // The number 1 is already taken by "Button1", so the next free one is used and returned.
    EXPECT_EQ(second.SetCode("Button", 1), 2);
    EXPECT_EQ(first.Code, "Button1");
    EXPECT_EQ(second.Code, "Button2");
    EXPECT_EQ(second.SetCode("Other", 5), 5); // a free code of its own is kept
    EXPECT_EQ(second.Code, "Button2");
}

TEST(FormObject, SelectionReportsOnlyStateChanges) {
    CFakeFormView view;
    CHyperOb object;
    object.Initialize(&view, nullptr, FALSE);
    object.Code = "A";
    // Drops the calls recorded during Initialize, so that only those of the selection are counted
    // below.
    view.TakeCalls();
    object.Select(TRUE);
    EXPECT_TRUE(object.SelectionChanged);
    EXPECT_EQ(object.GetTracker()->m_nStyle, CObjectTracker::kPrimaryStyle);
    // The flag is cleared by hand to show that the next call, which only turns a primary selection
    // into a secondary one, does not set it again.
    object.SelectionChanged = FALSE;
    object.Select(FALSE);
    EXPECT_FALSE(object.SelectionChanged);
    EXPECT_EQ(object.GetTracker()->m_nStyle, CObjectTracker::kSecondaryStyle);
    object.Deselect(FALSE);
    EXPECT_TRUE(object.SelectionChanged);
    int selected = 0;
    int deselected = 0;
    // Only two kinds of call are counted, each match adding one, so other recorded calls do not
    // matter here.
    for (const std::string& call : view.TakeCalls()) {
        selected += call == "OnObjectSelected";
        deselected += call == "OnObjectDeselected";
    }
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(deselected, 1);
}

TEST(FormObject, UpdateObjectOrderAsTheViewSeesIt) {
    CFakeFormView view;
    CHyperOb object;
    object.Initialize(&view, nullptr, FALSE);
    object.SetObjectRect(CRect(10, 10, 60, 40));
    view.objects = {&object};
    view.TakeCalls();
    // The first argument leads to SetModified, which is missing from the second call below. The
    // object's area is its rectangle widened by 3 on each side, 7,7,63,43, and is invalidated
    // before and after the status is shown. OnObjectChanged comes last, once SetUpdating is off
    // again.
    object.UpdateObject(TRUE, 1);
    EXPECT_EQ(view.TakeCalls(),
              (std::vector<std::string>{"SetModified:1", "SetUpdating:1", "InvalidateArea:7,7,63,43",
                                        "InvalidateArea:-10,-10,10,10", "ShowStatusRect:10,10,60,40",
                                        "InvalidateArea:7,7,63,43", "SetUpdating:0", "OnObjectChanged"}));
    // With direct drawing the view draws the area at once, so there are no invalidations, but the
    // SetUpdating pair still encloses the drawing.
    view.directDraw = TRUE;
    object.SetObjectRect(CRect(20, 10, 70, 40));
    view.TakeCalls();
    object.UpdateObject(FALSE, 0);
    EXPECT_EQ(view.TakeCalls(), (std::vector<std::string>{"SetUpdating:1", "DrawAreaNow:17,7,73,43",
                                                          "SetUpdating:0", "OnObjectChanged"}));
}

TEST(FormObject, StatusRectangleCountsGridCellsFromTheOriginalCorner) {
    CFakeFormView view;
    CHyperOb object;
    object.Initialize(&view, nullptr, FALSE);
    object.SetObjectRect(CRect(25, 47, 125, 90));
    CRect status;
    EXPECT_EQ(object.GetStatusRect(status, FALSE), CRect(25, 47, 125, 90));
    // This switches the answer from pixels to cells. The result spans a single cell, 3,5 to 4,6,
    // although the object is 100 by 43, so its width and height do not tell the object's size.
    view.snapToCentre = TRUE;
    EXPECT_EQ(object.GetStatusRect(status, FALSE), CRect(3, 5, 4, 6));
}

TEST(FormObject, ShownAndLockedFollowTheLayers) {
    CFakeFormView view;
    CZedavUvezOb viewObject;
    viewObject.SetView(&view);
    // The object reaches the layers and the form's colour only through its view, so this link has
    // to be set before the questions below.
    view.viewObject = &viewObject;
    CHyperOb object;
    object.Initialize(&view, nullptr, FALSE);
    EXPECT_TRUE(object.IsShown());
    EXPECT_FALSE(object.IsHiddenOrLocked());
    // A locked layer leaves the object shown. Locking and hiding are separate states, and
    // IsHiddenOrLocked answers for both.
    viewObject.GetLayers()->GetItem(0)->locked = TRUE;
    EXPECT_TRUE(object.IsHiddenOrLocked());
    viewObject.GetLayers()->GetItem(0)->visible = FALSE;
    EXPECT_FALSE(object.IsShown());
    CHyperOb loose; // without a view: shown
    EXPECT_TRUE(loose.IsShown());
    COLORREF colour;
    object.GetBackColor(colour);
    EXPECT_EQ(colour, RGB(212, 208, 200));
    // Once the view object has a colour of its own, it replaces the default returned above.
    viewObject.Color = 0x00FF00;
    object.GetBackColor(colour);
    EXPECT_EQ(colour, 0x00FF00u);
}

TEST(DrawnObject, SettingsShadowAndIndependentClones) {
    CHyperDrawOb drawn;
    // An odd start value, so that a getter which returns TRUE without writing anything is noticed.
    int value = -5;
    EXPECT_TRUE(drawn.GetPenWidth(&value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(drawn.GetPenStyle(&value));
    EXPECT_EQ(value, 0);
    // A drawn object has pen settings to report but no hatch by default, which it tells by
    // returning FALSE.
    EXPECT_FALSE(drawn.GetHatchStyle(&value));

    CShadowedOb shadowed;
    shadowed.EnsureTracker();
    shadowed.SetObjectRect(CRect(0, 0, 40, 30));
    CRect with;
    shadowed.GetBoundingRect(with, nullptr);
    shadowed.shadow = 0;
    CRect without;
    shadowed.GetBoundingRect(without, nullptr);
    // Only the difference is compared, so margins common to both bounds cancel out. A shadow of
    // style 2 adds 20 in each direction.
    EXPECT_EQ(with.Width() - without.Width(), 20);
    EXPECT_EQ(with.Height() - without.Height(), 20);

    drawn.EnsureTracker();
    drawn.PenWidth = 3;
    drawn.PenStyle = 2;
    drawn.HatchStyle = 4;
    drawn.ShadowStyle = 1;
    drawn.GroupID = 2;
    drawn.GroupRecord = std::make_unique<CGroupInfo>();
    drawn.GroupRecord->m_rect = CRect(1, 1, 9, 9);
    // Clone hands over ownership through a raw pointer, so it goes into a unique_ptr at once.
    std::unique_ptr<CHyperOb> clone(drawn.Clone());
    // The cast proves that the clone has the drawn class and was not reduced to the base class.
    auto* copy = dynamic_cast<CHyperDrawOb*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->PenWidth, 3);
    EXPECT_EQ(copy->PenStyle, 2);
    EXPECT_EQ(copy->HatchStyle, 4);
    EXPECT_EQ(copy->ShadowStyle, 1);
    // The group record has to be duplicated. With a shared one, the changes to the copy below
    // would also move the original's group.
    ASSERT_NE(copy->GroupRecord.get(), drawn.GroupRecord.get());
    copy->GroupRecord->m_rect = CRect(0, 0, 1, 1);
    copy->SetObjectRect(CRect(5, 5, 6, 6));
    EXPECT_EQ(drawn.GroupRecord->m_rect, CRect(1, 1, 9, 9));
    // The original still has the default rectangle, so the tracker is not shared with the clone
    // either.
    EXPECT_EQ(RectOf(drawn), CRect(0, 0, 50, 50));
}

TEST(GroupRecord, FoundThroughTheViewsObjects) {
    CFakeFormView view;
    CHyperOb holder;
    CHyperOb member;
    for (CHyperOb* object : {&holder, &member}) {
        object->Initialize(&view, nullptr, FALSE);
        object->GroupID = 4;
        view.objects.push_back(object);
    }
    // Only the holder owns the record. The member finds it because both carry group 4 and are
    // listed by the view, and outside edit mode the search finds nothing.
    holder.GroupRecord = std::make_unique<CGroupInfo>();
    EXPECT_EQ(member.FindGroupRecord(), holder.GroupRecord.get());
    view.editMode = FALSE;
    EXPECT_EQ(member.FindGroupRecord(), nullptr);
}

TEST(UndoRecord, RestoresTheSelectionInItsOrderAnyNumberOfTimes) {
    CFakeFormView view;
    std::vector<std::unique_ptr<CHyperOb>> owned;
    std::vector<CHyperOb*> objects;
    for (int i = 0; i < 3; ++i) {
        owned.push_back(std::make_unique<CHyperOb>());
        owned.back()->Initialize(&view, nullptr, FALSE);
        owned.back()->Code = "Object" + std::to_string(i + 1);
        objects.push_back(owned.back().get());
    }
    objects[2]->Select(TRUE);
    objects[1]->Select(FALSE);
    CUndoRecord record;
    // The selection is given as pointers in an order of its own, third object first, and must come
    // back in that order, pointing at the restored copies and not at these objects.
    record.Capture(nullptr, nullptr, objects, {objects[2], objects[1]}, 2, 26676);

    std::unique_ptr<CZedavUvezOb> viewSlot;
    std::unique_ptr<CHyperBaseOb> frameSlot;
    std::vector<std::unique_ptr<CHyperOb>> first;
    std::vector<std::unique_ptr<CHyperOb>> second;
    std::vector<CHyperOb*> selection;
    int current = 0;
    // One record is restored twice, so it has to hand out new copies and keep its own. The vector
    // owns the restored objects, while `selection` only points into it.
    for (auto* restored : {&first, &second}) {
        record.Restore(viewSlot, frameSlot, *restored, selection, current);
        ASSERT_EQ(restored->size(), 3u);
        ASSERT_EQ(selection.size(), 2u);
        EXPECT_EQ(selection[0], (*restored)[2].get());
        EXPECT_EQ(selection[1], (*restored)[1].get());
        EXPECT_EQ(current, 2);
    }
    EXPECT_EQ(viewSlot, nullptr); // a record without a view object leaves the slot alone
    first[0]->Code = "Changed";
    EXPECT_EQ(second[0]->Code, "Object1");
    // A later restore is not touched by the change made to a copy handed out earlier.
    std::vector<std::unique_ptr<CHyperOb>> third;
    record.Restore(viewSlot, frameSlot, third, selection, current);
    EXPECT_EQ(third[0]->Code, "Object1");

    CUndoRecord unselected;
    unselected.Capture(nullptr, nullptr, objects, {}, 1, CUndoRecord::kNoActionName);
    // Fills the selection and sets the current number to 2 first, so that the empty selection and
    // the 1 checked below can only come from the second restore. That one also replaces the
    // objects in `first`, so old selection pointers may not survive it.
    record.Restore(viewSlot, frameSlot, first, selection, current);
    unselected.Restore(viewSlot, frameSlot, first, selection, current);
    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(current, 1);
    // The same state captured anew compares equal, so the comparison goes by content and not by
    // identity.
    CUndoRecord again;
    again.Capture(nullptr, nullptr, objects, {}, 1, CUndoRecord::kNoActionName);
    EXPECT_TRUE(again.IsSameState(unselected));
    EXPECT_FALSE(again.IsSameState(record));
}

TEST(FormObject, CursorsByPlaceAndViewState) {
    struct Case {
        const char* name;
        BOOL freeRotate;
        BOOL textEditing;
        int zoom;
        // The object covers 10,10,110,60: (5, 5) is on its corner handle, (111, 34) just beyond
        // its right edge and (60, 35) at its centre.
        CPoint point;
        // Code 18 is handled like 1, whereas 2 leaves the cursor alone even over the body.
        int hitCode;
        // The result is not the same as having set a cursor: outside the object one is set and
        // FALSE returned, and over edited text TRUE is returned without a SetCursor call.
        BOOL result;
        std::vector<std::string> calls;
    } cases[] = {
        {"corner handle", FALSE, FALSE, 100, {5, 5}, 1, TRUE, {"SetCursor:32642"}},
        {"border taken as client", FALSE, FALSE, 100, {111, 34}, 18, TRUE, {"SetCursor:32644"}},
        {"body", FALSE, FALSE, 100, {60, 35}, 1, TRUE, {"SetCursor:32646"}},
        {"other window part", FALSE, FALSE, 100, {60, 35}, 2, FALSE, {}},
        {"outside", FALSE, FALSE, 100, {300, 300}, 1, FALSE, {"SetCursor:32512"}},
        {"free rotate on a handle", TRUE, FALSE, 100, {5, 5}, 1, TRUE, {"SetCursor:27956"}},
        {"free rotate elsewhere", TRUE, FALSE, 100, {60, 35}, 1, TRUE, {"SetCursor:27957"}},
        {"text at actual size", FALSE, TRUE, 100, {20, 20}, 1, TRUE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeFormView view;
        view.freeRotate = c.freeRotate;
        view.textEditing = c.textEditing;
        view.zoom = c.zoom;
        CHyperOb object;
        object.Initialize(&view, nullptr, FALSE);
        object.SetObjectRect(CRect(10, 10, 110, 60));
        object.Select(TRUE);
        // Contains the point (20, 20) of the last case. It matters there because only that case
        // has text editing on.
        object.TextRect = CRect(15, 15, 50, 30);
        view.TakeCalls();
        EXPECT_EQ(object.SetCursorAt(c.point.x, c.point.y, c.hitCode), c.result);
        EXPECT_EQ(view.TakeCalls(), c.calls);
    }
}

TEST(SnapPoints, PositionsFollowTheOwnerThroughItsGroup) {
    CFakeFormView view;
    CHyperOb object;
    object.Initialize(&view, nullptr, FALSE);
    object.SetObjectRect(CRect(0, 0, 100, 50));
    object.GroupID = 1;
    object.GroupRecord = std::make_unique<CGroupInfo>();
    object.GroupRecord->m_snapPoints.GetAnchors().SetStandardAnchors(kEdgeMidpointMask);
    // The base object has no anchors of its own, so FALSE leads to the set in its group record,
    // which then has this object as its owner.
    CSnapPointSet* set = object.GetAnchorSet(FALSE);
    ASSERT_EQ(set, &object.GroupRecord->m_snapPoints);
    EXPECT_EQ(set->GetOwner(), &object);
    EXPECT_EQ(object.GetAnchorSet(TRUE), nullptr); // the base object has no set of its own
    CPoint point;
    LONG selector = 0;
    // Selector 0 picks the anchor with id 0, the top midpoint, here (50, 0). The result tells
    // whether the point changed, so the same call repeated returns FALSE.
    EXPECT_TRUE(set->SnapPoint(point, selector, nullptr, TRUE));
    EXPECT_EQ(point, GetPositionPoint(CRect(0, 0, 100, 50), SnapPosition::top));
    EXPECT_FALSE(set->SnapPoint(point, selector, nullptr, TRUE)); // unchanged
    selector = 77;
    // The anchors have ids 0 to 3, so 77 is not found, and the selector is set to -1 to say so.
    EXPECT_FALSE(set->SnapPoint(point, selector, nullptr, FALSE));
    EXPECT_EQ(selector, -1);
    EXPECT_FALSE(set->UpdateConnectedLines());
}

TEST(FormObject, SelectionOutlineJoinsTheSelectedObjectsAroundTheDraggedRectangle) {
    CFakeFormView view;
    CHyperOb left;
    CHyperOb right;
    for (CHyperOb* object : {&left, &right})
        object->Initialize(&view, nullptr, FALSE);
    left.SetObjectRect(CRect(0, 0, 20, 10));
    right.SetObjectRect(CRect(30, 0, 50, 10));
    // Outlines are built from the rectangles, so this has to come after both are set.
    for (CHyperOb* object : {&left, &right})
        object->BuildOutline();
    view.selection = {&left, &right};
    left.GetTracker()->m_rectLast = CRect(0, 0, 50, 10);
    std::vector<CPoint> joined;
    // Each object adds its five outline points and a separator, -999,-999, which makes 12. Points
    // are relative to the centre (25, 5) of the dragged rectangle: the left object's centre (10,
    // 5) is 15 to the left of it, so its x range of -10 to 10 becomes -25 to -5.
    EXPECT_EQ(left.GetSelectionOutline(joined), 12);
    EXPECT_EQ(Points(joined),
              (std::vector<std::string>{"-25,-5", "-5,-5", "-5,5", "-25,5", "-25,-5", "-999,-999", "5,-5",
                                        "25,-5", "25,5", "5,5", "5,-5", "-999,-999"}));
    // The argument decides what is counted: null gives the joined outline of the selection, a
    // vector the object's own closed outline of five points.
    EXPECT_EQ(left.GetOutline(nullptr), 12);
    std::vector<CPoint> own;
    EXPECT_EQ(left.GetOutline(&own), 5);
}
