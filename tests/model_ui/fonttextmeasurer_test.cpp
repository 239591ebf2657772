#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>

#include "model/dialogresource.h"
#include "model/runcontext.h"
#include "model/textfit.h"
#include "model/ui/fonttextmeasurer.h"
#include "tests/model/resfakes.h"
#include "tests/support/fakes.h"

TEST(FontTextMeasurer, OneMeasurerServesTheQualityChecksAndSizeToContent) {
    CTestApp app;
    CTextMeasurer* before = InstallFontTextMeasurer();
    const CRunContext context(RunServicesOf(app));
    CTextMeasurer& measurer = context.Measurer();
    ASSERT_NE(nullptr, dynamic_cast<CFontTextMeasurer*>(&measurer));
    const CFontSpec font{"MS Sans Serif", 8};
    EXPECT_GT(measurer.TextHeight(font), 0);
    EXPECT_GT(measurer.AverageCharWidth(font), 0);
    EXPECT_TRUE(measurer.IsVariablePitch(font));
    EXPECT_GT(measurer.TextExtent(font, u"WWWW"), measurer.TextExtent(font, u"iiii"))
        << "a proportional face";

    // The text fit measures through it: texts of one length but of other letters need other sizes, and
    // the wide one no longer fits the button that holds the narrow one.
    CDialogResource dialog(0, Piece("IDD"));
    CDialogItem* wide = AddControl(dialog, "PUSHBUTTON", "IDC_WIDE", "WWWWWWWW", 0, 0, 10, 14);
    CDialogItem* narrow = AddControl(dialog, "PUSHBUTTON", "IDC_NARROW", "iiiiiiii", 0, 20, 10, 14);
    const int narrowWidth = MeasureControlText(context, *narrow, 0, 0, 200, 14, &font, &font).first;
    EXPECT_GT(MeasureControlText(context, *wide, 0, 0, 200, 14, &font, &font).first, narrowWidth);
    // A push button needs 3 units of margin beside its text.
    SetCoords(narrow->GetCoordinates(), 0, 20, narrowWidth + 6, 14);
    SetCoords(wide->GetCoordinates(), 0, 0, narrowWidth + 6, 14);
    EXPECT_FALSE(narrow->FitText(nullptr, measurer, 0, &font, &font));
    EXPECT_TRUE(wide->FitText(nullptr, measurer, 0, &font, &font));

    // Installing again keeps the one measurer.
    InstallFontTextMeasurer();
    EXPECT_EQ(&measurer, &CRunContext(RunServicesOf(app)).Measurer());
    app.textMeasurer = before;
}

TEST(FontTextMeasurer, DialogFacesAreDrawnInAFaceOfNearlyTheirWidths) {
    CTestApp app;
    CTextMeasurer* before = InstallFontTextMeasurer();
    ASSERT_TRUE(QFontDatabase::hasFamily("Liberation Sans")) << "scripts/setup installs fonts-liberation2";
    for (const char* face : {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Microsoft Sans Serif"})
        EXPECT_EQ(QFontInfo(CFontTextMeasurer::MakeFont({face, 8})).family(), "Liberation Sans") << face;
    // A face that is there stays itself.
    EXPECT_EQ(QFontInfo(CFontTextMeasurer::MakeFont({"DejaVu Sans", 8})).family(), "DejaVu Sans");
    app.textMeasurer = before;
}
