// The tool bar stand-in: item rectangles and hit tests, hidden and wrapped buttons, the image strip,
// and commands run and updated through the frame's command actions.
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "platform/docking/toolbar.h"
#include "platform/framework/menus.h"

namespace {

// Sends a left press and release straight to the widget. The release reports no button still held,
// as Qt does, and sendEvent delivers synchronously, so effects can be checked on return.
void Click(QWidget* w, QPoint p) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, p, w->mapToGlobal(p), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
}

} // namespace

TEST(ToolBar, ItemRectanglesFollowSizesSeparatorsHiddenAndWrappedButtons) {
    CToolBar bar;
    bar.SetButtons({10, 11, ID_SEPARATOR, 12, 13});
    bar.SetSizes(CSize(23, 22), CSize(16, 15));
    EXPECT_EQ(bar.GetCount(), 5);
    EXPECT_EQ(bar.GetButton(3).iBitmap, 2); // images count buttons, not separators
    // Items run left to right from x 0 with their top at y 2: buttons at 0 and 23, the separator
    // at 46, then buttons at 52 and 75.
    EXPECT_EQ(bar.GetItemRect(0), CRect(0, 2, 23, 24));
    EXPECT_EQ(bar.GetItemRect(2), CRect(46, 2, 46 + CToolBar::kDefaultSeparatorWidth, 24));
    EXPECT_EQ(bar.CommandToIndex(12), 3);
    EXPECT_EQ(bar.CommandToIndex(99), -1);
    struct Case {
        // Right and bottom edges are exclusive: (22, 23) is still item 0, while x 23 belongs to
        // item 1. The strip above y 2 and the space past the last button hit nothing.
        CPoint point;
        int index;
    } hits[] = {{{0, 2}, 0},   {{22, 23}, 0}, {{23, 2}, 1},  {{48, 10}, 2},
                {{60, 10}, 3}, {{0, 1}, -1},  {{200, 5}, -1}};
    for (const Case& c : hits)
        EXPECT_EQ(bar.HitTest(c.point), c.index) << c.point.x << "," << c.point.y;

    // A hidden button takes no width, so item 3 moves left to 23 for button 0 plus 6 for the
    // separator, which is 29.
    bar.SetButtonState(1, TBSTATE_ENABLED | TBSTATE_HIDDEN);
    EXPECT_TRUE(bar.GetItemRect(1).IsRectEmpty());
    EXPECT_EQ(bar.GetItemRect(3), CRect(29, 2, 52, 24));
    // The wrapping button keeps its own place; the one after it starts the next row at x 0, y 24.
    // The hint is then as wide as the first row, 52, and 2 pixels taller than the second row's
    // bottom at 46.
    bar.SetButtonState(3, TBSTATE_ENABLED | TBSTATE_WRAP);
    EXPECT_EQ(bar.GetItemRect(4), CRect(0, 24, 23, 46));
    EXPECT_EQ(bar.sizeHint(), QSize(52, 48));

    // An index past the five items and a zero width are both refused, and the refused size leaves
    // the earlier one in force.
    EXPECT_FALSE(bar.SetButtonInfo(7, 1, TBSTYLE_BUTTON, 0));
    EXPECT_FALSE(bar.SetSizes(CSize(0, 22), CSize(16, 15)));
    EXPECT_EQ(bar.GetButtonSize(), CSize(23, 22));
}

TEST(ToolBar, ImageStripGivesOneImagePerButtonWidth) {
    CToolBar bar;
    bar.SetSizes(CSize(23, 22), CSize(16, 15));
    EXPECT_FALSE(bar.SetBitmap(QImage(), RGB(192, 192, 192)));
    // Ten pixels are narrower than one 16-pixel image, so the strip is refused just as a null one
    // is.
    EXPECT_FALSE(bar.SetBitmap(QImage(10, 15, QImage::Format_RGB32), RGB(192, 192, 192)));
    QImage strip(48, 15, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    // Three images fit in 48 pixels; x 20 lies in the second, at 20 - 16 = 4.
    strip.setPixel(20, 3, qRgb(255, 0, 0));
    ASSERT_TRUE(bar.SetBitmap(strip, RGB(192, 192, 192)));
    const CImageStrip& images = bar.GetImageList();
    EXPECT_EQ(images.GetImageCount(), 3);
    const QImage second = images.GetImage(1);
    EXPECT_EQ(second.pixel(4, 3), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(second.pixel(5, 3)), 0); // the mask colour is transparent
    EXPECT_TRUE(images.GetImage(3).isNull());
}

TEST(ToolBar, CommandsRunAndUpdateThroughTheFrameActions) {
    CCmdTarget router;
    int runs = 0;
    bool canPaste = false;
    router.OnCommand(10, [&] { ++runs; });
    router.OnCommand(11, [] {});
    router.OnUpdateCommand(11, [&](CCmdUI& ui) { ui.Enable(canPaste); });
    router.OnCommand(12, [] {});
    router.OnUpdateCommand(12, [](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(1);
    });
    CCommandActions actions(&router, nullptr);
    CToolBar bar;
    bar.SetButtons({10, 11, 12, 13});
    bar.SetCommandActions(&actions);
    bar.UpdateCommands();
    // Command 10 has a handler but no updater and is enabled by that alone; 11 is disabled by its
    // updater while canPaste is false.
    struct Case {
        int index;
        BYTE state;
    } states[] = {
        {0, TBSTATE_ENABLED}, {1, 0}, {2, TBSTATE_ENABLED | TBSTATE_CHECKED}, {3, 0}}; // 13: no handler
    for (const Case& c : states)
        EXPECT_EQ(bar.GetButtonState(c.index), c.state) << c.index;

    bar.resize(bar.sizeHint());
    Click(&bar, QPoint(5, 5));
    EXPECT_EQ(runs, 1);
    // The exact comparison would also catch a pressed bit left behind by the click.
    EXPECT_EQ(bar.GetButtonState(0), TBSTATE_ENABLED); // no longer pressed
    canPaste = true;
    Click(&bar, QPoint(30, 5)); // disabled until the next update: nothing runs, the update follows
    bar.UpdateCommands();
    EXPECT_TRUE(bar.IsButtonEnabled(1));
}

TEST(ToolBar, FloatingBarIsAToolWindow) {
    QWidget frame;
    // The frame owns the bar as its Qt parent and deletes it at the end of the test.
    auto* bar = new CToolBar(&frame);
    bar->SetButtons({10});
    EXPECT_FALSE(bar->IsFloating());
    bar->SetFloating(true);
    EXPECT_TRUE(bar->IsFloating());
    EXPECT_TRUE(bar->isWindow());
    bar->SetFloating(false);
    EXPECT_FALSE(bar->isWindow());
}
