// The image editor's button pictures.
#include "imageeditor/paintpictures.h"

#include <QPainter>
#include <QPainterPath>

#include "imageeditor/painttoolbar.h"

namespace paintpictures {

namespace {
const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 224); // a light yellow sheet: not white, so it embosses
const QColor kBlue(0, 64, 192);
const QColor kSteel(96, 96, 112);
const QColor kWood(160, 96, 32);
const QColor kRed(192, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kPink(240, 160, 176);
const QColor kGlass(200, 224, 255);

// Draws an outlined sheet that covers exactly w x h pixels. The outline goes over the paper and
// uses the current brush too, so a brush left set by the caller would paint the paper over.
void Sheet(QPainter& p, int x, int y, int w, int h) {
    p.fillRect(x, y, w, h, kPaper);
    p.setPen(kInk);
    // A one-pixel pen makes drawRect cover one pixel more than the size it is given, hence the -
    // 1: a sheet 8 wide at x = 1 ends in column 8.
    p.drawRect(x, y, w - 1, h - 1);
}

// Draws text-like rules on every second row: count 3 from y = 7 gives rows 7, 9 and 11. Both ends
// of a line are painted, so w counts pixels.
void Lines(QPainter& p, int x, int y, int w, int count) {
    p.setPen(kBlue);
    for (int i = 0; i < count; ++i)
        p.drawLine(x, y + 2 * i, x + w - 1, y + 2 * i);
}

// A curved arrow from the right half turning back to the left (mirrored for Redo).
void TurnArrow(QPainter& p, bool mirrored) {
    // The mirroring, pen and brush set below must not reach what the caller draws next.
    p.save();
    // Maps x to 15 - x, so column 0 becomes 15 and 12 becomes 3. The true combines this with the
    // translation already set by DrawToolPicture; replacing it would draw the arrow at the
    // painter's origin instead of in its cell.
    if (mirrored) p.setTransform(QTransform(-1, 0, 0, 1, 15, 0), true);
    QPainterPath path;
    path.moveTo(12, 12);
    path.cubicTo(14, 4, 6, 2, 3, 7);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kBlue, 2));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygon({QPoint(0, 4), QPoint(6, 9), QPoint(0, 10)}));
    p.restore();
}

// The handle is drawn first so that the glass lies on top where they meet. With d = 8 at (1, 1) it
// runs from (8, 8) to (12, 12). The brush is cleared at the end so that later shapes are not
// filled with glass.
void Lens(QPainter& p, int x, int y, int d) {
    p.setPen(QPen(kSteel, 2));
    p.drawLine(x + d - 1, y + d - 1, x + d + 3, y + d + 3);
    p.setPen(kInk);
    p.setBrush(kGlass);
    p.drawEllipse(x, y, d, d);
    p.setBrush(Qt::NoBrush);
}

// The plain and the filled command of a shape share one geometry, and only the brush differs. Any
// command not named in the switch becomes an ellipse, so DrawTool passes in shape commands only.
// The brush stays set on return; DrawToolPicture's restore undoes it.
void Shape(QPainter& p, UINT command, bool filled) {
    p.setPen(kInk);
    p.setBrush(filled ? QBrush(kBlue) : QBrush(Qt::NoBrush));
    // With the pen's extra pixel this covers columns 1 to 14 and rows 2 to 12, which leaves a
    // border inside the 16 x 15 cell.
    const QRect box(1, 2, 13, 10);
    switch (command) {
    case CPaintToolBar::ID_TOOL_RECTANGLE:
    case CPaintToolBar::ID_TOOL_FILLED_RECT:
        p.drawRect(box);
        break;
    case CPaintToolBar::ID_TOOL_ROUND_RECT:
    case CPaintToolBar::ID_TOOL_FILLED_ROUND_RECT:
        p.drawRoundedRect(box, 4, 4);
        break;
    default:
        p.drawEllipse(box);
        break;
    }
}

// Coordinates are relative to the cell, which DrawToolPicture has moved to the origin. The painter
// should arrive without a brush, because outlines such as the scissors' rings are filled with
// whatever brush is current.
void DrawTool(QPainter& p, UINT command) {
    switch (command) {
    case CPaintToolBar::ID_TOOL_CUT: // Cut: open scissors
        p.setPen(kSteel);
        p.drawLine(4, 0, 9, 9);
        p.drawLine(11, 0, 6, 9);
        p.setPen(kRed);
        p.drawEllipse(2, 9, 4, 4);
        p.drawEllipse(9, 9, 4, 4);
        break;
    case CPaintToolBar::ID_TOOL_COPY: // Copy: two sheets
        Sheet(p, 1, 1, 8, 10);
        Sheet(p, 6, 4, 8, 10);
        Lines(p, 8, 7, 4, 3);
        break;
    case CPaintToolBar::ID_TOOL_PASTE: // Paste: a sheet on a clipboard
        p.fillRect(1, 2, 10, 12, kWood);
        p.fillRect(4, 1, 4, 3, kSteel);
        Sheet(p, 6, 6, 9, 9);
        Lines(p, 8, 9, 5, 2);
        break;
    case CPaintToolBar::ID_TOOL_CLEAR: // Clear: a crossed-out sheet
        Sheet(p, 2, 1, 11, 13);
        p.setPen(QPen(kRed, 2));
        p.drawLine(4, 4, 11, 11);
        p.drawLine(11, 4, 4, 11);
        break;
    case CPaintToolBar::ID_TOOL_UNDO: // Undo
        TurnArrow(p, false);
        break;
    case CPaintToolBar::ID_TOOL_REDO: // Redo
        TurnArrow(p, true);
        break;
    case CPaintToolBar::ID_TOOL_MAGNIFY: // Magnify
        Lens(p, 1, 1, 8);
        break;
    case CPaintToolBar::ID_TOOL_FIT: // Size to fit window: a frame with arrows into its corners
        p.setPen(kInk);
        // Size 15 x 14 plus the pen's extra pixel fills the whole 16 x 15 cell, so a larger frame
        // would lose its right and bottom edges to the clip.
        p.drawRect(0, 0, 15, 14);
        p.setPen(kBlue);
        p.drawLine(3, 3, 12, 11);
        p.drawLine(12, 3, 3, 11);
        break;
    case CPaintToolBar::ID_TOOL_RESIZE: // Resize: a small box growing into a dashed one
        p.setPen(QPen(kSteel, 1, Qt::DashLine));
        p.drawRect(0, 0, 15, 14);
        p.setPen(kInk);
        p.setBrush(kBlue);
        p.drawRect(0, 7, 7, 7);
        p.setBrush(Qt::NoBrush);
        // The shaft and the two strokes of the head all meet at the tip, (13, 1); moving the arrow
        // means moving all three lines.
        p.drawLine(9, 5, 13, 1);
        p.drawLine(10, 1, 13, 1);
        p.drawLine(13, 1, 13, 4);
        break;
    case CPaintToolBar::ID_TOOL_SELECT: // Select Area: a dotted rectangle
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        p.drawRect(1, 2, 13, 10);
        break;
    case CPaintToolBar::ID_TOOL_PICK_COLOUR: // Select Color: a pipette
        p.setPen(QPen(kSteel, 2));
        p.drawLine(2, 13, 9, 6);
        p.setPen(kInk);
        p.setBrush(kInk);
        p.drawEllipse(9, 1, 5, 5);
        p.setBrush(Qt::NoBrush);
        break;
    case CPaintToolBar::ID_TOOL_FILL: // Flood Fill: a tipped bucket and its drop
        p.setPen(kInk);
        p.setBrush(kSteel);
        p.drawPolygon(QPolygon({QPoint(2, 6), QPoint(8, 1), QPoint(13, 7), QPoint(7, 12)}));
        p.setPen(kBlue);
        p.setBrush(kBlue);
        p.drawEllipse(12, 9, 3, 4);
        p.setBrush(Qt::NoBrush);
        break;
    case CPaintToolBar::ID_TOOL_TEXT: // Add Text: a capital A drawn with lines
        p.setPen(QPen(kInk, 2));
        p.drawLine(2, 14, 8, 1);
        p.drawLine(8, 1, 13, 14);
        p.drawLine(5, 9, 11, 9);
        break;
    case CPaintToolBar::ID_TOOL_AIRBRUSH: // Air brush: a can and its spray
        p.fillRect(1, 6, 5, 8, kBlue);
        p.fillRect(2, 4, 3, 2, kSteel);
        p.setPen(kInk);
        for (const QPoint& dot : {QPoint(8, 2), QPoint(10, 4), QPoint(13, 1), QPoint(12, 6), QPoint(9, 7),
                                  QPoint(14, 4), QPoint(11, 9)})
            p.drawPoint(dot);
        break;
    case CPaintToolBar::ID_TOOL_ERASER: // Freehand Erase: an eraser block
        p.setPen(kInk);
        p.setBrush(kPink);
        p.drawPolygon(QPolygon({QPoint(1, 10), QPoint(8, 3), QPoint(14, 6), QPoint(7, 13)}));
        p.setBrush(Qt::NoBrush);
        break;
    case CPaintToolBar::ID_TOOL_PEN: // Freehand Draw: a pencil
        p.setPen(QPen(kWood, 3));
        p.drawLine(4, 11, 13, 2);
        p.setPen(kInk);
        p.drawLine(1, 14, 3, 12);
        break;
    case CPaintToolBar::ID_TOOL_LINE: // Line
        p.setPen(QPen(kInk, 2));
        p.drawLine(1, 13, 14, 1);
        break;
    case CPaintToolBar::ID_TOOL_ERASER_WIDTH: // Eraser width: squares of growing size
        // The squares are 2, 4 and 6 pixels wide, each starting one row higher than the last,
        // which keeps them centred on one height. The largest ends in column 15, the last of the
        // cell.
        p.fillRect(1, 6, 2, 2, kInk);
        p.fillRect(5, 5, 4, 4, kInk);
        p.fillRect(10, 4, 6, 6, kInk);
        break;
    case CPaintToolBar::ID_TOOL_LINE_WIDTH: // Pen width: lines of growing width
        // The bars are 1, 2 and 4 pixels high with two free rows between them: row 2, rows 5 to 6,
        // rows 9 to 12.
        p.fillRect(1, 2, 14, 1, kInk);
        p.fillRect(1, 5, 14, 2, kInk);
        p.fillRect(1, 9, 14, 4, kInk);
        break;
    case CPaintToolBar::ID_TOOL_RECTANGLE:
    case CPaintToolBar::ID_TOOL_ROUND_RECT:
    case CPaintToolBar::ID_TOOL_ELLIPSE:
        Shape(p, command, false);
        break;
    case CPaintToolBar::ID_TOOL_FILLED_RECT:
    case CPaintToolBar::ID_TOOL_FILLED_ROUND_RECT:
    case CPaintToolBar::ID_TOOL_FILLED_ELLIPSE:
        Shape(p, command, true);
        break;
    case CPaintToolBar::ID_TOOL_FOREGROUND: // Foreground Color: a brush over a swatch
        p.fillRect(1, 9, 14, 5, kBlue);
        p.setPen(kInk);
        p.drawRect(1, 9, 13, 4);
        p.setPen(QPen(kWood, 2));
        p.drawLine(6, 7, 12, 1);
        break;
    case CPaintToolBar::ID_TOOL_TRANSPARENCY: // Transparency Color: a chequered swatch
        // Twelve squares of 3 pixels cover columns 1 to 12 and rows 2 to 10. The parity of x + y
        // alternates the colours, starting with glass at the top left. The outline below follows
        // the outer pixels of that area and must change with the counts.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                p.fillRect(1 + 3 * x, 2 + 3 * y, 3, 3, (x + y) % 2 ? kSteel : kGlass);
        p.setPen(kInk);
        p.drawRect(1, 2, 11, 8);
        break;
    default:
        break;
    }
}

// The dialog bar's pictures, 16 x 16.
void DrawBar(QPainter& p, UINT bitmapId) {
    switch (bitmapId) {
    case IDB_HOTSPOT: // a cursor arrow with its hot point marked
        p.setPen(kInk);
        p.setBrush(kGlass);
        // The first point, (4, 4), is the arrow's tip. The red marks below are centred on it and
        // drawn afterwards, so they stay visible over the arrow.
        p.drawPolygon(QPolygon({QPoint(4, 4), QPoint(4, 15), QPoint(7, 12), QPoint(10, 15), QPoint(11, 14),
                                QPoint(9, 11), QPoint(13, 11)}));
        p.setPen(kRed);
        p.setBrush(Qt::NoBrush);
        p.drawLine(0, 4, 3, 4);
        p.drawLine(4, 0, 4, 3);
        p.fillRect(3, 3, 3, 3, kRed);
        break;
    case IDB_ZOOM_OUT:
    case IDB_ZOOM_IN:
        Lens(p, 0, 0, 10);
        p.setPen(QPen(kInk, 2));
        p.drawLine(3, 5, 8, 5);
        // Both magnification pictures share the lens and the horizontal stroke, a minus; the
        // vertical stroke makes it a plus.
        if (bitmapId == IDB_ZOOM_IN) p.drawLine(5, 3, 5, 8);
        break;
    case IDB_RESIZE: // a box and the arrow that widens it
        p.setPen(kInk);
        p.setBrush(kGlass);
        p.drawRect(0, 5, 9, 9);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kGreen, 2));
        p.drawLine(8, 7, 14, 1);
        p.drawLine(10, 1, 14, 1);
        p.drawLine(14, 1, 14, 5);
        break;
    default:
        break;
    }
}
} // namespace

void DrawToolPicture(QPainter& painter, UINT command, int x, int y) {
    // Keeps the translation, clip, pen and brush from leaking into the caller's drawing.
    painter.save();
    painter.translate(x, y);
    // Set after the translation, so the rectangle is in cell coordinates: for x = 40 it covers
    // columns 40 to 55. It keeps thick strokes out of the neighbouring cells.
    painter.setClipRect(0, 0, kToolWidth, kToolHeight);
    DrawTool(painter, command);
    painter.restore();
}

QImage BarPicture(UINT bitmapId) {
    // The mask ids of the same enum are refused as well, since only the colour bitmaps are drawn
    // here.
    if (bitmapId != IDB_HOTSPOT && bitmapId != IDB_ZOOM_OUT && bitmapId != IDB_ZOOM_IN &&
        bitmapId != IDB_RESIZE)
        return QImage();
    QImage picture(kBarPictureSize, kBarPictureSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without this the area around the drawing would show
    // garbage.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    DrawBar(painter, bitmapId);
    return picture;
}

} // namespace paintpictures
