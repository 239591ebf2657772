// In-memory bitmaps: the encoder's blocks as goldens, the checks every block passes, the "BA" block of
// the archive, the parallelogram copy, icons read through their transparent-colour rule, and bitmap
// values with their kinds, links and placeholder.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "formmodel/dib.h"
#include "formmodel/extdib.h"
#include "formmodel/formsettings.h"
#include "model/graphic.h"
#include "tests/formmodel/hexfixture.h"
#include "tests/support/fakes.h"

namespace {

// Indexes are one byte per pixel whatever the later bit count, row by row with the top row first.
// Nothing is checked here, so a case can also build a bitmap whose data does not fit its size.
DibPixels Indexed(int width, int height, std::vector<COLORREF> palette, std::vector<BYTE> indexes) {
    DibPixels p;
    p.width = width;
    p.height = height;
    p.palette = std::move(palette);
    p.indexes = std::move(indexes);
    return p;
}

// Copies the bytes from offset from to the end. The offset must not exceed the block's size, or
// the first iterator would lie past the end.
std::vector<BYTE> Tail(const std::vector<BYTE>& block, std::size_t from) {
    return std::vector<BYTE>(block.begin() + std::ptrdiff_t(from), block.end());
}

// A file that cannot be opened gives an empty vector and no error, so the caller sees the failure
// only as missing bytes.
std::vector<BYTE> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(file), {});
}

// A default archive collects what Serialize writes, while one built from bytes is read from.
// Serialize serves both directions, which is why the object is not const.
std::vector<BYTE> Stored(CObject& object) {
    CArchive archive;
    object.Serialize(archive);
    return archive.GetBuffer();
}

// A 4-bit 3 x 2 image: top row 1 2 3, bottom row 4 5 6.
CDib& SmallDib(CDib& dib) {
    std::vector<COLORREF> palette(StandardColourTable, StandardColourTable + kStandardColourCount);
    // Three 4-bit pixels take two bytes and are padded to four, so the pixel data is 45 60 00 00
    // 12 30 00 00, bottom row first. EXPECT is used because ASSERT needs a function returning
    // void.
    EXPECT_TRUE(dib.CreateFromPixels(Indexed(3, 2, palette, {1, 2, 3, 4, 5, 6}), 4, FALSE));
    return dib;
}

} // namespace

TEST(DibEncoder, BlocksAsGoldens) {
    const std::vector<COLORREF> two = {RGB(0, 0, 0), RGB(255, 255, 255)};
    DibPixels colour;
    colour.width = 2;
    colour.height = 1;
    // 24-bit pixels are stored blue first, so RGB(1, 2, 3) becomes 03 02 01. Two pixels make six
    // bytes and the row is padded to eight.
    colour.colours = {RGB(1, 2, 3), RGB(4, 5, 6)};
    // In the 9x2 case the top row 1 0 0 0 0 0 0 1 1 packs into 81 80, high bit first, and follows
    // the all-zero bottom row. In the first RLE8 case 03 01 is a run of three, 00 03 02 03 04 00
    // is three literal bytes plus one pad byte to an even count, 02 05 is a run of two, and 00 01
    // ends the bitmap.
    const struct {
        const char* name;
        DibPixels pixels;
        int bitCount;
        BOOL rle;
        // The compression expected in the header, not the one asked for: at 1 and 24 bits the rle
        // flag is ignored and the block stays BI_RGB.
        DWORD compression;
        // The encoder writes the full table for the bit count even when the palette is shorter:
        // two colours at 4 bits still give 16 entries. 24 bits has no table.
        std::size_t tableEntries;
        const char* bits; // the pixel data, bottom row first
    } cases[] = {
        {"1x1 1-bit: a 4-byte row", Indexed(1, 1, two, {1}), 1, FALSE, BI_RGB, 2, "80 000000"},
        {"9x2 1-bit", Indexed(9, 2, two, {1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 1, FALSE,
         BI_RGB, 2, "00 00 0000  81 80 0000"},
        {"3x2 4-bit", Indexed(3, 2, two, {1, 0, 1, 0, 1, 1}), 4, FALSE, BI_RGB, 16, "01 10 0000  10 10 0000"},
        {"2x1 8-bit", Indexed(2, 1, two, {1, 0}), 8, FALSE, BI_RGB, 256, "01 00 0000"},
        {"2x1 24-bit", colour, 24, FALSE, BI_RGB, 0, "030201 060504 0000"},
        {"24-bit ignores rle", colour, 24, TRUE, BI_RGB, 0, "030201 060504 0000"},
        {"1-bit ignores rle", Indexed(1, 1, two, {1}), 1, TRUE, BI_RGB, 2, "80 000000"},
        {"RLE8: run, absolute, odd pixel", Indexed(8, 1, {0, 1, 2, 3, 4, 5}, {1, 1, 1, 2, 3, 4, 5, 5}), 8,
         TRUE, BI_RLE8, 256, "03 01  00 03 02 03 04 00  02 05  00 01"},
        {"RLE8: two rows end with end of line, then end of bitmap", Indexed(2, 2, two, {0, 1, 1, 1}), 8, TRUE,
         BI_RLE8, 256, "02 01 00 00  01 00 01 01 00 01"},
        {"RLE4: run, absolute", Indexed(5, 1, two, {1, 1, 0, 1, 0}), 4, TRUE, BI_RLE4, 16,
         "02 11  00 03 01 00  00 01"},
        {"RLE4: absolute of odd bytes is padded", Indexed(7, 1, two, {1, 1, 0, 1, 0, 1, 0}), 4, TRUE, BI_RLE4,
         16, "02 11  00 05 01 01 00 00  00 01"},
    };
    for (const auto& c : cases) {
        CDib dib;
        ASSERT_TRUE(dib.CreateFromPixels(c.pixels, c.bitCount, c.rle)) << c.name;
        const std::vector<BYTE>& block = dib.GetBlock();
        const std::vector<BYTE> bits = ParseAnnotatedHex(c.bits);
        // The 14-byte file header and the 40-byte info header make 54, then each table entry takes
        // four bytes. That puts the pixels at 62 for 1 bit, 118 for 4 bits, 1078 for 8 bits and 54
        // for 24 bits.
        const std::size_t offBits = 54 + 4 * c.tableEntries;
        EXPECT_EQ(HexOf(Tail(block, offBits)), HexOf(bits)) << c.name;
        EXPECT_EQ(block[0], 'B');
        EXPECT_EQ(block[1], 'M');
        // Offset 2 holds the size of the whole file, headers included, whereas biSizeImage at
        // offset 34 counts just the pixel data with its row padding or run-length codes.
        EXPECT_EQ(graphic::Le32(&block[2]), block.size()) << c.name;
        EXPECT_EQ(dib.GetBitsOffset(), offBits) << c.name;
        EXPECT_EQ(graphic::Le32(&block[14]), 40u);
        EXPECT_EQ(dib.GetDimensions(), CSize(c.pixels.width, c.pixels.height)) << c.name;
        EXPECT_EQ(dib.GetBitCount(), c.bitCount);
        EXPECT_EQ(dib.GetCompression(), c.compression) << c.name;
        EXPECT_EQ(graphic::Le32(&block[34]), bits.size()) << c.name << ": biSizeImage";
        // CheckBlock returns the text of the problem, so an empty string means the block passed.
        // Whatever the encoder produces must also be accepted by the check used on foreign blocks.
        EXPECT_TRUE(CDib::CheckBlock(block).empty()) << c.name << ": " << CDib::CheckBlock(block);
    }
    CDib mono;
    mono.CreateFromPixels(Indexed(1, 1, two, {1}), 1, FALSE);
    // Both start at 1, which is neither black nor white, so the comparisons fail unless the getter
    // really writes both values.
    COLORREF first = 1, second = 1;
    ASSERT_TRUE(mono.GetMonoColours(&first, &second));
    EXPECT_EQ(first, RGB(0, 0, 0));
    EXPECT_EQ(second, RGB(255, 255, 255));
    // Black and white read the same with red and blue exchanged, but pure blue does not, so an
    // exchange in just one of the setter and the getter would show here.
    mono.SetMonoColours(RGB(255, 0, 0), RGB(0, 0, 255));
    mono.GetMonoColours(&first, &second);
    EXPECT_EQ(second, RGB(0, 0, 255));
}

// Each case breaks one precondition of the encoder: 2 x 2 pixels with three indexes, index 2 in a
// palette of two, three colours at 1 bit, a bit count of 16, or 24 bits given indexes without
// colours.
TEST(DibEncoder, NoPixelsGiveFalseAndAnEmptyDib) {
    const std::vector<COLORREF> two = {0, 0xFFFFFF};
    const struct {
        const char* name;
        DibPixels pixels;
        int bitCount;
    } cases[] = {
        {"no pixel", Indexed(0, 0, two, {}), 1},
        {"short data", Indexed(2, 2, two, {0, 1, 0}), 1},
        {"index outside the palette", Indexed(1, 1, two, {2}), 1},
        {"palette too large", Indexed(1, 1, std::vector<COLORREF>(3), {0}), 1},
        {"bit count not offered", Indexed(1, 1, two, {0}), 16},
        {"24 bits without colours", Indexed(1, 1, two, {0}), 24},
    };
    for (const auto& c : cases) {
        CDib dib;
        // The DIB holds a valid image before the call, so IsEmpty afterwards proves that the
        // failed call cleared it and did not just leave a new object empty.
        SmallDib(dib);
        EXPECT_FALSE(dib.CreateFromPixels(c.pixels, c.bitCount, FALSE)) << c.name;
        EXPECT_TRUE(dib.IsEmpty()) << c.name;
    }
}

TEST(DibBlock, DamagedBlocksAreRefused) {
    CDib good;
    SmallDib(good);
    const std::vector<BYTE> block = good.GetBlock();
    // Patches a copy of the good block, so each case carries exactly one damaged field and no case
    // affects another.
    const auto patch32 = [&block](std::size_t at, DWORD value) {
        std::vector<BYTE> b = block;
        graphic::Put32(&b[at], value);
        return b;
    };
    const auto patch16 = [&block](std::size_t at, WORD value) {
        std::vector<BYTE> b = block;
        graphic::Put16(&b[at], value);
        return b;
    };
    // The offsets are those of the bitmap headers: 10 the start of the pixels, 14 the info header
    // size, 18 width, 22 height, 26 planes, 28 bit count, 30 compression, 46 colours used. The
    // 16-entry table ends at 54 + 64 = 118, so a pixel offset of 54 + 60 = 114 would cut into its
    // last entry.
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"not BM", patch16(0, 0x5842)},
        {"truncated", std::vector<BYTE>(block.begin(), block.end() - 1)},
        {"header only", std::vector<BYTE>(block.begin(), block.begin() + 54)},
        {"bits offset past the end", patch32(10, DWORD(block.size() + 1))},
        {"bits offset inside the header", patch32(10, 20)},
        {"colour table into the pixels", patch32(10, 54 + 60)},
        {"bit count 3", patch16(28, 3)},
        {"two planes", patch16(26, 2)},
        {"RLE8 at 4 bits", patch32(30, BI_RLE8)},
        {"bit fields at 4 bits", patch32(30, BI_BITFIELDS)},
        {"17 colours at 4 bits", patch32(46, 17)},
        {"width 0", patch32(18, 0)},
        {"height 0", patch32(22, 0)},
        {"huge width", patch32(18, 0x7FFFFFFF)},
        {"header size past the end", patch32(14, 0xFFFFFFF0)},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        CDib dib;
        // Starts from a loaded image, because a refused block must not leave the former one in
        // place: SetBlock empties the DIB and records a problem text.
        SmallDib(dib);
        EXPECT_FALSE(dib.SetBlock(c.bytes)) << c.name;
        EXPECT_TRUE(dib.IsEmpty()) << c.name;
        EXPECT_FALSE(dib.GetProblem().empty()) << c.name;
    }
    CDib rle;
    const std::vector<COLORREF> two = {0, 0xFFFFFF};
    ASSERT_TRUE(rle.CreateFromPixels(Indexed(4, 1, two, {1, 1, 1, 1}), 8, TRUE));
    std::vector<BYTE> longRun = rle.GetBlock();
    // The four equal pixels encode to 04 01 00 01, just four bytes, so a declared size of 1000
    // reaches far beyond the block.
    graphic::Put32(&longRun[34], 1000); // run-length data past the block
    EXPECT_FALSE(CDib().SetBlock(longRun));
    std::vector<BYTE> topDown = rle.GetBlock();
    // A negative height means rows stored from the top down, which the bitmap format does not
    // allow with run-length data. The image has one row, so -1 changes nothing but the direction.
    graphic::Put32(&topDown[22], DWORD(-1));
    EXPECT_FALSE(CDib().SetBlock(topDown));
}

TEST(DibBlock, ArchiveBlocks) {
    CDib small;
    SmallDib(small);
    const std::vector<BYTE> stored = Stored(small);
    // The stored form is the two tag bytes, a 32-bit length with the low byte first, then the
    // block. The block is 118 + 8 = 126 bytes, so its length fits the single BYTE used for the
    // expected text.
    EXPECT_EQ(HexOf(std::vector<BYTE>(stored.begin(), stored.begin() + 6)),
              HexOf(ParseAnnotatedHex("\"BA\" " + HexOf({BYTE(small.GetLength()), 0, 0, 0}))));
    CArchive in(stored);
    CDib back;
    back.Serialize(in);
    EXPECT_EQ(back.GetBlock(), small.GetBlock());
    EXPECT_EQ(in.GetRemaining(), 0u);

    CDib empty;
    EXPECT_EQ(HexOf(Stored(empty)), HexOf(ParseAnnotatedHex("\"BA\" 00000000")));
    CArchive emptyIn(Stored(empty));
    // back still holds the image loaded above, and that image is what the next comparisons rely
    // on. The steps of this test therefore cannot be reordered freely.
    back.Serialize(emptyIn);
    EXPECT_EQ(back.GetBlock(), small.GetBlock()) << "a zero length leaves the DIB as it was";

    CArchive wrongTag(ParseAnnotatedHex("\"BB\" 04000000 01020304"));
    back.Serialize(wrongTag);
    EXPECT_EQ(wrongTag.GetPosition(), 0u) << "a wrong tag leaves the stream";
    EXPECT_EQ(back.GetBlock(), small.GetBlock());

    CArchive tooLong(ParseAnnotatedHex("\"BA\" FFFFFF7F 0102"));
    // The declared length is 0x7FFFFFFF with two bytes left. This throws, unlike a block that is
    // complete but invalid, which is dropped without an exception further down.
    EXPECT_THROW(back.Serialize(tooLong), CArchiveException);

    std::vector<BYTE> damaged = stored;
    damaged[6] = 'X'; // the block no longer starts with "BM"
    // One extra byte follows the block. If it is the only one left after loading, exactly the
    // declared length was consumed although the content was refused.
    damaged.push_back(0x77);
    CArchive bad(damaged);
    back.Serialize(bad);
    EXPECT_TRUE(back.IsEmpty()) << "a bad block is dropped";
    EXPECT_EQ(bad.GetRemaining(), 1u) << "and consumed by its declared length";
}

TEST(DibStretch, IdentityCollinearAndRefusals) {
    CDib four;
    SmallDib(four);
    DibPixels colour;
    colour.width = 3;
    colour.height = 2;
    colour.colours = {1, 2, 3, 4, 5, 6};
    CDib rgb;
    ASSERT_TRUE(rgb.CreateFromPixels(colour, 24, FALSE));
    for (CDib* source : {&four, &rgb}) {
        CDib result, mask;
        CPoint origin;
        // The corners come in the order top left, top right, bottom left, bottom right, and they
        // are inclusive: x from 10 to 12 is three pixels, y from 20 to 21 is two rows. The
        // parallelogram then has the source's own size and the copy must not change a pixel.
        ASSERT_TRUE(source->StretchCopy(10, 20, 12, 20, 10, 21, 12, 21, result, mask, origin));
        EXPECT_EQ(origin, CPoint(10, 20));
        EXPECT_EQ(result.GetDimensions(), source->GetDimensions());
        // Eight bytes are both rows of the 4-bit image, and the first eight of the 12-byte bottom
        // row of the 24-bit one.
        EXPECT_TRUE(std::equal(result.GetBits(), result.GetBits() + 8, source->GetBits()))
            << "pixel for pixel, bit count " << source->GetBitCount();
        EXPECT_EQ(mask.GetBitCount(), 1);
        // The mask has one bit per pixel with the leftmost in the high bit, so three covered
        // pixels give 1110 0000. Rows are padded to four bytes, which puts the second row at index
        // 4.
        EXPECT_EQ(mask.GetBits()[0], 0xE0) << "all three pixels of a row covered";
        EXPECT_EQ(mask.GetBits()[4], 0xE0);
    }
    CDib result, mask;
    CPoint origin;
    // All corners lie on the diagonal from (0, 0) to (6, 6). The bounding box is still 7 x 7 with
    // inclusive corners, but the shape has no area, so the call succeeds with a mask and a result
    // that stay all zero.
    ASSERT_TRUE(four.StretchCopy(0, 0, 2, 2, 4, 4, 6, 6, result, mask, origin)) << "three corners on a line";
    EXPECT_EQ(result.GetDimensions(), CSize(7, 7));
    const std::vector<BYTE>& maskBlock = mask.GetBlock();
    EXPECT_TRUE(std::all_of(maskBlock.begin() + mask.GetBitsOffset(), maskBlock.end(),
                            [](BYTE b) { return b == 0; }));
    const std::vector<BYTE>& resultBlock = result.GetBlock();
    EXPECT_TRUE(std::all_of(resultBlock.begin() + result.GetBitsOffset(), resultBlock.end(),
                            [](BYTE b) { return b == 0; }));

    CDib rle;
    ASSERT_TRUE(rle.CreateFromPixels(Indexed(2, 1, {0, 1}, {1, 1}), 8, TRUE));
    // The corners are valid, so the refusal comes from the source: run-length data cannot be
    // copied from, and neither can an empty DIB on the next line.
    EXPECT_FALSE(rle.StretchCopy(0, 0, 1, 0, 0, 1, 1, 1, result, mask, origin));
    EXPECT_FALSE(CDib().StretchCopy(0, 0, 1, 0, 0, 1, 1, 1, result, mask, origin));
}

TEST(DibIcon, TransparentColourRule) {
    // Pixels as standard colour indexes (-1: transparent).
    const auto choose = [](std::vector<int> pixels) {
        std::vector<BYTE> bgr;
        std::vector<BYTE> mask;
        for (int p : pixels) {
            // A transparent pixel is given black as its colour, so only the mask tells it apart
            // from an opaque black one.
            const COLORREF c = p < 0 ? 0 : StandardColourTable[p];
            bgr.insert(bgr.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
            // The mask has one byte per pixel here, 1 for transparent. The colour bytes above are
            // in the order blue, green, red.
            mask.push_back(p < 0);
        }
        return ChooseTransparentColour(bgr.data(), mask.data(), int(pixels.size()));
    };
    std::vector<int> all;
    for (int k = 0; k < kStandardColourCount; ++k)
        all.push_back(k);
    // Appends to a copy of the full colour list, so each case starts with every standard colour
    // seen once.
    const auto with = [&all](std::vector<int> more) {
        std::vector<int> p = all;
        p.insert(p.end(), more.begin(), more.end());
        return p;
    };
    const struct {
        const char* name;
        std::vector<int> pixels;
        // An index into the standard colour table, or -1 when nothing is transparent. Masked
        // pixels do not count as black: with({-1}) leaves every colour at one, and the tie goes to
        // index 0. In the last case index 2 occurs twice and the others three times, so 2 is
        // chosen.
        int expected;
    } cases[] = {
        {"no transparent pixel", all, -1},
        {"every colour as often as black", with({-1}), 0},
        {"one colour rarer than black", with({-1, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), 5},
        {"the first colour never seen", {-1, 0, 1, 3}, 2},
        {"the rarest, first in table order",
         with({-1, 0, 0, 1, 1,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,
               8,  8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15}),
         2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choose(c.pixels), c.expected) << c.name;
}

TEST(DibIcon, IconFilesRead) {
    const struct {
        const char* file;
        COLORREF transparent;
    } cases[] = {{"formmodel/allcolours.ico", RGB(0, 0, 0)}, {"formmodel/opaque.ico", 0x12345678}};
    for (const auto& c : cases) {
        CDib dib;
        // RGB() leaves the high byte zero, so this start value can never be a real colour. For the
        // opaque icon it must come back unchanged, which shows that Read does not touch the
        // variable without a transparent pixel.
        COLORREF transparent = 0x12345678;
        ASSERT_TRUE(dib.Read(FixturePath(c.file), &transparent)) << c.file << dib.GetProblem();
        EXPECT_EQ(dib.GetDimensions(), CSize(32, 32));
        EXPECT_EQ(dib.GetBitCount(), 24);
        EXPECT_EQ(transparent, c.transparent) << c.file;
    }
    CDib dib;
    COLORREF transparent = 7;
    ASSERT_TRUE(dib.Read(FixturePath("formmodel/allcolours.ico"), &transparent));
    // Bottom row of the image (stored first) is transparent: black; the top row is black (opaque).
    EXPECT_EQ(dib.GetBits()[0], 0);
    // Row 1 from the top is white, stored at row 30.
    EXPECT_EQ(dib.GetBits()[30 * 96], 0xFF);

    CDib bad;
    // The eight bytes are the 6-byte icon directory announcing one image and the first two bytes
    // of its entry, so the entry itself is cut off.
    EXPECT_FALSE(bad.ReadData({0, 0, 1, 0, 1, 0, 32, 32}, &transparent)) << "a truncated icon";
    EXPECT_FALSE(bad.ReadData(ParseAnnotatedHex("\"GIF89a\" 00"), &transparent));
    EXPECT_FALSE(bad.Read(FixturePath("formmodel/missing.bmp"), &transparent));
    EXPECT_TRUE(bad.IsEmpty());
}

TEST(BitmapValue, KindsRoundTripThroughTheArchive) {
    CDib small;
    SmallDib(small);
    // Kinds 1 and 2 carry the image in the archive, kind 3 carries a link from which the image is
    // loaded again, and kinds 0 and 5 come back without an image.
    const struct {
        int kind;
        std::string link;
        bool keepsImage;
    } cases[] = {{0, "", false}, {1, "", true}, {2, "", true}, {3, "*27915", true}, {5, "", false}};
    for (const auto& c : cases) {
        CExtDib v;
        if (c.kind == 3) {
            ASSERT_TRUE(v.Load(c.link, 3));
        } else {
            CExtDib source;
            source.SetBlock(small.GetBlock());
            CArchive store;
            // Builds the record by hand in its stored order: tag, kind, link, one byte,
            // transparent colour, and for kinds 1 and 2 the image block.
            store << DWORD(0xBACDCD00) << WORD(c.kind);
            store.WriteString(c.link);
            store << BYTE(0) << DWORD(RGB(1, 2, 3));
            // The qualified call writes just the "BA" block. An unqualified one would select the
            // CExtDib version and nest a whole value record inside this one.
            if (c.kind == 1 || c.kind == 2) source.CDib::Serialize(store);
            CArchive load(store.GetBuffer());
            v.Serialize(load);
            EXPECT_EQ(load.GetRemaining(), 0u) << c.kind;
            // Gives these kinds an image that storing must leave out. Without it the check that
            // back is empty would prove nothing.
            if (c.kind == 0 || c.kind == 5) v.SetBlock(small.GetBlock()); // the program's image
        }
        const std::vector<BYTE> bytes = Stored(v);
        CArchive in(bytes);
        CExtDib back;
        back.Serialize(in);
        EXPECT_EQ(in.GetRemaining(), 0u) << c.kind;
        EXPECT_EQ(back.GetKind(), c.kind);
        EXPECT_EQ(back.GetLink(), c.link);
        EXPECT_EQ(back.GetTransparentColour(), v.GetTransparentColour());
        EXPECT_EQ(!back.IsEmpty(), c.keepsImage) << c.kind;
        EXPECT_EQ(Stored(back), bytes) << "re-written byte for byte, kind " << c.kind;
        // For kinds 0 and 5 v holds an image that back does not, so equality is asked only where
        // the image survives.
        if (c.keepsImage) {
            EXPECT_TRUE(back.IsEqual(v)) << c.kind;
        }
    }
}

TEST(BitmapValue, LinksPlaceholderEqualityAndAssign) {
    CExtDib notFound;
    ASSERT_TRUE(notFound.Load("*27915", 5));
    EXPECT_EQ(notFound.GetDimensions(), CSize(40, 28));
    EXPECT_EQ(notFound.GetBitCount(), 4);
    CExtDib byName;
    EXPECT_TRUE(byName.Load("*27915", 5));
    EXPECT_TRUE(byName.IsEqual(notFound));
    CExtDib missing;
    EXPECT_FALSE(missing.Load("*31999", 5)) << "no such program bitmap";
    EXPECT_FALSE(missing.Load("no-such-file.bmp", 3));
    EXPECT_EQ(missing.GetKind(), 0) << "a failed load changes nothing";

    // A linked file in the image folder; the link is kept when the file is gone.
    const std::string folder = GetFormSettings()->ImageFolder;
    // The settings object is shared, so the folder is put back at the end of this section. Only
    // EXPECT checks stand in between, since a failing ASSERT would return early and leave the
    // changed folder to later tests.
    GetFormSettings()->ImageFolder = FixturePath("formmodel");
    CExtDib linked;
    EXPECT_TRUE(linked.Load("allcolours.ico", 3));
    EXPECT_EQ(linked.GetTransparentColour(), RGB(0, 0, 0)) << "an icon's standard colour";
    EXPECT_TRUE(linked.HasTransparentColour());
    CArchive store;
    CExtDib gone;
    store << DWORD(0xBACDCD00) << WORD(3);
    store.WriteString("gone.bmp");
    store << BYTE(0) << DWORD(0xFFFFFFFF);
    CArchive load(store.GetBuffer());
    // Loading a link whose file does not exist is no error: kind and link are kept, so that
    // storing the value again does not lose them.
    gone.Serialize(load);
    EXPECT_EQ(gone.GetKind(), 3);
    EXPECT_EQ(gone.GetLink(), "gone.bmp");
    EXPECT_TRUE(gone.IsEmpty()) << "drawn as the placeholder";
    EXPECT_TRUE(gone.ShowsPlaceholder());
    GetFormSettings()->ImageFolder = folder;

    CExtDib copy;
    copy.Assign(linked);
    EXPECT_TRUE(copy.IsEqual(linked));
    EXPECT_FALSE(copy.IsDifferent(linked));
    // The images are still the same, so the difference found next comes from the transparent
    // colour alone.
    copy.SetTransparentColour(RGB(1, 1, 1));
    EXPECT_TRUE(copy.IsDifferent(linked));
    CExtDib none;
    // Kind stays 0 although an image is set. Assign does not copy that image, and IsEqual must
    // ignore it, or none would differ from its own copy.
    none.SetBlock(notFound.GetBlock());
    CExtDib noneCopy;
    noneCopy.Assign(none);
    EXPECT_TRUE(noneCopy.IsEmpty()) << "kind 0 copies as an empty image";
    EXPECT_TRUE(noneCopy.IsEqual(none)) << "and compares without images";

    // This form starts directly with the kind, without the leading tag, and ends after the single
    // byte, so there is no colour to read.
    CArchive untagged([] {
        CArchive a;
        a << WORD(0);
        a.WriteString("");
        a << BYTE(0);
        return a.GetBuffer();
    }());
    CExtDib old;
    old.SetTransparentColour(RGB(9, 9, 9));
    old.Serialize(untagged);
    EXPECT_EQ(old.GetTransparentColour(), RGB(9, 9, 9)) << "untagged data has no colour";
}

TEST(DibMutation, DamagedBlocksAndIconsNeverReadOutside) {
    CDib small;
    SmallDib(small);
    CDib rle;
    ASSERT_TRUE(rle.CreateFromPixels(
        Indexed(6, 3, {0, 1, 2}, {0, 0, 1, 2, 1, 0, 2, 2, 2, 2, 2, 1, 0, 1, 0, 1, 0, 1}), 4, TRUE));
    // Each seed must have at least one byte, because the edit position is taken modulo the size.
    const std::vector<std::vector<BYTE>> seeds = {small.GetBlock(), rle.GetBlock(),
                                                  ReadFile(FixturePath("formmodel/allcolours.ico")),
                                                  ReadFile(FixturePath("formmodel/opaque.ico"))};
    // The fixed seed and the plain modulo arithmetic repeat the same sequence in every run, so a
    // failing round can be reproduced.
    std::mt19937 random(42);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<BYTE> bytes = seeds[std::size_t(round) % seeds.size()];
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // Drawn anew for each edit because an earlier one may have shortened the data.
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0:
                bytes[at] = BYTE(random());
                break;
            case 1:
                bytes[at] ^= BYTE(1u << (random() % 8));
                break;
            default:
                // Cuts the data at the chosen position but keeps at least one byte, so the next
                // modulo never divides by zero.
                bytes.resize(std::max<std::size_t>(1, at));
                break;
            }
        }
        CDib dib;
        COLORREF transparent = 0;
        if (dib.ReadData(bytes, &transparent)) {
            ++accepted;
            CDib result, mask;
            CPoint origin;
            // Opposite sides of this shape are both (5, 1) and (1, 5), a slanted parallelogram.
            // The return value is ignored because accepted run-length images are refused here;
            // what matters is that no read leaves the block, which shows as a crash or in a memory
            // checker.
            dib.StretchCopy(0, 0, 5, 1, 1, 5, 6, 6, result, mask, origin);
        }
        CArchive store;
        // The same bytes go through the archive path too. Its length field is correct, so the
        // whole block must be consumed whether or not its content is accepted.
        store << CDib::kBlockTag << DWORD(bytes.size());
        store.Write(bytes.data(), bytes.size());
        CArchive load(store.GetBuffer());
        CExtDib value;
        value.CDib::Serialize(load);
        EXPECT_EQ(load.GetRemaining(), 0u);
    }
    // Guards against a run in which every input was refused, as StretchCopy would then never have
    // been tried on damaged data.
    EXPECT_GT(accepted, 0);
}
