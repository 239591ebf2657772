#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "model/bmp.h"
#include "model/cursor.h"
#include "model/graphic.h"
#include "model/icon.h"
#include "tests/model/image_builders.h"
#include "tests/support/fakes.h"

using namespace imagetest;

namespace {

std::vector<BYTE> Bytes(const CGraphic& g) {
    return std::vector<BYTE>(g.GetData(), g.GetData() + g.GetDataSize());
}

// Colour of pixel (x, y), counted from the top-left, in a BGRA buffer of the given width.
COLORREF At(const std::vector<BYTE>& bgra, int width, int x, int y) {
    const BYTE* p = &bgra[(std::size_t(y) * width + x) * 4];
    return graphic::MakeColour(p[2], p[1], p[0]);
}

} // namespace

TEST(BitmapImage, SeveralDepthsShowAndWriteBackUnchanged) {
    CTestApp app;
    struct Case {
        WORD bits;
        std::size_t palette;
    };
    for (Case c : {Case{1, 2}, Case{4, 16}, Case{8, 256}, Case{16, 0}, Case{24, 0}, Case{32, 0}}) {
        SCOPED_TRACE(c.bits);
        auto bytes = MakeBmp(13, 7, c.bits, GreyPalette(c.palette));
        CBMP bmp(bytes);
        EXPECT_TRUE(bmp.Validate()) << bmp.GetProblem();
        LONG w, h;
        bmp.GetSize(w, h);
        EXPECT_EQ(13, w);
        EXPECT_EQ(7, h);
        EXPECT_EQ(c.bits, bmp.GetBitCount());
        auto dib = bmp.CreateBitmapInfo(CAppRun());
        ASSERT_TRUE(dib);
        EXPECT_EQ(c.palette * 4, dib->colours.size());
        EXPECT_EQ(13u * 7 * 4, dib->ToBgra().size());
        EXPECT_EQ(bytes, Bytes(bmp)) << "showing changed the bytes";
        EXPECT_TRUE(bmp.SetBitmap(*dib));
        EXPECT_EQ(bytes, Bytes(bmp)) << "writing back the unchanged pixels changed the bytes";
    }
    EXPECT_TRUE(app.fakePrompts.shown.empty());
}

TEST(BitmapImage, PixelsAndColourTable) {
    CTestApp app;
    // 8 bits with 16 used colours: a 64-byte table; pixel value = row index.
    auto bytes = MakeBmp(4, 3, 8, GreyPalette(16), 16, 0, [](std::size_t i) { return BYTE(i / 4); });
    CBMP bmp(bytes);
    ASSERT_TRUE(bmp.Validate());
    auto dib = bmp.CreateBitmapInfo(CAppRun());
    ASSERT_TRUE(dib);
    EXPECT_EQ(64u, dib->colours.size());
    auto bgra = dib->ToBgra();
    // Bottom-up rows: the top row shown is the last stored row (value 2).
    EXPECT_EQ(dib->GetColour(2), At(bgra, 4, 0, 0));
    EXPECT_EQ(dib->GetColour(0), At(bgra, 4, 3, 2));

    // 24 bits: no colour table, the header alone.
    auto rgb = MakeBmp(2, 1, 24, {}, 0, 0, [](std::size_t i) {
        return BYTE(i == 0 ? 0x10 : i == 1 ? 0x20 : i == 2 ? 0x30 : 0);
    });
    CBMP b24(rgb);
    ASSERT_TRUE(b24.Validate());
    auto d24 = b24.CreateBitmapInfo(CAppRun());
    ASSERT_TRUE(d24);
    EXPECT_TRUE(d24->colours.empty());
    EXPECT_EQ(graphic::MakeColour(0x30, 0x20, 0x10), At(d24->ToBgra(), 2, 0, 0));
}

TEST(BitmapImage, RunLengthBitmapIsValidButCannotBeShown) {
    CTestApp app;
    auto bytes = MakeBmp(8, 8, 8, GreyPalette(256), 0, 1, nullptr, 10);
    CBMP bmp(bytes);
    EXPECT_TRUE(bmp.Validate());
    EXPECT_FALSE(bmp.CreateBitmapInfo(CAppRun()));
    EXPECT_EQ(std::vector<std::string>{"Bitmap creation failed!"}, app.fakePrompts.shown);
    EXPECT_EQ(std::vector<std::string>{"Unsupported Bitmap format!"}, app.output.Texts(OutputPane::Log));
    EXPECT_EQ(bytes, Bytes(bmp));
}

TEST(BitmapImage, ValidateLimitsAndBrokenLayouts) {
    CTestApp app;
    EXPECT_FALSE(CBMP(MakeBmp(1601, 2, 24, {})).Validate());
    EXPECT_FALSE(CBMP(MakeBmp(2, 1601, 24, {})).Validate());
    EXPECT_TRUE(CBMP(MakeBmp(1600, 1, 1, GreyPalette(2))).Validate());
    auto planes = MakeBmp(2, 2, 24, {});
    planes[26] = 2;
    EXPECT_FALSE(CBMP(planes).Validate());
    auto deep = MakeBmp(2, 2, 24, {});
    deep[28] = 33;
    EXPECT_FALSE(CBMP(deep).Validate());
    // Pixel bits cut short, pixel offset beyond the end, header cut short: refused, bytes kept.
    auto shortBits = MakeBmp(16, 16, 24, {});
    shortBits.resize(shortBits.size() - 1);
    CBMP s(shortBits);
    EXPECT_FALSE(s.Validate());
    EXPECT_FALSE(s.GetProblem().empty());
    EXPECT_EQ(shortBits, Bytes(s));
    auto farOffset = MakeBmp(2, 2, 24, {});
    Put32(farOffset, 10, 100000);
    EXPECT_FALSE(CBMP(farOffset).Validate());
    EXPECT_FALSE(CBMP(farOffset).CreateBitmapInfo(CAppRun()));
    // The most negative height (a top-down image of 2^31 rows) is refused without overflow.
    auto lowest = MakeBmp(2, 2, 24, {});
    Put32(lowest, 22, 0x80000000u);
    EXPECT_FALSE(CBMP(lowest).Validate());
    EXPECT_FALSE(CBMP(lowest).CreateBitmapInfo(CAppRun()));
    std::vector<BYTE> stub(30, 0);
    CBMP tiny(stub);
    EXPECT_FALSE(tiny.Validate());
    EXPECT_FALSE(tiny.CreateBitmapInfo(CAppRun()));
    EXPECT_EQ(stub, Bytes(tiny));
}

TEST(BitmapImage, EditedBitmapOfAnotherSizeRebuildsTheFile) {
    CTestApp app;
    CBMP bmp(MakeBmp(4, 4, 4, ClassicPalette16()));
    auto dib = bmp.CreateBitmapInfo(CAppRun());
    ASSERT_TRUE(dib);
    CDibBitmap bigger = *dib;
    bigger.width = 9;
    bigger.height = 5;
    bigger.bits.assign(bigger.ImageSize(), 0x6F);
    ASSERT_TRUE(bmp.SetBitmap(bigger));
    auto data = Bytes(bmp);
    EXPECT_EQ('B', data[0]);
    EXPECT_EQ(14u + 40 + 64 + 5 * 8, data.size());
    EXPECT_EQ(data.size(), std::size_t(data[2] | data[3] << 8));
    EXPECT_EQ(14u + 40 + 64, std::size_t(data[10]));
    EXPECT_TRUE(bmp.Validate());
    LONG w, h;
    bmp.GetSize(w, h);
    EXPECT_EQ(9, w);
    EXPECT_EQ(5, h);
    auto again = bmp.CreateBitmapInfo(CAppRun());
    ASSERT_TRUE(again);
    EXPECT_EQ(bigger.bits, again->bits);

    CDibBitmap otherDepth = *again;
    otherDepth.bitCount = 8;
    otherDepth.bits.assign(otherDepth.ImageSize(), 0);
    auto before = Bytes(bmp);
    EXPECT_FALSE(bmp.SetBitmap(otherDepth));
    EXPECT_EQ(before, Bytes(bmp));
}

namespace {

// A 16-colour 16x16 icon (teal in the palette, left half masked), an 8-bit 32x32 image and a 32-bit one.
std::vector<BYTE> SampleIcon(bool doubled = false) {
    IconImage four{16,
                   16,
                   4,
                   ClassicPalette16(),
                   [](std::size_t i) { return BYTE(0x9A + i % 3); },
                   [](std::size_t i) { return BYTE(i % 4 == 0 ? 0xFF : 0x00); }};
    four.doubledHeightInEntry = doubled;
    IconImage eight{
        32, 32, 8, GreyPalette(256), nullptr, [](std::size_t i) { return BYTE(i % 4 == 3 ? 0x0F : 0); }};
    IconImage truecolour{32, 32, 32, {}, nullptr, [](std::size_t i) { return BYTE(i % 4 == 0 ? 0x80 : 0); }};
    return MakeIconFile(false, {four, eight, truecolour});
}

std::vector<BYTE> SampleCursor() {
    // Monochrome 32x32 with the black-and-white table: first stored row set, first column masked above it.
    IconImage mono{32,
                   32,
                   1,
                   {{0, 0, 0}, {255, 255, 255}},
                   [](std::size_t i) { return BYTE(i < 4 ? 0xFF : 0x00); },
                   [](std::size_t i) { return BYTE(i >= 4 && i % 4 == 0 ? 0x80 : 0x00); },
                   5,
                   7};
    return MakeIconFile(true, {mono});
}

} // namespace

TEST(IconImage, ShowsEveryDepthWithoutChangingTheBytes) {
    CTestApp app;
    auto bytes = SampleIcon();
    CIcon icon(bytes);
    EXPECT_TRUE(icon.Validate()) << icon.GetProblem();
    EXPECT_EQ(3, icon.GetImageCount());
    LONG w, h;
    icon.GetImageSize(2, w, h);
    EXPECT_EQ(32, w);
    EXPECT_EQ(32, h);
    EXPECT_EQ(4, icon.GetImageBitCount(1));
    EXPECT_EQ(32, icon.GetImageBitCount(3));

    auto d1 = icon.CreateImageBitmap(CAppRun(), 1);
    ASSERT_TRUE(d1);
    EXPECT_EQ(graphic::kTeal, icon.GetTransparentColour(1));
    auto bgra = d1->ToBgra();
    // Mask byte 0 of every stored row is 0xFF: the left eight columns are masked.
    EXPECT_EQ(graphic::kTeal, At(bgra, 16, 0, 0));
    EXPECT_EQ(graphic::kTeal, At(bgra, 16, 7, 15));
    EXPECT_NE(graphic::kTeal, At(bgra, 16, 8, 0));
    // The 8-bit grey palette has no teal: masked pixels take the corner pixel's colour.
    auto d2 = icon.CreateImageBitmap(CAppRun(), 2);
    ASSERT_TRUE(d2);
    EXPECT_EQ(d2->GetColour(d2->bits[0]), icon.GetTransparentColour(2));
    EXPECT_TRUE(app.fakePrompts.shown.empty());
    // True colour: shown without a message, the masked first column in teal.
    auto d3 = icon.CreateImageBitmap(CAppRun(), 3);
    ASSERT_TRUE(d3);
    EXPECT_EQ(32, d3->bitCount);
    EXPECT_TRUE(app.fakePrompts.shown.empty());
    EXPECT_EQ(graphic::kTeal, icon.GetTransparentColour(3));
    EXPECT_EQ(graphic::kTeal, At(d3->ToBgra(), 32, 0, 0));
    EXPECT_NE(graphic::kTeal, At(d3->ToBgra(), 32, 1, 0));

    EXPECT_EQ(bytes, Bytes(icon)) << "showing changed the bytes";
    EXPECT_TRUE(icon.IsSame(CIcon(bytes)));
    EXPECT_FALSE(icon.IsSame(CCursor(bytes)));
    // Bad indexes are refused.
    EXPECT_FALSE(icon.CreateImageBitmap(CAppRun(), 0));
    EXPECT_FALSE(icon.CreateImageBitmap(CAppRun(), 4));
    EXPECT_EQ(0, icon.GetImageBitCount(4));
    EXPECT_EQ(0u, icon.GetTransparentColour(0));
    icon.GetImageSize(0, w, h);
    EXPECT_EQ(0, w + h);
}

TEST(IconImage, TrueColourImagesAreShownWithoutAMessage) {
    // A 16-bit image cannot hold teal exactly: it is shown as stored, without a marker colour.
    struct Case {
        WORD depth;
        bool marked;
    } cases[] = {{24, true}, {32, true}, {16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        CTestApp app;
        // 8x8, every colour byte 0x40, the right half of every row masked.
        IconImage image{8,
                        8,
                        c.depth,
                        {},
                        [](std::size_t) { return BYTE(0x40); },
                        [](std::size_t i) { return BYTE(i % 4 == 0 ? 0x0F : 0x00); }};
        const auto bytes = MakeIconFile(false, {image});
        CIcon icon(bytes);
        ASSERT_TRUE(icon.Validate()) << icon.GetProblem();
        auto dib = icon.CreateImageBitmap(CAppRun(), 1);
        ASSERT_TRUE(dib);
        EXPECT_TRUE(app.fakePrompts.shown.empty());
        EXPECT_EQ(c.marked ? graphic::kTeal : graphic::kNoColour, icon.GetTransparentColour(1));
        const auto bgra = dib->ToBgra();
        ASSERT_EQ(8u * 8u * 4u, bgra.size());
        for (int y = 0; y < 8; ++y) {
            EXPECT_EQ(At(bgra, 8, 3, y), At(bgra, 8, 0, y));
            EXPECT_NE(graphic::kTeal, At(bgra, 8, 3, y));
            EXPECT_EQ(c.marked, At(bgra, 8, 4, y) == graphic::kTeal);
            EXPECT_EQ(c.marked, At(bgra, 8, 7, y) == graphic::kTeal);
        }
        EXPECT_EQ(bytes, Bytes(icon)) << "showing changed the bytes";
    }
}

TEST(IconImage, WriteBackOfShownImagesKeepsTheirBytes) {
    CTestApp app;
    auto bytes = SampleIcon();
    CIcon icon(bytes);
    // The 8-bit image: its colour bits as shown carry the marker; writing the stored form back is exact.
    auto d = icon.CreateImageBitmap(CAppRun(), 2);
    ASSERT_TRUE(d);
    CDibBitmap stored = *d;
    const std::size_t colourAt = 6 + 3 * 16 + (40 + 64 + 16 * 8 + 16 * 4) + 40 + 1024;
    stored.bits.assign(bytes.begin() + colourAt, bytes.begin() + colourAt + 32 * 32);
    EXPECT_TRUE(icon.SetImageColor(2, stored));
    EXPECT_EQ(bytes, Bytes(icon));
    // An edited pixel reaches the stored colour bits.
    stored.bits[5] = 0x42;
    EXPECT_TRUE(icon.SetImageColor(2, stored));
    EXPECT_EQ(0x42, icon.GetData()[colourAt + 5]);
    // A bitmap of another width or depth is refused and changes nothing.
    auto before = Bytes(icon);
    CDibBitmap wrong = stored;
    wrong.bitCount = 4;
    EXPECT_FALSE(icon.SetImageColor(2, wrong));
    wrong = stored;
    wrong.width = 16;
    EXPECT_FALSE(icon.SetImageColor(2, wrong));
    EXPECT_EQ(before, Bytes(icon));
}

TEST(IconImage, NewMaskPaintsMaskedPixelsBlackInStorage) {
    CTestApp app;
    CIcon icon(SampleIcon());
    CDibBitmap mask;
    mask.width = 16;
    mask.height = 16;
    mask.bitCount = 1;
    mask.colours = {0, 0, 0, 0, 255, 255, 255, 0};
    mask.bits.assign(mask.ImageSize(), 0);
    mask.bits[0] = 0x80; // pixel (0, 0) only
    ASSERT_TRUE(icon.SetImageMask(CAppRun(), 1, mask));
    const std::size_t colourAt = 6 + 3 * 16 + 40 + 64;
    EXPECT_EQ(0x0, icon.GetData()[colourAt] >> 4) << "black is index 0 of the classic palette";
    EXPECT_EQ(0x80, icon.GetData()[colourAt + 16 * 8]);
    mask.bits.pop_back();
    EXPECT_FALSE(icon.SetImageMask(CAppRun(), 1, mask));
    mask.bits.push_back(0);
    mask.bitCount = 4;
    EXPECT_FALSE(icon.SetImageMask(CAppRun(), 1, mask));
}

TEST(IconImage, DoubledDirectoryHeightIsCorrected) {
    CTestApp app;
    CIcon icon(SampleIcon(true));
    EXPECT_EQ(16, icon.GetData()[6 + 1]);
    EXPECT_TRUE(icon.Validate());
    EXPECT_TRUE(icon.CreateImageBitmap(CAppRun(), 1));
}

TEST(CursorImage, MonochromeShownAtFourBitsAndConvertedBack) {
    CTestApp app;
    auto bytes = SampleCursor();
    CCursor cursor(bytes);
    ASSERT_TRUE(cursor.Validate()) << cursor.GetProblem();
    auto d = cursor.CreateImageBitmap(CAppRun(), 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(4, d->bitCount);
    EXPECT_EQ(64u, d->colours.size());
    EXPECT_EQ(graphic::kTeal, cursor.GetTransparentColour(1));
    auto bgra = d->ToBgra();
    EXPECT_EQ(graphic::kTeal, At(bgra, 32, 0, 30)) << "masked first column";
    EXPECT_EQ(graphic::kWhite, At(bgra, 32, 0, 31)) << "set colour bit shows white";
    EXPECT_EQ(graphic::kBlack, At(bgra, 32, 5, 10));
    EXPECT_EQ(bytes, Bytes(cursor));
    // Back unchanged; then one pixel painted white in the editor sets its colour bit.
    ASSERT_TRUE(cursor.SetImageColor(1, *d));
    EXPECT_EQ(bytes, Bytes(cursor));
    CDibBitmap edited = *d;
    edited.bits[16 * 10 + 1] = 0x01; // stored row 10, pixels 2 (index 0) and 3 (white)
    ASSERT_TRUE(cursor.SetImageColor(1, edited));
    const std::size_t colourAt = 6 + 16 + 40 + 8;
    EXPECT_EQ(0x10, cursor.GetData()[colourAt + 4 * 10]);
    // A pixel left teal (masked) clears its colour bit.
    edited.bits[0] = 0xFF;
    ASSERT_TRUE(cursor.SetImageColor(1, edited));
    EXPECT_EQ(0x3F, cursor.GetData()[colourAt]) << "pixels 0 and 1";
}

TEST(CursorImage, Hotspot) {
    CTestApp app;
    CCursor cursor(SampleCursor());
    int x = -1, y = -1;
    EXPECT_TRUE(cursor.GetHotspot(1, x, y));
    EXPECT_EQ(5, x);
    EXPECT_EQ(7, y);
    EXPECT_FALSE(cursor.SetHotspot(1, 32, 0));
    EXPECT_FALSE(cursor.SetHotspot(1, 0, -1));
    EXPECT_TRUE(cursor.SetHotspot(1, 31, 31));
    EXPECT_TRUE(cursor.GetHotspot(1, x, y));
    EXPECT_EQ(31, x + 0);
    EXPECT_EQ(31, y);
    EXPECT_FALSE(cursor.GetHotspot(2, x, y));
    EXPECT_EQ(0, x + y);
    EXPECT_FALSE(cursor.SetHotspot(0, 1, 1));
}

TEST(IconImage, BrokenDirectoriesAreRefusedAndKept) {
    CTestApp app;
    auto bytes = SampleIcon();
    // The directory claims more images than it holds.
    auto more = bytes;
    more[4] = 200;
    CIcon a(more);
    EXPECT_FALSE(a.Validate());
    EXPECT_EQ(more, Bytes(a));
    // An image size that runs past the end.
    auto big = bytes;
    Put32(big, 6 + 16 + 8, 0x7FFFFFF0);
    CIcon b(big);
    EXPECT_FALSE(b.Validate());
    EXPECT_TRUE(b.CreateImageBitmap(CAppRun(), 1));
    EXPECT_FALSE(b.CreateImageBitmap(CAppRun(), 2));
    EXPECT_FALSE(b.CreateImageBitmap(CAppRun(), 3));
    // A compressed image.
    auto packed = bytes;
    packed[6 + 48 + 16] = 1;
    EXPECT_FALSE(CIcon(packed).Validate());
    // No images at all is valid.
    std::vector<BYTE> empty{0, 0, 1, 0, 0, 0};
    EXPECT_TRUE(CIcon(empty).Validate());
    EXPECT_FALSE(CIcon(std::vector<BYTE>{0, 0, 1}).Validate());
}

TEST(IconImage, LayoutAgreesWithIcotool) {
    if (std::system("command -v icotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "icotool is not installed";
    CTempDir dir;
    std::string path = dir.File("sample.ico");
    auto bytes = SampleIcon();
    WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
    std::string out = dir.File("list.txt");
    ASSERT_EQ(0, std::system(("icotool -l '" + path + "' > '" + out + "' 2>&1").c_str()));
    std::string listing = ReadFileBytes(out);
    EXPECT_NE(std::string::npos, listing.find("--width=16 --height=16 --bit-depth=4")) << listing;
    EXPECT_NE(std::string::npos, listing.find("--width=32 --height=32 --bit-depth=32")) << listing;
}

// Truncated and bit-flipped images must never be read or written out of bounds (run under ASan).
TEST(ImageRobustness, MutatedBuffers) {
    CTestApp app;
    std::vector<std::pair<int, std::vector<BYTE>>> samples = {
        {0, MakeBmp(7, 5, 1, GreyPalette(2))},
        {0, MakeBmp(9, 3, 4, ClassicPalette16())},
        {0, MakeBmp(5, 6, 8, GreyPalette(256))},
        {0, MakeBmp(3, 4, 24, {})},
        {0, MakeBmp(3, -4, 32, {})},
        {1, SampleIcon()},
        {2, SampleCursor()},
    };
    std::mt19937 rng(20261217);
    auto exercise = [&](int kind, std::vector<BYTE> data) {
        std::unique_ptr<CGraphic> g;
        if (kind == 0)
            g = std::make_unique<CBMP>(std::move(data));
        else if (kind == 1)
            g = std::make_unique<CIcon>(std::move(data));
        else
            g = std::make_unique<CCursor>(std::move(data));
        g->Validate();
        auto original = Bytes(*g);
        if (auto* bmp = dynamic_cast<CBMP*>(g.get())) {
            LONG w, h;
            bmp->GetSize(w, h);
            if (auto dib = bmp->CreateBitmapInfo(CAppRun())) {
                dib->ToBgra();
                bmp->SetBitmap(*dib);
            }
        } else {
            auto* ic = static_cast<CIconCursor*>(g.get());
            for (int i = 0; i <= ic->GetImageCount() + 1 && i < 8; ++i) {
                LONG w, h;
                ic->GetImageSize(i, w, h);
                int x, y;
                ic->GetHotspot(i, x, y);
                if (auto dib = ic->CreateImageBitmap(CAppRun(), i)) {
                    dib->ToBgra();
                    ic->SetImageColor(i, *dib);
                    CDibBitmap mask = *dib;
                    mask.bitCount = 1;
                    mask.bits.assign(mask.ImageSize(), 0xA5);
                    ic->SetImageMask(CAppRun(), i, mask);
                }
            }
        }
        auto clone = g->Clone();
        EXPECT_EQ(Bytes(*g), Bytes(*clone));
        EXPECT_EQ(original.size(), std::size_t(g->GetDataSize()) == 0 ? 0 : original.size());
    };
    int runs = 0;
    for (auto& [kind, bytes] : samples) {
        const std::size_t step = std::max<std::size_t>(1, bytes.size() / 300);
        for (std::size_t len = 0; len < bytes.size(); len += step, ++runs)
            exercise(kind, std::vector<BYTE>(bytes.begin(), bytes.begin() + std::ptrdiff_t(len)));
        for (int n = 0; n < 1000; ++n, ++runs) {
            auto m = bytes;
            const int flips = 1 + int(rng() % 4);
            for (int f = 0; f < flips; ++f) {
                // Most flips land in the headers and directories, where they do the most harm.
                std::size_t at =
                    (rng() % 2) ? rng() % std::min<std::size_t>(m.size(), 120) : rng() % m.size();
                m[at] ^= BYTE(1u << (rng() % 8));
            }
            exercise(kind, std::move(m));
        }
    }
    EXPECT_GT(runs, 3000);
}

// Icons and cursors of every depth: shown, then their colours and masks written back as stored, leave
// the bytes as they were.
TEST(IconImage, EveryDepthWrittenBackUnchanged) {
    CTestApp app;
    for (bool cursor : {false, true}) {
        for (WORD bits : {WORD(1), WORD(4), WORD(8), WORD(24), WORD(32)}) {
            SCOPED_TRACE(std::to_string(bits) + (cursor ? " cursor" : " icon"));
            const int w = 32, h = 16;
            const std::size_t stride = Stride(w, bits), maskStride = Stride(w, 1);
            Palette palette = bits == 1   ? Palette{{0, 0, 0}, {255, 255, 255}}
                              : bits <= 8 ? GreyPalette(std::size_t(1) << bits)
                                          : Palette{};
            // The first eight pixels of every row are masked and black underneath.
            IconImage im{w,
                         h,
                         bits,
                         palette,
                         [=](std::size_t i) { return BYTE(i % stride < bits ? 0 : i * 7 + 3); },
                         [=](std::size_t i) { return BYTE(i % maskStride == 0 ? 0xFF : 0); },
                         3,
                         4};
            auto bytes = MakeIconFile(cursor, {im, im});
            std::unique_ptr<CIconCursor> g;
            if (cursor)
                g = std::make_unique<CCursor>(bytes);
            else
                g = std::make_unique<CIcon>(bytes);
            ASSERT_TRUE(g->Validate()) << g->GetProblem();
            for (int index : {1, 2}) {
                auto d = g->CreateImageBitmap(CAppRun(), index);
                ASSERT_TRUE(d);
                EXPECT_EQ(std::size_t(w) * h * 4, d->ToBgra().size());
                const std::size_t at =
                    6 + 32 + (index - 1) * (bytes.size() - 38) / 2 + 40 + (bits <= 8 ? 4u << bits : 0);
                CDibBitmap colours = *d;
                if (bits != 1) colours.bits.assign(bytes.begin() + at, bytes.begin() + at + stride * h);
                EXPECT_TRUE(g->SetImageColor(index, colours));
                CDibBitmap mask;
                mask.width = w;
                mask.height = h;
                mask.bitCount = 1;
                mask.bits.assign(bytes.begin() + at + stride * h,
                                 bytes.begin() + at + stride * h + maskStride * h);
                EXPECT_TRUE(g->SetImageMask(CAppRun(), index, mask));
            }
            EXPECT_EQ(bytes, Bytes(*g));
        }
    }
}

namespace {

// The bytes of a PNG image as an icon holds it: the signature, the IHDR chunk of the size and the
// depth given, and a body that stands for the compressed pixels (never decoded).
std::vector<BYTE> PngImage(DWORD width, DWORD height, BYTE bitDepth, BYTE colourType) {
    std::vector<BYTE> v = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (DWORD value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            v.push_back(BYTE(value >> shift));
    v.insert(v.end(), {bitDepth, colourType, 0, 0, 0, 0x12, 0x34, 0x56, 0x78});
    for (int i = 0; i < 40; ++i)
        v.push_back(BYTE(i * 7));
    return v;
}

// An icon file of a 16 by 16 image in 4 bits followed by `png` as its second image.
std::vector<BYTE> IconWithPng(const std::vector<BYTE>& png) {
    std::vector<BYTE> v = MakeIconFile(false, {{16, 16, 4, ClassicPalette16(), nullptr, nullptr}});
    Put16(v, 4, 2);
    v.insert(v.begin() + 6 + 16, 16, 0); // the second directory entry
    Put32(v, 6 + 12, DWORD(6 + 32));
    const std::size_t at = v.size();
    Put16(v, 6 + 16 + 4, 1);
    Put16(v, 6 + 16 + 6, 32);
    Put32(v, 6 + 16 + 8, DWORD(png.size()));
    Put32(v, 6 + 16 + 12, DWORD(at));
    v.insert(v.end(), png.begin(), png.end());
    return v;
}

} // namespace

// Large icons hold PNG-compressed images: they are valid, keep their bytes, and take size and depth
// from the PNG header.
TEST(IconImage, PngImagesAreReadAndKeptByteForByte) {
    const std::vector<BYTE> bytes = IconWithPng(PngImage(256, 256, 8, 6));
    CIcon icon(bytes);
    ASSERT_TRUE(icon.Validate()) << icon.GetProblem();
    EXPECT_EQ(icon.GetImageCount(), 2);
    LONG width = 0, height = 0;
    icon.GetImageSize(2, width, height);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
    EXPECT_EQ(icon.GetImageBitCount(2), 32);
    icon.GetImageSize(1, width, height);
    EXPECT_EQ(width, 16);
    EXPECT_NE(icon.CreateImageBitmap(CAppRun(), 1), nullptr);
    EXPECT_EQ(Bytes(icon), bytes);

    // A PNG image of a palette, and refused ones: out of range, a colour type PNG does not have.
    CIcon palette(IconWithPng(PngImage(48, 48, 8, 3)));
    EXPECT_TRUE(palette.Validate());
    EXPECT_EQ(palette.GetImageBitCount(2), 8);
    CIcon huge(IconWithPng(PngImage(100000, 16, 8, 6)));
    EXPECT_FALSE(huge.Validate());
    CIcon badType(IconWithPng(PngImage(32, 32, 8, 5)));
    EXPECT_FALSE(badType.Validate());
    std::vector<BYTE> cut = IconWithPng(PngImage(32, 32, 8, 6));
    cut.resize(cut.size() - 50);
    CIcon truncated(cut);
    EXPECT_FALSE(truncated.Validate());
}
