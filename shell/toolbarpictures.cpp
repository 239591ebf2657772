/*
 * Paints tool bar icons in code instead of loading images. ToolBarPicture asks ToolBarButtonText
 * whether the id is known, then has DrawPicture paint on a transparent pixmap with the helpers
 * Box, Guide and Arrow. The text table therefore decides which commands get an icon: an id drawn
 * in DrawPicture but absent from the table yields a null icon, and one with a text but no drawing
 * yields a blank one. Later strokes cover earlier ones, so the order of calls within a case is
 * part of the picture.
 */
#include "shell/toolbarpictures.h"

#include "shell/layoutcommands.h"

#include <QPainter>
#include <QPixmap>
#include <functional>

namespace {

// The Print command's id.
constexpr UINT ID_PRINT = 57607;

// Sizes the pixmap and bounds the grid and ruler loops; the other coordinates are literals for 16
// pixels, so a new value here does not scale the pictures.
constexpr int kSize = 16;
const QColor kInk(0, 0, 0);
const QColor kGuide(0, 0, 160);
const QColor kFill(255, 255, 255);
const QColor kFront(64, 128, 200);

// A one-pixel outline from drawRect covers one pixel more than the size it is given, hence the
// minus one: a box at 2, 2 sized 12 by 5 covers x 2 to 13 and y 2 to 6, fill and outline alike.
void Box(QPainter& p, int x, int y, int w, int h, const QColor& fill = kFill) {
    p.fillRect(x, y, w, h, fill);
    p.setPen(kInk);
    p.drawRect(x, y, w - 1, h - 1);
}

void Guide(QPainter& p, int x1, int y1, int x2, int y2, bool dashed = false) {
    p.setPen(QPen(kGuide, 1, dashed ? Qt::DotLine : Qt::SolidLine));
    p.drawLine(x1, y1, x2, y2);
}

// The first point must be the left or upper end, because the heads open towards the other end. A
// line that is not horizontal gets the heads of a vertical one.
void Arrow(QPainter& p, int x1, int y1, int x2, int y2) {
    p.setPen(kGuide);
    p.drawLine(x1, y1, x2, y2);
    if (y1 == y2) { // horizontal: heads at both ends
        p.drawLine(x1, y1, x1 + 2, y1 - 2);
        p.drawLine(x1, y1, x1 + 2, y1 + 2);
        p.drawLine(x2, y2, x2 - 2, y2 - 2);
        p.drawLine(x2, y2, x2 - 2, y2 + 2);
    } else {
        p.drawLine(x1, y1, x1 - 2, y1 + 2);
        p.drawLine(x1, y1, x1 + 2, y1 + 2);
        p.drawLine(x2, y2, x2 - 2, y2 - 2);
        p.drawLine(x2, y2, x2 + 2, y2 - 2);
    }
}

void DrawPicture(QPainter& p, UINT id) {
    switch (id) {
    case ID_ALIGN_LEFT:
        Guide(p, 1, 0, 1, 15);
        Box(p, 2, 2, 12, 5);
        Box(p, 2, 9, 7, 5);
        break;
    case ID_ALIGN_RIGHT:
        Guide(p, 14, 0, 14, 15);
        // Both boxes end at x 13 (2 + 12 and 7 + 7, less one), touching the guide at 14.
        Box(p, 2, 2, 12, 5);
        Box(p, 7, 9, 7, 5);
        break;
    case ID_ALIGN_TOP:
        Guide(p, 0, 1, 15, 1);
        Box(p, 2, 2, 5, 12);
        Box(p, 9, 2, 5, 7);
        break;
    case ID_ALIGN_BOTTOM:
        Guide(p, 0, 14, 15, 14);
        Box(p, 2, 2, 5, 12);
        Box(p, 9, 7, 5, 7);
        break;
    case ID_SPACE_ACROSS:
        Box(p, 0, 2, 4, 6);
        Box(p, 6, 2, 4, 6);
        Box(p, 12, 2, 4, 6);
        Arrow(p, 1, 12, 14, 12);
        break;
    case ID_SPACE_DOWN:
        Box(p, 2, 0, 6, 4);
        Box(p, 2, 6, 6, 4);
        Box(p, 2, 12, 6, 4);
        Arrow(p, 12, 1, 12, 14);
        break;
    case ID_CENTER_HORIZONTAL:
        Guide(p, 7, 0, 7, 15, true);
        Box(p, 3, 5, 10, 6);
        break;
    case ID_CENTER_VERTICAL:
        Guide(p, 0, 7, 15, 7, true);
        Box(p, 5, 3, 6, 10);
        break;
    case ID_SAME_WIDTH:
        Box(p, 3, 1, 10, 5);
        Box(p, 3, 8, 10, 4);
        Arrow(p, 3, 14, 12, 14);
        break;
    case ID_SAME_HEIGHT:
        Box(p, 1, 3, 5, 10);
        Box(p, 8, 3, 4, 10);
        Arrow(p, 14, 3, 14, 12);
        break;
    case ID_SAME_SIZE:
        Box(p, 1, 1, 7, 6);
        Box(p, 8, 9, 7, 6);
        break;
    case ID_BRING_TO_FRONT:
        Box(p, 1, 1, 9, 8);
        Box(p, 6, 6, 9, 9, kFront);
        break;
    case ID_SEND_TO_BACK:
        // The blue box goes first, so the white one covers its corner; in the case above the blue
        // one goes last.
        Box(p, 1, 1, 9, 8, kFront);
        Box(p, 6, 6, 9, 9);
        break;
    case ID_GROUP:
        p.setPen(QPen(kGuide, 1, Qt::DotLine));
        p.drawRect(0, 0, 15, 15);
        Box(p, 2, 2, 6, 5);
        Box(p, 7, 9, 7, 5);
        break;
    case ID_UNGROUP:
        Box(p, 0, 1, 6, 5);
        Box(p, 9, 10, 7, 5);
        Guide(p, 3, 12, 12, 3);
        break;
    case ID_REGROUP:
        p.setPen(QPen(kGuide, 1, Qt::DotLine));
        p.drawRect(0, 0, 15, 15);
        Box(p, 2, 2, 6, 5);
        Box(p, 7, 9, 7, 5);
        Guide(p, 9, 3, 13, 3);
        Guide(p, 13, 3, 13, 7);
        break;
    case ID_VIEW_GRID:
        p.setPen(kInk);
        // Dots fall at 1, 4, 7, 10 and 13 both ways, 25 in all.
        for (int y = 1; y < kSize; y += 3)
            for (int x = 1; x < kSize; x += 3)
                p.drawPoint(x, y);
        break;
    case ID_RULER_BARS:
        Box(p, 0, 0, 16, 5, QColor(255, 255, 192));
        Box(p, 0, 0, 5, 16, QColor(255, 255, 192));
        p.setPen(kInk);
        // Ticks start past the 5-pixel corner where the bars meet: 8 and 12 get the long tick of
        // four pixels, 6, 10 and 14 the short one of three.
        for (int i = 6; i < kSize; i += 2) {
            p.drawLine(i, 0, i, i % 4 == 0 ? 3 : 2);
            p.drawLine(0, i, i % 4 == 0 ? 3 : 2, i);
        }
        break;
    case ID_PRINT:
        Box(p, 4, 0, 8, 6);                         // the paper going in
        Box(p, 0, 5, 16, 7, QColor(192, 192, 192)); // the printer's body
        p.fillRect(12, 7, 2, 1, QColor(0, 160, 0)); // its lamp
        Box(p, 3, 10, 10, 6);                       // the printed sheet
        p.setPen(kInk);
        p.drawLine(5, 12, 10, 12);
        p.drawLine(5, 14, 9, 14);
        break;
    default:
        break;
    }
}

bool Known(UINT id) {
    return ToolBarButtonText(id) != nullptr;
}

} // namespace

const char* ToolBarButtonText(UINT id) {
    switch (id) {
    case ID_ALIGN_LEFT:
        return "Align Left";
    case ID_ALIGN_RIGHT:
        return "Align Right";
    case ID_ALIGN_TOP:
        return "Align Top";
    case ID_ALIGN_BOTTOM:
        return "Align Bottom";
    case ID_SPACE_ACROSS:
        return "Space Across";
    case ID_SPACE_DOWN:
        return "Space Down";
    case ID_CENTER_HORIZONTAL:
        return "Center Horizontal";
    case ID_CENTER_VERTICAL:
        return "Center Vertical";
    case ID_SAME_WIDTH:
        return "Make Same Width";
    case ID_SAME_HEIGHT:
        return "Make Same Height";
    case ID_SAME_SIZE:
        return "Make Same Size";
    case ID_VIEW_GRID:
        return "Grid";
    case ID_BRING_TO_FRONT:
        return "Bring to Front";
    case ID_SEND_TO_BACK:
        return "Send to Back";
    case ID_GROUP:
        return "Group";
    case ID_UNGROUP:
        return "Ungroup";
    case ID_REGROUP:
        return "Regroup";
    case ID_RULER_BARS:
        return "Ruler Bars";
    case ID_PRINT:
        return "Print";
    default:
        return nullptr;
    }
}

QIcon ToolBarPicture(UINT id) {
    if (!Known(id)) return {};
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawPicture(painter, id);
    // Ends painting before the icon takes the pixmap, which should not be copied while a painter
    // is active on it.
    painter.end();
    return QIcon(pixmap);
}
