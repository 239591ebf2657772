#pragma once
// An image list: a strip of images of one width side by side, with a mask colour that is transparent.
// Image n is the n-th slice of the strip; an image drawn transparently leaves the mask colour's pixels
// untouched.
#include <QImage>

#include "platform/core/win32types.h"
#include "platform/framework/geometry.h"

class QPainter;

class CImageStrip {
public:
    CImageStrip() = default;
    // Images of `imageWidth` and the strip's height; an empty strip or a width below 1 gives no images.
    CImageStrip(const QImage& strip, int imageWidth, COLORREF mask);

    int GetImageCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    CSize GetImageSize() const { return m_size; }
    COLORREF GetMaskColour() const { return m_mask; }
    // Image `index` with the mask colour's pixels fully transparent; a null image when out of range.
    QImage GetImage(int index) const;
    // A strip of the one image `index` (the same size and mask); an empty strip when out of range.
    CImageStrip Extract(int index) const;
    // Draws image `index` with its top-left corner at `at`, transparent; false when out of range.
    bool Draw(QPainter& painter, int index, CPoint at) const;

private:
    QImage m_strip; // ARGB32, mask pixels transparent
    CSize m_size;
    int m_count = 0;
    COLORREF m_mask = CLR_NONE;
};

// QColor-free colour conversions for QImage pixels.
inline QRgb ToRgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF FromRgb(QRgb c) {
    return RGB(BYTE(qRed(c)), BYTE(qGreen(c)), BYTE(qBlue(c)));
}
