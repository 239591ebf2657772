#pragma once
// Drawing of bar and control faces computed per pixel, so that tests can probe them: 3-D frames and the
// embossed look of a disabled image.
#include "platform/core/win32types.h"
#include "platform/framework/geometry.h"

class QPainter;
class CImageStrip;

// A one-pixel frame: top and left edges in `topLeft`, bottom and right edges in `bottomRight`.
void Draw3dRect(QPainter& painter, const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
// A one-pixel hollow frame in one colour.
void FrameRect(QPainter& painter, const CRect& rect, COLORREF colour);
void FillSolidRect(QPainter& painter, const CRect& rect, COLORREF colour);

// The embossed look of a disabled image: every pixel of image `index` that is neither the mask colour nor
// white is painted in `highlight` one pixel down and right of (x, y), then in `shadow` at (x, y); the
// other pixels leave the destination as it is. (The monochrome mask blitted with a brush by the raster
// operation 0xB8074A, whose pattern shows where the mask is black.)
void DrawDisabledImage(QPainter& painter, const CImageStrip& images, int index, int x, int y,
                       COLORREF highlight, COLORREF shadow);
