// The image editor's view on real widgets: loading icons, cursors and bitmaps, the dialog bar, switching
// images, the hotspot, refused write-backs, reloads after flag commands and damaged images.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

#include "imageeditor/imageresizedlg.h"
#include "imageeditor/painterdialogbar.h"
#include "imageeditor/painterview.h"
#include "imageeditor/paintmodes.h"
#include "model/bmp.h"
#include "model/flags.h"
#include "model/graphicresource.h"
#include "model/iconcursor.h"
#include "model/textpiece.h"
#include "paintsupport.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"
#include "tests/support/tools.h"

using namespace painttest;

namespace {
// Upper limit for one icotool run, so a hanging tool cannot block the tests.
constexpr int kToolSeconds = 20;

// Two 32 x 32 images at 4 bits per pixel, made by icotool (a cursor with the hotspot (1, 1)).
std::vector<BYTE> TwoImageFile(const CTempDir& dir, bool cursor) {
    // Image 1 carries a red square and image 2 a blue one, so a test can tell which is loaded. The
    // square covers pixels 8 to 23 in both directions on white, and the 4 x 4 corner is
    // transparent.
    for (int n : {1, 2}) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(qRgb(255, 255, 255));
        for (int y = 8; y < 24; ++y)
            for (int x = 8; x < 24; ++x)
                image.setPixel(x, y, n == 1 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
        image.save(QString::fromStdString(dir.File("p" + std::to_string(n) + ".png")));
    }
    const std::string out = dir.File(cursor ? "two.cur" : "two.ico");
    std::vector<std::string> argv = {"icotool", "-c", "-b", "4", "-o", out};
    if (cursor) argv.insert(argv.end(), {"--cursor", "-X", "1", "-Y", "1"});
    // The order of the files sets the order of the images: p1 becomes image 1 and p2 image 2.
    argv.insert(argv.end(), {dir.File("p1.png"), dir.File("p2.png")});
    // An empty result stands for failure, and the tests turn it into a skip.
    if (RunWithTimeout(argv, kToolSeconds).exitCode != 0) return {};
    const std::string bytes = ReadFileBytes(out);
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// The bitmap file of a white image.
std::vector<BYTE> BitmapFile(int width, int height, int bits) {
    CDIBSection dib;
    dib.Create(width, height, 1, bits, nullptr);
    return BmpFile(dib.GetBitmap());
}

// The resource over the bytes, with its target image made.
void Prepare(CGraphicResource& resource, const std::vector<BYTE>& bytes) {
    resource.SetSourceData(bytes);
    // Called for its effect: it makes the target image that the view edits and that GetTargetImage
    // returns later.
    resource.GetImage(nullptr, CGraphicResource::Target);
}

std::vector<std::string> Lines(const QComboBox& box) {
    std::vector<std::string> lines;
    for (int i = 0; i < box.count(); ++i)
        lines.push_back(box.itemText(i).toStdString());
    return lines;
}

// A view whose resize dialog is answered with a size, or cancelled.
class CScriptedView : public CPainterView {
public:
    int width = 0, height = 0;
    bool accept = true;

protected:
    // Fills the dialog's own spin boxes, so their ranges apply as they would to typed numbers. A
    // QSpinBox clamps what it is given. The return value stands for OK or Cancel, and the numbers
    // are entered in both cases.
    bool RunResizeDialog(CImageResizeDlg& dialog) override {
        dialog.WidthEdit()->setValue(width);
        dialog.HeightEdit()->setValue(height);
        return accept;
    }
};

class PainterView : public ::testing::Test {
protected:
    void SetUp() override { view.resize(700, 560); }
    // Empty when icotool is absent or its run fails. GTEST_SKIP only leaves the function it stands
    // in, so each test has to check the result and skip by itself.
    std::vector<BYTE> IconOrSkip(bool cursor) {
        if (FindTool("icotool").empty()) return {};
        return TwoImageFile(dir, cursor);
    }

    // Members are destroyed in reverse order, so the view goes first, while the application object
    // that widgets need still exists. Keep app ahead of view.
    CTestApp app;
    CTempDir dir;
    CScriptedView view;
};
} // namespace

TEST_F(PainterView, IconListsItsImagesAndOpensAt600WithGrid) {
    const std::vector<BYTE> bytes = IconOrSkip(false);
    if (bytes.empty()) GTEST_SKIP() << "icotool is not installed";
    CIconResource resource(0, CTextPiece());
    Prepare(resource, bytes);
    ASSERT_TRUE(view.Load(resource));
    CPainterDialogBar& bar = view.GetDialogBar();
    // Both images have the same size and depth. Each still gets its own row, because the row
    // chooses the image.
    EXPECT_EQ(Lines(*bar.ImageList()),
              (std::vector<std::string>{"ICO: 32x32, 16 Colors", "ICO: 32x32, 16 Colors"}));
    EXPECT_EQ(view.GetPaintCtrl().GetZoom(), 600);
    // Point (10, 10) lies inside the coloured square, so red also shows that the first image was
    // loaded.
    EXPECT_EQ(view.GetPaintCtrl().GetDib().GetPixel(10, 10), 0x0000FFu); // red
    EXPECT_EQ(bar.ZoomList()->currentText(), "600");
    std::vector<int> xs, ys;
    EXPECT_TRUE(view.GetPaintCtrl().GetGridLines(xs, ys));
    // For an icon the zoom stays at 600 and the zoom controls are disabled, while the image list
    // remains usable.
    EXPECT_FALSE(bar.ZoomIn()->isEnabled());
    EXPECT_FALSE(bar.ZoomOut()->isEnabled());
    EXPECT_FALSE(bar.ZoomList()->isEnabled());
    EXPECT_TRUE(bar.ImageList()->isEnabled());
    view.show();
    testshots::Save(view, "imageeditor", "painter_icon");
}

// A bitmap starts at 100 and each click adds 100: three clicks give 400 and the fourth 500. At
// either end of the range the button leading further is disabled.
TEST_F(PainterView, BitmapZoomButtonsStepTo500) {
    CBitmapResource resource(0, CTextPiece());
    Prepare(resource, BitmapFile(40, 30, 8));
    ASSERT_TRUE(view.Load(resource));
    CPainterDialogBar& bar = view.GetDialogBar();
    EXPECT_EQ(Lines(*bar.ImageList()), (std::vector<std::string>{"BMP: 40x30, 256 Colors"}));
    EXPECT_EQ(view.GetPaintCtrl().GetZoom(), 100);
    EXPECT_TRUE(bar.ZoomIn()->isEnabled());
    EXPECT_FALSE(bar.ZoomOut()->isEnabled());
    for (int i = 0; i < 3; ++i)
        bar.ZoomIn()->click();
    EXPECT_EQ(view.GetPaintCtrl().GetZoom(), 400);
    EXPECT_TRUE(bar.ZoomIn()->isEnabled());
    bar.ZoomIn()->click();
    EXPECT_EQ(view.GetPaintCtrl().GetZoom(), 500);
    EXPECT_EQ(bar.ZoomList()->currentText(), "500");
    EXPECT_FALSE(bar.ZoomIn()->isEnabled());
    EXPECT_TRUE(bar.ZoomOut()->isEnabled());
    // The argument is a row of the zoom list, counted from 0, so row 2 selects 300. Away from both
    // ends the two buttons are enabled again.
    view.OnZoomSelChange(2);
    EXPECT_EQ(view.GetPaintCtrl().GetZoom(), 300);
    EXPECT_TRUE(bar.ZoomIn()->isEnabled() && bar.ZoomOut()->isEnabled());

    view.SetPreviewActive(true); // an active preview greys every control of the bar
    for (QWidget* w : std::initializer_list<QWidget*>{bar.ZoomIn(), bar.ZoomOut(), bar.ZoomList(),
                                                      bar.Resize(), bar.ImageList(), bar.Hotspot()})
        EXPECT_FALSE(w->isEnabled());
    view.SetPreviewActive(false);
    // The zoom list comes back when the preview ends, so the greying is not permanent.
    EXPECT_TRUE(bar.ZoomList()->isEnabled());
}

TEST_F(PainterView, SwitchingCursorImagesStoresTheFirstAndTheHotspotIsPicked) {
    const std::vector<BYTE> bytes = IconOrSkip(true);
    if (bytes.empty()) GTEST_SKIP() << "icotool is not installed";
    CCursorResource resource(0, CTextPiece());
    Prepare(resource, bytes);
    ASSERT_TRUE(view.Load(resource));
    // The point comes from the "-X 1 -Y 1" options given to icotool.
    EXPECT_EQ(view.GetDialogBar().HotspotText()->text(), "Hotspot - (1, 1)");
    CPntCtrl& ctrl = view.GetPaintCtrl();
    ctrl.SetMode(paintmode::kPen);
    ctrl.SetForeColour(kBlack);
    // Paints one pixel of the first image, so the switch has an edit to store.
    Click(ctrl, CPoint(5, 5));
    // The row is set and the handler is then called directly with the same row, so the list and
    // the view agree.
    view.GetDialogBar().ImageList()->setCurrentIndex(1);
    view.OnImageSelChange(1);
    // Rows count from 0 and images from 1, so row 1 is image 2.
    EXPECT_EQ(view.GetEditedImage().GetCurrent(), 2);
    // The edit of image 1 reached the resource during the switch, without a separate call to
    // StoreImage.
    EXPECT_NE(GraphicBytes(*resource.GetTargetImage()), bytes);
    EXPECT_TRUE(resource.GetFlags().Test(Translated));
    // The control now holds the freshly loaded second image, which has no edits yet.
    EXPECT_FALSE(ctrl.IsModified());

    view.OnHotspot();
    // While a hotspot is being picked the control is read-only, so the next click chooses a point
    // instead of painting with the pen. The button is disabled for the same time.
    EXPECT_TRUE(ctrl.IsReadOnly());
    EXPECT_FALSE(view.GetDialogBar().Hotspot()->isEnabled());
    Click(ctrl, CPoint(3, 7));
    EXPECT_EQ(view.GetDialogBar().HotspotText()->text(), "Hotspot - (3, 7)");
    int x = 0, y = 0;
    // The hotspot is written to the image being edited, number 2, and can be read from the target
    // image at once, with no StoreImage in between.
    ASSERT_TRUE(static_cast<CIconCursor*>(resource.GetTargetImage())->GetHotspot(2, x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(3, 7));
    // One click ends the picking: the control can be painted on again and the button is back.
    EXPECT_FALSE(ctrl.IsReadOnly());
    EXPECT_TRUE(view.GetDialogBar().Hotspot()->isEnabled());
}

TEST_F(PainterView, RefusedWriteBackIsReportedAndKeepsTheEdits) {
    const std::vector<BYTE> file = BitmapFile(8, 8, 8);
    CBitmapResource resource(0, CTextPiece());
    Prepare(resource, file);
    ASSERT_TRUE(view.Load(resource));
    CPntCtrl& ctrl = view.GetPaintCtrl();
    // The resource holds 8 bits per pixel and the control now 24, a mismatch that makes the
    // write-back refuse.
    ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(8, 8, 24))); // the depth was changed
    ctrl.SetMode(paintmode::kPen);
    // Marks the control as modified, so StoreImage has something to write.
    Click(ctrl, CPoint(2, 2));
    EXPECT_FALSE(view.StoreImage());
    // A refusal is reported once as a prompt and once in the log.
    EXPECT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.output.Texts(OutputPane::Log).size(), 1u);
    // The edits and the undo steps survive the refusal, and the resource keeps its old bytes and
    // flags. The user's work exists only in the control at this point.
    EXPECT_TRUE(ctrl.IsModified());
    EXPECT_TRUE(ctrl.CanUndo());
    EXPECT_FALSE(resource.GetFlags().Test(Translated));
    EXPECT_EQ(GraphicBytes(*resource.GetTargetImage()), file);
    ctrl.SetModified(FALSE); // nothing more to report when the view closes
}

TEST_F(PainterView, LockWhileEditingKeepsTheEditsAndTranslated) {
    const std::vector<BYTE> bytes = IconOrSkip(false);
    if (bytes.empty()) GTEST_SKIP() << "icotool is not installed";
    CIconResource resource(0, CTextPiece());
    Prepare(resource, bytes);
    // Set before loading, to show that the later lock does not clear it.
    resource.SetTranslated(true);
    ASSERT_TRUE(view.Load(resource));
    CPntCtrl& ctrl = view.GetPaintCtrl();
    ctrl.SetMode(paintmode::kPen);
    ctrl.SetForeColour(kBlack);
    Click(ctrl, CPoint(5, 5));
    resource.SetLocked(true);
    // Stands in for the notice a view gets after a flag command. The pending edit has to be stored
    // before the control becomes read-only: the target bytes differ from the source, and the
    // painted pixel is still there after the update.
    view.OnUpdate(nullptr, 0, nullptr);
    EXPECT_TRUE(resource.GetFlags().Test(Translated));
    EXPECT_NE(GraphicBytes(*resource.GetTargetImage()), bytes);
    EXPECT_EQ(ctrl.GetDib().GetPixel(5, 5), kBlack);
    EXPECT_TRUE(ctrl.IsReadOnly());
}

TEST_F(PainterView, DamagedImageIsReportedAndNothingIsWritten) {
    std::vector<BYTE> file = BitmapFile(8, 8, 8);
    // The file header takes 14 bytes and the info header 40, so 30 bytes leave only the first 16
    // bytes of the info header.
    file.resize(30); // truncated inside the header
    CBitmapResource resource(0, CTextPiece());
    Prepare(resource, file);
    EXPECT_FALSE(view.Load(resource));
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    // The log holds the very text that was shown in the prompt.
    EXPECT_EQ(app.output.Texts(OutputPane::Log), std::vector<std::string>{app.fakePrompts.shown[0]});
    // The double negative asks for a non-zero result: with no image loaded there is nothing to
    // store, and that counts as success. The next check shows that the damaged bytes were left as
    // they were.
    EXPECT_FALSE(view.StoreImage() == FALSE);
    EXPECT_EQ(GraphicBytes(*resource.GetTargetImage()), file);
}

TEST_F(PainterView, PrintDrawsSixTimesTheImage) {
    CDIBSection dib;
    dib.Create(4, 3, 1, 24, nullptr);
    dib.Fill(kBlack);
    CBitmapResource resource(0, CTextPiece());
    Prepare(resource, BmpFile(dib.GetBitmap()));
    ASSERT_TRUE(view.Load(resource));
    QImage page(40, 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the page's pixels are read.
        QPainter painter(&page);
        view.PrintImage(painter);
    }
    // Six times 4 x 3 is 24 x 18. Column 24 is still black and column 26 is white, so a drawing 24
    // pixels wide starts at column 1 or 2, not at the page's edge.
    EXPECT_EQ(page.pixel(24, 18), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(26, 5), qRgb(255, 255, 255));
}

TEST_F(PainterView, ResizeChangesTheImageListOnlyAfterAResize) {
    CBitmapResource resource(0, CTextPiece());
    Prepare(resource, BitmapFile(40, 30, 8));
    ASSERT_TRUE(view.Load(resource));
    // A cancelled dialog must leave the size alone and add no undo step.
    view.accept = false;
    view.OnResizeImage();
    EXPECT_EQ(view.GetPaintCtrl().GetImageSize(), CSize(40, 30));
    EXPECT_FALSE(view.GetPaintCtrl().CanUndo());
    view.accept = true;
    view.width = 2000; // beyond the dialog's range: taken as 1024
    view.height = 20;
    view.OnResizeImage();
    // The width is clamped to the dialog's maximum, while the height of 20 lies within the range
    // and is taken as given.
    EXPECT_EQ(view.GetPaintCtrl().GetImageSize(), CSize(CImageResizeDlg::kMaxWidth, 20));
    EXPECT_EQ(Lines(*view.GetDialogBar().ImageList()),
              (std::vector<std::string>{"BMP: 1024x20, 256 Colors"}));
    EXPECT_TRUE(view.StoreImage());
    LONG w = 0, h = 0;
    // The size is read from the stored bitmap itself, which shows that a resize reaches the
    // resource and does not stay in the control.
    static_cast<CBMP*>(resource.GetTargetImage())->GetSize(w, h);
    EXPECT_EQ(std::pair(w, h), std::pair(LONG(1024), LONG(20)));
}
