// The layout view's selection and undo records: clearing, batches of changes, the record stacks.
#include <gtest/gtest.h>

#include "formmodel/formsettings.h"
#include "resources/stringids.h"
#include "tests/formviews/layoutfixture.h"

using namespace layouttest;

TEST(LayoutSelection, ClearKeepingCurrentCollapsesSilently) {
    LayoutFixture f;
    CHyperOb* a = f.Place(CRect(20, 20, 60, 40));
    CHyperOb* b = f.Place(CRect(80, 20, 120, 40));
    CHyperOb* c = f.Place(CRect(140, 20, 180, 40));
    // The list order differs from the placing order, so the later check for b shows that the
    // current object follows the list and not the position in the form.
    f.SelectObjects({b, a, c});
    ASSERT_TRUE(f.view.HasMultiSelection());
    // Counted after the selection is made, so its own notifications do not blur the comparisons
    // below.
    const int before = f.view.notifications;

    f.view.ClearSelection(TRUE);
    EXPECT_EQ(f.view.notifications, before) << "keeping the current object sends no notification";
    EXPECT_FALSE(f.view.HasMultiSelection());
    EXPECT_EQ(f.view.GetCurrentObject(), b);
    EXPECT_TRUE(CZedavUvez::IsSelected(b));
    EXPECT_FALSE(CZedavUvez::IsSelected(a) || CZedavUvez::IsSelected(c));

    // With FALSE the current object goes too: the index becomes -1 and exactly one notification is
    // sent.
    f.view.ClearSelection(FALSE);
    EXPECT_EQ(f.view.GetCurrentIndex(), -1);
    EXPECT_EQ(f.view.notifications, before + 1);
}

TEST(LayoutUndo, RecordsStackToTheSettingsDepthAndRestoreTheSelection) {
    LayoutFixture f;
    CHyperOb* a = f.Place(CRect(20, 20, 60, 40));
    f.Place(CRect(80, 20, 120, 40));
    f.SelectObjects({a});
    for (int i = 0; i < 25; ++i) {
        // The record is taken before the move, so the one made in pass i holds the left edge at 20
        // + i.
        f.view.AddUndoRecord(f.view.MakeUndoRecord(IDS_UNDO_MOVE_RESIZE), FALSE);
        CHyperOb* current = f.view.GetCurrentObject();
        CRect rect = RectOf(current);
        rect.OffsetRect(1, 0);
        current->SetObjectRect(rect);
    }
    EXPECT_EQ(f.view.GetUndoDepth(), 21u) << "the pending record and twenty stacked ones";
    int undos = 0;
    while (f.view.CanUndo()) {
        f.view.OnEditUndo();
        ++undos;
    }
    EXPECT_EQ(undos, 21);
    CHyperOb* restored = f.view.GetCurrentObject();
    ASSERT_NE(restored, nullptr) << "the key object is selected again";
    EXPECT_EQ(f.view.GetCurrentIndex(), 0);
    // Of 25 records the 21 newest remain, those of passes 4 to 24; undoing the oldest of them
    // gives a left edge of 20 + 4 = 24.
    EXPECT_EQ(RectOf(restored), CRect(24, 20, 64, 40)) << "the first four moves are lost";
    EXPECT_EQ(f.view.GetRedoDepth(), 21u);

    f.view.AddUndoRecord(f.view.MakeUndoRecord(IDS_UNDO_DELETE), FALSE);
    EXPECT_EQ(f.view.GetRedoDepth(), 0u) << "a new edit clears redo";
}

TEST(LayoutUndo, SingleLevelKeepsOneStep) {
    LayoutFixture f;
    f.Place(CRect(20, 20, 60, 40));
    GetFormSettings()->UndoEnabled = FALSE;
    for (int i = 0; i < 3; ++i)
        f.view.AddUndoRecord(f.view.MakeUndoRecord(IDS_UNDO_MOVE_RESIZE), FALSE);
    // The settings are reached outside the fixture, so the flag is put back once the records are
    // made.
    GetFormSettings()->UndoEnabled = TRUE;
    EXPECT_EQ(f.view.GetUndoDepth(), 1u);
}
