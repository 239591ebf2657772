// The DIB section image: stored formats round trip byte for byte, drawing snaps to the format, and the
// primitives give GDI's pixels.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "imageeditor/dibsection.h"
#include "imageeditor/standardcolours.h"
#include "tests/imageeditor/paintsupport.h"

namespace {

// A bitmap of the given format whose bits are a deterministic pattern (every index within the table).
CDibBitmap Pattern(LONG width, LONG height, WORD bitCount, DWORD compression = 0, std::size_t entries = 0) {
    CDibBitmap b;
    b.width = width;
    b.height = height;
    b.bitCount = bitCount;
    b.compression = compression;
    // Compression 3 is the stored form with explicit channel masks, given in the order red, green,
    // blue: 5-6-5 bits at 16 bits a pixel, whole bytes at 32.
    if (compression == 3) {
        b.colourMasks[0] = bitCount == 16 ? 0xF800 : 0xFF0000;
        b.colourMasks[1] = bitCount == 16 ? 0x07E0 : 0x00FF00;
        b.colourMasks[2] = bitCount == 16 ? 0x001F : 0x0000FF;
    }
    if (bitCount <= 8) {
        // Zero entries stand for a full table, for example 256 entries at 8 bits.
        if (entries == 0) entries = std::size_t(1) << bitCount;
        for (std::size_t i = 0; i < entries; ++i) {
            // 37 is odd, so the first bytes of up to 256 entries all differ and no two entries
            // share a colour; entry 5 gives 185, 70, 55. A test that needs duplicates has to make
            // them itself.
            const BYTE v = BYTE(i * 37 % 256);
            b.colours.insert(b.colours.end(), {v, BYTE(255 - v), BYTE(i * 11 % 256), 0});
        }
    }
    // The size follows from the width, height and depth, so these must be set before this call.
    b.bits.resize(b.ImageSize());
    for (std::size_t i = 0; i < b.bits.size(); ++i)
        b.bits[i] = BYTE(i * 131 + 7);
    // With a short table the pattern's bytes would index past its end, and the bitmap would be
    // refused for that instead of for what a test breaks.
    if (bitCount <= 8 && entries < (std::size_t(1) << bitCount))
        for (BYTE& byte : b.bits)
            byte = 0; // every index 0
    return b;
}

CDIBSection Loaded(const CDibBitmap& b) {
    CDIBSection d;
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value; after a
    // refusal the test goes on with whatever the section then holds.
    EXPECT_TRUE(d.SetBitmap(b));
    return d;
}

std::set<COLORREF> Colours(const CDIBSection& d) {
    std::set<COLORREF> seen;
    for (int y = 0; y < d.GetHeight(); ++y)
        for (int x = 0; x < d.GetWidth(); ++x)
            seen.insert(d.GetPixel(x, y));
    return seen;
}

// The pixels of `colour` as a picture of '#' and '.' rows.
std::string Picture(const CDIBSection& d, COLORREF colour) {
    std::string out;
    for (int y = 0; y < d.GetHeight(); ++y) {
        for (int x = 0; x < d.GetWidth(); ++x)
            out += d.GetPixel(x, y) == colour ? '#' : '.';
        out += '\n';
    }
    return out;
}

CDIBSection White(int width, int height, int bitCount = 24) {
    CDIBSection d;
    EXPECT_TRUE(d.Create(width, height, 1, bitCount, nullptr));
    return d;
}
} // namespace

TEST(DibSection, EveryStoredFormatTurnsBackByteIdentical) {
    struct Case {
        WORD bitCount;
        DWORD compression;
        LONG height;
    };
    // A negative height means rows stored from the top down. A width of 13 leaves padding at
    // several depths: at 24 bits a row has 39 bytes of pixels in 40 stored ones.
    for (const Case c : {Case{1, 0, 7}, Case{4, 0, -7}, Case{8, 0, 7}, Case{16, 0, 7}, Case{16, 3, -7},
                         Case{24, 0, 7}, Case{32, 0, 7}, Case{32, 3, -7}}) {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits, compression " << c.compression);
        const CDibBitmap b = Pattern(13, c.height, c.bitCount, c.compression);
        const CDibBitmap back = Loaded(b).GetBitmap();
        // The pattern fills the row padding too, so this also asks that padding bytes come back
        // unchanged.
        EXPECT_EQ(back.bits, b.bits);
        EXPECT_EQ(back.colours, b.colours);
        EXPECT_EQ(back.height, b.height);
    }
}

TEST(DibSection, DuplicateTableEntriesAndAlphaBytesSurviveAnEdit) {
    CDibBitmap b = Pattern(8, 8, 8);
    b.colours[4 * 5 + 0] = b.colours[4 * 9 + 0]; // entry 5 a copy of entry 9
    b.colours[4 * 5 + 1] = b.colours[4 * 9 + 1];
    b.colours[4 * 5 + 2] = b.colours[4 * 9 + 2];
    // Stored byte 3 is in the bottom row, since the height is positive, while the point drawn
    // below at (0, 0) lies in the last stored row. The edit therefore never touches this pixel.
    b.bits[3] = 5;
    CDIBSection d = Loaded(b);
    d.DrawPoint(0, 0, 1, kRed);
    CDibBitmap back = d.GetBitmap();
    EXPECT_EQ(back.bits[3], 5); // untouched pixel keeps its index though entry 9 has its colour too

    CDibBitmap wide = Pattern(4, 4, 32); // pattern bytes give varied alpha bytes
    CDIBSection w = Loaded(wide);
    w.DrawPoint(1, 0, 1, kRed); // top-down row 0 is the last stored row
    back = w.GetBitmap();
    // Three rows of 16 bytes precede the top row and pixel 1 starts 4 bytes into it, so the
    // painted pixel is bytes 52 to 55; all others must stay as they were.
    const std::size_t changed = 3 * wide.RowBytes() + 4;
    for (std::size_t i = 0; i < back.bits.size(); ++i)
        if (i < changed || i >= changed + 4) {
            ASSERT_EQ(back.bits[i], wide.bits[i]) << "byte " << i;
        }
    // Stored order is blue, green, red, alpha, so offset 2 is the red byte.
    EXPECT_EQ(back.bits[changed + 2], 0xFF);
    EXPECT_EQ(back.bits[changed + 3], 0xFF); // painted pixel opaque: the image uses its alpha bytes
}

TEST(DibSection, DamagedBitmapsAreRefusedAndChangeNothing) {
    CDIBSection d = Loaded(Pattern(4, 4, 8));
    const CDibBitmap before = d.GetBitmap();
    std::vector<CDibBitmap> bad;
    CDibBitmap b = Pattern(4, 4, 8);
    b.bitCount = 7;
    bad.push_back(b);
    b = Pattern(4, 4, 8);
    b.bits.resize(b.ImageSize() - 1);
    bad.push_back(b);
    // The pattern leaves every index 0 for a short table, so the 200 set next is the only index
    // out of range.
    b = Pattern(4, 4, 8, 0, 16); // indices past a 16-entry table
    b.bits[2] = 200;
    bad.push_back(b);
    b = Pattern(4, 4, 8);
    b.colours.resize(6); // not whole entries
    bad.push_back(b);
    b = Pattern(4, 4, 8);
    // The bits still fit a width of 4, far too few for this one.
    b.width = 100000;
    bad.push_back(b);
    b = Pattern(4, 4, 8);
    // The smallest LONG has no positive counterpart, so taking the row count by negating it would
    // overflow.
    b.height = std::numeric_limits<LONG>::min();
    bad.push_back(b);
    b = Pattern(4, 4, 16, 3);
    b.colourMasks[1] = 0x0F0F; // not one run
    bad.push_back(b);
    b = Pattern(4, 4, 24);
    b.planes = 2;
    bad.push_back(b);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_FALSE(d.SetBitmap(bad[i])) << "case " << i;
        // A refusal must leave the image loaded before in place, whichever field was wrong.
        EXPECT_EQ(d.GetBitmap().bits, before.bits) << "case " << i;
    }
}

TEST(DibSection, DefaultPaletteAndResizedTables) {
    const std::vector<COLORREF> palette = CDIBSection::DefaultPalette(256);
    ASSERT_EQ(palette.size(), 256u);
    for (std::size_t i = 0; i < kStandardColours.size(); ++i)
        EXPECT_EQ(palette[i], kStandardColours[i].colour);
    // The values checked from here fit a cube of six levels, 0x33 apart, at 16 + red + 6 * green +
    // 36 * blue; a COLORREF keeps red in its lowest byte, so entry 52 is the first blue step.
    EXPECT_EQ(palette[16], 0x000000u);
    EXPECT_EQ(palette[17], 0x000033u); // red varies fastest
    EXPECT_EQ(palette[16 + 36], 0x330000u);
    EXPECT_EQ(palette[255], 0xFFFFFFu);
    EXPECT_EQ(palette[233], 0x0B0B0Bu);

    CDIBSection d = White(8, 8, 24);
    // An image of 24 bits has no table: setting one fails, and the palette it offers is the
    // default one.
    EXPECT_TRUE(d.GetColorTable().empty());
    EXPECT_FALSE(d.SetColorTable({0x123456}));
    EXPECT_EQ(d.GetLogPalette(), palette);

    CDIBSection eight = Loaded(Pattern(8, 8, 8));
    // Going down in depth replaces the pattern's own table by a fixed one: black and white at 1
    // bit, the standard colours at 4.
    ASSERT_TRUE(eight.Resize(8, 8, 1, 1, CPoint(0, 0)));
    EXPECT_EQ(eight.GetColorTable(), (std::vector<COLORREF>{0x000000, 0xFFFFFF}));
    eight = Loaded(Pattern(8, 8, 8));
    ASSERT_TRUE(eight.Resize(8, 8, 1, 4, CPoint(0, 0)));
    std::vector<COLORREF> standard;
    for (const SNamedColour& c : kStandardColours)
        standard.push_back(c.colour);
    EXPECT_EQ(eight.GetColorTable(), standard);
}

TEST(DibSection, ResizeKeepsTheTopLeftAndWhitensNewArea) {
    CDIBSection d = White(4, 4);
    d.DrawPoint(3, 3, 1, kRed);
    ASSERT_TRUE(d.Resize(6, 5, 1, 24, CPoint(0, 0)));
    EXPECT_EQ(d.GetPixel(3, 3), kRed);
    EXPECT_EQ(d.GetPixel(5, 4), graphic::kWhite);
    // The point is the old pixel that becomes the new top left, so the red one moves from (3, 3)
    // to (1, 1).
    ASSERT_TRUE(d.Resize(2, 2, 1, 24, CPoint(2, 2)));
    EXPECT_EQ(d.GetPixel(1, 1), kRed);
    // An empty size is refused and the 2 x 2 image stays.
    EXPECT_FALSE(d.Resize(0, 4, 1, 24, CPoint(0, 0)));
    EXPECT_EQ(d.GetWidth(), 2);
}

TEST(DibSection, LinesAndRectanglesCoverGdisPixels) {
    CDIBSection d = White(8, 6);
    // GDI's own LineTo leaves out the end pixel, so a line without length would paint nothing
    // there; here it paints one.
    d.DrawLine(3, 2, 3, 2, 1, kRed);
    EXPECT_EQ(Picture(d, kRed), "........\n........\n...#....\n........\n........\n........\n");

    d = White(8, 6);
    // The right and bottom corner is painted as well: columns 2 to 5 and rows 2 to 4.
    d.DrawRect(2, 2, 5, 4, 1, kRed, FALSE, FALSE);
    EXPECT_EQ(Picture(d, kRed), "........\n........\n..####..\n..#..#..\n..####..\n........\n");

    d = White(8, 6);
    // Corners given in reverse cover the same area, and the first flag fills the inside.
    d.DrawRect(5, 4, 2, 2, 1, kRed, TRUE, FALSE);
    EXPECT_EQ(Picture(d, kRed), "........\n........\n..####..\n..####..\n..####..\n........\n");

    d = White(8, 6);
    d.DrawLine(0, 0, 7, 5, 1, kRed); // both ends painted
    EXPECT_EQ(d.GetPixel(0, 0), kRed);
    EXPECT_EQ(d.GetPixel(7, 5), kRed);

    d = White(8, 8);
    // A width of 3 around one point reaches one pixel to each side, from 3 to 5.
    d.DrawRect(4, 4, 4, 4, 3, kRed, FALSE, FALSE); // a square blot, not one pixel
    EXPECT_EQ(d.GetPixel(3, 3), kRed);
    EXPECT_EQ(d.GetPixel(5, 5), kRed);
}

TEST(DibSection, FillStopsAtDiagonalGapsAndCoversTheLastRowAndColumn) {
    CDIBSection d = White(5, 5);
    for (int i = 0; i < 5; ++i)
        d.DrawPoint(i, 4 - i, 1, kBlue); // an anti-diagonal wall
    // The fill spreads only across pixel sides, so it cannot slip between wall pixels that touch
    // at corners: it takes the 10 pixels with x + y below 4.
    d.FloodFill(0, 0, kRed);
    EXPECT_EQ(Picture(d, kRed), "####.\n###..\n##...\n#....\n.....\n");

    d = White(5, 4);
    d.Fill(kRed);
    EXPECT_EQ(Colours(d), std::set<COLORREF>{kRed});

    // Unlike the corners of DrawRect, a CRect's right and bottom edges are left out, so this
    // covers columns 1 and 2 of row 1.
    CRect r(1, 1, 3, 2);
    d = White(4, 3);
    d.FillRect(&r, kRed);
    EXPECT_EQ(Picture(d, kRed), "....\n.##.\n....\n");
    EXPECT_FALSE(d.FillRect(nullptr, kRed));
}

TEST(DibSection, DrawingIntoSixteenColoursUsesOnlyTheTable) {
    CDIBSection d;
    ASSERT_TRUE(d.Create(32, 32, 1, 4, nullptr));
    const std::vector<COLORREF> table = d.GetColorTable();
    const COLORREF odd = 0x3366CC;
    d.DrawLine(0, 0, 31, 20, 3, odd);
    d.DrawEllipse(2, 2, 30, 30, 2, odd, FALSE);
    d.DrawRect(4, 4, 20, 12, 1, 0x123456, TRUE, TRUE);
    d.FloodFill(31, 31, 0x7F7F7F);
    d.DrawText("Abc", CRect(0, 0, 32, 32), 0x810, 0x102030, nullptr);
    // Looking at every pixel also catches blended shades, such as smoothed text edges would leave.
    for (COLORREF c : Colours(d))
        EXPECT_NE(std::find(table.begin(), table.end(), c), table.end()) << std::hex << c;

    const COLORREF snapped = d.Snap(odd);
    d.DrawPoint(0, 31, 1, odd);
    EXPECT_EQ(d.GetPixel(0, 31), snapped);

    CDIBSection five = Loaded(Pattern(4, 4, 16));
    five.DrawPoint(0, 0, 1, 0x0A0B0C);
    EXPECT_EQ(five.GetPixel(0, 0), five.Snap(0x0A0B0C));
    // Levels of a 5-bit channel lie about 8 apart, so 0x0A (10) falls between two of them.
    EXPECT_NE(five.Snap(0x0A0B0C), 0x0A0B0Cu); // 5 bits a channel cannot hold it
}

TEST(DibSection, RandomlyDamagedBitmapsAreReadSafely) {
    // The fixed seed gives the same bitmaps on each run, so a failing round can be repeated.
    std::mt19937 random(52);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const WORD depths[] = {0, 1, 2, 4, 8, 15, 16, 24, 32, 33};
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        CDibBitmap b;
        // One in four sizes is any 32-bit value; the rest are small, with zero and negative ones
        // among them.
        b.width = pick(4) == 0 ? LONG(random()) : pick(40) - 2;
        b.height = pick(4) == 0 ? LONG(random()) : pick(40) - 20;
        b.planes = WORD(pick(8) == 0 ? 2 : 1);
        b.bitCount = depths[pick(10)];
        b.compression = DWORD(pick(5) == 0 ? 3 : pick(8) == 0 ? 1 : 0);
        for (DWORD& mask : b.colourMasks)
            mask = pick(2) ? DWORD(random()) : DWORD(0x1F) << (5 * pick(4));
        // Up to 1099 bytes, so tables can be longer than 256 entries or end within one.
        b.colours.resize(std::size_t(pick(1100)));
        for (BYTE& byte : b.colours)
            byte = BYTE(random());
        // ImageSize is asked for small sizes only, as a wild one could overflow or demand a huge
        // buffer.
        const bool small = b.width > 0 && b.width < 100 && b.height > -100 && b.height < 100;
        const std::size_t wanted = small ? b.ImageSize() : 64;
        // About a third of the bitmaps get a random length, mostly too short.
        b.bits.resize(pick(3) == 0 ? std::size_t(pick(int(wanted) + 1)) : wanted);
        for (BYTE& byte : b.bits)
            byte = BYTE(random());
        CDIBSection d;
        if (!d.SetBitmap(b)) {
            EXPECT_FALSE(d.IsValid());
            continue;
        }
        ++accepted;
        ASSERT_EQ(d.GetBitmap().bits, b.bits) << "round " << round;
        // The line runs on to (50, 50), so on smaller images drawing has to clip at the edges.
        d.DrawLine(0, 0, 50, 50, 2, 0x123456);
        (void)d.GetBitmap();
    }
    // Without this the test would pass even if every bitmap were refused.
    EXPECT_GT(accepted, 20); // some bitmaps hold together and round trip
}

TEST(DibSection, ChangedPixelsTakeTheFirstNearestEntryAndAlphaOnlyWhenUsed) {
    CDibBitmap b;
    b.width = 2;
    b.height = 1;
    b.bitCount = 8;
    // Red is equally near to entries 1 and 2, 5 away in one channel; the lower index must win.
    b.colours = {255, 255, 255, 0, 0, 0, 250, 0, 0, 0, 250, 0}; // white, then a near-red twice
    b.bits = {0, 0, 0, 0};
    CDIBSection d = Loaded(b);
    d.DrawPoint(0, 0, 1, kRed);
    EXPECT_EQ(d.GetPixel(0, 0), 0x0000FAu);
    EXPECT_EQ(d.GetBitmap().bits[0], 1);

    CDibBitmap plain = Pattern(2, 1, 32);
    // All fourth bytes are 0, so the image counts as having no alpha and the painted pixel gets 0
    // there, not the 0xFF of an image that uses it.
    plain.bits = {1, 2, 3, 0, 4, 5, 6, 0};
    CDIBSection p = Loaded(plain);
    p.DrawPoint(1, 0, 1, kRed);
    EXPECT_EQ(p.GetBitmap().bits,
              (std::vector<BYTE>{1, 2, 3, 0, 0, 0, 0xFF, 0})); // no alpha used: none added
}
