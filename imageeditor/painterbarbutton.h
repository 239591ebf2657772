#pragma once
// CPainterBarButton: an owner-drawn button of the image editor's dialog bar. It shows one picture on a
// flat face; pressed, a sunken push frame with the picture 2 pixels down and right; disabled, the
// picture's outline embossed (highlight one pixel down and right, shadow on top). Its text is never
// drawn but gives the button its name and its Alt key.
#include <QAbstractButton>
#include <QImage>

#include "platform/core/win32types.h"

class CPainterBarButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kSide = 22;
    static constexpr int kPressShift = 2;

    CPainterBarButton(UINT bitmapId, const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Where the picture's top-left corner lands in the current state.
    QPoint PictureOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};
