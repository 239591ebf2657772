// The image editor's dialog bar.
#include "imageeditor/painterdialogbar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "imageeditor/painterbarbutton.h"
#include "imageeditor/paintpictures.h"

namespace {
// Builds a single row of controls and hands them out through accessors; it connects no signals and
// keeps no state about the image. The owner fills the image list, enables the controls and reacts
// to them. Button makes a picture button with its tip, and the constructor uses it for all four
// before laying out the row.
CPainterBarButton* Button(UINT picture, const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new CPainterBarButton(picture, text, parent);
    button->setToolTip(tip);
    return button;
}
} // namespace

CPainterDialogBar::CPainterDialogBar(QWidget* parent) : QWidget(parent) {
    setWindowTitle(tr("Painter Tools"));
    m_zoomIn = Button(paintpictures::IDB_ZOOM_IN, tr("+"), tr("Increase magnification."), this);
    m_zoomOut = Button(paintpictures::IDB_ZOOM_OUT, tr("-"), tr("Decrease magnification."), this);
    m_zoomList = new QComboBox(this);
    m_zoomList->setToolTip(tr("Select current magnification level."));
    // The view computes the zoom from the position, so entry 2 must be 300; an entry out of step
    // would select the wrong zoom.
    for (const char* zoom : {"100", "200", "300", "400", "500"})
        m_zoomList->addItem(QString::fromLatin1(zoom));
    m_resize = Button(paintpictures::IDB_RESIZE, tr("&Resize"), tr("Resize image."), this);
    m_imageList = new QComboBox(this);
    m_imageList->setToolTip(tr("Select image to edit."));
    m_imageList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_hotspot = Button(paintpictures::IDB_HOTSPOT, tr("&Hotspot"), tr("Select cursor hotspot."), this);
    m_hotspotText = new QLabel(this);
    m_hotspotText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_zoomIn);
    layout->addWidget(m_zoomOut);
    layout->addWidget(new QLabel(tr("Magnification:"), this));
    layout->addWidget(m_zoomList);
    layout->addWidget(m_resize);
    layout->addWidget(new QLabel(tr("Image:"), this));
    layout->addWidget(m_imageList);
    layout->addWidget(m_hotspot);
    // The stretch gives this label the spare width and keeps the other controls together on the
    // left.
    layout->addWidget(m_hotspotText, 1);
}
