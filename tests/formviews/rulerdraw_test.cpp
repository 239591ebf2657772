// The ruler's ticks and labels, worked out without a font (each character 7 by 14 pixels): the inch and
// centimetre scales at zoom 100, the small scales, a scrolled ruler, the rule that keeps labels apart,
// and the pointer mark's rectangle and range on both rulers.
#include <gtest/gtest.h>

#include <algorithm>

#include "formviews/rulerdraw.h"

namespace {

using ruler::Picture;
using ruler::Scale;

constexpr int kCharWidth = 7;
constexpr int kCharHeight = 14;

CSize Courier(const std::string& text) {
    return CSize(int(text.size()) * kCharWidth, kCharHeight);
}

// The horizontal strip of a ruler control `length` pixels long after the corner box; the vertical one.
CRect HorzStrip(int length) {
    return CRect(ruler::kHorzStart, 5, ruler::kHorzStart + length, 17);
}
CRect VertStrip(int length) {
    return CRect(2, 2, 14, 2 + length);
}

Picture Horz(unsigned zoom, unsigned units, unsigned origin = 0, int length = 500) {
    return ruler::Layout(Scale{true, origin, zoom, units}, HorzStrip(length), Courier);
}

std::vector<int> TickXs(const Picture& picture, bool medium) {
    std::vector<int> xs;
    for (const ruler::Tick& tick : picture.ticks)
        if (tick.medium == medium) xs.push_back(tick.from.x - ruler::kHorzStart);
    return xs;
}

std::vector<std::string> Texts(const Picture& picture) {
    std::vector<std::string> texts;
    for (const ruler::Label& label : picture.labels)
        texts.push_back(label.text);
    return texts;
}

TEST(RulerLayout, InchesAtZoom100TickEveryTenPixelsMediumAtHalfInchNoneAtTheInch) {
    const Picture picture = Horz(100, ruler::kInches);
    std::vector<int> shortTicks, mediumTicks;
    for (int inch = 0; inch < 5; ++inch)
        for (int tenth = 1; tenth < 10; ++tenth)
            (tenth == 5 ? mediumTicks : shortTicks).push_back(inch * 100 + tenth * 10);
    EXPECT_EQ(TickXs(picture, false), shortTicks);
    EXPECT_EQ(TickXs(picture, true), mediumTicks);
    // A medium tick is half the strip's height, a short one a quarter, both centred.
    const ruler::Tick& medium = *std::find_if(picture.ticks.begin(), picture.ticks.end(),
                                              [](const ruler::Tick& t) { return t.medium; });
    EXPECT_EQ(medium.from, CPoint(68, 8));
    EXPECT_EQ(medium.to, CPoint(68, 14));
    EXPECT_EQ(picture.ticks.front().from, CPoint(28, 9));
    EXPECT_EQ(picture.ticks.front().to, CPoint(28, 12));
    // Labels centred on each inch but the first; unit 0 has none.
    ASSERT_GE(picture.labels.size(), 5u);
    for (int inch = 1; inch <= 5; ++inch) {
        const ruler::Label& label = picture.labels[std::size_t(inch - 1)];
        EXPECT_EQ(label.text, std::to_string(inch));
        EXPECT_EQ(label.at, CPoint(ruler::kHorzStart + inch * 100 - 3, 3));
    }
}

TEST(RulerLayout, TenthAndEleventhInchAreLabelledWithOneDigit) {
    const Picture picture = Horz(100, ruler::kInches, 0, 1200);
    const std::vector<std::string> texts = Texts(picture);
    ASSERT_GE(texts.size(), 11u);
    EXPECT_EQ(texts[8], "9");
    EXPECT_EQ(texts[9], "0");
    EXPECT_EQ(texts[10], "1");
    EXPECT_EQ(picture.labels[9].at.x, ruler::kHorzStart + 1000 - 3);
}

TEST(RulerLayout, CentimetresAtZoom100) {
    const Picture picture = Horz(100, ruler::kCentimetres, 0, 200);
    // 39.37 pixels a centimetre, quarters of 9.84 pixels, the medium tick at the half.
    EXPECT_EQ(TickXs(picture, false), (std::vector<int>{10, 30, 49, 69, 89, 108, 128, 148, 167, 187}));
    EXPECT_EQ(TickXs(picture, true), (std::vector<int>{20, 59, 98, 138, 177}));
    EXPECT_EQ(Texts(picture), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(picture.labels[0].at.x, ruler::kHorzStart + 36); // floor(39.37 + 0.5 - 3.5)
    EXPECT_EQ(picture.labels[1].at.x, ruler::kHorzStart + 75); // floor(78.74 + 0.5 - 3.5)
}

TEST(RulerLayout, SmallScales) {
    struct Case {
        unsigned zoom, units;
        std::vector<int> shortTicks, mediumTicks;
        std::vector<std::string> firstLabels;
    };
    const Case cases[] = {
        // Half an inch is 25 px: the minor step (5 px) gets no ticks, the half-unit tick remains.
        {50, ruler::kInches, {}, {25, 75, 125, 175}, {"1", "2", "3"}},
        // An inch of 10 px: no tick at all, every fifth unit labelled with up to two digits.
        {10, ruler::kInches, {}, {}, {"5", "10", "15"}},
        // A centimetre of 3.9 px: the same.
        {10, ruler::kCentimetres, {}, {}, {"5", "10", "15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " units " << c.units);
        const Picture picture = Horz(c.zoom, c.units, 0, 200);
        EXPECT_EQ(TickXs(picture, false), c.shortTicks);
        EXPECT_EQ(TickXs(picture, true), c.mediumTicks);
        std::vector<std::string> texts = Texts(picture);
        texts.resize(std::min(texts.size(), c.firstLabels.size()));
        EXPECT_EQ(texts, c.firstLabels);
    }
    // The hundredth inch at zoom 10 reads "0"; the label sits centred on its unit.
    const Picture far = Horz(10, ruler::kInches, 0, 1100);
    const std::vector<std::string> texts = Texts(far);
    ASSERT_GE(texts.size(), 20u);
    EXPECT_EQ(texts[18], "95");
    EXPECT_EQ(texts[19], "0");
    EXPECT_EQ(far.labels[1].at.x, ruler::kHorzStart + 100 - 7);
}

TEST(RulerLayout, ScrolledBy150FirstLabelIsTwoFiftyPixelsIn) {
    const Picture picture = Horz(100, ruler::kInches, 150);
    ASSERT_FALSE(picture.labels.empty());
    EXPECT_EQ(picture.labels[0].text, "2");
    EXPECT_EQ(picture.labels[0].at.x, ruler::kHorzStart + 50 - 3);
    // The half-inch tick of inch 1 is at the strip's start, that of inch 2 at +100.
    EXPECT_EQ(TickXs(picture, true).front(), 0);
}

TEST(RulerLayout, LabelsNeverOverlap) {
    const auto wide = [](const std::string&) { return CSize(150, 300); };
    const Picture horz = ruler::Layout(Scale{true, 0, 100, ruler::kInches}, HorzStrip(600), wide);
    EXPECT_EQ(Texts(horz), (std::vector<std::string>{"1", "3", "5", "7"}));
    // Vertical labels keep half their height apart and run upward from their point.
    const Picture vert = ruler::Layout(Scale{false, 0, 100, ruler::kInches}, VertStrip(600), wide);
    EXPECT_EQ(Texts(vert), (std::vector<std::string>{"1", "3", "5", "7"}));
    EXPECT_EQ(vert.labels[0].at, CPoint(2 - (12 - 150) / 2 + 1, 2 + 100 + 75));
    const Picture narrow = ruler::Layout(Scale{false, 0, 100, ruler::kInches}, VertStrip(300), Courier);
    ASSERT_FALSE(narrow.labels.empty());
    EXPECT_EQ(narrow.labels[0].at, CPoint(1, 2 + 100 + 4));
    EXPECT_EQ(narrow.ticks.front().from, CPoint(2 + 4, 12)); // a short tick across the vertical strip
    EXPECT_EQ(narrow.ticks.front().to, CPoint(2 + 4 + 3, 12));
}

TEST(RulerLayout, DamagedUnitsAndZoomAreSafe) {
    EXPECT_EQ(ruler::ValidUnits(0), ruler::kInches);
    EXPECT_EQ(ruler::ValidUnits(7), ruler::kInches);
    EXPECT_EQ(ruler::ValidUnits(ruler::kCentimetres), ruler::kCentimetres);
    EXPECT_EQ(Texts(Horz(100, 0)), Texts(Horz(100, ruler::kInches)));
    EXPECT_TRUE(Horz(0, ruler::kInches).ticks.empty());
}

TEST(RulerPointerMark, RectanglesAndRange) {
    struct Case {
        bool horizontal;
        int position;
        std::optional<CRect> mark;
    };
    const CRect horz(0, 0, 400, ruler::kHorzHeight);
    const CRect vert(0, 0, ruler::kVertWidth, 300);
    const Case cases[] = {
        {true, 0, CRect(18, 5, 19, 17)},
        {true, -18, CRect(0, 5, 1, 17)},
        {true, -19, std::nullopt},
        {true, 381, CRect(399, 5, 400, 17)},
        {true, 382, std::nullopt},
        {false, 0, CRect(2, 2, 14, 3)},
        {false, -2, CRect(2, 0, 14, 1)},
        {false, -3, std::nullopt},
        {false, 297, CRect(2, 299, 14, 300)},
        {false, 298, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << c.position);
        EXPECT_EQ(ruler::PointerMark(c.horizontal ? horz : vert, c.horizontal, c.position, 1), c.mark);
    }
}

} // namespace
