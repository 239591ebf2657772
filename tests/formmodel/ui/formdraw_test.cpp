// The form drawing helpers probed pixel by pixel: button frames, property tabs, scroll-bar frames.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "formmodel/formdraw.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"
#include "tests/formmodel/ui/formtest.h"

namespace {
// Pure green is none of the colours the checks expect from the helpers, so a pixel that still has
// it was not painted.
constexpr QRgb kBackground = 0xFF00FF00;

// Runs draw on a fresh image filled with kBackground, so no case sees what an earlier one painted.
template <typename Draw> QImage Paint(int width, int height, Draw draw) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    CPainterDC dc(painter);
    draw(dc);
    return image;
}
} // namespace

TEST(FormDrawing, ButtonFrames) {
    const QRgb black = Sys(COLOR_BTNTEXT), light = qRgb(255, 255, 255), dark = qRgb(128, 128, 128);
    const struct {
        const char* name;
        // The rows add up bit by bit: one outer frame by default, 0x8000 takes one away and 0x4000
        // adds one, so 0xC000 gives 1 - 1 + 1 = 1.
        UINT flags;
        int outer;
    } cases[] = {{"no outer frame", 0x8000, 0},
                 {"one", 0, 1},
                 {"default: two", 0x4000, 2},
                 {"0xC000: one", 0xC000, 1}};
    for (const auto& c : cases) {
        const QImage image = Paint(20, 20, [&](CDC& dc) {
            Draw3DFrame(dc, CRect(0, 0, 20, 20), c.flags, 1, RGB(255, 255, 255), 1, RGB(128, 128, 128));
        });
        // Everything inside moves in by the outer frames. With o = 2, columns 0 and 1 are black,
        // the highlight is at 2, the shadow at 16 and the black right line at 17.
        const int o = c.outer;
        for (int i = 0; i < o; ++i) {
            EXPECT_EQ(image.pixel(i, 10), black) << c.name << " outer frame " << i;
            EXPECT_EQ(image.pixel(10, i), black) << c.name;
        }
        EXPECT_EQ(image.pixel(10, 19 - o), black) << c.name << ": black bottom line";
        EXPECT_EQ(image.pixel(19 - o, 10), black) << c.name << ": black right line";
        EXPECT_EQ(image.pixel(10, 18 - o), dark) << c.name << ": shadow inside it";
        EXPECT_EQ(image.pixel(o, 10), light) << c.name << ": highlight on the left";
        EXPECT_EQ(image.pixel(10, o), light) << c.name << ": and on the top";
        EXPECT_EQ(image.pixel(10, 10), kBackground) << c.name << ": the inside is not filled";
    }
    const QImage pressed = Paint(20, 20, [](CDC& dc) {
        // The low bit of 0x8001 asks for the pressed look and 0x8000 drops the outer frame, so the
        // shadow starts right at pixel 0. A shadow width of 4 gives 4 / 2 = 2 lines, at 0 and 1.
        Draw3DFrame(dc, CRect(0, 0, 20, 20), 0x8001, 1, RGB(255, 255, 255), 4, RGB(128, 128, 128));
    });
    EXPECT_EQ(pressed.pixel(0, 10), dark) << "pressed: shadow on the left";
    EXPECT_EQ(pressed.pixel(1, 10), dark) << "four / 2 lines";
    EXPECT_EQ(pressed.pixel(2, 10), kBackground);
    EXPECT_EQ(pressed.pixel(17, 10), kBackground) << "no shadow on the right";
}

TEST(FormDrawing, PropertyTabsAndScrollBars) {
    const QImage active = Paint(40, 20, [](CDC& dc) { Draw3DEdge(dc, CRect(0, 0, 40, 20), TRUE); });
    EXPECT_EQ(active.pixel(0, 10), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(active.pixel(0, 0), kBackground) << "the cut corner";
    EXPECT_EQ(active.pixel(10, 0), Sys(COLOR_BTNHIGHLIGHT));
    // The right side has two lines, black outermost at 39 and the shadow just inside it at 38.
    EXPECT_EQ(active.pixel(39, 10), Sys(COLOR_BTNTEXT));
    EXPECT_EQ(active.pixel(38, 10), Sys(COLOR_BTNSHADOW));
    // At a width of 80 the quotient 80 / 40 just reaches the limit of 2, so the sides are inset by
    // 2.
    const QImage inactive = Paint(80, 20, [](CDC& dc) { Draw3DEdge(dc, CRect(0, 0, 80, 20), FALSE); });
    EXPECT_EQ(inactive.pixel(0, 19), Sys(COLOR_BTNHIGHLIGHT)) << "the bottom line";
    EXPECT_EQ(inactive.pixel(2, 10), Sys(COLOR_BTNHIGHLIGHT)) << "inset by min(2, 80 / 40)";
    EXPECT_EQ(inactive.pixel(10, 2), Sys(COLOR_BTNHIGHLIGHT)) << "and 2 at the top";
    EXPECT_EQ(inactive.pixel(10, 0), kBackground);

    // The helper takes the rectangle by pointer and cuts it down to what the bars leave: 60 - 16 =
    // 44 wide and 50 - 16 = 34 high. The lambda captures it by reference so that the change is
    // seen here.
    CRect rect(0, 0, 60, 50);
    const QImage bars = Paint(60, 50, [&rect](CDC& dc) { DrawScrollBarFrames(dc, &rect, TRUE, TRUE); });
    EXPECT_EQ(rect, CRect(0, 0, 44, 34));
    // The horizontal bar fills rows 34 to 49 and the vertical one columns 44 to 59; the corner is
    // where both ranges meet, as at (50, 40).
    EXPECT_EQ(bars.pixel(30, 42), Sys(COLOR_SCROLLBAR)) << "the horizontal track";
    EXPECT_EQ(bars.pixel(0, 34), Sys(COLOR_3DLIGHT)) << "an arrow's raised face at the left end";
    EXPECT_EQ(bars.pixel(52, 20), Sys(COLOR_SCROLLBAR)) << "the vertical track";
    EXPECT_EQ(bars.pixel(50, 40), Sys(COLOR_BTNFACE)) << "the corner";
    EXPECT_EQ(bars.pixel(20, 20), kBackground);
}
