// The paint control's view: image and client coordinates, zoom steps, scroll bars and the pixel grid.
#include <gtest/gtest.h>

#include "paintsupport.h"

using namespace painttest;

TEST(PaintView, PixelsMapToClientBlocksAndBack) {
    CPntCtrl ctrl;
    ctrl.resize(400, 300);
    ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(32, 32)));
    ctrl.SetZoom(600);
    EXPECT_EQ(ctrl.ImageToClient(CPoint(2, 3)), CPoint(17, 23));
    EXPECT_EQ(ctrl.ImageToClient(CPoint(3, 4)) - CSize(1, 1), CPoint(22, 28));
    EXPECT_EQ(ctrl.ClientToImage(CPoint(22, 28)), CPoint(2, 3));
    EXPECT_EQ(ctrl.ClientToImage(CPoint(17, 23)), CPoint(2, 3));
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
    for (const Case c : {Case{437, 500, 400}, Case{100, 200, 50}, Case{600, -1, 500}, Case{10, 50, -1},
                         Case{5, 10, -1}, Case{700, -1, 600}}) {
        EXPECT_EQ(ctrl.StepZoom(c.percent, true), c.up) << c.percent;
        EXPECT_EQ(ctrl.StepZoom(c.percent, false), c.down) << c.percent;
    }
    ctrl.SetZoom(437);
    EXPECT_EQ(ctrl.GetZoom(), 437);
    EXPECT_EQ(ctrl.StepZoom(-1, true), 500);
    ctrl.SetZoom(29);
    EXPECT_EQ(ctrl.GetZoom(), 29);
}

TEST(PaintView, AScrollBarFromDisplayWidthEqualToTheClientWidth) {
    CPntCtrl ctrl;
    ctrl.resize(200, 150);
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
    EXPECT_EQ(xs.size(), 8u);
    EXPECT_EQ(ys.size(), 6u);
    EXPECT_EQ(xs.front(), 5);
    EXPECT_EQ(xs.back(), 5 + 42);
    EXPECT_EQ(ys.back(), 5 + 30);
    ctrl.SetZoom(500);
    EXPECT_FALSE(ctrl.GetGridLines(xs, ys)); // below the minimum of 600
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
