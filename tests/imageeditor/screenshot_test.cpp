// A 32 x 32 icon image at 600 percent with its grid and a selection frame, saved for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include "imageeditor/paintmodes.h"
#include "paintsupport.h"
#include "tests/support/qt/screenshots.h"

using namespace painttest;

namespace {
constexpr COLORREF kTeal = 0x808000;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kDarkRed = 0x000080;

QString ScreenshotFolder() {
    return testshots::Folder("imageeditor");
}
} // namespace

TEST(PaintScreenshot, IconAtSixHundredPercentWithGridAndSelection) {
    CDIBSection icon;
    ASSERT_TRUE(icon.Create(32, 32, 1, 4, nullptr));
    icon.Fill(kTeal);
    icon.DrawEllipse(3, 3, 28, 28, 1, 0, TRUE);
    icon.DrawEllipse(4, 4, 27, 27, 1, kYellow, TRUE);
    icon.DrawRect(10, 10, 12, 13, 1, 0, TRUE, FALSE);
    icon.DrawRect(19, 10, 21, 13, 1, 0, TRUE, FALSE);
    icon.DrawEllipse(9, 17, 22, 23, 2, kDarkRed, FALSE);
    icon.DrawRect(9, 16, 22, 19, 1, kYellow, TRUE, FALSE);

    CPntCtrl ctrl;
    ctrl.resize(260, 240);
    ASSERT_TRUE(ctrl.SetImage(icon.GetBitmap()));
    ctrl.SetZoom(600);
    ctrl.SetMode(paintmode::kSelect);
    const CRect selection(8, 8, 24, 20);
    ctrl.SetSelection(&selection);
    ctrl.show();
    const QImage shot = ctrl.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Pixel (2, 3) of the picture is teal on screen; a grid line runs at client x 5 + 6 * 3 = 23.
    EXPECT_EQ(shot.pixelColor(19, 25), QColor(0, 128, 128));
    std::vector<int> xs, ys;
    ASSERT_TRUE(ctrl.GetGridLines(xs, ys));
    const QColor line = shot.pixelColor(xs[3], 40);
    EXPECT_TRUE(line == QColor(192, 192, 192) || line == QColor(128, 128, 128));
    EXPECT_TRUE(shot.save(ScreenshotFolder() + "/paintctrl-icon-600.png"));
}
