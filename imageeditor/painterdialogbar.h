#pragma once
// The image editor's one-line bar: magnification buttons and list, the image list, the Resize button and
// the cursor hotspot button and text. The four buttons show pictures (embossed while disabled).
#include <QWidget>

#include "imageeditor/painterbarbutton.h"

class QComboBox;
class QLabel;

class CPainterDialogBar : public QWidget {
    Q_OBJECT

public:
    explicit CPainterDialogBar(QWidget* parent = nullptr);

    CPainterBarButton* ZoomIn() const { return m_zoomIn; }
    CPainterBarButton* ZoomOut() const { return m_zoomOut; }
    QComboBox* ZoomList() const { return m_zoomList; }
    CPainterBarButton* Resize() const { return m_resize; }
    QComboBox* ImageList() const { return m_imageList; }
    CPainterBarButton* Hotspot() const { return m_hotspot; }
    QLabel* HotspotText() const { return m_hotspotText; }

private:
    CPainterBarButton* m_zoomIn;
    CPainterBarButton* m_zoomOut;
    QComboBox* m_zoomList;
    CPainterBarButton* m_resize;
    QComboBox* m_imageList;
    CPainterBarButton* m_hotspot;
    QLabel* m_hotspotText;
};
