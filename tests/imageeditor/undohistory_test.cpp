// The paint control's history: the limit of five snapshots, stepping back and forth, and the image
// turning back into exactly the loaded or the edited bytes.
#include <gtest/gtest.h>

#include "imageeditor/paintmodes.h"
#include "paintsupport.h"

using namespace painttest;

namespace {
// Runs pen edits on a 16 x 16 pattern image and compares whole pixel buffers, so a single wrong
// byte after Undo or Redo shows up.
class History : public ::testing::Test {
protected:
    void SetUp() override {
        ctrl.resize(300, 200);
        ASSERT_TRUE(ctrl.SetImage(loaded));
        ctrl.SetMode(paintmode::kPen);
    }
    // Edit n: one pen click at (n, n) in a colour of its own.
    void Edit(int n) {
        // The factor 40 gives each edit its own colour and keeps both channels within a byte for
        // the numbers used: n = 6 gives 240 and 15.
        ctrl.SetForeColour(graphic::MakeColour(BYTE(40 * n), 0, BYTE(255 - 40 * n)));
        Click(ctrl, CPoint(n, n));
    }
    std::vector<BYTE> Bits() const { return ctrl.GetImage().bits; }

    CDibBitmap loaded = PatternBitmap(16, 16);
    CPntCtrl ctrl;
};
} // namespace

TEST_F(History, SixEditsGiveFiveUndoSteps) {
    // states[0] holds the loaded pixels and states[n] those after edit n. Six edits and five undo
    // steps therefore end at states[1]; the loaded state has dropped out of the history.
    std::vector<std::vector<BYTE>> states{Bits()};
    for (int n = 1; n <= 6; ++n) {
        Edit(n);
        states.push_back(Bits());
    }
    for (int step = 1; step <= 5; ++step)
        EXPECT_TRUE(ctrl.Undo()) << "step " << step;
    EXPECT_FALSE(ctrl.CanUndo());
    EXPECT_FALSE(ctrl.Undo());
    EXPECT_EQ(Bits(), states[1]); // the state before the second edit
}

TEST_F(History, UndoUndoRedoRedoReturnsToTheNewestState) {
    for (int n = 1; n <= 3; ++n)
        Edit(n);
    const std::vector<BYTE> newest = Bits();
    ASSERT_TRUE(ctrl.Undo());
    ASSERT_TRUE(ctrl.Undo());
    EXPECT_TRUE(ctrl.Redo());
    EXPECT_TRUE(ctrl.Redo());
    EXPECT_EQ(Bits(), newest);
    EXPECT_FALSE(ctrl.CanRedo());
    EXPECT_FALSE(ctrl.Redo());
}

TEST_F(History, AnEditAfterUndoDropsTheRedoPart) {
    Edit(1);
    Edit(2);
    ASSERT_TRUE(ctrl.Undo());
    EXPECT_TRUE(ctrl.CanRedo());
    Edit(3);
    EXPECT_FALSE(ctrl.CanRedo());
    EXPECT_TRUE(ctrl.CanUndo());
}

TEST_F(History, SavingEmptiesTheHistoryAndAnEmptyHistoryIsSilent) {
    Edit(1);
    ctrl.SetModified(FALSE);
    EXPECT_FALSE(ctrl.CanUndo());
    // Created after the edit and the save, so it counts only what the Undo call itself emits.
    SSignals seen(ctrl);
    EXPECT_FALSE(ctrl.Undo());
    EXPECT_EQ(seen.imageChanged, 0);
}

TEST_F(History, UndoingToTheStartGivesTheLoadedBytesAndRedoTheEditedOnes) {
    ctrl.SetMode(paintmode::kFilledEllipse);
    Drag(ctrl, {CPoint(1, 1), CPoint(9, 12)});
    ctrl.SetMode(paintmode::kFill);
    ctrl.SetFillColour(0x00FF00);
    Click(ctrl, CPoint(15, 0));
    ctrl.SetMode(paintmode::kPen);
    Edit(4);
    const std::vector<BYTE> edited = Bits();
    // Makes sure the edits did change pixels; otherwise the comparisons below would prove nothing.
    ASSERT_NE(edited, loaded.bits);
    // Three edits stay below the limit of five, so undoing until it fails does reach the loaded
    // image.
    while (ctrl.Undo()) {
    }
    EXPECT_EQ(Bits(), loaded.bits);
    EXPECT_EQ(ctrl.GetImage().colours, loaded.colours);
    while (ctrl.Redo()) {
    }
    EXPECT_EQ(Bits(), edited);
}
