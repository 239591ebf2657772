#pragma once
// One raster image of the image editor: the stored format (bit count, colour table or masks) and the bits
// as loaded, with a Format_RGB32 QImage that the drawing operations paint on. Every colour drawn is first
// snapped to what the format stores, so the picture shows what will be stored. Turning the image back
// into a CDibBitmap keeps the loaded bits of every pixel whose colour did not change and encodes only the
// changed pixels.
#include <QFont>
#include <QImage>
#include <QString>
#include <vector>

#include "imageeditor/pixelformat.h"
#include "model/graphic.h"
#include "platform/framework/geometry.h"

class QPainter;

class CDIBSection {
public:
    CDIBSection() = default;
    CDIBSection(const CDIBSection& other) = default;
    CDIBSection& operator=(const CDIBSection& other) = default;

    void Empty();
    BOOL IsValid() const { return !m_image.isNull(); }
    int GetWidth() const { return m_image.width(); }
    int GetHeight() const { return m_image.height(); }
    int GetPlanes() const { return IsValid() ? 1 : 0; }
    int GetBitsPerPixel() const { return IsValid() ? m_stored.bitCount : 0; }
    // 2 to the power of the bit count; -1 for 32 bits; 0 when empty.
    int GetColourCount() const;
    CRect GetBounds() const { return CRect(0, 0, GetWidth(), GetHeight()); }
    // The picture the drawing operations paint on (Format_RGB32).
    const QImage& GetImage() const { return m_image; }

    // Builds the image as a copy of `bitmap`; FALSE, leaving the image as it was, when the bitmap does
    // not hold together (format, short bits or table, an index past the table, oversize).
    BOOL SetBitmap(const CDibBitmap& bitmap);
    // The image in its stored format; unchanged pixels keep their loaded bits.
    CDibBitmap GetBitmap() const;
    // A new white image; `palette` (repeated to fill the table) or the default palette for indexed depths.
    BOOL Create(int width, int height, int planes, int bitsPerPixel, const std::vector<COLORREF>* palette);
    BOOL Copy(const CDIBSection& source);
    // New size and depth keeping the content from `sourceOrigin` on, new area white. FALSE, leaving the
    // image as it was, when the new image cannot be made.
    BOOL Resize(int width, int height, int planes, int bitsPerPixel, CPoint sourceOrigin);

    // The colour table (empty above 8 bits), returned by value.
    std::vector<COLORREF> GetColorTable() const;
    BOOL SetColorTable(const std::vector<COLORREF>& colours);
    // The logical palette: the colour table, or the default palette above 8 bits.
    std::vector<COLORREF> GetLogPalette() const;
    // The default palette of an image with `colourCount` colours (-1 for 32 bits): up to 256 entries.
    static std::vector<COLORREF> DefaultPalette(int colourCount);
    // The colour the image stores for `colour`.
    COLORREF Snap(COLORREF colour) const;

    // Drawing: colours are snapped, antialiasing is off, coordinates are image pixels.
    COLORREF GetPixel(int x, int y) const;
    BOOL DrawPoint(int x, int y, int width, COLORREF colour);
    BOOL DrawLine(int x1, int y1, int x2, int y2, int width, COLORREF colour);
    BOOL DrawRect(int x1, int y1, int x2, int y2, int width, COLORREF colour, BOOL filled, BOOL rounded);
    BOOL DrawEllipse(int x1, int y1, int x2, int y2, int width, COLORREF colour, BOOL filled);
    BOOL DrawText(const QString& text, const CRect& rect, UINT format, COLORREF colour, const QFont* font);
    // Fills the 4-connected area of the exact colour of (x, y).
    BOOL FloodFill(int x, int y, COLORREF colour);
    // Right and bottom exclusive.
    BOOL FillRect(const CRect* rect, COLORREF colour);
    BOOL Fill(COLORREF colour);
    // Copies the part of `source` from `sourceOrigin` on to (x, y), snapping every colour; pixels equal to
    // `transparent` (unless it is kNoColour) leave this image unchanged.
    BOOL DrawFrom(const CDIBSection& source, int x, int y, CPoint sourceOrigin, CSize size,
                  COLORREF transparent = graphic::kNoColour);

    // Showing on a painter: unscaled, stretched, and with pixels of `transparent` left out.
    BOOL Draw(QPainter& painter, int x, int y) const;
    BOOL StretchDraw(QPainter& painter, int x, int y, int cx, int cy) const;
    BOOL DrawTransparent(QPainter& painter, int x, int y, COLORREF transparent) const;
    BOOL StretchDrawTransparent(QPainter& painter, int x, int y, int cx, int cy, COLORREF transparent) const;

    // The system clipboard (an image; pasted colours are snapped).
    static BOOL IsClipboardImageAvailable();
    static CSize GetClipboardImageSize();
    BOOL CopyToClipboard(const CRect* source) const;
    BOOL PasteFromClipboard(const CRect* target);
    BOOL PasteTransparent(const CRect* target, COLORREF transparent);

private:
    void SetPixelRaw(int x, int y, COLORREF snapped);
    void EncodeAll();
    bool UsesAlpha() const;
    QImage Transparent(COLORREF transparent) const;

    CDibBitmap m_stored; // format, colour table and bits as loaded (or as last encoded whole)
    CPixelFormat m_format;
    bool m_opaqueAlpha = false; // 32 bits: the loaded image used its alpha bytes
    QImage m_image;
};
