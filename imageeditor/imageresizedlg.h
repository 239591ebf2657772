#pragma once
// The "Resize Image" dialog: the new width and height of a bitmap beside its present size.
#include <QDialog>

class QSpinBox;

class CImageResizeDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 1024;
    static constexpr int kMaxHeight = 768;

    explicit CImageResizeDlg(QWidget* parent = nullptr);
    // The present size, also proposed as the new one.
    void SetCurrentSize(int width, int height);
    int GetNewWidth() const;
    int GetNewHeight() const;
    QSpinBox* WidthEdit() const { return m_newWidth; }
    QSpinBox* HeightEdit() const { return m_newHeight; }

private:
    QSpinBox* m_newWidth;
    QSpinBox* m_newHeight;
    QSpinBox* m_width;
    QSpinBox* m_height;
};
