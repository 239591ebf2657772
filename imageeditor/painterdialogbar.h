#pragma once
// The image editor's one-line bar: magnification buttons and list, the image list, the Resize button and
// the cursor hotspot button and text.
#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

class CPainterDialogBar : public QWidget {
    Q_OBJECT

public:
    explicit CPainterDialogBar(QWidget* parent = nullptr);

    QToolButton* ZoomIn() const { return m_zoomIn; }
    QToolButton* ZoomOut() const { return m_zoomOut; }
    QComboBox* ZoomList() const { return m_zoomList; }
    QToolButton* Resize() const { return m_resize; }
    QComboBox* ImageList() const { return m_imageList; }
    QToolButton* Hotspot() const { return m_hotspot; }
    QLabel* HotspotText() const { return m_hotspotText; }

private:
    QToolButton* m_zoomIn;
    QToolButton* m_zoomOut;
    QComboBox* m_zoomList;
    QToolButton* m_resize;
    QComboBox* m_imageList;
    QToolButton* m_hotspot;
    QLabel* m_hotspotText;
};
