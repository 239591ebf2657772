/*
 * Cuts a wide picture into equally wide images laid side by side. The constructor turns the mask
 * colour transparent once, so drawing and copying need no further masking. Bad input leaves a
 * strip with no images, and the index checks then refuse every request.
 */
#include "platform/docking/imagestrip.h"

#include <QPainter>

CImageStrip::CImageStrip(const QImage& strip, int imageWidth, COLORREF mask) : m_mask(mask) {
    if (strip.isNull() || imageWidth < 1 || strip.width() < imageWidth) return;
    // Whole images only: a strip 50 wide with images of 16 gives 3, and the last 2 columns are
    // never used.
    m_count = strip.width() / imageWidth;
    m_size = CSize(imageWidth, strip.height());
    // This format stores one QRgb per pixel, which the scan line access below relies on.
    m_strip = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ToRgb(mask) & 0x00FFFFFF;
    for (int y = 0; y < m_strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_strip.scanLine(y));
        for (int x = 0; x < m_strip.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == key) line[x] = 0;
    }
}

QImage CImageStrip::GetImage(int index) const {
    if (index < 0 || index >= m_count) return {};
    // Image 2 of width 16 starts at x = 32.
    return m_strip.copy(index * m_size.cx, 0, m_size.cx, m_size.cy);
}

CImageStrip CImageStrip::Extract(int index) const {
    CImageStrip one;
    if (index < 0 || index >= m_count) return one;
    one.m_strip = GetImage(index);
    one.m_size = m_size;
    one.m_count = 1;
    one.m_mask = m_mask;
    return one;
}

bool CImageStrip::Draw(QPainter& painter, int index, CPoint at) const {
    if (index < 0 || index >= m_count) return false;
    painter.drawImage(QPoint(at.x, at.y), m_strip, QRect(index * m_size.cx, 0, m_size.cx, m_size.cy));
    return true;
}
