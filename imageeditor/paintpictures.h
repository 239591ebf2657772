#pragma once
// The image editor's own button pictures, drawn in code: one 16 x 15 picture per command of the
// "Tools" bar, and the pictures of the dialog bar's owner-drawn buttons (magnification, Resize and
// Hotspot). Pictures never use white or the bars' mask colours for what they show, so that a disabled
// button's embossed outline keeps their shape.
#include <QImage>

class QPainter;

#include "platform/core/win32types.h"

namespace paintpictures {

constexpr int kToolWidth = 16;
constexpr int kToolHeight = 15;

// The bitmaps of the dialog bar's buttons: colour pictures and the masks they are drawn with.
enum : UINT {
    IDB_HOTSPOT_MASK = 3055,
    IDB_HOTSPOT = 3056,
    IDB_ZOOM_MASK = 3057,
    IDB_ZOOM_OUT = 3058,
    IDB_ZOOM_IN = 3059,
    IDB_RESIZE = 3060,
    IDB_RESIZE_MASK = 3061,
};
constexpr int kBarPictureSize = 16;

// Draws the picture of a "Tools" bar command into the cell whose top-left corner is (x, y); nothing
// for a command without a picture.
void DrawToolPicture(QPainter& painter, UINT command, int x, int y);

// A dialog bar picture (one of the colour bitmaps above), kBarPictureSize square, transparent
// outside what it shows; a null image for any other id.
QImage BarPicture(UINT bitmapId);

} // namespace paintpictures
