// The dimensions dialog and the control's resize, depth change, crop and new image through it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <functional>

#include "imageeditor/bitmapdimensiondlg.h"
#include "imageeditor/paintmodes.h"
#include "paintsupport.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

using namespace painttest;

namespace {

// A control whose dimensions dialog is answered by a script working on the real controls.
class CScriptedCtrl : public CPntCtrl {
public:
    // Returns true to accept the dialog, false to cancel; when left empty the dialog is cancelled.
    std::function<bool(CBitmapDimensionDlg&)> answer;
    // This and the depth index record what the dialog showed before the script changed anything.
    bool cropEnabled = false;
    int shownDepthIndex = -1;

protected:
    bool RunDimensionsDialog(CBitmapDimensionDlg& dialog) override {
        // The values given to the dialog must reach its controls first, or the recorded state and
        // the script would work on unfilled ones.
        dialog.ShowValues();
        cropEnabled = dialog.CropBox()->isEnabled();
        shownDepthIndex = dialog.ColourBox()->currentIndex();
        if (!answer || !answer(dialog)) return false;
        dialog.accept();
        return true;
    }
};

bool Size(CBitmapDimensionDlg& d, int width, int height, int depthIndex) {
    d.WidthEdit()->setValue(width);
    d.HeightEdit()->setValue(height);
    d.ColourBox()->setCurrentIndex(depthIndex);
    // True, so that a script can return this call directly and thereby accept.
    return true;
}
} // namespace

TEST(DimensionsDialog, DepthIndexBothWays) {
    // Each row is the depth given, the list index expected and the depth read back. Depths not on
    // offer, here 2 and 0, fall back to index 2, which is 8 bits.
    for (const auto& [bits, index, back] : {std::tuple{1, 0, 1},
                                            {4, 1, 4},
                                            {8, 2, 8},
                                            {16, 3, 16},
                                            {24, 4, 24},
                                            {32, 5, 32},
                                            {2, 2, 8},
                                            {0, 2, 8}}) {
        CBitmapDimensionDlg d;
        d.Init(10, 10, bits);
        EXPECT_EQ(d.GetDepthIndex(), index) << bits;
        EXPECT_EQ(d.GetBitsPerPixel(), back) << bits;
        d.ShowValues();
        EXPECT_EQ(d.ColourBox()->currentText().toStdString(),
                  CBitmapDimensionDlg::kDepths[std::size_t(index)].text);
    }
}

TEST(DimensionsDialog, CropCheckGreysTheSizeControls) {
    CBitmapDimensionDlg d;
    d.Init(16, 16, 8);
    // Qt ignores a click on a disabled button, so cropping has to be allowed before the clicks
    // below can have an effect.
    d.AllowCrop(TRUE);
    d.ShowValues();
    d.CropBox()->click();
    EXPECT_FALSE(d.WidthEdit()->isEnabled());
    // The second click clears the check again, which must give the size controls back.
    d.CropBox()->click();
    EXPECT_TRUE(d.HeightEdit()->isEnabled());
    d.show();
    testshots::Save(d, "imageeditor", "dimensions_dialog");
}

class Dimensions : public ::testing::Test {
protected:
    // Declared before the control, so it is built first and destroyed last.
    CTestApp app;
    CScriptedCtrl ctrl;
};

TEST_F(Dimensions, CropToTheSelection) {
    CDIBSection dib;
    dib.Create(32, 32, 1, 24, nullptr);
    // A single marked pixel at the selection's top left corner; it must land at (0, 0) once the
    // image is cropped.
    const CRect marked(8, 8, 9, 9);
    dib.FillRect(&marked, kRed);
    ASSERT_TRUE(ctrl.SetImage(dib.GetBitmap()));
    ctrl.SetMode(paintmode::kSelect);
    const CRect selection(8, 8, 24, 24);
    ctrl.SetSelection(&selection);
    ctrl.answer = [](CBitmapDimensionDlg& d) {
        // The script leaves the size alone: the new 16 x 16 comes from the selection, 24 - 8 each
        // way.
        d.CropBox()->click();
        return true;
    };
    ASSERT_TRUE(ctrl.ShowDimensionsDialog());
    EXPECT_TRUE(ctrl.cropEnabled);
    EXPECT_EQ(ctrl.GetImageSize(), CSize(16, 16));
    EXPECT_EQ(ctrl.GetDib().GetPixel(0, 0), kRed);
    // The selection moves with the crop and now spans the whole new image.
    EXPECT_EQ(ctrl.GetSelection(), CRect(0, 0, 16, 16));
    // One undo step takes back the entire crop, size included.
    EXPECT_TRUE(ctrl.Undo());
    EXPECT_EQ(ctrl.GetImageSize(), CSize(32, 32));
}

TEST_F(Dimensions, EnlargeFillsWhiteAndCropIsGreyForTheWholeImage) {
    CDIBSection dib;
    dib.Create(16, 16, 1, 8, nullptr);
    dib.Fill(kRed);
    ASSERT_TRUE(ctrl.SetImage(dib.GetBitmap()));
    ctrl.SetMode(paintmode::kSelect);
    // Index 2 keeps the 8 bits, so only the size changes.
    ctrl.answer = [](CBitmapDimensionDlg& d) { return Size(d, 32, 20, 2); };
    ASSERT_TRUE(ctrl.ShowDimensionsDialog());
    // No part of the image was selected, so there is nothing to crop to.
    EXPECT_FALSE(ctrl.cropEnabled);
    EXPECT_EQ(ctrl.shownDepthIndex, 2);
    EXPECT_EQ(ctrl.GetImageSize(), CSize(32, 20));
    // The last old pixel keeps its colour, while the first new column and the last new row are
    // white.
    EXPECT_EQ(ctrl.GetDib().GetPixel(15, 15), kRed);
    EXPECT_EQ(ctrl.GetDib().GetPixel(16, 0), graphic::kWhite);
    EXPECT_EQ(ctrl.GetDib().GetPixel(0, 19), graphic::kWhite);
    EXPECT_TRUE(ctrl.IsModified());
}

TEST_F(Dimensions, DepthChangesTakeTheStandardTables) {
    ASSERT_TRUE(ctrl.SetImage(PatternBitmap(8, 8)));
    // The size stays 8 x 8, so the change of depth alone has to be carried out.
    ctrl.answer = [](CBitmapDimensionDlg& d) { return Size(d, 8, 8, 0); };
    ASSERT_TRUE(ctrl.ShowDimensionsDialog());
    EXPECT_EQ(ctrl.GetDib().GetBitsPerPixel(), 1);
    EXPECT_EQ(ctrl.GetDib().GetColorTable(), (std::vector<COLORREF>{graphic::kBlack, graphic::kWhite}));
    // The second change starts from the 1-bit image, so its two colours must give way to a full
    // table of 16.
    ctrl.answer = [](CBitmapDimensionDlg& d) { return Size(d, 8, 8, 1); };
    ASSERT_TRUE(ctrl.ShowDimensionsDialog());
    EXPECT_EQ(ctrl.GetDib().GetColorTable().size(), 16u);
}

TEST_F(Dimensions, CancelChangesNothingAndNoImageMakesANewOne) {
    ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(8, 8)));
    ctrl.answer = [](CBitmapDimensionDlg&) { return false; };
    // A cancelled dialog must leave neither a modified mark nor an undo step.
    EXPECT_FALSE(ctrl.ShowDimensionsDialog());
    EXPECT_FALSE(ctrl.IsModified());
    EXPECT_FALSE(ctrl.CanUndo());

    CScriptedCtrl fresh;
    fresh.answer = [](CBitmapDimensionDlg& d) {
        // With no image loaded the dialog proposes a width of 32 and 8 bits; the script then
        // chooses other values, which shows that its answer decides and not the proposal.
        EXPECT_EQ(d.WidthEdit()->value(), 32);
        EXPECT_EQ(d.ColourBox()->currentIndex(), 2);
        return Size(d, 12, 10, 4);
    };
    ASSERT_TRUE(fresh.ShowDimensionsDialog());
    EXPECT_EQ(fresh.GetImageSize(), CSize(12, 10));
    EXPECT_EQ(fresh.GetDib().GetBitsPerPixel(), 24);
    // Making a new image does not count as a change, unlike resizing one that is already there.
    EXPECT_FALSE(fresh.IsModified());
}
