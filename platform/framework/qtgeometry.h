/*
 * Rectangles pass through as origin and size, which mean the same on both sides, unlike the right
 * and bottom edges.
 */
#pragma once
// Conversions between the class library's geometry (right and bottom exclusive) and Qt's.
#include <QPoint>
#include <QRect>
#include <QSize>

#include "platform/framework/geometry.h"

inline QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
// QRect::right() is x + width - 1, so the edge is computed: x 10 and width 5 give 15, not 14.
inline CRect FromQRect(const QRect& r) {
    return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}
inline QPoint ToQPoint(CPoint p) {
    return QPoint(p.x, p.y);
}
inline CPoint FromQPoint(const QPoint& p) {
    return CPoint(p.x(), p.y());
}
inline QSize ToQSize(CSize s) {
    return QSize(s.cx, s.cy);
}
inline CSize FromQSize(const QSize& s) {
    return CSize(s.width(), s.height());
}
