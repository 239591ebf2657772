/*
 * Paints frames, solid areas and disabled images through a QPainter. The frame functions all come
 * down to FillSolidRect(), which takes right and bottom as exclusive edges. A disabled image is
 * drawn as two single-colour copies of its mask, one pixel apart.
 */
#include "platform/docking/barpainting.h"

#include <QPainter>

#include "platform/docking/imagestrip.h"

namespace {

QColor ToColour(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The pixels of the monochrome mask that are black: drawn, not white.
QImage EmbossMask(const CImageStrip& images, int index, COLORREF colour) {
    const QImage image = images.GetImage(index);
    QImage mask(image.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    // Ink is fully opaque, whatever the top byte of the colour holds.
    const QRgb ink = 0xFF000000 | (ToRgb(colour) & 0x00FFFFFF);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The alpha test comes first because masked-out pixels are stored as 0, which would
            // otherwise pass for black.
            if (qAlpha(p) != 0 && (p & 0x00FFFFFF) != 0x00FFFFFF) mask.setPixel(x, y, ink);
        }
    return mask;
}

} // namespace

void FillSolidRect(QPainter& painter, const CRect& rect, COLORREF colour) {
    if (rect.IsRectEmpty()) return;
    painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToColour(colour));
}

void Draw3dRect(QPainter& painter, const CRect& rect, COLORREF topLeft, COLORREF bottomRight) {
    const int w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0) return;
    // The top and left edges stop one pixel short, and the later edges run full length, so the
    // top-right and bottom-left corners take bottomRight. For (0, 0, 10, 5) the top covers x 0 to
    // 8, and the right edge covers x 9 from y 0 to 4.
    FillSolidRect(painter, CRect(rect.left, rect.top, rect.right - 1, rect.top + 1), topLeft);
    FillSolidRect(painter, CRect(rect.left, rect.top, rect.left + 1, rect.bottom - 1), topLeft);
    FillSolidRect(painter, CRect(rect.right - 1, rect.top, rect.right, rect.bottom), bottomRight);
    FillSolidRect(painter, CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), bottomRight);
}

void FrameRect(QPainter& painter, const CRect& rect, COLORREF colour) {
    Draw3dRect(painter, rect, colour, colour);
}

void DrawDisabledImage(QPainter& painter, const CImageStrip& images, int index, int x, int y,
                       COLORREF highlight, COLORREF shadow) {
    if (index < 0 || index >= images.GetImageCount()) return;
    painter.drawImage(QPoint(x + 1, y + 1), EmbossMask(images, index, highlight));
    // Drawn second, so the shadow covers the highlight where they overlap.
    painter.drawImage(QPoint(x, y), EmbossMask(images, index, shadow));
}
