// The dialog bar's owner-drawn buttons.
#include "imageeditor/painterbarbutton.h"

#include <QPainter>

#include "imageeditor/paintpictures.h"
#include "platform/framework/classicstyle.h"
#include "platform/framework/gdi/syscolor.h"

namespace {
// Paints a picture button as pressed, flat or disabled. paintEvent asks PictureOrigin where the
// picture goes, draws the face and then either the picture or two one-colour copies made by
// Silhouette. System colours are asked for at each paint.
QColor Colour(int sysColour) {
    const COLORREF c = GetSysColor(sysColour);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The picture's shape in one colour.
QImage Silhouette(const QImage& picture, const QColor& colour) {
    // In ARGB32 a pixel is exactly one QRgb, which the loop below relies on. A pixel with alpha
    // above 0 becomes fully opaque, so soft edges turn hard.
    QImage shape = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shape.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shape.scanLine(y));
        for (int x = 0; x < shape.width(); ++x)
            line[x] = qAlpha(line[x]) ? colour.rgb() : qRgba(0, 0, 0, 0);
    }
    return shape;
}
} // namespace

CPainterBarButton::CPainterBarButton(UINT bitmapId, const QString& text, QWidget* parent)
    : QAbstractButton(parent), m_picture(paintpictures::BarPicture(bitmapId)) {
    setText(text);
    // A mouse click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CPainterBarButton::sizeHint() const {
    return QSize(kSide, kSide);
}

QPoint CPainterBarButton::PictureOrigin() const {
    // The shift is taken off before centring, so the pressed picture still fits: one of 16 pixels
    // would start at 2, or at 4 when pressed, and end at 20 of 22.
    const int inset = (kSide - paintpictures::kBarPictureSize - kPressShift) / 2;
    const int shift = isEnabled() && isDown() ? kPressShift : 0;
    return QPoint(inset + shift, inset + shift);
}

void CPainterBarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPoint at = PictureOrigin();
    if (isEnabled() && isDown()) {
        CRect face(0, 0, width(), height());
        DrawFrameControl(painter, &face, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    } else {
        painter.fillRect(rect(), Colour(COLOR_BTNFACE)); // flat
    }
    if (isEnabled()) {
        painter.drawImage(at, m_picture);
        return;
    }
    painter.drawImage(at + QPoint(1, 1), Silhouette(m_picture, Colour(COLOR_BTNHIGHLIGHT)));
    painter.drawImage(at, Silhouette(m_picture, Colour(COLOR_BTNSHADOW)));
}
