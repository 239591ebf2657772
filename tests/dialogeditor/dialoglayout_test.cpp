// The dialog editor's geometry: base units, the dialog's rectangles, the view offset of controls and the
// trackers' minimum sizes.
#include <gtest/gtest.h>

#include "dialogeditor/core/dialoglayout.h"
#include "model/textmeasure.h"
#include "model/update.h"
#include "tests/dialogeditor/dialogbuilders.h"
#include "tests/support/apprun.h"
#include "tests/support/fakes.h"

using namespace dlgtest;

namespace {

// A measurer whose font has no extent and no height.
class CEmptyFontMeasurer : public CFixedTextMeasurer {
public:
    CEmptyFontMeasurer() : CFixedTextMeasurer(0, 0) {}
};

CTransCoord Record(const std::string& x, const std::string& y, const std::string& w, const std::string& h) {
    CTransCoord record;
    const CCoordinates c = Coords(x, y, w, h);
    record.SetValues(c.GetX(), c.GetY(), c.GetWidth(), c.GetHeight());
    return record;
}

} // namespace

TEST(DialogLayout, WorkedExample) {
    CDialogLayout layout(ExampleMetrics(), true);
    layout.SetDialogRect(layout.CoordinatesToRect(Coords("0", "0", "186", "95")));
    EXPECT_EQ(layout.GetOuterRect(), CRect(5, 5, 290, 185));
    EXPECT_EQ(layout.GetClientRect(), CRect(8, 27, 290, 185));
    EXPECT_EQ(layout.GetCaptionRect(), CRect(8, 8, 287, 26));
    EXPECT_EQ(layout.GetGridOrigin(), CPoint(8, 27));
    EXPECT_EQ(layout.GetScrollSize(), CSize(435, 277));

    // PUSHBUTTON "OK",IDOK,7,7,50,14
    const CTransCoord button = Record("7", "7", "50", "14");
    EXPECT_EQ(layout.CoordinatesToRect(button.GetSource()), CRect(11, 12, 88, 35));
    EXPECT_EQ(layout.ItemRect(button, false), CRect(16, 38, 93, 61));
    // A combo box is shown 12 units high, whatever its coordinates say.
    EXPECT_EQ(layout.ItemRect(Record("7", "30", "100", "100"), true).Height(), 20);
    // The dialog is placed by its size only.
    layout.SetDialogRect(layout.CoordinatesToRect(Coords("40", "30", "186", "95")));
    EXPECT_EQ(layout.GetOuterRect(), CRect(5, 5, 290, 185));
}

// Without "WS_CAPTION" there is no frame and no caption, and controls still lie inside the drawn frame:
// the margins move them on loading as they move the dialog.
TEST(DialogLayout, CaptionlessDialog) {
    EXPECT_TRUE(HasCaptionStyle("WS_POPUP | WS_CAPTION | WS_SYSMENU"));
    EXPECT_FALSE(HasCaptionStyle("WS_CHILD | DS_CONTROL"));
    CDialogLayout layout(ExampleMetrics(), false);
    layout.SetDialogRect(layout.CoordinatesToRect(Coords("0", "0", "186", "95")));
    EXPECT_EQ(layout.GetOuterRect(), CRect(5, 5, 290, 164));
    EXPECT_EQ(layout.GetClientRect(), CRect(8, 6, 290, 164));
    EXPECT_EQ(layout.GetCaptionRect(), CRect(5, 5, 290, 5));
    EXPECT_EQ(layout.ItemRect(Record("7", "7", "50", "14"), false), CRect(16, 17, 93, 40));
    EXPECT_EQ(layout.DialogClientRect(layout.GetOuterRect()), CRect(0, 0, 285, 159));
}

TEST(DialogLayout, DegenerateDialogSizes) {
    struct Case {
        bool caption;
        CCoordinates coords;
        int width, height;
    } cases[] = {
        {true, Coords("0", "0", "0", "0"), 1, 3},        // raised to the frame height, then kept
        {false, Coords("0", "0", "0", "0"), 1, 1},       // not positive: 1 pixel
        {false, Coords("0", "0", "-20", "-5"), 1, 1},    // negative sizes too
        {true, Coords("0", "0", "abc", "1"), 1, 3},      // a non-numeric width counts 0
        {false, Coords("0", "0", "10", "IDC_H"), 15, 1}, // and so does a symbol's name
    };
    for (const Case& c : cases) {
        CDialogLayout layout(ExampleMetrics(), c.caption);
        layout.SetDialogRect(layout.CoordinatesToRect(c.coords));
        EXPECT_EQ(layout.GetDialogWidth(), c.width) << Values(c.coords);
        EXPECT_EQ(layout.GetDialogHeight(), c.height) << Values(c.coords);
    }
}

// Controls are laid out from their target coordinates, or from their source when all four target
// values read as 0.
TEST(DialogLayout, ItemsUseTheirTargetUnlessItIsZero) {
    CDialogLayout layout(ExampleMetrics(), true);
    CTestUpdateList scratch;
    CTransCoord moved = Record("7", "7", "50", "14");
    moved.ApplyUpdate(Coords("9", "7", "50", "14"), scratch);
    EXPECT_EQ(layout.ItemRect(moved, false).left, 5 + 14);
    CTransCoord zero = Record("7", "7", "50", "14");
    zero.ApplyUpdate(Coords("0", "0", "0", "0"), scratch);
    EXPECT_EQ(layout.ItemRect(zero, false), CRect(16, 38, 93, 61));
}

TEST(DialogLayout, TrackerMinimum) {
    EXPECT_EQ(TrackerMinimumSize(CSize(10, 10), CRect(0, 0, 50, 20)), CSize(10, 10));
    EXPECT_EQ(TrackerMinimumSize(CSize(20, 20), CRect(0, 0, 8, 50)), CSize(8, 20));
    EXPECT_EQ(TrackerMinimumSize(CSize(10, 10), CRect(0, 0, 0, -3)), CSize(5, 5));
}

TEST(DialogMetrics, MeasuredFromTheTargetFont) {
    CFixedTextMeasurer measurer(6, 13);
    const CDialogMetrics captioned = MeasureDialogMetrics(measurer, CFontSpec{"Tahoma"}, true);
    EXPECT_EQ(captioned.baseUnitX, 6); // (52 * 6 / 26 + 1) / 2
    EXPECT_EQ(captioned.baseUnitY, 13);
    EXPECT_EQ(captioned.frameWidth, 3);
    EXPECT_EQ(captioned.frameHeight, 3);
    EXPECT_EQ(captioned.captionHeight, 18);
    EXPECT_EQ(captioned.marginX, 5);
    EXPECT_EQ(captioned.marginY, 5);
    const CDialogMetrics plain = MeasureDialogMetrics(measurer, CFontSpec{"Tahoma"}, false);
    EXPECT_EQ(plain.frameHeight + plain.frameWidth + plain.captionHeight, 0);
}

// A font that measures nothing gives base units of 1, never 0, and says so in the Log.
TEST(DialogMetrics, ZeroMeasurementCountsOne) {
    CTestApp app;
    CEmptyFontMeasurer measurer;
    const CDialogMetrics m = MeasureDialogMetrics(measurer, CFontSpec{"Broken"}, true);
    EXPECT_EQ(m.baseUnitX, 1);
    EXPECT_EQ(m.baseUnitY, 1);
    const auto log = app.output.Texts(OutputPane::Log);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("\"Broken\""), std::string::npos);
    EXPECT_EQ(CDialogLayout(m, true).UnscaleX(51), 200);
}
