// The paint control's view: image and client coordinates, zoom steps, scroll bars and the pixel grid.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "paintsupport.h"

using namespace painttest;

// Checks how the paint control's view turns image pixels into client positions. A pixel starts at
// the margin of 5 plus its index times the zoom, less the scroll position, and the expected
// numbers for grid lines, scroll ranges, hit areas and rendered blocks build on this. The tests
// share no fixture; except for the one on zoom steps, each gives a control a size and an image
// before asking about its geometry.
TEST(PaintView, PixelsMapToClientBlocksAndBack) {
    CPntCtrl ctrl;
    ctrl.resize(400, 300);
    ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(32, 32)));
    ctrl.SetZoom(600);
    // At 600 percent a pixel is 6 wide: 5 + 2 * 6 = 17 and 5 + 3 * 6 = 23.
    EXPECT_EQ(ctrl.ImageToClient(CPoint(2, 3)), CPoint(17, 23));
    // One less than the start of the next pixel is the last client position of this one, so (2, 3)
    // covers (17, 23) to (22, 28).
    EXPECT_EQ(ctrl.ImageToClient(CPoint(3, 4)) - CSize(1, 1), CPoint(22, 28));
    EXPECT_EQ(ctrl.ClientToImage(CPoint(22, 28)), CPoint(2, 3));
    EXPECT_EQ(ctrl.ClientToImage(CPoint(17, 23)), CPoint(2, 3));
    // -5 / 6 becomes 0 here, while at 100 percent -5 / 1 stays -5. A point in the margin can thus
    // report column 0, so a result that is not negative does not prove the point is on the
    // picture.
    EXPECT_EQ(ctrl.ClientToImage(CPoint(0, 0)).x, 0); // truncation toward zero
    ctrl.SetZoom(100);
    EXPECT_EQ(ctrl.ClientToImage(CPoint(0, 0)).x, -5);
}

TEST(PaintView, ZoomStepsFromAnyPercent) {
    CPntCtrl ctrl;
    struct Case {
        int percent;
        int up;
        int down;
    };
    // An in-between value goes to its neighbouring steps, and one outside the range comes back to
    // the nearest end: 5 goes up to 10, 700 down to 600. -1 means there is no further step in that
    // direction.
    for (const Case c : {Case{437, 500, 400}, Case{100, 200, 50}, Case{600, -1, 500}, Case{10, 50, -1},
                         Case{5, 10, -1}, Case{700, -1, 600}}) {
        EXPECT_EQ(ctrl.StepZoom(c.percent, true), c.up) << c.percent;
        EXPECT_EQ(ctrl.StepZoom(c.percent, false), c.down) << c.percent;
    }
    ctrl.SetZoom(437);
    EXPECT_EQ(ctrl.GetZoom(), 437);
    // A percent of -1 stands for the control's current zoom, here 437.
    EXPECT_EQ(ctrl.StepZoom(-1, true), 500);
    ctrl.SetZoom(29);
    EXPECT_EQ(ctrl.GetZoom(), 29);
}

TEST(PaintView, AScrollBarFromDisplayWidthEqualToTheClientWidth) {
    CPntCtrl ctrl;
    ctrl.resize(200, 150);
    // The margin adds 5 pixels on each side, so 189 becomes 199 and still fits into 200. From
    // equality on, the range is the full display size; 0 means no scroll bar.
    ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(189, 20))); // display width 199
    EXPECT_EQ(ctrl.GetHorizontalRange(), 0);
    EXPECT_EQ(ctrl.GetVerticalRange(), 0);
    ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(190, 20))); // display width 200
    EXPECT_EQ(ctrl.GetHorizontalRange(), 200);
    EXPECT_EQ(ctrl.GetVerticalRange(), 0);
    ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(100, 140))); // display height 150
    EXPECT_EQ(ctrl.GetVerticalRange(), 150);
    CPntCtrl empty;
    empty.resize(20, 20);
    empty.UpdateScrollBars();
    EXPECT_EQ(empty.GetHorizontalRange(), 0);
}

TEST(PaintView, GridOnlyAtWholeHundredsFromTwoHundred) {
    CPntCtrl ctrl;
    ctrl.resize(300, 300);
    ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(7, 5)));
    std::vector<int> xs, ys;
    ctrl.SetZoom(600);
    ASSERT_TRUE(ctrl.GetGridLines(xs, ys));
    // Both outer edges get a line, so 7 columns have 8 lines and 5 rows have 6. The last ones lie
    // at 5 + 7 * 6 and 5 + 5 * 6.
    EXPECT_EQ(xs.size(), 8u);
    EXPECT_EQ(ys.size(), 6u);
    EXPECT_EQ(xs.front(), 5);
    EXPECT_EQ(xs.back(), 5 + 42);
    EXPECT_EQ(ys.back(), 5 + 30);
    ctrl.SetZoom(500);
    EXPECT_FALSE(ctrl.GetGridLines(xs, ys)); // below the minimum of 600
    // A minimum of 0 takes the threshold out of play, which leaves only the rule on whole hundreds
    // from 200 up to decide.
    ctrl.SetGrid(TRUE, 0);
    for (int percent : {200, 300, 500}) {
        ctrl.SetZoom(UINT(percent));
        EXPECT_TRUE(ctrl.GetGridLines(xs, ys)) << percent;
    }
    for (int percent : {100, 150, 250, 437}) {
        ctrl.SetZoom(UINT(percent));
        EXPECT_FALSE(ctrl.GetGridLines(xs, ys)) << percent;
    }
    ctrl.SetGrid(FALSE, 0);
    ctrl.SetZoom(600);
    EXPECT_FALSE(ctrl.GetGridLines(xs, ys));
}

TEST(PaintView, ScrollingMovesThePictureAndFitToWindowScalesIt) {
    CPntCtrl ctrl;
    ctrl.resize(300, 260);
    ctrl.show();
    ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(100, 100)));
    ctrl.SetZoom(600);
    ASSERT_GT(ctrl.GetHorizontalRange(), 0);
    ctrl.horizontalScrollBar()->setValue(30);
    EXPECT_EQ(ctrl.ImageToClient(CPoint(0, 0)), CPoint(5 - 30, 5));
    // Undoing the scroll and the margin leaves 12 client pixels, which is two columns of 6.
    EXPECT_EQ(ctrl.ClientToImage(CPoint(5 - 30 + 12, 5)), CPoint(2, 0));

    SSignals seen(ctrl);
    ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(32, 32)));
    ASSERT_TRUE(ctrl.FitToWindow());
    // Height gives 24900 / 32 = 778 and width 28900 / 32 = 903, so height decides. The 11 is the
    // margin of 10 plus one, because a display size equal to the client's would already bring a
    // scroll bar.
    EXPECT_EQ(ctrl.GetZoom(), (260 - 11) * 100 / 32); // the smaller of the two scales, not a step
    EXPECT_EQ(seen.magnification, 1);
    EXPECT_EQ(ctrl.GetHorizontalRange(), 0);
}

TEST(PaintView, CursorsFollowTheToolAndTheSelectionFrame) {
    CPntCtrl ctrl;
    ctrl.resize(300, 260);
    ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(40, 40)));
    ctrl.SetMode(5); // pen
    QCursor pencil = ctrl.CursorAt(CPoint(20, 20));
    EXPECT_EQ(pencil.shape(), Qt::BitmapCursor);
    EXPECT_EQ(pencil.hotSpot(), QPoint(13, 24));
    ctrl.SetMode(1);                                                     // select
    EXPECT_EQ(ctrl.HitSelection(CPoint(20, 20)), CPntCtrl::kHitNothing); // the whole image
    EXPECT_EQ(ctrl.CursorAt(CPoint(20, 20)).hotSpot(), QPoint(16, 16));
    const CRect selection(10, 10, 20, 30);
    // At 100 percent the selection covers client (15, 15) to (25, 35), and the frame runs one
    // pixel outside it.
    ctrl.SetSelection(&selection);
    // Client frame: (14, 14) to (26, 36) exclusive; handles 5 pixels outside it.
    struct Case {
        CPoint client;
        int hit;
        Qt::CursorShape shape;
    };
    // Hits 0 to 3 are the corners, clockwise from the top left, 4 is the top edge and 5 the right
    // one. Opposite corners share a cursor shape.
    for (const Case c :
         {Case{CPoint(10, 10), 0, Qt::SizeFDiagCursor}, Case{CPoint(27, 10), 1, Qt::SizeBDiagCursor},
          Case{CPoint(27, 37), 2, Qt::SizeFDiagCursor}, Case{CPoint(10, 37), 3, Qt::SizeBDiagCursor},
          Case{CPoint(19, 10), 4, Qt::SizeVerCursor}, Case{CPoint(27, 24), 5, Qt::SizeHorCursor},
          Case{CPoint(20, 20), CPntCtrl::kHitInside, Qt::SizeAllCursor}}) {
        EXPECT_EQ(ctrl.HitSelection(c.client), c.hit) << c.client.x << "," << c.client.y;
        EXPECT_EQ(ctrl.CursorAt(c.client).shape(), c.shape) << c.client.x << "," << c.client.y;
    }
    EXPECT_EQ(ctrl.CursorAt(CPoint(200, 200)).shape(), Qt::ArrowCursor); // beyond the picture's margin
    // A pending pick overrides the arrow even outside the picture.
    ASSERT_TRUE(ctrl.BeginHotspotPick());
    EXPECT_EQ(ctrl.CursorAt(CPoint(200, 200)).hotSpot(), QPoint(16, 16));
}

TEST(PaintView, APixelIsPaintedOnExactlyItsClientBlock) {
    CDIBSection picture;
    ASSERT_TRUE(picture.Create(32, 32, 1, 24, nullptr));
    picture.DrawPoint(2, 3, 1, 0x0000FF);
    CPntCtrl ctrl;
    ctrl.resize(300, 300);
    ASSERT_TRUE(ctrl.SetImage(picture.GetBitmap()));
    // Grid lines would be drawn over block edges, where the colours are compared.
    ctrl.SetGrid(FALSE, 600);
    ctrl.SetZoom(600);
    QImage shown(ctrl.viewport()->size(), QImage::Format_RGB32);
    ctrl.viewport()->render(&shown);
    const QColor red(255, 0, 0);
    // First and last position of the block of pixel (2, 3); the three after them lie just outside
    // on the left, on the right and below.
    EXPECT_EQ(shown.pixelColor(17, 23), red);
    EXPECT_EQ(shown.pixelColor(22, 28), red);
    EXPECT_NE(shown.pixelColor(16, 23), red);
    EXPECT_NE(shown.pixelColor(23, 28), red);
    EXPECT_NE(shown.pixelColor(22, 29), red);
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(128, 128, 128)); // the margin shows the workspace colour
}
