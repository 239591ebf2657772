/*
 * Converts between Qt images and CDib blocks, and paints the resulting pixmaps through a CDC.
 * CreateFromBitmap turns an image into colours or into a palette with indexes and hands them to
 * the CDib; DibToImage and CreateDeviceBitmap lead back to a pixmap. DrawDibWithPalette keeps such
 * a pixmap in a pointer its caller owns, and DrawBitmapLayout later paints from it by way of
 * DrawBitmapFromDC. Painting works only on a CPainterDC, and positions are turned into device
 * units before the image is scaled.
 */
#include "formmodel/ui/dibimage.h"

#include <QByteArray>
#include <QPainter>
#include <algorithm>
#include <set>

#include "platform/framework/painterdc.h"

namespace {

// Gives 1, 8 or 24. An image of 8 bits in another format, such as greyscale, counts as 24.
int OwnBitCount(const QImage& image) {
    if (image.depth() == 1) return 1;
    if (image.format() == QImage::Format_Indexed8) return 8;
    return 24;
}

int Nearest(QRgb colour, const std::vector<COLORREF>& palette) {
    // Compares squared distances in RGB and ignores alpha. The largest, 3 * 255 * 255 = 195075,
    // fits an int. Of equally near entries the first wins, and an empty palette gives 0.
    int best = 0;
    int bestDistance = INT_MAX;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = qRed(colour) - GetRValue(palette[i]);
        const int dg = qGreen(colour) - GetGValue(palette[i]);
        const int db = qBlue(colour) - GetBValue(palette[i]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) bestDistance = distance, best = int(i);
    }
    return best;
}

COLORREF ToColourRef(QRgb colour) {
    return RGB(BYTE(qRed(colour)), BYTE(qGreen(colour)), BYTE(qBlue(colour)));
}

// Palette and indexes of an image at 1, 4 or 8 bits.
void IndexPixels(const QImage& image, int bitCount, DibPixels& pixels) {
    // Takes over the image's own colour table if it fits, else builds an exact palette from the
    // colours in use, else falls back to a fixed or reduced one. The palette must be empty on
    // entry, since entries are appended.
    const int entries = 1 << bitCount;
    const std::size_t count = std::size_t(image.width()) * std::size_t(image.height());
    // One byte for each pixel, row by row from the top, even at 1 or 4 bits.
    pixels.indexes.resize(count);
    if (image.format() == QImage::Format_Indexed8 || image.depth() == 1) {
        if (image.colorCount() > 0 && image.colorCount() <= entries) {
            for (QRgb c : image.colorTable())
                pixels.palette.push_back(ToColourRef(c));
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    pixels.indexes[std::size_t(y) * std::size_t(image.width()) + std::size_t(x)] =
                        BYTE(image.pixelIndex(x, y));
            return;
        }
    }
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<QRgb> seen;
    // Stops as soon as one colour too many is found: at 4 bits, 16 colours still give an exact
    // palette, while the 17th ends the search.
    for (int y = 0; y < rgb.height() && int(seen.size()) <= entries; ++y)
        for (int x = 0; x < rgb.width() && int(seen.size()) <= entries; ++x) {
            const QRgb c = rgb.pixel(x, y) | 0xFF000000u;
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
    if (int(seen.size()) <= entries) {
        for (QRgb c : seen)
            pixels.palette.push_back(ToColourRef(c));
    } else if (bitCount == 1) {
        pixels.palette = {RGB(0, 0, 0), RGB(255, 255, 255)};
    } else if (bitCount == 4) {
        pixels.palette.assign(StandardColourTable, StandardColourTable + kStandardColourCount);
    } else {
        // Reduces the image to at most 256 colours. The second call then finds a colour table that
        // fits and returns from the first branch, so it goes no deeper.
        rgb = rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        IndexPixels(rgb, bitCount, pixels);
        return;
    }
    // With an exact palette the nearest entry has distance 0, so this loop changes colours only
    // when the fixed tables are used.
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            pixels.indexes[std::size_t(y) * std::size_t(rgb.width()) + std::size_t(x)] =
                BYTE(Nearest(rgb.pixel(x, y), pixels.palette));
}

QRect DeviceRect(const CDC& dc, CPoint point, CSize size) {
    CRect r(point, size);
    // A mapping mode may turn an axis round, which would give a negative width or height;
    // normalising puts the corners in order.
    dc.LPtoDP(&r);
    r.NormalizeRect();
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// The source's top-left sourceSize scaled to the device size without smoothing; the transparent colour
// as alpha 0 unless opaque.
QImage Prepare(const QPixmap& source, CSize sourceSize, QSize deviceSize, COLORREF transparent, bool opaque) {
    QImage image = source.toImage().copy(0, 0, sourceSize.cx, sourceSize.cy);
    // Fast scaling picks existing pixels and mixes none. Smoothing would blend the transparent
    // colour into its neighbours, and the exact comparison below would miss those pixels.
    if (deviceSize != image.size())
        image = image.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (opaque || transparent == kNoTransparentColour) return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    // qRgb sets alpha to 255, and the loop forces the same on the pixel before comparing, so only
    // red, green and blue decide. A match becomes 0, which is fully transparent.
    const QRgb key = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent));
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return image;
}

} // namespace

BOOL CreateFromBitmap(CDib& dib, const QImage& image, int bitCount, BOOL rle) {
    // Freed before the checks, so a null image returns FALSE without leaving the old picture in
    // the CDib.
    dib.Free();
    if (image.isNull()) return FALSE;
    // A bit count other than 1, 4, 8 or 24 is replaced by the one that suits the image, so passing
    // 0 picks it automatically.
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) bitCount = OwnBitCount(image);
    DibPixels pixels;
    pixels.width = image.width();
    pixels.height = image.height();
    if (bitCount == 24) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        pixels.colours.reserve(std::size_t(pixels.width) * std::size_t(pixels.height));
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                pixels.colours.push_back(ToColourRef(rgb.pixel(x, y)));
    } else {
        IndexPixels(image, bitCount, pixels);
    }
    return dib.CreateFromPixels(pixels, bitCount, rle);
}

QImage DibToImage(const CDib& dib) {
    if (dib.IsEmpty()) return {};
    // fromRawData does not copy the block, which is fine here because the image is decoded before
    // the function returns. A block that cannot be read as BMP gives a null image.
    const std::vector<BYTE>& block = dib.GetBlock();
    return QImage::fromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())), "BMP");
}

QPixmap CreateDeviceBitmap(const CDib& dib, CSize* size) {
    QImage image = DibToImage(dib);
    // The placeholder stands in only when decoding failed and the CDib asks for it. Its size is
    // then the one reported through size; with no picture at all the size is reset to CSize().
    if (image.isNull() && dib.ShowsPlaceholder()) {
        CDib placeholder;
        placeholder.SetBlock(FindProgramBitmap(std::to_string(kNotFoundBitmap)));
        image = DibToImage(placeholder);
    }
    if (size) *size = image.isNull() ? CSize() : CSize(image.width(), image.height());
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// Tiling. Opaque drawing (no transparent colour, or a printer) tiles the source size from the column
// left - ((left + destination width) % source width) and the row top - ((top + destination height) %
// source height); transparent drawing from left - (left % source width) and top - (top % source
// height); C remainders (the sign of the dividend). Each tile is clipped at the rectangle's right and
// bottom edges only.
BOOL DrawBitmapFromDC(const QPixmap& source, CPoint point, CSize sourceSize, CSize destinationSize,
                      COLORREF transparent, CDC& target, const CRect* tile) {
    // A CDC of another kind has no QPainter to draw with, so the result is FALSE and nothing is
    // painted.
    auto* painterDC = dynamic_cast<CPainterDC*>(&target);
    if (!painterDC || source.isNull() || sourceSize.cx <= 0 || sourceSize.cy <= 0) return FALSE;
    QPainter& painter = painterDC->GetPainter();
    // On a printer the transparent colour is ignored and painted like any other, which also
    // selects the opaque tiling below.
    const bool opaque = transparent == kNoTransparentColour || target.IsPrinting();
    if (!tile) {
        const QRect device = DeviceRect(target, point, destinationSize);
        if (device.isEmpty()) return FALSE;
        // Prepare has already scaled to device units, so the image is drawn at the device point at
        // its own size.
        painter.drawImage(device.topLeft(), Prepare(source, sourceSize, device.size(), transparent, opaque));
        return TRUE;
    }
    // With a left edge of 10, a destination width of 100 and a source width of 32, opaque tiles
    // start at 10 - (110 % 32) = -4 and transparent ones at 10 - 10 = 0.
    const int startX = opaque ? tile->left - (tile->left + destinationSize.cx) % sourceSize.cx
                              : tile->left - tile->left % sourceSize.cx;
    const int startY = opaque ? tile->top - (tile->top + destinationSize.cy) % sourceSize.cy
                              : tile->top - tile->top % sourceSize.cy;
    for (int y = startY; y < tile->bottom; y += sourceSize.cy)
        for (int x = startX; x < tile->right; x += sourceSize.cx) {
            // The last tile is cut to what is left: starting at -4 with a width of 32 and a right
            // edge of 110, it begins at 92 and is 18 wide.
            const CSize piece(std::min(sourceSize.cx, tile->right - x),
                              std::min(sourceSize.cy, tile->bottom - y));
            const QRect device = DeviceRect(target, CPoint(x, y), piece);
            // A narrow piece can shrink to nothing in device units; it is skipped and the tiling
            // goes on.
            if (device.isEmpty()) continue;
            painter.drawImage(device.topLeft(), Prepare(source, piece, device.size(), transparent, opaque));
        }
    return TRUE;
}

void ReleaseMemoryDC(std::unique_ptr<QPixmap>& memory) {
    memory.reset();
}

void DrawDibWithPalette(const CExtDib* value, CSize* size, std::unique_ptr<QPixmap>& memory, BOOL force) {
    // Paints nothing itself: it refills memory for a later DrawBitmapLayout. The old pixmap goes
    // first, so memory is null after an early return or a failed decode.
    ReleaseMemoryDC(memory);
    // With force, an empty CDib is let through, so that CreateDeviceBitmap can supply the
    // placeholder.
    if (!value || (!force && value->IsEmpty())) return;
    QPixmap picture = CreateDeviceBitmap(*value, size);
    if (!picture.isNull()) memory = std::make_unique<QPixmap>(std::move(picture));
}

void DrawBitmapLayout(const CExtDib& value, const QPixmap* memory, CPoint position, CSize destinationSize,
                      CSize sourceSize, COLORREF fillColour, CDC& dc, UINT flags, const CRect* clip) {
    // Returns before SaveDC, so the save and the restore at the end stay paired; the clip set
    // between them does not outlast this call.
    if (!memory || memory->isNull()) return;
    dc.SaveDC();
    if (clip) dc.IntersectClipRect(*clip);
    DrawBitmapFromDC(*memory, position, sourceSize, destinationSize, value.GetTransparentColour(), dc,
                     nullptr);
    auto* painterDC = dynamic_cast<CPainterDC*>(&dc);
    // Greying paints a chessboard over the picture just drawn: (0, 0) shows the picture and (1, 0)
    // the fill colour. Pixels are taken from the pixmap unscaled, and places beyond its size get
    // the fill colour.
    if (painterDC && !dc.IsPrinting() && (flags & kBitmapGreyed)) {
        const QRect device = DeviceRect(dc, position, destinationSize);
        const QImage picture = memory->toImage().convertToFormat(QImage::Format_RGB32);
        QImage greyed(device.size(), QImage::Format_RGB32);
        const QRgb fill = qRgb(GetRValue(fillColour), GetGValue(fillColour), GetBValue(fillColour));
        for (int y = 0; y < greyed.height(); ++y)
            for (int x = 0; x < greyed.width(); ++x)
                greyed.setPixel(x, y,
                                (x + y) % 2 == 0 && x < picture.width() && y < picture.height()
                                    ? picture.pixel(x, y)
                                    : fill);
        painterDC->GetPainter().drawImage(device.topLeft(), greyed);
    }
    dc.RestoreDC(-1);
}

// Uses one size for source and destination, so the picture is not stretched in logical units.
void DrawBitmapValue(const CExtDib& value, const QPixmap* memory, CPoint position, CSize size,
                     COLORREF fillColour, CDC& dc, UINT flags, const CRect* clip) {
    DrawBitmapLayout(value, memory, position, size, size, fillColour, dc, flags, clip);
}
