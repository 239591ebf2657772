// Bitmaps on Qt: blocks made from QImages, read back by Qt and by an outside decoder (netpbm's
// bmptopnm), and bitmap values drawn: stretched, transparent, on a printer, greyed, as the placeholder.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <random>

#include "formmodel/ui/dibimage.h"
#include "platform/framework/painterdc.h"
#include "tests/formmodel/ui/formtest.h"
#include "tests/support/qt/screenshots.h"

namespace {

// Checks bitmap blocks in both directions: generated pictures are packed into a CDib and decoded
// again by Qt and by an external tool, and the pixels are compared. The drawing test prepares a
// pixmap from a bitmap value and paints it on small canvases, where single pixels show which rule
// was applied. The last test feeds randomly altered blocks to the decoder. Pattern supplies the
// input for both block tests, with the number of colours chosen to suit the bit depth.
QImage Pattern(QImage::Format format, int width, int height, int colours) {
    QImage rgb(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int k = (x / 2 + y * 3) % colours; // runs of two for the run-length coders
            rgb.setPixel(x, y, qRgb((k * 53) % 256, (k * 97) % 256, (k * 31) % 256));
        }
    if (format == QImage::Format_RGB32) return rgb;
    if (format == QImage::Format_Mono) return rgb.convertToFormat(format, Qt::ThresholdDither);
    // Threshold without dithering maps a pixel on its own and does not spread errors to its
    // neighbours, which would break up the runs of two.
    return rgb.convertToFormat(format, Qt::ThresholdDither | Qt::AvoidDither);
}

// The outside decoder's reading of a block, or a null image when the tool is not installed.
QImage OutsideDecode(const CDib& dib, QString* problem) {
    const QString tool = QStandardPaths::findExecutable("bmptopnm");
    if (tool.isEmpty()) {
        *problem = "bmptopnm is not installed (scripts/setup installs netpbm)";
        return {};
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("block.bmp");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(dib.GetBlock().data()), qint64(dib.GetLength()));
    // Closing writes out what is still buffered, so the tool finds the complete block on disk.
    file.close();
    QProcess process;
    process.start(tool, {path});
    // Waits at most ten seconds, so a tool that hangs cannot hold up the test run for good.
    process.waitForFinished(10000);
    const QByteArray out = process.readAllStandardOutput();
    if (process.exitCode() != 0) *problem = QString::fromLocal8Bit(process.readAllStandardError());
    // The tool writes a portable bitmap to its standard output, and Qt recognises the format from
    // its header. Output that cannot be read gives a null image, which then fails the size
    // comparison.
    return QImage::fromData(out);
}

bool SamePixels(const QImage& a, const QImage& b) {
    // Must come first, because the loops below use the first image's size to read from both.
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

} // namespace

TEST(DibFromImage, FormatsReadBackByQtAndAnOutsideDecoder) {
    // Odd sizes exercise row padding: 5 pixels of 24 bits are 15 bytes, stored as 16. The 7 by 5
    // pattern has k from 0 to 3 + 12 = 15, just the 16 colours that 4 bits can index. The 300 wide
    // row is longer than 255, the largest count a single byte of run-length code holds.
    const struct {
        const char* name;
        QImage image;
        // Zero takes the depth from the image: 1 for mono, 8 for indexed and 24 for RGB32.
        int bitCount;
        BOOL rle;
        int expectedBits;
        DWORD compression;
    } cases[] = {
        {"1 bit", Pattern(QImage::Format_Mono, 9, 3, 2), 0, FALSE, 1, BI_RGB},
        {"4 bits", Pattern(QImage::Format_RGB32, 7, 5, 16), 4, FALSE, 4, BI_RGB},
        {"8 bits", Pattern(QImage::Format_Indexed8, 13, 4, 40), 0, FALSE, 8, BI_RGB},
        {"24 bits", Pattern(QImage::Format_RGB32, 5, 3, 15), 0, FALSE, 24, BI_RGB},
        {"RLE4", Pattern(QImage::Format_RGB32, 11, 4, 5), 4, TRUE, 4, BI_RLE4},
        {"RLE8", Pattern(QImage::Format_Indexed8, 300, 3, 60), 8, TRUE, 8, BI_RLE8},
        {"1x1 1 bit", Pattern(QImage::Format_Mono, 1, 1, 2), 1, FALSE, 1, BI_RGB},
    };
    for (const auto& c : cases) {
        CDib dib;
        ASSERT_TRUE(CreateFromBitmap(dib, c.image, c.bitCount, c.rle)) << c.name << dib.GetProblem();
        EXPECT_EQ(dib.GetBitCount(), c.expectedBits) << c.name;
        EXPECT_EQ(dib.GetCompression(), c.compression) << c.name;
        EXPECT_TRUE(SamePixels(DibToImage(dib), c.image)) << c.name << ": Qt's reading";
        QString problem;
        const QImage outside = OutsideDecode(dib, &problem);
        // Skipping leaves the whole test, so without the tool the later cases and the checks after
        // the loop do not run.
        if (outside.isNull() && problem.contains("not installed")) GTEST_SKIP() << problem.toStdString();
        EXPECT_TRUE(SamePixels(outside, c.image)) << c.name << ": bmptopnm: " << problem.toStdString();
    }
    CDib dib;
    EXPECT_FALSE(CreateFromBitmap(dib, QImage(), 24, FALSE)) << "no pixels";
    // The failed call leaves the block empty.
    EXPECT_TRUE(dib.IsEmpty());
    // Too many colours for 4 bits: the nearest standard colour.
    ASSERT_TRUE(CreateFromBitmap(dib, Pattern(QImage::Format_RGB32, 8, 8, 40), 4, FALSE));
    // This pattern has k from 0 to 3 + 21 = 24, so 25 colours for 16 places; creation still
    // succeeds at the requested depth.
    EXPECT_EQ(dib.GetBitCount(), 4);
}

TEST(DibDrawing, StretchTransparentPrinterGreyedAndPlaceholder) {
    // A 2 x 2 picture: red, white / white, blue; white is the transparent colour.
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(255, 255, 255));
    source.setPixel(0, 1, qRgb(255, 255, 255));
    source.setPixel(1, 1, qRgb(0, 0, 255));
    CExtDib value;
    ASSERT_TRUE(CreateFromBitmap(value, source, 24, FALSE));
    value.SetTransparentColour(RGB(255, 255, 255));
    std::unique_ptr<QPixmap> memory;
    CSize size;
    // Turns the value into a pixmap and gives its size; the drawing calls below reuse that pixmap.
    DrawDibWithPalette(&value, &size, memory, FALSE);
    ASSERT_TRUE(memory);
    EXPECT_EQ(size, CSize(2, 2));

    const auto draw = [&](bool printing, UINT flags, CSize destination) {
        QImage canvas(10, 10, QImage::Format_RGB32);
        // Green is not in the picture, so a green pixel means that nothing was painted there.
        canvas.fill(qRgb(0, 255, 0));
        QPainter painter(&canvas);
        CPainterDC dc(painter);
        dc.SetPrinting(printing);
        DrawBitmapLayout(value, memory.get(), CPoint(1, 1), destination, CSize(2, 2), RGB(128, 128, 128), dc,
                         flags, nullptr);
        return canvas;
    };
    const QRgb green = qRgb(0, 255, 0), red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255),
               white = qRgb(255, 255, 255), grey = qRgb(128, 128, 128);
    const QImage plain = draw(false, 0, CSize(2, 2));
    EXPECT_EQ(plain.pixel(1, 1), red);
    EXPECT_EQ(plain.pixel(2, 1), green) << "the transparent colour leaves the background";
    EXPECT_EQ(plain.pixel(2, 2), blue);
    // At twice the size a source pixel covers 2 by 2: red fills 1 to 2 both ways and blue 3 to 4.
    // Pixel (2, 2) touches the other colours, so smoothing would show there first.
    const QImage stretched = draw(false, 0, CSize(4, 4));
    EXPECT_EQ(stretched.pixel(2, 2), red) << "no smoothing";
    EXPECT_EQ(stretched.pixel(4, 4), blue);
    EXPECT_EQ(stretched.pixel(3, 2), green);
    // The greyed flag is passed on purpose, to show that printing overrides it.
    const QImage printed = draw(true, kBitmapGreyed, CSize(2, 2));
    EXPECT_EQ(printed.pixel(2, 1), white) << "opaque on a printer";
    EXPECT_EQ(printed.pixel(2, 2), blue) << "never greyed on a printer";
    const QImage greyed = draw(false, kBitmapGreyed, CSize(2, 2));
    EXPECT_EQ(greyed.pixel(1, 1), red) << "x + y even: the picture";
    // The canvas coordinates decide: 2 + 1 = 3 is odd. The fill colour also covers the pixel that
    // is transparent in the plain drawing.
    EXPECT_EQ(greyed.pixel(2, 1), grey) << "x + y odd: the fill colour";
    EXPECT_EQ(greyed.pixel(2, 2), blue);

    // Tiles of the source size over a rectangle, opaque: from left - ((left + width) % source width).
    QImage tiled(10, 10, QImage::Format_RGB32);
    tiled.fill(qRgb(0, 255, 0));
    {
        QPainter painter(&tiled);
        CPainterDC dc(painter);
        const CRect tile(1, 1, 6, 6);
        // The width in the start formula is the bitmap's 2, not the rectangle's 5: 1 + 2 = 3 and 3
        // % 2 = 1, so tiling starts one pixel left of and above the rectangle. From there even
        // positions on the diagonal are red and odd ones blue, up to 5.
        DrawBitmapFromDC(*memory, CPoint(1, 1), CSize(2, 2), CSize(2, 2), kNoTransparentColour, dc, &tile);
    }
    EXPECT_EQ(tiled.pixel(0, 0), red) << "the first tile starts at 1 - (3 % 2) = 0";
    EXPECT_EQ(tiled.pixel(1, 1), blue);
    EXPECT_EQ(tiled.pixel(4, 4), red);
    EXPECT_EQ(tiled.pixel(5, 5), blue);
    EXPECT_EQ(tiled.pixel(6, 6), green) << "clipped at the right and bottom";

    CExtDib empty;
    // The pixmap of the earlier picture is still held here, so this also shows that the old one is
    // released.
    DrawDibWithPalette(&empty, &size, memory, FALSE);
    EXPECT_FALSE(memory) << "nothing without an image";
    DrawDibWithPalette(&empty, &size, memory, TRUE);
    ASSERT_TRUE(memory) << "forced: the placeholder";
    EXPECT_EQ(size, CSize(40, 28));

    // The screenshot: the placeholder as it is, greyed, and at 200 percent.
    QImage shot(200, 70, QImage::Format_RGB32);
    shot.fill(qRgb(212, 208, 200));
    {
        QPainter painter(&shot);
        CPainterDC dc(painter);
        DrawBitmapValue(empty, memory.get(), CPoint(4, 6), size, RGB(212, 208, 200), dc, 0, nullptr);
        DrawBitmapValue(empty, memory.get(), CPoint(4, 38), size, RGB(212, 208, 200), dc, kBitmapGreyed,
                        nullptr);
        DrawBitmapLayout(empty, memory.get(), CPoint(60, 6), CSize(80, 56), size, RGB(212, 208, 200), dc, 0,
                         nullptr);
    }
    EXPECT_TRUE(shot.save(ScreenshotDir() + "/bitmap-placeholder.png"));

    // The size still holds the placeholder's 40 by 28, so the zero below must have been written by
    // the call.
    CDib plainDib;
    EXPECT_TRUE(CreateDeviceBitmap(plainDib, &size).isNull()) << "a plain DIB has no placeholder";
    EXPECT_EQ(size, CSize(0, 0));
}

TEST(DibFromImage, DamagedBlocksThatPassTheChecksDecodeSafely) {
    CDib seed;
    ASSERT_TRUE(CreateFromBitmap(seed, Pattern(QImage::Format_Indexed8, 9, 5, 12), 8, TRUE));
    CDib plain;
    ASSERT_TRUE(CreateFromBitmap(plain, Pattern(QImage::Format_RGB32, 7, 3, 40), 4, FALSE));
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    int decoded = 0;
    for (int round = 0; round < 1500; ++round) {
        // Odd rounds alter a copy of the RLE8 block and even rounds a copy of the 4 bit one; the
        // originals stay as they are.
        std::vector<BYTE> bytes = (round % 2 ? seed : plain).GetBlock();
        // The bound is drawn again at each check: the first always passes and the fourth never
        // does, so a round writes one to three bytes.
        for (int e = 0; e < 1 + int(random() % 3); ++e)
            bytes[random() % bytes.size()] = BYTE(random());
        CDib dib;
        // Blocks rejected by the checks are not decoded; the rest must get through decoding,
        // whatever picture comes out.
        if (!dib.SetBlock(bytes)) continue;
        decoded += !DibToImage(dib).isNull();
    }
    // Guards against a loop that proves nothing because no altered block was decoded.
    EXPECT_GT(decoded, 0);
}
