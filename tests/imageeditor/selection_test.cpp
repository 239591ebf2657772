// The select tool, the floating pixels and the clipboard commands on an offscreen control.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "imageeditor/paintmodes.h"
#include "paintsupport.h"
#include "tests/support/fakes.h"

using namespace painttest;

namespace {
// At this zoom one image pixel covers 6 client pixels, the step that the handle test's numbers
// rest on.
constexpr int kZoom = 600;

// Each test starts with a white 24 x 24 image and the select tool on. Band and DragSelection work
// in image pixels, while points given straight to Mouse or to a tracker are client pixels.
class Selection : public ::testing::Test {
protected:
    void SetUp() override {
        ctrl.resize(400, 400);
        ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(24, 24)));
        ctrl.SetZoom(kZoom);
        ctrl.SetMode(paintmode::kSelect);
    }
    COLORREF At(int x, int y) const { return ctrl.GetDib().GetPixel(x, y); }
    // Fills a copy of the image and loads it again with SetImage, so the painted pixels belong to
    // the loaded image and are no edit: IsModified() stays false and Undo goes back to the painted
    // state. The select tool is chosen again after each load.
    void Paint(const CRect& r, COLORREF colour) {
        CDIBSection dib = ctrl.GetDib();
        dib.FillRect(&r, colour);
        ASSERT_TRUE(ctrl.SetImage(dib.GetBitmap()));
        ctrl.SetMode(paintmode::kSelect);
    }
    int Count(COLORREF colour) const {
        int n = 0;
        for (int y = 0; y < ctrl.GetDib().GetHeight(); ++y)
            for (int x = 0; x < ctrl.GetDib().GetWidth(); ++x)
                n += At(x, y) == colour;
        return n;
    }
    // A rubber band from one image pixel to another.
    void Band(CPoint from, CPoint to) { Drag(ctrl, {from, to}); }
    // A drag of the selection by whole pixels, grabbed at its centre.
    void DragSelection(CSize by, Qt::KeyboardModifiers m = Qt::NoModifier) {
        const CRect s = ctrl.GetSelection();
        // The centre keeps the press away from the resize handles on the frame. A selection of (2,
        // 2, 6, 6) is grabbed at (4, 4), one of (0, 0, 5, 3) at (2, 1) because the division rounds
        // down.
        const CPoint grab((s.left + s.right) / 2, (s.top + s.bottom) / 2);
        Press(ctrl, grab, Qt::LeftButton, m);
        Move(ctrl, CPoint(grab.x + by.cx, grab.y + by.cy));
        Release(ctrl, CPoint(grab.x + by.cx, grab.y + by.cy), Qt::LeftButton, m);
    }
    static void PutOnClipboard(int width, int height, COLORREF colour) {
        QImage image(width, height, QImage::Format_RGB32);
        // A COLORREF holds red in its lowest byte and blue in its third, so the bytes are taken
        // out from the bottom up to match QColor's order of red, green, blue.
        image.fill(QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)));
        QGuiApplication::clipboard()->setImage(image);
    }

    // Declared before the control, so it is constructed first and destroyed last.
    CTestApp app;
    CPntCtrl ctrl;
};
} // namespace

TEST_F(Selection, WholeImageSelectionIsReplacedNeverMoved) {
    Paint(CRect(0, 0, 4, 4), kRed);
    Band(CPoint(10, 10), CPoint(14, 13)); // inside the whole-image selection: a new rubber band
    // The end point is exclusive: a band from (10, 10) to (14, 13) holds 4 x 3 pixels.
    EXPECT_EQ(ctrl.GetSelection(), CRect(10, 10, 14, 13));
    EXPECT_EQ(Count(kRed), 16);
    EXPECT_FALSE(ctrl.IsModified());
}

TEST_F(Selection, RubberBandIsClampedToTheImageAndThePointToTheMargin) {
    // Started in the margin above-left, dragged far beyond the bottom-right corner.
    const CPoint origin = ctrl.ImageToClient(CPoint(0, 0));
    // Sent as raw client points because both ends lie outside the image, where whole image pixels
    // could not express the 3 pixel offset into the margin.
    Mouse(ctrl, QEvent::MouseButtonPress, CPoint(origin.x - 3, origin.y - 3), Qt::LeftButton, Qt::LeftButton);
    Mouse(ctrl, QEvent::MouseMove, CPoint(origin.x + 2000, origin.y + 2000), Qt::NoButton, Qt::LeftButton);
    Mouse(ctrl, QEvent::MouseButtonRelease, CPoint(origin.x + 2000, origin.y + 2000), Qt::LeftButton,
          Qt::NoButton);
    EXPECT_EQ(ctrl.GetSelection(), CRect(0, 0, 24, 24));

    CPntTracker tracker(ctrl, origin);
    const CRect image = ctrl.ImageToClient(ctrl.GetDib().GetBounds());
    // The point is limited per axis to the image's client rectangle widened by kReach: x = -500
    // stops at the left limit and y = 9000 at the bottom one.
    EXPECT_EQ(tracker.ClampPoint(CPoint(-500, 9000)),
              CPoint(image.left - CPntTracker::kReach, image.bottom + CPntTracker::kReach));
}

TEST_F(Selection, HandlesMoveEdgesInWholePixelSteps) {
    Band(CPoint(4, 4), CPoint(10, 10));
    ASSERT_EQ(ctrl.GetSelection(), CRect(4, 4, 10, 10));
    // Row 7 is halfway between the edges 4 and 10, and the extra client pixel puts the point just
    // right of the edge. That 1 counts in the sums below.
    const CPoint rightHandle = ctrl.ImageToClient(CPoint(10, 7)) + CSize(1, 0);
    // The edge moves by (1 + dx) / 6 rounded down. So dx = 4 gives 5 / 6, no step; 5 gives 6 / 6,
    // one step to 11; 11 gives 12 / 6, two steps to 12; and -7 gives -6 / 6, one step back to 9.
    for (const auto& [dx, right] : {std::pair{4, 10}, {5, 11}, {10, 11}, {11, 12}, {-7, 9}}) {
        // A new tracker for each case makes every move start from the same rectangle, not from the
        // previous result.
        CPntTracker tracker(ctrl, rightHandle);
        ASSERT_EQ(tracker.GetHit(), 5); // the middle of the right edge
        EXPECT_EQ(tracker.Move(rightHandle + CSize(dx, 0)), CRect(4, 4, right, 10)) << dx;
    }
}

TEST_F(Selection, PlainDragMovesCtrlDragCopies) {
    Paint(CRect(2, 2, 6, 6), kRed);
    Band(CPoint(2, 2), CPoint(6, 6));
    DragSelection(CSize(10, 0));
    EXPECT_EQ(ctrl.GetSelection(), CRect(12, 2, 16, 6));
    EXPECT_EQ(At(2, 2), graphic::kWhite); // the source is cleared
    EXPECT_EQ(At(12, 2), kRed);
    EXPECT_EQ(Count(kRed), 16);
    EXPECT_TRUE(ctrl.IsModified());

    // Whitening the whole image removes the moved square, so the count of 32 below is the source's
    // 16 pixels plus 16 of the copy.
    Paint(CRect(0, 0, 24, 24), graphic::kWhite);
    Paint(CRect(2, 2, 6, 6), kRed);
    Band(CPoint(2, 2), CPoint(6, 6));
    DragSelection(CSize(0, 10), Qt::ControlModifier);
    EXPECT_EQ(At(2, 2), kRed);
    EXPECT_EQ(At(2, 12), kRed);
    EXPECT_EQ(Count(kRed), 32);
}

TEST_F(Selection, SecondDragLeavesOneCopyAndUndoRestores) {
    Paint(CRect(2, 2, 6, 6), kRed);
    const CDibBitmap before = ctrl.GetImage();
    Band(CPoint(2, 2), CPoint(6, 6));
    // The first drag leaves the source and floats a copy at (10, 2). The second, without Ctrl,
    // carries that same copy on to (10, 10), so nothing may stay behind at (10, 2).
    DragSelection(CSize(8, 0), Qt::ControlModifier);
    DragSelection(CSize(0, 8));
    EXPECT_EQ(Count(kRed), 32); // the source and one copy
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(10, 2), graphic::kWhite);
    // One Undo takes back both drags, since they moved the same floating pixels.
    ASSERT_TRUE(ctrl.Undo());
    EXPECT_EQ(ctrl.GetImage().bits, before.bits);
}

TEST_F(Selection, EscapeDuringAMoveLeavesThePixels) {
    Paint(CRect(2, 2, 6, 6), kRed);
    Band(CPoint(2, 2), CPoint(6, 6));
    Press(ctrl, CPoint(4, 4));
    Move(ctrl, CPoint(14, 4));
    EXPECT_EQ(At(14, 4), kRed); // drawn live while tracking
    Key(ctrl, Qt::Key_Escape);
    // The button comes up after Escape has ended the tracking; this late release must not drop the
    // pixels at the new place.
    Release(ctrl, CPoint(14, 4));
    EXPECT_FALSE(ctrl.IsSelectionTracking());
    EXPECT_EQ(At(2, 2), kRed);
    EXPECT_EQ(Count(kRed), 16);
}

TEST_F(Selection, CropQuestionDecidesThePasteArea) {
    PutOnClipboard(64, 64, kBlue);
    // The 64 x 64 picture fits neither the selection nor the image. Yes keeps the 16 x 16
    // selection, 256 pixels; No starts at its corner (4, 4) and is cut only by the image edge, 20
    // x 20 or 400 pixels.
    for (const auto& [answer, area, blue] :
         {std::tuple{IDYES, CRect(4, 4, 20, 20), 256}, std::tuple{IDNO, CRect(4, 4, 24, 24), 400}}) {
        Paint(CRect(0, 0, 24, 24), graphic::kWhite);
        Band(CPoint(4, 4), CPoint(20, 20));
        app.fakePrompts.answers = {answer};
        // Emptied in each round, because the check below expects exactly one question per paste.
        app.fakePrompts.shown.clear();
        ASSERT_TRUE(ctrl.Paste());
        ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
        EXPECT_NE(app.fakePrompts.shown[0].find("Crop to selection area?"), std::string::npos);
        EXPECT_EQ(ctrl.GetSelection(), area);
        EXPECT_EQ(Count(kBlue), blue);
    }
}

TEST_F(Selection, PasteIntoTheWholeImageLandsAtTheOriginAndCanBeDragged) {
    PutOnClipboard(5, 3, kGreen);
    ASSERT_TRUE(ctrl.Paste());
    // The 5 x 3 picture fits into the image, so no crop question is asked.
    EXPECT_TRUE(app.fakePrompts.shown.empty());
    EXPECT_EQ(ctrl.GetSelection(), CRect(0, 0, 5, 3));
    EXPECT_EQ(Count(kGreen), 15);
    DragSelection(CSize(6, 6)); // a pasted selection clears nothing at its first place
    EXPECT_EQ(Count(kGreen), 15);
    EXPECT_EQ(At(6, 6), kGreen);
    EXPECT_EQ(At(0, 0), graphic::kWhite);
}

TEST_F(Selection, TransparentPasteLeavesTheImageUnderTransparentPixels) {
    Paint(CRect(0, 0, 24, 24), kRed);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    image.setPixel(1, 1, qRgb(255, 255, 255)); // the transparent colour
    QGuiApplication::clipboard()->setImage(image);
    ctrl.SetTransparency(TRUE);
    ctrl.SetTransparentColour(graphic::kWhite);
    ASSERT_TRUE(ctrl.Paste());
    EXPECT_EQ(At(1, 1), kRed);
    EXPECT_EQ(At(0, 0), kGreen);
    // Of the 16 pasted pixels the white one is left out, which makes 15.
    EXPECT_EQ(Count(kGreen), 15);
}

TEST_F(Selection, CutCopyAndReadOnly) {
    Paint(CRect(2, 2, 6, 6), kRed);
    Band(CPoint(2, 2), CPoint(6, 6));
    ASSERT_TRUE(ctrl.Copy());
    EXPECT_EQ(CDIBSection::GetClipboardImageSize(), CSize(4, 4));
    EXPECT_EQ(Count(kRed), 16);
    ASSERT_TRUE(ctrl.Cut());
    EXPECT_EQ(Count(kRed), 0);
    ASSERT_TRUE(ctrl.Undo());
    EXPECT_EQ(Count(kRed), 16);

    // Read-only blocks what would change the image, a move, Cut and Paste, but leaves drawing a
    // frame and Copy working.
    ctrl.SetReadOnly(TRUE);
    Band(CPoint(2, 2), CPoint(6, 6));
    EXPECT_EQ(ctrl.GetSelection(), CRect(2, 2, 6, 6)); // a frame may still be drawn
    DragSelection(CSize(5, 5));                        // but not moved
    EXPECT_EQ(At(2, 2), kRed);
    EXPECT_FALSE(ctrl.Cut());
    EXPECT_FALSE(ctrl.Paste());
    EXPECT_TRUE(ctrl.Copy());
}
