// The "Item Properties" sheet over a layout view that converts two pixels to one dialog unit: what the
// page shows for one control, for the dialog and for several controls; applying typed numbers (one
// undo step, nothing for an unchanged page or a caption, one range message per Enter, a control left of
// the dialog); showing and hiding with the view's activation.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "dialogeditor/ui/dlgitemsheet.h"
#include "resources/stringids.h"
#include "tests/formviews/layoutfixture.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

namespace {

using Page = CDlgEdGeneralPage;
// Fixed scale between the view's pixels and the units shown on the page; the expected numbers in
// the tests depend on it.
constexpr int kPixelsPerUnit = 2;

// Scales the edges, not the size, so the right edge is (x + width) * 2. Units (25, 15) sized 30 x
// 14 become the pixels (50, 30, 110, 58).
CRect ToPixels(const DlgUnitRect& u) {
    return {u.x * kPixelsPerUnit, u.y * kPixelsPerUnit, (u.x + u.width) * kPixelsPerUnit,
            (u.y + u.height) * kPixelsPerUnit};
}

class CSheetView : public layouttest::CCountingView, public IDlgItemSheetView {
public:
    // Stands for the dialog's size in units. ApplyDialogUnits overwrites it, so a test can read
    // back what the sheet applied.
    CSize dialogUnits{1200, 600};
    CHyperOb* highlighted = nullptr;
    QFont captionFont{QStringLiteral("DejaVu Serif"), 9};
    // Counts the calls to ApplyDialogUnits, which shows whether an unchanged page was applied
    // again.
    int dialogApplies = 0;

    // Null has two meanings that the count tells apart: more than one means several controls are
    // selected, while 0 means none is, and then the sheet shows the dialog.
    CHyperOb* GetCurrentItemObject(int* selectedCount) override {
        if (HasMultiSelection()) {
            *selectedCount = int(GetSelection().size());
            return nullptr;
        }
        CHyperOb* current = GetKeyObject();
        *selectedCount = current ? 1 : 0;
        return current;
    }
    CHyperOb* GetHighlightedItemObject() const override { return highlighted; }
    // The caption and ID are fixed, so just the numbers depend on the object. The pixels (20, 30,
    // 80, 58) give x 10, y 15, width 30 and height 14; odd pixels would lose their half unit in
    // the integer division.
    DlgItemFields DescribeObject(CHyperOb* object) override {
        const CRect r = layouttest::RectOf(object);
        return {QStringLiteral("&Open"),
                QStringLiteral("IDC_OPEN"),
                captionFont,
                {r.left / kPixelsPerUnit, r.top / kPixelsPerUnit, r.Width() / kPixelsPerUnit,
                 r.Height() / kPixelsPerUnit}};
    }
    // The position 7, 9 is deliberately not zero: the sheet has to show 0 for both, and a page
    // that copied these values would be noticed.
    DlgItemFields DescribeDialog() override {
        return {QStringLiteral("Settings"),
                QStringLiteral("IDD_SETTINGS"),
                QFont(),
                {7, 9, int(dialogUnits.cx), int(dialogUnits.cy)}};
    }
    // The undo record is made before the rectangle changes, so that it holds the old place; the
    // other way round, undo would restore the new one.
    void ApplyObjectUnits(CHyperOb* object, const DlgUnitRect& units) override {
        AddUndoRecord(MakeUndoRecord(IDS_UNDO_MOVE_RESIZE), FALSE);
        object->SetObjectRect(ToPixels(units));
    }
    // Adds no undo record, which is why the undo depth stays 0 after the dialog is resized.
    void ApplyDialogUnits(int width, int height) override {
        ++dialogApplies;
        dialogUnits = CSize(width, height);
    }
};

class ItemSheet : public testing::Test {
protected:
    ItemSheet() {
        view.GetViewObject()->ScrollBars = 1;
        view.GetViewObject()->ScrollWidth = 400;
        view.GetViewObject()->ScrollHeight = 300;
    }
    // The plain pointer is taken before the object is moved into the view, which owns it from then
    // on. The result is null if the view refuses the object.
    CHyperOb* AddControl(const CRect& rect) {
        auto object = std::make_unique<layouttest::CTestButton>();
        object->SetObjectRect(rect);
        CHyperOb* added = object.get();
        return view.AddObject(std::move(object), FALSE, FALSE) ? added : nullptr;
    }
    void Select(const std::vector<CHyperOb*>& objects) { layouttest::SelectInView(view, objects); }
    // Events are processed after opening so that the tests see the sheet as shown and filled, not
    // with its work still queued.
    void Open() {
        sheet.Open(&lowerPane);
        QApplication::processEvents();
    }
    QLineEdit* Edit(int id) { return sheet.GetPage().Edit(id); }
    // Types into a field and presses Enter.
    void Enter(int id, const char* text) {
        QLineEdit* edit = Edit(id);
        edit->setFocus();
        // Without selecting the old text, typing 25 into a field showing 10 would add to it and
        // not replace it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The order is ID, caption, x, y, width, height; the expected vectors in the tests must be
    // read in that order.
    std::vector<bool> Enabled() {
        std::vector<bool> enabled;
        for (int id : {Page::kIdEdit, Page::kCaptionEdit, Page::kXPosEdit, Page::kYPosEdit, Page::kWidthEdit,
                       Page::kHeightEdit})
            enabled.push_back(Edit(id)->isEnabled());
        return enabled;
    }

    CTestApp app;
    CSheetView view;
    QWidget lowerPane;
    // The sheet keeps using the view it is given, so it is declared after it: members are
    // destroyed in reverse order and the sheet goes first.
    CDlgEdPropertySheet sheet{view, nullptr};
};

TEST_F(ItemSheet, ShowsOneControlInDialogUnitsWithEveryFieldEnabled) {
    // In units this is x 10, y 15, width 30 and height 14, each pixel value halved.
    CHyperOb* control = AddControl({20, 30, 80, 58});
    Select({control});
    Open();
    EXPECT_TRUE(sheet.IsShownFlag());
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.windowTitle(), "Item Properties");
    EXPECT_EQ(Edit(Page::kXPosEdit)->text(), "10");
    EXPECT_EQ(Edit(Page::kYPosEdit)->text(), "15");
    EXPECT_EQ(Edit(Page::kWidthEdit)->text(), "30");
    EXPECT_EQ(Edit(Page::kHeightEdit)->text(), "14");
    EXPECT_EQ(Edit(Page::kCaptionEdit)->text(), "&Open");
    EXPECT_EQ(Edit(Page::kIdEdit)->text(), "IDC_OPEN");
    // The caption field is shown in the control's own font, here one that differs from the widget
    // default.
    EXPECT_EQ(Edit(Page::kCaptionEdit)->font(), view.captionFont);
    EXPECT_EQ(Enabled(), std::vector<bool>(6, true));
    EXPECT_TRUE(sheet.GetPage().Value(Page::kFontNameValue)->text().isEmpty());
    EXPECT_TRUE(sheet.GetPage().Value(Page::kFontSizeValue)->text().isEmpty());
    testshots::Save(sheet, "dialogeditor", "itemproperties");
}

TEST_F(ItemSheet, ShowsTheDialogWithPositionGreyAtZeroAndResizesIt) {
    AddControl({20, 30, 80, 58});
    // The control exists but is not selected; an empty selection is what makes the sheet describe
    // the dialog.
    Select({});
    Open();
    // The two false entries are x and y: the dialog can be resized here but not moved.
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false, false, true, true}));
    EXPECT_EQ(Edit(Page::kXPosEdit)->text(), "0");
    EXPECT_EQ(Edit(Page::kYPosEdit)->text(), "0");
    EXPECT_EQ(Edit(Page::kWidthEdit)->text(), "1200");
    // The widest value shows whole.
    for (int id : Page::kNumberFields) {
        QLineEdit* edit = Edit(id);
        // Measures the longest text a number field may have to hold, with 4 pixels to spare,
        // against the room inside its border.
        EXPECT_GE(edit->contentsRect().width(), edit->fontMetrics().horizontalAdvance("-4096") + 4) << id;
    }
    testshots::Save(sheet, "dialogeditor", "itemproperties-dialog");
    EXPECT_EQ(Edit(Page::kCaptionEdit)->text(), "Settings");
    Enter(Page::kWidthEdit, "1500");
    EXPECT_EQ(view.dialogUnits, CSize(1500, 600));
    EXPECT_EQ(view.GetUndoDepth(), 0u);
    // Unchanged numbers apply nothing.
    Enter(Page::kHeightEdit, "600");
    // Still 1 from the width change above; typing the height that is already there must not reach
    // the view.
    EXPECT_EQ(view.dialogApplies, 1);
}

TEST_F(ItemSheet, EnterInXPosMovesTheControlAsOneUndoStep) {
    CHyperOb* control = AddControl({20, 30, 80, 58});
    Select({control});
    Open();
    // 25 units put the left edge at pixel 50. The width stays 30 units, so the right edge moves
    // with it from 80 to 110.
    Enter(Page::kXPosEdit, "25");
    EXPECT_EQ(layouttest::RectOf(control), CRect(50, 30, 110, 58));
    EXPECT_EQ(view.GetUndoDepth(), 1u);
    // Enter again, a caption typed, the focus leaving a field unchanged: no further step.
    Enter(Page::kXPosEdit, "25");
    QTest::keyClicks(Edit(Page::kCaptionEdit), "x");
    Edit(Page::kCaptionEdit)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(view.GetUndoDepth(), 1u);
    view.OnEditUndo();
    // The object is looked up in the view again after the undo, so the check does not depend on
    // the earlier pointer still being the one in the view.
    EXPECT_EQ(layouttest::RectOf(view.GetObjects().front()), CRect(20, 30, 80, 58));
}

TEST_F(ItemSheet, OutOfRangeValuesAreToldOnceAndApplyNothing) {
    CHyperOb* control = AddControl({20, 30, 80, 58});
    Select({control});
    Open();
    // One below the lowest value, one above the highest, and text that is no number at all.
    for (const char* width : {"0", "4097", "abc"}) {
        // Emptied for each value, so the comparison with a one-element list proves one message per
        // Enter and not a total.
        app.fakePrompts.shown.clear();
        Enter(Page::kWidthEdit, width);
        EXPECT_EQ(app.fakePrompts.shown,
                  std::vector<std::string>{"Please enter a whole number from 1 to 4096."})
            << width;
        // The focus stays in the rejected field, so the user can correct the number at once.
        EXPECT_TRUE(Edit(Page::kWidthEdit)->hasFocus());
    }
    EXPECT_EQ(layouttest::RectOf(control), CRect(20, 30, 80, 58));
    EXPECT_EQ(view.GetUndoDepth(), 0u);
}

TEST_F(ItemSheet, AControlLeftOfTheDialogTakesANewWidth) {
    // Loading parks nothing: the control keeps its place left of the dialog.
    CHyperOb* control = AddControl({20, 30, 80, 58});
    control->SetObjectRect({-20, 30, 40, 58});
    Select({control});
    Open();
    // Pixel -20 halves to -10: a negative x is shown as it is, not cut off at 0.
    EXPECT_EQ(Edit(Page::kXPosEdit)->text(), "-10");
    // The whole page is applied along with its negative x, which must not raise the range message.
    // The right edge becomes (-10 + 40) * 2 = 60 while the left stays at -20.
    Enter(Page::kWidthEdit, "40");
    EXPECT_TRUE(app.fakePrompts.shown.empty());
    EXPECT_EQ(layouttest::RectOf(control), CRect(-20, 30, 60, 58));
}

TEST_F(ItemSheet, SeveralSelectedGreyEveryFieldAndEnterDoesNothing) {
    CHyperOb* first = AddControl({20, 30, 80, 58});
    CHyperOb* second = AddControl({100, 30, 160, 58});
    Select({first, second});
    Open();
    EXPECT_EQ(Enabled(), std::vector<bool>(6, false));
    QTest::keyClick(Edit(Page::kXPosEdit), Qt::Key_Return);
    // Called directly because a disabled field may swallow the key; applying must itself do
    // nothing while several controls are selected.
    sheet.ApplyPage();
    EXPECT_EQ(view.GetUndoDepth(), 0u);
    EXPECT_EQ(layouttest::RectOf(first), CRect(20, 30, 80, 58));
}

TEST_F(ItemSheet, FollowsTheViewsActivationNotItsPaneSwitches) {
    // Activating the view before the first Open must not bring up a sheet nobody asked for.
    sheet.OnViewActivation(true, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(sheet.IsShownFlag()); // not made yet
    Open();
    EXPECT_EQ(sheet.GetLowerPane(), &lowerPane);
    // The focus went to the pane handed to Open, which belongs to the same view, so the sheet
    // stays.
    sheet.OnViewActivation(false, &lowerPane);
    QApplication::processEvents();
    EXPECT_TRUE(sheet.isVisible());
    QWidget otherFrameView;
    sheet.OnViewActivation(false, &otherFrameView);
    QApplication::processEvents();
    EXPECT_FALSE(sheet.isVisible());
    // The flag drops when the sheet is hidden, yet the next activation shows it again, so hiding
    // by deactivation has to be remembered apart from the flag.
    EXPECT_FALSE(sheet.IsShownFlag());
    sheet.OnViewActivation(true, &otherFrameView);
    QApplication::processEvents();
    EXPECT_TRUE(sheet.isVisible());
    // Closed by the user, the next Properties command makes it again.
    sheet.close();
    // Closing is different from hiding: the sheet counts as not made, although the C++ object
    // lives on and can be opened again.
    EXPECT_FALSE(sheet.IsCreated());
    Open();
    EXPECT_TRUE(sheet.isVisible());
}

} // namespace
