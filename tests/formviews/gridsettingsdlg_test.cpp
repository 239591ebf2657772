// The Grid Settings dialog with keyboard and mouse input: odd and out-of-range values keep it open with a
// message and the focus on the field, Snap to Grid governs Snap to Center, OK writes the view's values
// and Cancel leaves them alone.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "formviews/gridsettingsdlg.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

namespace {

struct Values {
    // Bit 0x02 is Show Grid, 0x04 Snap to Grid and 0x08 Snap to Center, so 0x06 starts with the
    // first two on.
    DWORD flags = 0x06;
    // Width is in the low word and height in the high word, here 10 each.
    DWORD grid = 0x000A000A;
    // Four separate guideline values in the order left, top, right, bottom, not the corners of an
    // area.
    CRect guides{20, 20, 20, 20};
};

class GridSettings : public testing::Test {
protected:
    // The dialog receives pointers into values, so a test must set its starting values before
    // calling this. A second call replaces the earlier dialog.
    void Open() {
        dialog = std::make_unique<CGridSetupDlg>(&values.flags, &values.grid, &values.guides);
        dialog->Create();
        QApplication::processEvents();
    }
    // Selecting everything first makes the typed text replace the old value instead of being added
    // to it.
    void Type(int id, const char* text) {
        QLineEdit* edit = dialog->Edit(id);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void Click(int id) { QTest::mouseClick(dialog->GetDlgItem(id), Qt::LeftButton); }
    // Compares with the defaults of Values, so it suits only tests that leave those as they are.
    void ExpectUnchanged() const {
        EXPECT_EQ(values.flags, 0x06u);
        EXPECT_EQ(values.grid, 0x000A000Au);
        EXPECT_EQ(values.guides, CRect(20, 20, 20, 20));
    }

    // Declared first and so destroyed last, after the dialog and the values it points to.
    CTestApp app;
    Values values;
    std::unique_ptr<CGridSetupDlg> dialog;
};

TEST_F(GridSettings, ShowsTheViewsValues) {
    // Four different numbers, so that two swapped fields would show.
    values.guides = CRect(1, 2, 3, 4);
    Open();
    EXPECT_TRUE(dialog->CheckBox(CGridSetupDlg::kShowGridBox)->isChecked());
    EXPECT_TRUE(dialog->CheckBox(CGridSetupDlg::kSnapToGridBox)->isChecked());
    EXPECT_FALSE(dialog->CheckBox(CGridSetupDlg::kSnapToCentreBox)->isChecked());
    EXPECT_EQ(dialog->Edit(CGridSetupDlg::kWidthEdit)->text(), "10");
    EXPECT_EQ(dialog->Edit(CGridSetupDlg::kLeftEdit)->text(), "1");
    EXPECT_EQ(dialog->Edit(CGridSetupDlg::kTopEdit)->text(), "2");
    EXPECT_EQ(dialog->Edit(CGridSetupDlg::kRightEdit)->text(), "3");
    EXPECT_EQ(dialog->Edit(CGridSetupDlg::kBottomEdit)->text(), "4");
    EXPECT_EQ(dialog->windowTitle(), "Grid Settings");
    testshots::Save(*dialog, "formviews", "gridsettings");
}

TEST_F(GridSettings, OddSpacingKeepsTheDialogOpenWithFocusOnTheOddField) {
    struct Case {
        const char *width, *height;
        int focus;
    };
    // With both values odd there is still just one message, and the focus goes to the height.
    for (const Case& c :
         {Case{"10", "7", CGridSetupDlg::kHeightEdit}, Case{"7", "10", CGridSetupDlg::kWidthEdit},
          Case{"7", "7", CGridSetupDlg::kHeightEdit}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        app.fakePrompts.shown.clear();
        Open();
        Type(CGridSetupDlg::kWidthEdit, c.width);
        Type(CGridSetupDlg::kHeightEdit, c.height);
        Click(IDOK);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(app.fakePrompts.shown, std::vector<std::string>{"Grid spacing must be even"});
        EXPECT_EQ(dialog->focusWidget(), dialog->Edit(c.focus));
        ExpectUnchanged();
    }
}

TEST_F(GridSettings, OutOfRangeValuesGetTheRangeMessage) {
    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    // The range message wins over the one about even spacing, as the odd width 1 shows. Text that
    // is no number gets the range message too.
    const Case cases[] = {
        {CGridSetupDlg::kWidthEdit, "1", "Please enter a whole number from 2 to 1000."},
        {CGridSetupDlg::kHeightEdit, "1002", "Please enter a whole number from 2 to 1000."},
        {CGridSetupDlg::kLeftEdit, "-1", "Please enter a whole number from 0 to 1000."},
        {CGridSetupDlg::kBottomEdit, "abc", "Please enter a whole number from 0 to 1000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        app.fakePrompts.shown.clear();
        Open();
        // The other fields keep their valid starting values, so the message can come only from
        // this one.
        Type(c.id, c.text);
        Click(IDOK);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(app.fakePrompts.shown, std::vector<std::string>{c.message});
        EXPECT_EQ(dialog->focusWidget(), dialog->Edit(c.id));
        ExpectUnchanged();
    }
}

TEST_F(GridSettings, SnapToGridGovernsSnapToCenter) {
    values.flags = 0x0E;
    Open();
    QCheckBox* centre = dialog->CheckBox(CGridSetupDlg::kSnapToCentreBox);
    EXPECT_TRUE(centre->isEnabled());
    Click(CGridSetupDlg::kSnapToGridBox);
    EXPECT_FALSE(centre->isEnabled());
    Click(CGridSetupDlg::kSnapToGridBox);
    EXPECT_TRUE(centre->isEnabled());
    // The third click leaves Snap to Grid off when OK is pressed.
    Click(CGridSetupDlg::kSnapToGridBox);
    Click(IDOK);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDOK);
    // 0x0E without 0x04 is 0x0A: Snap to Center keeps its bit 0x08 although its box is disabled at
    // that moment.
    EXPECT_EQ(values.flags, 0x0Au) << "the whole value is replaced; snap to grid is gone";
}

TEST_F(GridSettings, OkStoresFlagsGridAndGuidelines) {
    values.flags = 0;
    Open();
    EXPECT_FALSE(dialog->CheckBox(CGridSetupDlg::kSnapToCentreBox)->isEnabled());
    Click(CGridSetupDlg::kShowGridBox);
    // This has to come before the click on Snap to Center, whose box is disabled until Snap to
    // Grid is on and would ignore the mouse.
    Click(CGridSetupDlg::kSnapToGridBox);
    Click(CGridSetupDlg::kSnapToCentreBox);
    Type(CGridSetupDlg::kWidthEdit, "16");
    Type(CGridSetupDlg::kHeightEdit, "8");
    Type(CGridSetupDlg::kLeftEdit, "0"); // a guideline of 0 is off, and accepted
    Type(CGridSetupDlg::kTopEdit, "5");
    // 1000 is the upper limit itself and is accepted.
    Type(CGridSetupDlg::kRightEdit, "1000");
    Type(CGridSetupDlg::kBottomEdit, "7");
    Click(IDOK);
    EXPECT_TRUE(app.fakePrompts.shown.empty());
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(values.flags, 0x0Eu);
    // Height 8 in the high word and width 16, or 0x10, in the low word.
    EXPECT_EQ(values.grid, 0x00080010u);
    EXPECT_EQ(values.guides, CRect(0, 5, 1000, 7));
}

// A box and a field are both changed first, which shows that input stays in the dialog until OK.
TEST_F(GridSettings, CancelChangesNothing) {
    Open();
    Click(CGridSetupDlg::kShowGridBox);
    Type(CGridSetupDlg::kWidthEdit, "20");
    Click(IDCANCEL);
    EXPECT_EQ(dialog->result(), IDCANCEL);
    ExpectUnchanged();
}

} // namespace
