#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "shell/gradient.h"
#include "shell/gradientprogress.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128), kLightBlue = RGB(166, 202, 240);

int Total(const std::vector<GradientBand>& bands) {
    int n = 0;
    for (auto& b : bands)
        n += b.length;
    return n;
}

} // namespace

TEST(Gradient, PairBandsFollowTheLargestChannelDifference) {
    CGradient g;
    g.SetColors({kBlack, kWhite});
    std::vector<GradientBand> bands;
    g.BuildPairBands(bands, kBlack, kWhite, 100, 0, -1, kGradientNoLimit);
    ASSERT_EQ(bands.size(), 100u); // limited by the length: one pixel each
    EXPECT_EQ(bands[0], (GradientBand{kBlack, 1}));
    EXPECT_EQ(bands[99].color, RGB(252, 252, 252)); // 99 x 2.55
    bands.clear();
    g.BuildPairBands(bands, kBlack, kWhite, 1000, 0, -1, kGradientNoLimit);
    ASSERT_EQ(bands.size(), 255u);
    EXPECT_EQ(Total(bands), 1000);
    for (auto& b : bands)
        EXPECT_TRUE(b.length == 3 || b.length == 4) << b.length;
    bands.clear();
    g.BuildPairBands(bands, kNavy, kNavy, 500, 0, -1, kGradientNoLimit);
    EXPECT_EQ(bands, (std::vector<GradientBand>{{kNavy, 500}}));
    // A clipped segment keeps the colours of its place in the whole transition.
    bands.clear();
    g.BuildPairBands(bands, kBlack, kWhite, 100, 10, 12, kGradientNoLimit);
    EXPECT_EQ(bands, (std::vector<GradientBand>{{RGB(25, 25, 25), 1}, {RGB(28, 28, 28), 1}}));
    // At most the maximum number of steps.
    bands.clear();
    g.BuildPairBands(bands, kBlack, kWhite, 1000, 0, -1, 10);
    EXPECT_EQ(bands.size(), 10u);
}

TEST(Gradient, BandTablesForColourListsOffsetsAndDevices) {
    CGradient g;
    std::vector<GradientBand> bands;
    // One colour: one band over the segment, never rotated.
    g.SetColors({kNavy});
    g.BuildShiftedBands(bands, 7, 100, 20, 90, kGradientNoLimit);
    EXPECT_EQ(bands, (std::vector<GradientBand>{{kNavy, 70}}));

    // Navy, light blue, navy: two halves; the first pair ends at trunc(length x 0.5).
    g.SetColors({kNavy, kLightBlue, kNavy});
    EXPECT_EQ(g.GetStops(), (std::vector<double>{50.0, 50.0}));
    bands.clear();
    g.BuildBands(bands, 101, 0, -1, kGradientNoLimit);
    EXPECT_EQ(Total(bands), 101);
    int firstHalf = 0;
    for (auto& b : bands) {
        if (b.color == kLightBlue) break;
        firstHalf += b.length;
    }
    EXPECT_EQ(firstHalf, 50);
    // A palette device: at most 236 / 2 bands per transition.
    bands.clear();
    g.BuildBands(bands, 1000, 0, -1, 236);
    EXPECT_LE(bands.size(), 2u * 118u);
    EXPECT_GT(bands.size(), 200u);
    // Start beyond every band: nothing.
    bands.clear();
    g.BuildBands(bands, 100, 100, -1, kGradientNoLimit);
    EXPECT_TRUE(bands.empty());

    // Offsets: a multiple of the cycle gives the plain gradient; -1 equals L - 1.
    g.SetColors({kBlack, kWhite});
    std::vector<GradientBand> plain, rotated, minusOne, lMinusOne;
    g.BuildBands(plain, 64, 0, -1, kGradientNoLimit);
    g.BuildShiftedBands(rotated, 128, 64, 0, -1, kGradientNoLimit);
    EXPECT_EQ(rotated, plain);
    g.BuildShiftedBands(minusOne, -1, 64, 0, -1, kGradientNoLimit);
    g.BuildShiftedBands(lMinusOne, 63, 64, 0, -1, kGradientNoLimit);
    EXPECT_EQ(minusOne, lMinusOne);
    // Offset 1: the last pixel comes first, the rest follows one pixel later.
    rotated.clear();
    g.BuildShiftedBands(rotated, 1, 64, 0, -1, kGradientNoLimit);
    ASSERT_EQ(rotated.size(), plain.size());
    EXPECT_EQ(rotated[0], plain.back());
    EXPECT_EQ(rotated[1], plain[0]);
    EXPECT_EQ(Total(rotated), 64);
    // Rotation splits a band at the boundary: 2 colours over 10 pixels in 5 bands of 2.
    g.SetColors({RGB(0, 0, 0), RGB(4, 0, 0)});
    std::vector<GradientBand> split;
    g.BuildShiftedBands(split, 3, 8, 0, -1, kGradientNoLimit);
    EXPECT_EQ(
        split,
        (std::vector<GradientBand>{
            {RGB(2, 0, 0), 1}, {RGB(3, 0, 0), 2}, {RGB(0, 0, 0), 2}, {RGB(1, 0, 0), 2}, {RGB(2, 0, 0), 1}}));
}

TEST(Gradient, DrawingByDirectionAndDevice) {
    CGradient g;
    g.SetColors({kBlack, kWhite});
    QImage img(100, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    {
        QPainter p(&img);
        g.SetDirection(GradientRightToLeft);
        g.Draw(p, CRect(0, 0, 100, 10), 0, 50, 0); // the first half from the right edge
    }
    EXPECT_EQ(img.pixelColor(99, 5), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(50, 5), QColor(124, 124, 124)); // step 49
    EXPECT_EQ(img.pixelColor(49, 5), QColor(Qt::red));
    // A 16-colour device: one solid rectangle of the first colour.
    img.fill(Qt::red);
    {
        QPainter p(&img);
        g.SetDirection(GradientLeftToRight);
        g.Draw(p, CRect(0, 0, 100, 10), 10, 60, 0, GradientDevice::LowColor);
    }
    EXPECT_EQ(img.pixelColor(10, 5), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(59, 5), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(60, 5), QColor(Qt::red));
    EXPECT_EQ(g.BandRect(CRect(0, 0, 10, 100), 10, 20), CRect(10, 0, 20, 100));
    g.SetDirection(GradientBottomToTop);
    EXPECT_EQ(g.BandRect(CRect(0, 0, 10, 100), 10, -1), CRect(0, 0, 10, 90));
}

namespace {

QImage Render(CGradientProgressCtrl& bar) {
    QImage img(bar.size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    bar.render(&img);
    return img;
}

} // namespace

TEST(GradientProgress, MessagesPositionsAndRange) {
    CGradientProgressCtrl bar;
    // PBM_SETRANGE32 (100, 0): lower 0, upper 100; the result packs the previous bounds.
    EXPECT_EQ(SendMessage(&bar, PBM_SETRANGE32, 100, 0), LRESULT((100u << 16) | 0u));
    EXPECT_EQ(bar.GetLower(), 0);
    EXPECT_EQ(bar.GetUpper(), 100);
    PBRANGE range{};
    EXPECT_EQ(SendMessage(&bar, PBM_GETRANGE, 1, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(range.iHigh, 100);
    EXPECT_EQ(SendMessage(&bar, PBM_SETPOS, 40), 0);
    EXPECT_EQ(SendMessage(&bar, PBM_SETPOS, 500), 40);
    EXPECT_EQ(SendMessage(&bar, PBM_GETPOS), 100); // clamped
    EXPECT_EQ(SendMessage(&bar, PBM_SETSTEP, 25), 10);
    SendMessage(&bar, PBM_SETPOS, 10);
    EXPECT_EQ(SendMessage(&bar, PBM_STEPIT), 10);
    EXPECT_EQ(SendMessage(&bar, PBM_DELTAPOS, WPARAM(std::intptr_t(-5))), 35);
    EXPECT_EQ(bar.GetPos(), 30);
    SendMessage(&bar, PBM_SETRANGE, 0, LPARAM(50u << 16 | 20u));
    EXPECT_EQ(bar.GetLower(), 20);
    EXPECT_EQ(bar.GetUpper(), 50);
    EXPECT_EQ(bar.GetPos(), 30);
    bar.SetRange32(5, 5); // the dialogs' setter keeps upper above lower
    EXPECT_EQ(bar.GetUpper(), 6);
    EXPECT_EQ(SendMessage(&bar, PBM_SETBARCOLOR, 0, LPARAM(kNavy)), LRESULT(CLR_DEFAULT));
    EXPECT_EQ(bar.GetColors(), (std::vector<COLORREF>{kNavy, kNavy})); // solid
    const char* text = "Done %d%%";
    EXPECT_EQ(SendMessage(&bar, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)), TRUE);
    EXPECT_EQ(SendMessage(&bar, WM_GETTEXTLENGTH), 9);
    char buf[5] = {};
    EXPECT_EQ(SendMessage(&bar, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buf)), 4);
    EXPECT_EQ(std::string(buf, 4), "Done");
}

TEST(GradientProgress, RenderedBarMatchesExpectedPixels) {
    CGradientProgressCtrl bar;
    bar.resize(200, 12);
    bar.SetBarColors(kBlack, kWhite);
    bar.SetRange32(0, 100);
    bar.SetPos(50);
    // Default style: the pattern spans the whole bar, the filled half uncovers its first half.
    QImage img = Render(bar);
    EXPECT_EQ(img.pixelColor(0, 6), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(99, 6), QColor(126, 126, 126));  // 99 x 255 / 200
    EXPECT_EQ(img.pixelColor(100, 6), QColor(212, 208, 200)); // button face
    // Squeezed into the filled part.
    bar.ModifyStyle(0, PBS_SQUEEZE);
    img = Render(bar);
    EXPECT_EQ(img.pixelColor(99, 6), QColor(252, 252, 252));
    // Reversed: fills from the right.
    bar.ModifyStyle(PBS_SQUEEZE, PBS_REVERSE);
    img = Render(bar);
    EXPECT_EQ(img.pixelColor(199, 6), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(0, 6), QColor(212, 208, 200));
    // Vertical: fills from the bottom.
    CGradientProgressCtrl up(nullptr, PBS_VERTICAL);
    up.resize(10, 100);
    up.SetBarColors(kNavy, kNavy);
    up.SetPos(30);
    img = Render(up);
    EXPECT_EQ(img.pixelColor(5, 99), QColor(0, 0, 128));
    EXPECT_EQ(img.pixelColor(5, 70), QColor(0, 0, 128));
    EXPECT_EQ(img.pixelColor(5, 69), QColor(212, 208, 200));
}

TEST(GradientProgress, AnimationMovesThePattern) {
    CGradientProgressCtrl bar;
    bar.resize(100, 8);
    bar.SetColors({kNavy, kLightBlue, kNavy});
    bar.SetRange32(0, 100);
    bar.SetPos(100);
    bar.SetAnimationStep(1);
    QImage before = Render(bar);
    EXPECT_EQ(before.pixelColor(50, 4), QColor(166, 202, 240)); // the light band in the middle
    bar.OnTimer(12);
    EXPECT_EQ(bar.GetPhase(), 1);
    QImage after = Render(bar);
    for (int x = 1; x < 100; ++x)
        EXPECT_EQ(after.pixelColor(x, 4), before.pixelColor(x - 1, 4)) << x;
    EXPECT_EQ(after.pixelColor(0, 4), before.pixelColor(99, 4)); // wrapped around
    for (int i = 0; i < 99; ++i)
        bar.OnTimer(12);
    EXPECT_EQ(bar.GetPhase(), 0); // a whole cycle
}

TEST(GradientProgress, TextTemplates) {
    CGradientProgressCtrl bar(nullptr, PBS_TEXT_PERCENT);
    bar.SetRange32(0, 3);
    bar.SetPos(1);
    EXPECT_EQ(bar.FormatText(bar.GetText(), bar.GetShownValue()), "33%");
    bar.ModifyStyle(PBS_TEXT_PERCENT, PBS_TEXT_POSITION);
    EXPECT_EQ(bar.FormatText("", bar.GetShownValue()), "1");
    bar.ModifyStyle(0, PBS_TEXT_PERCENT); // both bits: no text
    EXPECT_EQ(bar.FormatText("", bar.GetShownValue()), "");
    bar.ModifyStyle(PBS_TEXT_POSITION, 0);
    EXPECT_EQ(bar.FormatText("Saving %d%%", 42.9f), "Saving 42%");
    EXPECT_EQ(bar.FormatText("%s %n %d %d", 7.0f), "%s %n 7 %d"); // never a format string
    // Text drawn over the bar changes colour where the bar is filled; equal colours draw once.
    bar.resize(200, 20);
    bar.SetBarColors(kNavy, kNavy);
    bar.SetRange32(0, 100);
    bar.SetPos(100);
    QImage img = Render(bar);
    int white = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 20; ++y)
            if (img.pixelColor(x, y) == QColor(255, 255, 255)) ++white;
    EXPECT_GT(white, 5); // "100%" in the caption-text colour over the filled bar
}

TEST(GradientProgress, SnakeRunsToTheEndAndTurnsBack) {
    CGradientProgressCtrl bar(nullptr, PBS_SNAKE);
    bar.SetRange32(0, 100);
    bar.SetPos(30);
    EXPECT_EQ(bar.GetPos(), 30);
    EXPECT_EQ(bar.GetSnakeStart(), 0);
    bar.DeltaPos(-10); // relative steps count by their size
    EXPECT_EQ(bar.GetPos(), 40);
    struct Step {
        int pos, start;
        bool reversed;
    };
    bar.SetPos(90);
    const Step steps[] = {{100, 60, false},  {100, 70, false}, {100, 80, false}, {100, 90, false},
                          {100, 100, false}, {10, 0, true},    {20, 0, true}};
    for (const Step& s : steps) {
        bar.StepIt();
        EXPECT_EQ(bar.GetPos(), s.pos);
        EXPECT_EQ(bar.GetSnakeStart(), s.start);
        EXPECT_EQ((bar.GetStyle() & PBS_REVERSE) != 0, s.reversed);
    }
}
