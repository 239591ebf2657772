#include "imageeditor/paintcursors.h"

#include <QBitmap>
#include <QPainter>
#include <QPolygon>
#include <map>

namespace {
constexpr int kSide = 32;

// A monochrome cursor from a drawing: `draw` paints the shape in black on the bitmap and mask alike
// (the mask gets a one-pixel white halo so the shape shows on dark pictures too).
template <typename Draw> QCursor Make(QPoint hotSpot, Draw draw) {
    QBitmap shape(kSide, kSide), mask(kSide, kSide);
    shape.fill(Qt::color0);
    mask.fill(Qt::color0);
    {
        QPainter p(&shape);
        p.setPen(Qt::color1);
        p.setBrush(Qt::NoBrush);
        draw(p);
    }
    {
        QPainter p(&mask);
        p.setPen(QPen(Qt::color1, 3));
        p.setBrush(Qt::NoBrush);
        draw(p);
    }
    return QCursor(shape, mask, hotSpot.x(), hotSpot.y());
}
} // namespace

namespace {
QCursor Build(int id) {
    using namespace paintcursor;
    switch (id) {
    case kCrosshair:
        return Make(QPoint(16, 16), [](QPainter& p) {
            p.drawLine(16, 4, 16, 13), p.drawLine(16, 19, 16, 28);
            p.drawLine(4, 16, 13, 16), p.drawLine(19, 16, 28, 16);
        });
    case kDropper:
        return Make(QPoint(8, 23), [](QPainter& p) {
            p.drawLine(8, 23, 18, 13), p.drawLine(10, 23, 19, 14);
            p.drawEllipse(QRect(18, 7, 6, 6));
        });
    case kPencil:
        return Make(QPoint(13, 24), [](QPainter& p) {
            p.drawPolygon(
                QPolygon({QPoint(13, 24), QPoint(14, 19), QPoint(24, 9), QPoint(28, 13), QPoint(18, 23)}));
            p.drawLine(14, 19, 18, 23);
        });
    case kMagnifier:
        return Make(QPoint(14, 13), [](QPainter& p) {
            p.drawEllipse(QRect(8, 7, 12, 12));
            p.drawLine(19, 18, 26, 25), p.drawLine(20, 18, 27, 25);
        });
    case kSprayCan:
        return Make(QPoint(7, 22), [](QPainter& p) {
            p.drawRect(QRect(14, 14, 8, 12));
            p.drawRect(QRect(16, 11, 4, 3));
            for (QPoint dot : {QPoint(7, 22), QPoint(9, 19), QPoint(11, 23), QPoint(8, 26), QPoint(12, 20)})
                p.drawPoint(dot);
        });
    case kPaintBucket:
        return Make(QPoint(8, 22), [](QPainter& p) {
            p.drawPolygon(QPolygon({QPoint(14, 8), QPoint(24, 18), QPoint(17, 25), QPoint(7, 15)}));
            p.drawLine(8, 16, 8, 22);
        });
    case kEraser:
        return Make(QPoint(8, 19), [](QPainter& p) {
            p.drawPolygon(QPolygon({QPoint(8, 19), QPoint(18, 9), QPoint(26, 9), QPoint(16, 19)}));
            p.drawPolygon(QPolygon({QPoint(8, 19), QPoint(16, 19), QPoint(16, 23), QPoint(8, 23)}));
        });
    default:
        return QCursor(Qt::ArrowCursor);
    }
}
} // namespace

QCursor paintcursor::Load(int id) {
    // Made once per id (the control asks on every mouse move), and kept to the end of the program: a
    // cursor's bitmaps must not outlive the application object in a static destructor.
    static auto* made = new std::map<int, QCursor>;
    auto found = made->find(id);
    if (found == made->end()) found = made->emplace(id, Build(id)).first;
    return found->second;
}
