// The image editor's dialog bar.
#include "imageeditor/painterdialogbar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
QToolButton* Button(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true); // flat until pressed
    return button;
}
} // namespace

CPainterDialogBar::CPainterDialogBar(QWidget* parent) : QWidget(parent) {
    setWindowTitle(tr("Painter Tools"));
    m_zoomIn = Button(tr("+"), tr("Increase magnification."), this);
    m_zoomOut = Button(tr("-"), tr("Decrease magnification."), this);
    m_zoomList = new QComboBox(this);
    m_zoomList->setToolTip(tr("Select current magnification level."));
    for (const char* zoom : {"100", "200", "300", "400", "500"})
        m_zoomList->addItem(QString::fromLatin1(zoom));
    m_resize = Button(tr("&Resize"), tr("Resize image."), this);
    m_imageList = new QComboBox(this);
    m_imageList->setToolTip(tr("Select image to edit."));
    m_imageList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_hotspot = Button(tr("&Hotspot"), tr("Select cursor hotspot."), this);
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
    layout->addWidget(m_hotspotText, 1);
}
