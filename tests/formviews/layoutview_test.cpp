// The layout view's operations wired to its objects: align and size with groups, spacing, groups, undo
// runs, the object list, Delete and Select All, the update rules, the grid switch and scrolling.
#include <QScrollBar>
#include <gtest/gtest.h>

#include "formviews/layoutcommands.h"
#include "formviews/layoutgeometry.h"
#include "platform/framework/docview.h"
#include "resources/stringids.h"
#include "tests/formviews/layoutfixture.h"

using namespace layouttest;

namespace {

// Groups the selection through the command (Ctrl released).
void GroupSelection(LayoutFixture& f, const std::vector<CHyperOb*>& members) {
    // OnGroup works on the current selection, so selecting comes first. The first member passed
    // becomes the key and, with it, the holder of the group's record.
    f.SelectObjects(members);
    f.view.OnGroup();
}

} // namespace

TEST(LayoutAlign, LooseObjectsAndGroups) {
    LayoutFixture f;
    CHyperOb* key = f.Place(CRect(40, 50, 90, 70));
    CHyperOb* a = f.Place(CRect(10, 100, 30, 120));
    CHyperOb* b = f.Place(CRect(95, 130, 125, 140));
    f.SelectObjects({key, a, b});
    // The offset is needed only for kAlignOffset, so the other kinds pass nullptr. Both objects
    // get the key's left edge of 40 and keep their widths of 20 and 30.
    f.view.AlignSelection(kAlignLeft, nullptr);
    EXPECT_EQ(RectOf(a), CRect(40, 100, 60, 120));
    EXPECT_EQ(RectOf(b), CRect(40, 130, 70, 140));
    EXPECT_EQ(RectOf(key), CRect(40, 50, 90, 70)) << "the key object is the reference";
    f.view.OnEditUndo();
    // After Undo the objects are fetched from the view again, so the check does not rely on the
    // old pointers still naming live objects.
    EXPECT_EQ(RectOf(f.view.GetObjects()[1]), CRect(10, 100, 30, 120)) << "one Undo restores both";
    EXPECT_EQ(RectOf(f.view.GetObjects()[2]), CRect(95, 130, 125, 140));

    // The key in a group: the loose object goes to the group's top, not the key's.
    LayoutFixture g;
    CHyperOb* m1 = g.Place(CRect(20, 40, 60, 60));
    CHyperOb* m2 = g.Place(CRect(70, 30, 110, 50));
    CHyperOb* m3 = g.Place(CRect(120, 45, 160, 65));
    CHyperOb* loose = g.Place(CRect(200, 100, 240, 120));
    GroupSelection(g, {m1, m2, m3});
    // The selection is asked for with m2 first, but a group brings its record holder forward as
    // the key.
    g.SelectObjects({m2, m1, m3, loose});
    EXPECT_EQ(g.view.GetKeyObject(), m1) << "the record holder is the key";
    g.SelectObjects({m1, m2, m3, loose});
    g.view.AlignSelection(kAlignTop, nullptr);
    // The three members cover (20, 30, 160, 65). The top taken over is therefore 30, which comes
    // from m2, and not the 40 of the key itself.
    EXPECT_EQ(RectOf(loose), CRect(200, 30, 240, 50));
    EXPECT_EQ(RectOf(m1), CRect(20, 40, 60, 60)) << "the key's group is the reference and stays";

    // A group aligned as a block, and scaled from its record's rectangle.
    LayoutFixture h;
    CHyperOb* ref = h.Place(CRect(250, 10, 300, 30));
    CHyperOb* g1 = h.Place(CRect(20, 100, 60, 120));
    CHyperOb* g2 = h.Place(CRect(80, 100, 120, 120));
    GroupSelection(h, {g1, g2});
    h.SelectObjects({ref, g1, g2});
    h.view.AlignSelection(kAlignRight, nullptr);
    // The group covers (20, 100, 120, 120), so bringing its right edge to 300 shifts it by 180.
    // Both members take that same shift: 20 becomes 200 and 80 becomes 260.
    EXPECT_EQ(RectOf(g1), CRect(200, 100, 240, 120));
    EXPECT_EQ(RectOf(g2), CRect(260, 100, 300, 120)) << "the members keep their distances";
    g1->SetObjectRect(CRect(0 + 20, 100, 40 + 20, 120));
    g2->SetObjectRect(CRect(60 + 20, 100, 100 + 20, 120));
    // SetObjectRect moves the members without touching the group's record. The record has to be
    // brought back to (20, 100, 120, 120) first, because the scaling below is measured from it.
    h.view.UpdateGroupRects();
    h.view.AlignSelection(kSameWidth, nullptr);
    // The reference is 50 wide and the group 100, hence the factor 0.5. It applies to the distance
    // from the group's left edge as well as to the width: the second member's 60 becomes 30, and
    // so it starts at 20 + 30 = 50.
    EXPECT_EQ(RectOf(g1), CRect(20, 100, 40, 120)) << "width 0.5 on members 0-40 and 60-100";
    EXPECT_EQ(RectOf(g2), CRect(50, 100, 70, 120));
}

TEST(LayoutSpacing, GroupedMemberStopsTheCommand) {
    LayoutFixture f;
    CHyperOb* a = f.Place(CRect(10, 20, 30, 30));
    CHyperOb* b = f.Place(CRect(50, 20, 70, 30));
    CHyperOb* c = f.Place(CRect(200, 20, 220, 30));
    f.SelectObjects({c, a, b});
    f.view.OnSpaceAcross();
    // From the left edge at 10 to the right edge at 220 there are 210 units. The three objects
    // take 60 of them, which leaves two gaps of 75, so the middle one starts at 30 + 75 = 105. The
    // outer two stay.
    EXPECT_EQ(RectOf(b), CRect(105, 20, 125, 30));
    EXPECT_EQ(f.view.GetUndoDepth(), 1u);

    GroupSelection(f, {a, b});
    // Read after the grouping, so that only the spacing command is measured.
    const std::size_t depth = f.view.GetUndoDepth();
    f.SelectObjects({a, b, c});
    f.view.OnSpaceAcross();
    EXPECT_EQ(RectOf(b), CRect(105, 20, 125, 30)) << "nothing moves";
    EXPECT_EQ(f.view.GetUndoDepth(), depth) << "nothing is recorded";
}

TEST(LayoutGroups, GroupUngroupRegroupAndTheGroupRule) {
    LayoutFixture f;
    CHyperOb* a = f.Place(CRect(20, 20, 60, 40));
    CHyperOb* b = f.Place(CRect(80, 20, 120, 40));
    CHyperOb* c = f.Place(CRect(140, 20, 180, 40));
    CHyperOb* loose = f.Place(CRect(20, 100, 60, 120));
    GroupSelection(f, {b, a, c});
    // The members were given as b, a, c, so b holds the record although a comes earlier in the
    // array and lies further left.
    ASSERT_NE(b->GroupRecord, nullptr) << "the first member holds the record";
    EXPECT_EQ(b->GroupRecord->m_groupCode, "Group1");
    EXPECT_EQ(b->GroupRecord->m_rect, CRect(20, 20, 180, 40));

    // Selecting one member selects the group, the holder as key.
    f.SelectObjects({c});
    EXPECT_EQ(f.view.GetSelection().size(), 3u);
    EXPECT_EQ(f.view.GetKeyObject(), b);
    // Deselecting one member deselects the group.
    f.SelectObjects({loose, a});
    // Asking for the loose object and one member gives four: the group rule adds the other two
    // members.
    ASSERT_EQ(f.view.GetSelection().size(), 4u);
    // DeselectObject reports nothing by itself, so the notification has to follow before the
    // selection is read.
    f.view.DeselectObject(a);
    f.view.NotifySelectionChanged(FALSE);
    EXPECT_FALSE(CZedavUvez::IsSelected(b) || CZedavUvez::IsSelected(c));
    EXPECT_EQ(f.view.GetKeyObject(), loose);
    EXPECT_FALSE(f.view.HasMultiSelection()) << "one member left: a single selection";

    f.SelectObjects({a});
    f.view.OnUngroup();
    EXPECT_EQ(a->GroupID, CHyperOb::kNoGroup);
    EXPECT_TRUE(f.view.HasMultiSelection()) << "the members stay selected";
    EXPECT_TRUE(f.view.CanRegroup());
    f.view.AlignSelection(kAlignTop, nullptr);
    EXPECT_TRUE(f.view.CanRegroup()) << "aligning keeps Regroup";
    f.view.OnRegroup();
    // Regrouping gives a new id, 2, and does not take the old 1 again; only the name is carried
    // over.
    EXPECT_EQ(CZedavUvez::GetCommonGroupId(f.view.GetSelection()), 2);
    ASSERT_NE(f.view.GetKeyObject()->GroupRecord, nullptr);
    EXPECT_EQ(f.view.GetKeyObject()->GroupRecord->m_groupCode, "Group1") << "the name comes back";
    f.view.OnEditUndo();
    EXPECT_EQ(CZedavUvez::GetCommonGroupId(f.view.GetObjects()), CHyperOb::kNoGroup)
        << "one Undo returns to the ungrouped state";
}

TEST(LayoutGroups, RegroupIsLostAfterInsertDeleteAndOrder) {
    // Each edit gets a fresh form with a pair that has just been ungrouped. The members are still
    // selected then, which gives the delete and order commands something to act on.
    const std::function<void(LayoutFixture&)> edits[] = {
        [](LayoutFixture& f) { f.view.AddObject(LayoutFixture::Make(CRect(20, 200, 60, 220)), TRUE, FALSE); },
        [](LayoutFixture& f) { f.view.OnEditDelete(); },
        [](LayoutFixture& f) { f.view.ArrangeFrontBack(layoutcmd::kBringToFront); },
    };
    for (const auto& edit : edits) {
        LayoutFixture f;
        CHyperOb* a = f.Place(CRect(20, 20, 60, 40));
        CHyperOb* b = f.Place(CRect(80, 20, 120, 40));
        GroupSelection(f, {a, b});
        f.view.OnUngroup();
        ASSERT_TRUE(f.view.CanRegroup());
        edit(f);
        EXPECT_FALSE(f.view.CanRegroup());
    }
}

TEST(LayoutUndo, KeyboardRunsMergePerObject) {
    LayoutFixture f;
    CHyperOb* a = f.Place(CRect(20, 20, 60, 40));
    CHyperOb* b = f.Place(CRect(20, 100, 60, 120));
    f.SelectObjects({a});
    for (int i = 0; i < 5; ++i)
        f.view.OnKeyDownEdit(layoutkeys::kRight, 1, FALSE, FALSE);
    // Five presses of one unit each take the left edge from 20 to 25, and all five belong to one
    // undo step.
    EXPECT_EQ(RectOf(a), CRect(25, 20, 65, 40));
    f.SelectObjects({b});
    f.view.OnKeyDownEdit(layoutkeys::kDown, 1, FALSE, FALSE);
    EXPECT_EQ(f.view.GetUndoDepth(), 2u) << "runs on two objects are not merged";
    // Steps come off in reverse order: the first Undo takes back the single move of b, the second
    // the whole run on a.
    f.view.OnEditUndo();
    f.view.OnEditUndo();
    EXPECT_EQ(RectOf(f.view.GetObjects()[0]), CRect(20, 20, 60, 40)) << "five moves undone at once";
    EXPECT_EQ(f.view.GetKeyObject(), f.view.GetObjects()[0]) << "the key is restored";
    EXPECT_FALSE(f.view.CanUndo());
}

TEST(LayoutObjects, AddingOrdersNamesAndRefuses) {
    LayoutFixture f;
    // AddObject reports only success, so the new object is fetched from the array. The first is
    // the only one; the second goes ahead of it, to the front of the run.
    CHyperOb* p = f.view.AddObject(LayoutFixture::Make(CRect(20, 200, 60, 220)), FALSE, FALSE)
                      ? f.view.GetObjects().back()
                      : nullptr;
    CHyperOb* q = f.view.AddObject(LayoutFixture::Make(CRect(80, 200, 120, 220)), FALSE, FALSE)
                      ? f.view.GetObjects().front()
                      : nullptr;
    CTestButton* a = f.AddControl(CRect(20, 20, 60, 40));
    CTestButton* b = f.AddControl(CRect(20, 50, 60, 70));
    auto ok = LayoutFixture::Make<CTestButton>(CRect(20, 80, 60, 100));
    ok->Code = "OK";
    CTestButton* c = ok.get();
    // The unique_ptr is given up here, which is why the plain pointer was taken on the line
    // before.
    ASSERT_TRUE(f.view.AddObject(std::move(ok), FALSE, FALSE));
    CTestButton* d = f.AddControl(CRect(20, 110, 60, 130));
    EXPECT_EQ(f.view.GetObjects(), (std::vector<CHyperOb*>{d, c, b, a, q, p}))
        << "controls first, each run reversed";
    EXPECT_EQ(a->Code, "Button1");
    EXPECT_EQ(b->Code, "Button2");
    EXPECT_EQ(c->Code, "OK") << "a unique name is kept";
    // The control named OK uses up no number, so the next free name after Button1 and Button2 is
    // Button3.
    EXPECT_EQ(d->Code, "Button3");

    // This one measures 1 by 1 and is refused. The next is 1 wide but 40 high and is accepted.
    EXPECT_FALSE(f.view.AddObject(LayoutFixture::Make<CTestButton>(CRect(20, 20, 21, 21)), FALSE, FALSE));
    EXPECT_TRUE(f.view.AddObject(LayoutFixture::Make<CTestButton>(CRect(20, 20, 21, 60)), FALSE, FALSE))
        << "only objects small both ways are refused";

    f.SelectObjects({b});
    const int before = f.view.GetCurrentIndex();
    f.view.AddObject(LayoutFixture::Make<CTestButton>(CRect(200, 20, 240, 40)), FALSE, FALSE);
    // A new control goes to the front of the array and pushes the others back by one, so the
    // current index has to grow by one to stay on b.
    EXPECT_EQ(f.view.GetCurrentIndex(), before + 1);
    EXPECT_EQ(f.view.GetKeyObject(), b) << "the current index keeps naming the same object";
    // The first flag makes the add a recorded one. The new object then takes the selection over
    // from b and can be undone.
    f.view.AddObject(LayoutFixture::Make<CTestButton>(CRect(200, 50, 240, 70)), TRUE, FALSE);
    EXPECT_EQ(f.view.GetCurrentIndex(), 0) << "a recorded add becomes current";
    EXPECT_FALSE(CZedavUvez::IsSelected(b));
    const std::size_t count = f.view.GetObjects().size();
    f.view.OnEditUndo();
    EXPECT_EQ(f.view.GetObjects().size(), count - 1) << "Undo removes the inserted object";

    // Indexes just outside the array on either side are refused with FALSE.
    EXPECT_FALSE(f.view.DeleteObjectAt(-1));
    EXPECT_FALSE(f.view.DeleteObjectAt(int(f.view.GetObjects().size())));
}

TEST(LayoutObjects, DeleteAndSelectAll) {
    LayoutFixture f;
    CTestButton* keep = f.AddControl(CRect(20, 20, 60, 40));
    keep->deletable = FALSE;
    CTestButton* gone = f.AddControl(CRect(20, 50, 60, 70));
    f.view.RefreshSelection();
    f.SelectObjects({keep});
    f.view.OnEditDelete();
    EXPECT_EQ(f.view.GetObjects().size(), 2u);
    EXPECT_EQ(f.view.GetKeyObject(), keep) << "a refused deletion keeps the selection";
    EXPECT_FALSE(f.view.CanUndo()) << "and records nothing";

    f.SelectObjects({keep, gone});
    f.view.OnEditDelete();
    // With both selected, only the object that allows it is removed. The other survives but loses
    // its selection, unlike in the case above where nothing could be deleted.
    EXPECT_EQ(f.view.GetObjects(), std::vector<CHyperOb*>{keep});
    EXPECT_EQ(f.view.GetCurrentIndex(), -1);
    EXPECT_FALSE(CZedavUvez::IsSelected(keep));
    EXPECT_TRUE(f.view.CanUndo());

    f.view.OnEditSelectAll();
    EXPECT_TRUE(f.view.HasMultiSelection()) << "Select All on one object: a multi-selection of one";
    EXPECT_EQ(f.view.GetSelection().size(), 1u);
    // Aligning is offered for any multi-selection, so also for this one with a single member; an
    // ordinary single selection does not enable it.
    EXPECT_TRUE(f.view.UpdateCommand(layoutcmd::kLeft).enabled);
}

TEST(LayoutCommands, UpdateRulesFollowTheSelection) {
    LayoutFixture f;
    CHyperOb* a = f.Place(CRect(20, 20, 60, 40));
    CHyperOb* b = f.Place(CRect(80, 20, 120, 40));
    CHyperOb* c = f.Place(CRect(140, 20, 180, 40));
    using namespace layoutcmd;
    // Aligning and grouping need two objects and spacing needs three. Select All goes grey once
    // everything is selected, and Regroup stays off because nothing has been ungrouped.
    struct State {
        const char* name;
        std::vector<CHyperOb*> selection;
        BOOL editMode;
        std::vector<UINT> enabled, disabled;
    } states[] = {
        {"nothing",
         {},
         TRUE,
         {kSelectAll, kCheckHotkeys, kViewGrid},
         {kDelete, kLeft, kBringToFront, kGroup}},
        {"single", {a}, TRUE, {kDelete, kBringToFront, kSelectAll}, {kLeft, kBoth, kGroup, kSpaceAcross}},
        {"two", {a, b}, TRUE, {kLeft, kBoth, kGroup}, {kSpaceAcross, kUngroup, kRegroup}},
        {"three", {a, b, c}, TRUE, {kSpaceAcross, kSpaceDown}, {kSelectAll}},
        {"outside edit mode", {a, b, c}, FALSE, {}, {kSpaceAcross, kDelete, kCheckHotkeys}},
    };
    for (const State& s : states) {
        // Edit mode is switched on before selecting and set to the case's value afterwards, so
        // that the last case has a full selection and differs only in the mode.
        f.view.SetEditMode(TRUE);
        f.SelectObjects(s.selection);
        f.view.SetEditMode(s.editMode);
        for (UINT id : s.enabled)
            EXPECT_TRUE(f.view.UpdateCommand(id).enabled) << s.name << ": " << id;
        for (UINT id : s.disabled)
            EXPECT_FALSE(f.view.UpdateCommand(id).enabled) << s.name << ": " << id;
    }
}

TEST(LayoutCommands, GridToggleMarksTheDocumentModified) {
    LayoutFixture f;
    CDocument document;
    document.AddView(&f.view);
    // Starting from no flags shows that the command switches the grid and the snapping together,
    // both on and both off.
    f.view.SetFlags(0);
    f.view.OnViewGrid();
    EXPECT_EQ(f.view.GetFlags(), CZedavUvez::kFlagGridShown | CZedavUvez::kFlagSnapToGrid);
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(f.view.UpdateCommand(layoutcmd::kViewGrid).checked.value_or(false));
    f.view.OnViewGrid();
    EXPECT_EQ(f.view.GetFlags(), 0u);
}

namespace {

// Records what the view tells its frame's rulers.
class CRecordingRulerLink : public ILayoutRulerLink {
public:
    // Calls are kept in order of arrival, so a test can compare the whole sequence and notice a
    // missing or an extra one.
    void SetRulerOrigin(bool horizontal, int logicalOrigin) override {
        (horizontal ? originsX : originsY).push_back(logicalOrigin);
    }
    void SetPointerMark(CPoint) override {}
    void SetRulerZoom(int zoom) override { zooms.push_back(zoom); }
    void MarkTrackRect(const CRect& deviceRect) override { trackMarks.push_back(deviceRect); }
    void InvalidateRulers() override { ++invalidations; }
    void OnViewChanged() override { ++viewChanges; }
    std::vector<int> originsX, originsY, zooms;
    std::vector<CRect> trackMarks;
    int invalidations = 0;
    int viewChanges = 0;
};

} // namespace

// The bars' arrows, Page and End snap the position they moved to, and the snap stays.
TEST(LayoutCommands, BarActionsSnapTheNewPosition) {
    LayoutFixture f;
    f.view.resize(200, 150);
    f.view.show();
    f.view.SetFormSize(2000, 2000);
    QScrollBar* bar = f.view.GetHorizontalBar();
    // The end of the range must not itself lie on the grid of 10; otherwise the jump to the
    // maximum would not show whether it was snapped.
    ASSERT_GT(bar->maximum() % 10, 0);
    bar->setSingleStep(25);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The arrow moves from 0 to 25, and snapping goes down to 20. The page step then starts from
    // there: 20 + 37 = 57 becomes 50.
    EXPECT_EQ(f.view.GetScrollPosition().x, 20);
    bar->setPageStep(37);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(f.view.GetScrollPosition().x, 50);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(f.view.GetScrollPosition().x, bar->maximum() / 10 * 10);
}

TEST(LayoutCommands, ScrollEndSnapsToTheGrid) {
    LayoutFixture f;
    CRecordingRulerLink rulers;
    f.view.SetRulerLink(&rulers);
    f.view.resize(200, 150);
    f.view.show();
    f.view.SetFormSize(2000, 2000);
    f.view.ScrollToPosition(CPoint(25, 0));
    f.view.OnHScroll(SB_ENDSCROLL, 25);
    EXPECT_EQ(f.view.GetScrollPosition().x, 20);
    // The two halves of the number are the horizontal and vertical grid, both 1. At zoom 50 such a
    // step is half a device unit, which comes to 0 in whole numbers and must not be used as a
    // divisor.
    f.view.SetGridSize(1 | (1 << 16));
    f.view.ScrollToPosition(CPoint(25, 0));
    f.view.UseZoom(50);
    f.view.OnHScroll(SB_ENDSCROLL, 25);
    EXPECT_EQ(f.view.GetScrollPosition().x, 25) << "a step of 0 snaps nothing";
    // Just two entries, one for each end of scrolling: ScrollToPosition and UseZoom tell the
    // rulers nothing.
    EXPECT_EQ(rulers.originsX, (std::vector<int>{20, 50})) << "the logical origin (device 25 at zoom 50)";
    f.view.SetZoom(150, nullptr);
    EXPECT_EQ(rulers.zooms, (std::vector<int>{150})) << "the zoom reaches the rulers before their origin";
    EXPECT_EQ(rulers.originsX.size(), 3u);

    f.view.OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(rulers.invalidations, 1) << "a whole update repaints the rulers";
    f.SelectObjects({f.Place(CRect(20, 20, 40, 40))});
    // Placing and selecting may already have been counted, so the counter is reset to see the
    // clearing alone.
    rulers.viewChanges = 0;
    f.view.ClearSelection(FALSE);
    EXPECT_EQ(rulers.viewChanges, 1);
    // The recorder is declared after the fixture and so destroyed before it; the view must let go
    // of the pointer first.
    f.view.SetRulerLink(nullptr);
}

TEST(LayoutAlign, GivenOffsetMovesEveryObjectAndTheKeyGroupStays) {
    LayoutFixture f;
    CHyperOb* key = f.Place(CRect(40, 50, 90, 70));
    CHyperOb* g1 = f.Place(CRect(100, 100, 120, 120));
    CHyperOb* g2 = f.Place(CRect(130, 100, 150, 120));
    GroupSelection(f, {g1, g2});
    f.SelectObjects({key, g1, g2});
    const CSize offset(5, -10);
    // With a given offset there is no reference object, so the key moves along with the rest. The
    // group's record has to shift by the same (5, -10), which the rectangle check below covers.
    f.view.AlignSelection(kAlignOffset, &offset);
    EXPECT_EQ(RectOf(key), CRect(45, 40, 95, 60)) << "the key object moves too";
    EXPECT_EQ(RectOf(g1), CRect(105, 90, 125, 110));
    EXPECT_EQ(RectOf(g2), CRect(135, 90, 155, 110));
    EXPECT_EQ(g1->GroupRecord->m_rect, CRect(105, 90, 155, 110));
    f.SelectObjects({key});
    f.view.AlignSelection(kAlignOffset, &offset);
    EXPECT_EQ(RectOf(key), CRect(50, 30, 100, 50)) << "a single selection moves by the offset";

    f.SelectObjects({g2});
    ASSERT_EQ(f.view.GetKeyObject(), g1);
    const std::size_t depth = f.view.GetUndoDepth();
    // Selecting g2 brings in its whole group with g1 as key, so every selected object belongs to
    // the reference and none is left to align.
    f.view.AlignSelection(kAlignLeft, nullptr);
    EXPECT_EQ(RectOf(g2), CRect(135, 90, 155, 110)) << "only the key's group: nothing moves";
    EXPECT_EQ(f.view.GetUndoDepth(), depth + 1) << "an Aligning step is still recorded";
}
