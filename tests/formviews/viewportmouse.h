#pragma once
// The mouse on a layout view's viewport: presses, moves with the left button held, releases, clicks and
// drags at points of the viewport, as a user makes them.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "platform/framework/geometry.h"

namespace layouttest {

class CViewportMouse {
public:
    void Press(CPoint p, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(viewport, button, keys, QPoint(p.x, p.y));
    }
    void Move(CPoint p, Qt::KeyboardModifiers keys = {}) {
        const QPoint at(p.x, p.y);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         keys);
        QApplication::sendEvent(viewport, &move);
    }
    void Release(CPoint p, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseRelease(viewport, Qt::LeftButton, keys, QPoint(p.x, p.y));
    }
    void Click(CPoint p, Qt::KeyboardModifiers keys = {}) {
        Press(p, keys);
        Release(p, keys);
    }
    // Pressed at `from`, moved half way and on to `to`, released there with `releaseKeys` held.
    void Drag(CPoint from, CPoint to, Qt::KeyboardModifiers releaseKeys = {}) {
        Press(from);
        Move(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        Move(to);
        Release(to, releaseKeys);
    }

    QWidget* viewport = nullptr;
};

} // namespace layouttest
