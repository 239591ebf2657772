// The image editor's "Tools" bar on a real paint control.
#include <gtest/gtest.h>

#include "formmodel/ui/colourpicker.h"
#include "formmodel/ui/coolcombo.h"
#include "imageeditor/paintmodes.h"
#include "imageeditor/painttoolbar.h"
#include "paintsupport.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

using namespace painttest;

namespace {
// Checks that a paint tool bar mirrors the state of a paint control and hands its pickers' choices
// on to it. The fixture holds a bar built with `true` and a control with a 16 x 16 image of 4 bits
// per pixel, but leaves them unconnected, so a test that needs the link calls SetPaintCtrl first.
// From then on UpdateCommand answers from the control's state, while NotifyOwner on a drop-down
// and ExecuteCommand carry a choice the other way.
class ToolBar : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(16, 16, 4))); }
    bool Enabled(UINT id) { return bar.UpdateCommand(id).enabled; }

    CTestApp app;
    CPntCtrl ctrl;
    CPaintToolBar bar{true};
};
} // namespace

TEST_F(ToolBar, ImageEditorBarHas26EntriesInTenRows) {
    EXPECT_EQ(bar.GetCount(), 26);
    // These three commands are the whole difference between the two bars: 26 + 3 = 29.
    for (UINT gone :
         {CPaintToolBar::ID_TOOL_MAGNIFY, CPaintToolBar::ID_TOOL_FIT, CPaintToolBar::ID_TOOL_RESIZE})
        EXPECT_EQ(bar.CommandToIndex(gone), -1);
    EXPECT_EQ(bar.GetRowCount(), 10);
    CPaintToolBar full(false);
    EXPECT_EQ(full.GetCount(), 29);
    EXPECT_EQ(std::string(CPaintToolBar::TipOf(52793)), "Filled Rounded Rectangle");
    bar.SetPaintCtrl(&ctrl);
    bar.show();
    testshots::Save(bar, "imageeditor", "paint_toolbar");
}

TEST_F(ToolBar, WithoutAControlEverythingIsDisabled) {
    for (UINT id = CPaintToolBar::ID_TOOL_FIRST; id <= CPaintToolBar::ID_TOOL_LAST; ++id)
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(ToolBar, LockedControlLeavesCopyAndSelect) {
    bar.SetPaintCtrl(&ctrl);
    ctrl.SetMode(paintmode::kPen);
    Click(ctrl, CPoint(1, 1)); // something to undo
    EXPECT_TRUE(Enabled(CPaintToolBar::ID_TOOL_UNDO));
    EXPECT_TRUE(bar.UpdateCommand(52784).checked);
    ctrl.SetReadOnly(TRUE);
    // The two widgets checked at the end are read directly and not through UpdateCommand, so the
    // bar is refreshed after the lock.
    bar.Refresh();
    for (UINT id : {52768u, 52770u, 52771u, 52772u, 52773u, 52778u, 52779u, 52784u, 52794u})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(CPaintToolBar::ID_TOOL_COPY));
    EXPECT_TRUE(Enabled(CPaintToolBar::ID_TOOL_SELECT));
    EXPECT_FALSE(bar.EraserList().isEnabled());
    EXPECT_FALSE(bar.TransparencyPicker().isEnabled());
}

TEST_F(ToolBar, PickersOfferTheColoursOfTheDepth) {
    // Above 16 colours the pickers keep no fixed table of the image: they offer their own default one.
    const std::size_t own = CColourPicker().GetColourTable().size();
    // Up to 4 bits the table size is 2 to the power of the depth.
    for (const auto& [bits, count] :
         {std::pair{1, std::size_t(2)}, {4, 16}, {8, own}, {24, own}, {32, own}}) {
        ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(8, 8, bits)));
        bar.SetPaintCtrl(&ctrl);
        EXPECT_EQ(bar.ForegroundPicker().GetColourTable().size(), count) << bits;
        EXPECT_EQ(bar.TransparencyPicker().GetColourTable().size(), count) << bits;
    }
}

TEST_F(ToolBar, DropDownChoicesReachTheControl) {
    bar.SetPaintCtrl(&ctrl);
    bar.EraserList().NotifyOwner(CCN_SELECT, 2);
    EXPECT_EQ(ctrl.GetEraserWidth(), 8);
    // The notified value is a list index, not a width: index 4 gives width 5.
    bar.LineList().NotifyOwner(CCN_SELECT, 4);
    EXPECT_EQ(ctrl.GetLineWidth(), 5);
    EXPECT_EQ(bar.LineList().GetCurSel(), 4);
    // A real colour has to be set first, or the check for kNoColour could hold without the
    // notification doing anything.
    ctrl.SetTransparentColour(0xFFFFFF);
    bar.TransparencyPicker().NotifyOwner(CCN_AUTOMATIC, 0);
    EXPECT_EQ(ctrl.GetTransparentColour(), graphic::kNoColour);
    // One pick in the foreground picker sets the line colour and the fill colour together.
    bar.ForegroundPicker().NotifyOwner(CCN_SELECT, 0x0000FF);
    EXPECT_EQ(ctrl.GetForeColour(), 0x0000FFu);
    EXPECT_EQ(ctrl.GetFillColour(), 0x0000FFu);
    bar.ExecuteCommand(52791);
    EXPECT_EQ(ctrl.GetMode(), paintmode::kEllipse);
}
