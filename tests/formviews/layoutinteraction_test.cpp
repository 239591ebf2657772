// The layout view under real mouse and key events: clicks, Shift toggling, rubber bands, drags that move,
// resize and copy, groups, cancelling; the edit-mode painting, the zoom and the selection picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>

#include "formmodel/groupinfo.h"
#include "formmodel/viewob.h"
#include "platform/framework/gdi/dc.h"
#include "resources/stringids.h"
#include "tests/formviews/layoutfixture.h"
#include "tests/formviews/viewportmouse.h"
#include "tests/support/qt/screenshots.h"

using namespace layouttest;

namespace {

// A plain object that fills its rectangle, to see the painting order.
class CFilledOb : public CHyperOb {
public:
    explicit CFilledOb(COLORREF colour) : m_colour(colour) {}
    // Fills the whole rectangle with one colour, so a single pixel read back from a picture tells
    // which object was painted last at that point.
    void DrawObject(CDC& dc) override {
        CRect rect;
        dc.FillSolidRect(GetRect(rect, nullptr), m_colour);
    }

private:
    COLORREF m_colour;
};

constexpr COLORREF kLayoutRed = RGB(220, 0, 0);
constexpr COLORREF kLayoutBlue = RGB(0, 0, 220);
constexpr COLORREF kLayoutHighlight = RGB(0, 120, 215);
constexpr COLORREF kWhiteColour = RGB(255, 255, 255);

// A COLORREF keeps red in its lowest byte and QColor takes red, green and blue in turn, so the
// channels are passed one by one and not as a packed number.
QColor ColourOf(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

class MouseFixture : public LayoutFixture, public CViewportMouse {
public:
    // The view is shown at a fixed size and waited for until it is exposed, because the tests use
    // viewport coordinates and grab real pictures. The viewport pointer is set here, before any
    // test sends a mouse event through it.
    MouseFixture() {
        view.resize(420, 320);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        viewport = view.GetViewport();
    }
    // The qualified call picks the base overload that takes a rectangle and hands back the object.
    // The view's own AddObject takes two flags and only reports success. The view owns the object
    // afterwards; the returned pointer is for looking at it.
    CHyperOb* PlaceFilled(const CRect& rect, COLORREF colour) {
        return view.CHyperRunView::AddObject(std::make_unique<CFilledOb>(colour), &rect);
    }
    std::vector<CHyperOb*> Selection() const { return view.GetSelection(); }
    // Pending events run first, so that repaints still in the queue are done before the grab. Only
    // the viewport is grabbed, so a pixel of the picture has the same coordinates as a mouse
    // position.
    QImage Shot() {
        QApplication::processEvents();
        return viewport->grab().toImage();
    }
};

// Makes the objects one group held by the first.
void Group(const std::vector<CHyperOb*>& members, LONG id) {
    // Needs at least one member, since front() of an empty vector is undefined. Members at (20,
    // 20, 60, 40) and (80, 20, 120, 40) give the united rectangle (20, 20, 120, 40).
    CRect united = RectOf(members.front());
    for (CHyperOb* member : members) {
        member->GroupID = id;
        united.UnionRect(united, RectOf(member));
    }
    // Only the first member gets a record; the others are tied to it by the shared id. The fields
    // are set directly, so unlike OnGroup this records no undo step and gives the group no name.
    members.front()->GroupRecord = std::make_unique<CGroupInfo>();
    members.front()->GroupRecord->m_rect = united;
}

} // namespace

TEST(LayoutMouse, AClickRecordsNothingAndAGridStepDragRecordsOneStep) {
    MouseFixture f;
    CHyperOb* a = f.Place(CRect(20, 20, 60, 40));
    f.SelectObjects({a});
    f.Click({40, 30});
    EXPECT_EQ(f.view.GetUndoDepth(), 0u);
    EXPECT_EQ(RectOf(a), CRect(20, 20, 60, 40));
    EXPECT_EQ(f.view.GetCurrentObject(), a);

    // The pointer travels (11, 1), which would put the top-left corner at (31, 21). On the grid of
    // 10 that becomes (30, 20), so the object moves by (10, 0) and keeps its size.
    f.Drag({40, 30}, {51, 31});
    EXPECT_EQ(RectOf(a), CRect(30, 20, 70, 40));
    ASSERT_EQ(f.view.GetUndoDepth(), 1u);
    EXPECT_EQ(f.view.GetPendingUndo()->GetActionName(), UINT(IDS_UNDO_MOVE_RESIZE));
    EXPECT_FALSE(f.view.IsTrackRunning());

    // A drag that comes back to where it began records nothing.
    f.Press({50, 30});
    // The detour to (90, 70) makes this a real drag and not a click. The depth of 1 expected below
    // is still the step from the drag before.
    f.Move({90, 70});
    f.Move({50, 30});
    f.Release({50, 30});
    EXPECT_EQ(f.view.GetUndoDepth(), 1u);
    EXPECT_EQ(RectOf(a), CRect(30, 20, 70, 40));
}

TEST(LayoutMouse, ClickToSelectTakesTheEarliestAndDragsAtOnce) {
    MouseFixture f;
    CHyperOb* first = f.Place(CRect(20, 20, 100, 60));
    CHyperOb* second = f.Place(CRect(40, 30, 120, 80));
    first->IsControl = TRUE;
    second->IsControl = TRUE;
    // The point (60, 45) lies in both rectangles. PaintOrder lists controls in array order, so the
    // second comes after the first, yet the click must find the first.
    f.Click({60, 45});
    EXPECT_EQ(f.view.GetCurrentObject(), first);

    f.view.ClearSelection(FALSE);
    // Nothing is selected before this drag, so one press has to select the object and start moving
    // it. The point (110, 70) lies only in the second rectangle, and the travel of (20, 20) is
    // already on the grid.
    f.Drag({110, 70}, {130, 90});
    EXPECT_EQ(f.view.GetCurrentObject(), second);
    EXPECT_EQ(RectOf(second), CRect(60, 50, 140, 100));
    EXPECT_EQ(f.view.GetUndoDepth(), 1u);
}

TEST(LayoutMouse, RubberBands) {
    struct Case {
        const char* what;
        CPoint from;
        CPoint to;
        // The size of GetSelection(), which counts a multi-selection only. A single selected
        // object gives 0 here and shows in the current index instead, as in the first case.
        std::size_t members;
        int current; // index, -1 for none
    } cases[] = {
        {"around one", {10, 12}, {70, 50}, 0, 0},
        {"around two: keyed on the earlier", {130, 50}, {10, 12}, 2, 0},
        {"a corner on the right edge is outside", {10, 12}, {60, 50}, 0, -1},
        {"a corner on the bottom edge is outside", {10, 12}, {70, 40}, 0, -1},
        {"a click without a drag", {150, 150}, {150, 150}, 0, -1},
    };
    // An object is taken when the band encloses it, with the band's right and bottom edges
    // outside. The first object's far corner is (60, 40): a band to (70, 50) holds it, while bands
    // to x = 60 or y = 40 miss it.
    for (const Case& c : cases) {
        MouseFixture f;
        f.Place(CRect(20, 20, 60, 40));
        f.Place(CRect(80, 20, 120, 40));
        f.Place(CRect(200, 200, 240, 240));
        // Each start point lies on empty ground and nothing is selected, so the press opens a band
        // and does not grab an object or a handle.
        f.Drag(c.from, c.to);
        EXPECT_EQ(f.Selection().size(), c.members) << c.what;
        EXPECT_EQ(f.view.GetCurrentIndex(), c.current) << c.what;
        EXPECT_TRUE(f.view.GetTrackBand().IsRectEmpty()) << c.what;
    }
}

TEST(LayoutMouse, ShiftClicks) {
    MouseFixture f;
    CHyperOb* a = f.Place(CRect(20, 20, 60, 40));
    CHyperOb* b = f.Place(CRect(80, 20, 120, 40));
    CHyperOb* c = f.Place(CRect(140, 20, 180, 40));
    f.SelectObjects({a});
    // Shift toggles: the object under the pointer is already selected, so the click takes it out
    // and no current object remains.
    f.Click({40, 30}, Qt::ShiftModifier);
    EXPECT_EQ(f.view.GetCurrentIndex(), -1) << "Shift on the only selected object deselects it";

    f.SelectObjects({a});
    // Here the object is not yet selected and joins the selection. The key stays with the object
    // that was selected first.
    f.Click({100, 30}, Qt::ShiftModifier);
    EXPECT_EQ(f.Selection(), (std::vector<CHyperOb*>{a, b}));
    EXPECT_EQ(f.view.GetCurrentIndex(), 0);

    f.SelectObjects({a, b, c});
    // Taking the key out of a selection of three must hand the key on: b, the next member, becomes
    // current, with index 1.
    f.Click({40, 30}, Qt::ShiftModifier);
    EXPECT_EQ(f.Selection(), (std::vector<CHyperOb*>{b, c}));
    EXPECT_EQ(f.view.GetCurrentIndex(), 1);
    EXPECT_FALSE(CZedavUvez::IsSelected(a));
    EXPECT_EQ(f.view.GetUndoDepth(), 0u);
}

TEST(LayoutMouse, CtrlAtReleaseCopies) {
    MouseFixture f;
    CHyperOb* a = f.Place(CRect(20, 20, 60, 40));
    CHyperOb* b = f.Place(CRect(80, 20, 120, 40));
    f.SelectObjects({a});
    // The travel of 30 puts the copy at left 20 + 30 = 50, while the original must be back at 20.
    // The second object is not selected and must not be copied, hence three objects in all.
    f.Drag({40, 30}, {70, 30}, Qt::ControlModifier);
    ASSERT_EQ(f.view.GetObjects().size(), 3u);
    EXPECT_EQ(RectOf(a), CRect(20, 20, 60, 40));
    CHyperOb* copy = f.view.GetCurrentObject();
    ASSERT_NE(copy, a);
    EXPECT_EQ(RectOf(copy), CRect(50, 20, 90, 40));
    EXPECT_EQ(f.view.GetUndoDepth(), 2u) << "one Move/Resize and one Insert";

    // A multi-selection: the copies land one unit below the drop, a drag of one unit up included.
    for (int dy : {30, -1}) {
        MouseFixture g;
        CHyperOb* p = g.Place(CRect(20, 50, 60, 70));
        CHyperOb* q = g.Place(CRect(80, 50, 120, 70));
        // Without this the grid of 10 would swallow the drag of one unit.
        g.view.SetSnapToGrid(FALSE);
        g.SelectObjects({p, q});
        g.Drag({40, 60}, {40, 60 + dy}, Qt::ControlModifier);
        ASSERT_EQ(g.view.GetObjects().size(), 4u) << dy;
        EXPECT_EQ(RectOf(p), CRect(20, 50, 60, 70)) << dy;
        ASSERT_EQ(g.Selection().size(), 2u) << dy;
        CRect copies = RectOf(g.Selection()[0]);
        copies.UnionRect(copies, RectOf(g.Selection()[1]));
        // The originals together cover (20, 50, 120, 70). With dy = 30 the copies land at top 50 +
        // 30 + 1 = 81; with dy = -1 at 50 - 1 + 1 = 50, exactly over the originals.
        EXPECT_EQ(copies, CRect(20, 51 + dy, 120, 71 + dy)) << dy;
        EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    }
    (void)b;
}

// The unit added below the drop does not take copies dragged to the form's bottom edge out of the form.
TEST(LayoutMouse, CopiesOfAMultiSelectionStayInsideTheForm) {
    MouseFixture f;
    CHyperOb* p = f.Place(CRect(20, 260, 60, 280));
    CHyperOb* q = f.Place(CRect(80, 260, 120, 280));
    f.view.SetSnapToGrid(FALSE);
    f.SelectObjects({p, q});
    // The edge is read from the view, so the test does not depend on a fixed form height. The
    // assertion below makes sure that the originals start with room beneath them.
    const int bottom = f.view.GetLayoutRect(TRUE).bottom;
    ASSERT_GT(bottom, 280);
    // The travel of 20 asks for a bottom of 300, and the extra unit for 301. The copies must be
    // pushed back as a block: their height of 20 is kept and nothing is cut off.
    f.Drag({40, 270}, {40, 290}, Qt::ControlModifier);
    ASSERT_EQ(f.view.GetObjects().size(), 4u);
    ASSERT_EQ(f.Selection().size(), 2u);
    CRect copies = RectOf(f.Selection()[0]);
    copies.UnionRect(copies, RectOf(f.Selection()[1]));
    EXPECT_EQ(copies, CRect(20, bottom - 20, 120, bottom)); // dropped at the edge, not one unit past it
}

TEST(LayoutMouse, GroupsSelectMoveAndResizeAsAWhole) {
    MouseFixture f;
    CHyperOb* a = f.PlaceFilled(CRect(20, 20, 60, 40), kLayoutRed);
    CHyperOb* b = f.PlaceFilled(CRect(80, 20, 120, 40), kLayoutBlue);
    CHyperOb* loose = f.PlaceFilled(CRect(200, 200, 240, 240), kLayoutBlue);
    Group({a, b}, 1);
    // The press hits b, which holds no record, and still the whole group is selected and moved by
    // (0, 20). The loose object shows that nothing outside the group follows.
    f.Drag({100, 30}, {100, 50});
    EXPECT_EQ(f.view.GetKeyObject(), a) << "the record holder is the key";
    EXPECT_EQ(f.Selection().size(), 2u);
    EXPECT_EQ(RectOf(a), CRect(20, 40, 60, 60));
    EXPECT_EQ(RectOf(b), CRect(80, 40, 120, 60));
    EXPECT_EQ(RectOf(loose), CRect(200, 200, 240, 240));

    // A further object beside the group makes a multi-selection of both.
    f.Click({220, 220}, Qt::ShiftModifier);
    EXPECT_EQ(f.Selection().size(), 3u);
    testshots::Save(f.view, "layoutview", "multiselection-group");
    // The second Shift click takes the loose object out again, so the resize below acts on the
    // group alone.
    f.Click({220, 220}, Qt::ShiftModifier);
    ASSERT_EQ(f.Selection().size(), 2u);

    // The group's frame handle resizes the group.
    f.Drag({123, 63}, {143, 83});
    // After the move the group covers (20, 40, 120, 60), and the pressed point (123, 63) is on the
    // handle just outside its bottom-right corner. Dragging it by (20, 20) takes that corner to
    // (140, 80) while the top-left corner stays.
    EXPECT_EQ(RectOf(a).left, 20);
    EXPECT_EQ(RectOf(b).right, 140);
    EXPECT_EQ(RectOf(b).bottom, 80);
    // The record's rectangle has to follow the resize, because a later scaling of the group starts
    // from it.
    EXPECT_EQ(a->GroupRecord->m_rect, CRect(20, 40, 140, 80));
}

TEST(LayoutMouse, ACopiedGroupGetsANewIdAndItsName) {
    MouseFixture f;
    CHyperOb* a = f.Place(CRect(20, 20, 60, 40));
    CHyperOb* b = f.Place(CRect(80, 20, 120, 40));
    f.SelectObjects({a, b});
    f.view.OnGroup();
    const LONG original = a->GroupID;
    // This pointer is read again after the copy, so copying must leave the original's record in
    // place as well as its contents.
    const CGroupInfo* originalRecord = a->FindGroupRecord();
    ASSERT_NE(originalRecord, nullptr);
    EXPECT_EQ(originalRecord->m_groupCode, "Group" + std::to_string(original));
    f.view.ClearSelection(FALSE);
    // The selection is empty and the press hits only b, yet both members have to be copied.
    f.Drag({100, 30}, {100, 80}, Qt::ControlModifier);
    ASSERT_EQ(f.view.GetObjects().size(), 4u);
    ASSERT_EQ(f.Selection().size(), 2u);
    const LONG copied = f.Selection()[0]->GroupID;
    EXPECT_EQ(copied, f.view.GetLastGroupId());
    EXPECT_NE(copied, original);
    EXPECT_EQ(f.Selection()[1]->GroupID, copied);
    const CGroupInfo* record = f.Selection()[0]->FindGroupRecord();
    ASSERT_NE(record, nullptr);
    // The copy needs a record of its own; with a shared one, a change to the copy's name or
    // rectangle would reach the original group too.
    EXPECT_NE(record, originalRecord);
    EXPECT_EQ(record->m_groupCode, "Group" + std::to_string(copied));
    EXPECT_EQ(originalRecord->m_groupCode, "Group" + std::to_string(original));
    EXPECT_EQ(a->GroupID, original);
}

TEST(LayoutMouse, CancelRefusalAndSnapToCentre) {
    MouseFixture f;
    CHyperOb* a = f.Place(CRect(20, 20, 60, 40));
    f.SelectObjects({a});
    f.Press({40, 30});
    f.Move({90, 80});
    EXPECT_FALSE(f.view.GetTrackOutline().empty());
    QTest::keyClick(f.viewport, Qt::Key_Escape);
    EXPECT_FALSE(f.view.IsTrackRunning());
    // The button is still down after Escape, so its release arrives later and must not carry out
    // the cancelled move.
    f.Release({90, 80});
    EXPECT_EQ(RectOf(a), CRect(20, 20, 60, 40));
    EXPECT_TRUE(f.view.GetTrackOutline().empty());

    f.Press({40, 30});
    f.Move({90, 80});
    // A right press during the left drag cancels as well. Both buttons are then released, so that
    // no pressed state is carried into the next drag.
    QTest::mousePress(f.viewport, Qt::RightButton, {}, QPoint(90, 80));
    EXPECT_FALSE(f.view.IsTrackRunning());
    QTest::mouseRelease(f.viewport, Qt::RightButton, {}, QPoint(90, 80));
    f.Release({90, 80});
    EXPECT_EQ(RectOf(a), CRect(20, 20, 60, 40));
    EXPECT_EQ(f.view.GetUndoDepth(), 0u);

    // With snapping to centres a drag on a handle moves the object (its centre on the grid) as one step.
    f.view.SetFlags(f.view.GetFlags() | CZedavUvez::kFlagSnapToGrid | CZedavUvez::kFlagSnapToCentre);
    // The press is on the bottom-right handle, 3 units outside the corner (60, 40). The size stays
    // 40 by 20, which shows a move and not a resize, and the new centre (70, 60) lies on the grid.
    f.Drag({63, 43}, {93, 73});
    EXPECT_EQ(RectOf(a), CRect(50, 50, 90, 70));
    ASSERT_EQ(f.view.GetUndoDepth(), 1u);
    EXPECT_EQ(f.view.GetPendingUndo()->GetActionName(), UINT(IDS_UNDO_MOVE_RESIZE));
    EXPECT_EQ(f.view.GetCurrentObject(), a);
    // A handle press released where it began changes nothing.
    f.Click({93, 73});
    EXPECT_EQ(RectOf(a), CRect(50, 50, 90, 70));
    EXPECT_EQ(f.view.GetUndoDepth(), 1u);

    // A press while another widget holds the mouse grab does nothing.
    MouseFixture g;
    g.Place(CRect(20, 20, 60, 40));
    QWidget other;
    other.resize(50, 50);
    // Qt lets only a visible widget grab the mouse, so this one is shown before it asks for the
    // grab.
    other.show();
    other.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &other);
    // Sent to the viewport itself: the grab would otherwise route the press to the grabbing widget.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 30), g.viewport->mapToGlobal(QPointF(40, 30)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport, &press);
    // The point (40, 30) lies inside the object, so without the foreign grab this press would have
    // selected it.
    EXPECT_EQ(g.view.GetCurrentIndex(), -1);
    EXPECT_FALSE(g.view.IsTrackRunning());
    // The grab holds for the whole application and has to be given back before the tests that
    // follow.
    other.releaseMouse();
}

TEST(LayoutPaint, PaintOrder) {
    // Two controls, then five other objects: the pictures at 5 and 6 paint 6 first, 5 on top; the controls
    // last, in array order.
    const std::vector<bool> isControl = {true, true, false, false, false, false, false};
    EXPECT_EQ(CZedavUvez::PaintOrder(isControl), (std::vector<int>{6, 5, 4, 3, 2, 0, 1}));
    EXPECT_EQ(CZedavUvez::PaintOrder({}), std::vector<int>{});
    // The last index painted lies on top, so among objects that are not controls the lower index
    // covers the higher one.
    EXPECT_EQ(CZedavUvez::PaintOrder({false, false}), (std::vector<int>{1, 0}));
}

TEST(LayoutPaint, HandlesLieAboveEveryObjectAndOnlyWhileActive) {
    MouseFixture f;
    f.view.SetShowGrid(FALSE);
    // Fixed handle colours, together with the hidden grid, let single pixels be compared exactly.
    f.view.SetHandleColours(
        {kLayoutHighlight, kLayoutHighlight, kLayoutHighlight, kWhiteColour, RGB(0, 0, 0)});
    // Neither object is a control, so this one, at index 0, is painted after the blue one and
    // covers their overlap from (60, 40) to (80, 60).
    CHyperOb* top = f.PlaceFilled(CRect(20, 20, 80, 60), kLayoutRed);
    CHyperOb* under = f.PlaceFilled(CRect(60, 40, 140, 100), kLayoutBlue);
    CHyperOb* third = f.PlaceFilled(CRect(200, 150, 260, 190), kLayoutBlue);
    f.SelectObjects({under});
    QImage shot = f.Shot();
    // The handle at the top-left corner of `under` lies inside `top`: solid highlight.
    EXPECT_EQ(shot.pixelColor(56, 36), ColourOf(kLayoutHighlight));
    EXPECT_EQ(shot.pixelColor(30, 30), ColourOf(kLayoutRed));

    f.SelectObjects({under, third});
    shot = f.Shot();
    EXPECT_EQ(shot.pixelColor(56, 36), ColourOf(kLayoutHighlight)) << "the key's handles are solid";
    // The object's corner is (200, 150). The pixel 4 units outside it lies within the handle, the
    // one 7 units outside lies on its border.
    EXPECT_EQ(shot.pixelColor(196, 146), ColourOf(kWhiteColour)) << "a further member's are hollow";
    EXPECT_EQ(shot.pixelColor(193, 143), ColourOf(kLayoutHighlight)) << "with a highlight border";

    f.view.OnActivateView(false);
    shot = f.Shot();
    // The same pixel that showed the handle before now shows the red object beneath it.
    EXPECT_EQ(shot.pixelColor(56, 36), ColourOf(kLayoutRed)) << "no handles while inactive";
    (void)top;
}

TEST(LayoutPaint, DragFeedbackAndRubberBandScreenshots) {
    MouseFixture f;
    f.PlaceFilled(CRect(20, 20, 80, 60), kLayoutRed);
    CHyperOb* b = f.PlaceFilled(CRect(100, 40, 180, 100), kLayoutBlue);
    f.SelectObjects({b});
    f.Press({140, 70});
    f.Move({170, 120});
    EXPECT_FALSE(f.view.GetTrackOutline().empty());
    // The drag would take the object to (130, 90), clear of this pixel, so blue here proves that
    // it is still painted at its old place.
    EXPECT_EQ(f.Shot().pixelColor(105, 45), ColourOf(kLayoutBlue)) << "the object stays where it was";
    testshots::Save(f.view, "layoutview", "drag-feedback");
    f.Release({170, 120});

    f.view.ClearSelection(FALSE);
    f.Press({250, 150});
    f.Move({10, 10});
    // The drag runs up and to the left, but the band is reported with its smaller coordinates
    // first.
    EXPECT_EQ(f.view.GetTrackBand(), CRect(10, 10, 250, 150));
    testshots::Save(f.view, "layoutview", "rubber-band");
    f.Release({10, 10});
    // The blue object was dropped at (130, 90, 210, 150). Its bottom is on the band's bottom edge
    // and so counts as outside, which leaves the red object at index 0.
    EXPECT_EQ(f.view.GetCurrentIndex(), 0);
}

TEST(LayoutZoom, SetZoomKeepsTheCentreAndSnapsAtMultiplesOfFifty) {
    for (int zoom : {150, 120}) {
        MouseFixture f;
        // The scroll area is made much larger than the view, so that the positions below are not
        // cut off at its end.
        f.view.GetViewObject()->ScrollWidth = 1000;
        f.view.GetViewObject()->ScrollHeight = 800;
        f.view.SetZoom(100, nullptr);
        f.view.ScrollToPosition(CPoint(200, 100));
        const CRect client = f.view.GetClientRect();
        const CPoint centre(200 + client.Width() / 2, 100 + client.Height() / 2);
        f.view.SetZoom(zoom, nullptr);
        EXPECT_EQ(f.view.GetZoom(), zoom);
        const CPoint scroll = f.view.GetDeviceScrollPos();
        // The logical centre is scaled and half the client taken off again. With a client 400 wide
        // the centre is 400: zoom 120 gives 480 - 200 = 280, and zoom 150 gives 600 - 200 = 400.
        const int wantX = MulDiv(centre.x, zoom, 100) - client.Width() / 2;
        const int wantY = MulDiv(centre.y, zoom, 100) - client.Height() / 2;
        if (zoom == 150) {
            // At zoom 150 the grid of 10 measures 15 device units. The nearest multiple of 15 is
            // at most 7 away, which is the tolerance below; a wanted 400 becomes 405.
            EXPECT_EQ(scroll.x % 15, 0);
            EXPECT_EQ(scroll.y % 15, 0);
            EXPECT_LE(std::abs(scroll.x - wantX), 7);
            EXPECT_LE(std::abs(scroll.y - wantY), 7);
        } else {
            EXPECT_EQ(scroll, CPoint(wantX, wantY));
        }
    }
    // A view scrolled away from the origin applies its zoom again when its size changes.
    MouseFixture sized;
    sized.view.GetViewObject()->ScrollWidth = 1000;
    sized.view.GetViewObject()->ScrollHeight = 800;
    sized.view.SetZoom(150, nullptr);
    // These values are off the raster of 15 both as they stand and scaled by 1.5 (318 and 168), so
    // the check after the resize depends on the snapping.
    sized.view.ScrollToPosition(CPoint(212, 112));
    sized.view.resize(400, 310);
    QApplication::processEvents();
    EXPECT_EQ(sized.view.GetDeviceScrollPos().x % 15, 0);
    EXPECT_EQ(sized.view.GetDeviceScrollPos().y % 15, 0);

    MouseFixture outside;
    outside.view.SetZoom(30, nullptr);
    // A zoom of 30 is not taken, nor is it raised to some lower limit: the view reads 100.
    EXPECT_EQ(outside.view.GetZoom(), 100);
}

TEST(LayoutZoom, ANonMappingView) {
    MouseFixture f;
    // Without scroll bars, and at zoom 100, the view does not map: its total size is just the
    // client area and its scroll position the origin.
    f.view.GetViewObject()->ScrollBars = 0;
    f.view.SetZoom(100, nullptr);
    EXPECT_EQ(f.view.GetZoom(), 100);
    EXPECT_EQ(f.view.GetDeviceScrollPos(), CPoint(0, 0));
    EXPECT_EQ(f.view.GetTotalSize(), f.view.GetClientRect().Size());
    EXPECT_EQ(f.view.GetUndoDepth(), 0u);

    // A zoom other than 100 needs mapping, so the view switches it on by itself. That changes a
    // property of the form, hence the one undo step.
    f.view.SetZoom(200, nullptr);
    EXPECT_TRUE(f.view.IsMapping());
    EXPECT_EQ(f.view.GetZoom(), 200);
    ASSERT_EQ(f.view.GetUndoDepth(), 1u);
    EXPECT_EQ(f.view.GetPendingUndo()->GetActionName(), UINT(IDS_UNDO_PROPERTY));
}

TEST(LayoutPicture, TheUnionWithoutHandlesOnTheClipboard) {
    MouseFixture f;
    CHyperOb* a = f.PlaceFilled(CRect(10, 10, 60, 30), kLayoutRed);
    CHyperOb* b = f.PlaceFilled(CRect(100, 50, 140, 90), kLayoutBlue);
    f.SelectObjects({a, b});
    const QImage picture = f.view.MakeSelectionPicture({a, b});
    // The union is (10, 10, 140, 90), so the picture measures 130 by 80 and its pixel (0, 0) is
    // the form's point (10, 10). Pixel (129, 79) is the last one inside the second object.
    ASSERT_EQ(picture.size(), QSize(130, 80));
    EXPECT_EQ(picture.pixelColor(0, 0), ColourOf(kLayoutRed));
    EXPECT_EQ(picture.pixelColor(129, 79), ColourOf(kLayoutBlue));
    // This pixel is the form's point (62, 32), just outside the first object's bottom-right
    // corner, where a selected object would show a handle on screen.
    EXPECT_EQ(picture.pixelColor(52, 22), QColor(Qt::white)) << "no handle beside the first object";
    EXPECT_EQ(picture.text("Description"), QStringLiteral("SelectionMeta"));
    EXPECT_EQ(f.view.GetDeviceScrollPos(), CPoint(0, 0));

    ASSERT_TRUE(f.view.CopySelectionPicture({a, b}));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(130, 80));
}
