#pragma once
// The Qt side of the in-memory bitmaps: a DIB made from a QImage (our encoder), a DIB decoded for
// display, the memory picture a bitmap value is drawn from (a QPixmap held by the caller), and the
// blits of a bitmap value onto a device context (stretched without smoothing, the transparent colour
// left out, tiled, opaque on a printer, greyed).
#include <QImage>
#include <QPixmap>
#include <memory>

#include "formmodel/extdib.h"
#include "platform/framework/gdi/dc.h"

// The DIB of an image: bitCount 1, 4, 8 or 24 asks for that format, anything else keeps the image's
// own (1 for a monochrome image, 8 for an indexed one, else 24); rle asks for RLE4 or RLE8 at 4 or 8
// bits. Colours: an indexed image's own table when it fits, else the image's colours when there are few
// enough, else the nearest of black and white (1 bit), of the 16 standard colours (4 bits), or a table
// Qt chooses (8 bits). FALSE, leaving the DIB empty, for a null image.
BOOL CreateFromBitmap(CDib& dib, const QImage& image, int bitCount, BOOL rle);
// The decoded image of a validated block; a null image for an empty DIB.
QImage DibToImage(const CDib& dib);
// The picture to draw: the decoded image; for a value that shows a placeholder and has no image, the
// program's "Not Found" bitmap. size receives its width and height (0 x 0 and a null pixmap when there
// is nothing to show).
QPixmap CreateDeviceBitmap(const CDib& dib, CSize* size);

// State bits of the bitmap layout.
enum BitmapLayoutFlag : UINT { kBitmapGreyed = 0x0004 };

// Copies source (its top-left sourceSize) to point at destinationSize (logical units of target),
// without smoothing; pixels of the transparent colour (not kNoTransparentColour) stay unpainted unless
// the target prints. With a tile rectangle the picture is repeated over it (see the .cpp). Only a
// device context that draws on a QPainter is drawn on: FALSE otherwise.
BOOL DrawBitmapFromDC(const QPixmap& source, CPoint point, CSize sourceSize, CSize destinationSize,
                      COLORREF transparent, CDC& target, const CRect* tile);

// The memory picture of a bitmap value: released first; nothing more when the value holds no image and
// force is FALSE; else the value's picture (or its placeholder), size := its size.
void DrawDibWithPalette(const CExtDib* value, CSize* size, std::unique_ptr<QPixmap>& memory, BOOL force);
void ReleaseMemoryDC(std::unique_ptr<QPixmap>& memory);
// Draws the memory picture at position (nothing without one), leaving out the value's transparent
// colour, clipped to clip; with kBitmapGreyed on a screen every other pixel (x + y odd from the
// destination's corner) shows the fill colour instead: the greyed look.
void DrawBitmapLayout(const CExtDib& value, const QPixmap* memory, CPoint position, CSize destinationSize,
                      CSize sourceSize, COLORREF fillColour, CDC& dc, UINT flags, const CRect* clip);
void DrawBitmapValue(const CExtDib& value, const QPixmap* memory, CPoint position, CSize size,
                     COLORREF fillColour, CDC& dc, UINT flags, const CRect* clip);
