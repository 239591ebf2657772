#pragma once
// The "Enter Bitmap Dimensions" dialog: the width, height and colour depth of the paint control's image,
// or a crop to its selection.
#include <QDialog>
#include <array>

#include "platform/core/win32types.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

class CBitmapDimensionDlg : public QDialog {
    Q_OBJECT

public:
    // The depth choices in the order of the colour list.
    struct SDepth {
        const char* text;
        int bitsPerPixel;
    };
    static constexpr std::array<SDepth, 6> kDepths = {
        {{"Monochrome", 1}, {"16", 4}, {"256", 8}, {"Thousands", 16}, {"Billions", 24}, {"True Colour", 32}}};
    static constexpr int kDefaultDepthIndex = 2; // "256": any depth not offered
    static constexpr int kMaxSide = 16384;

    explicit CBitmapDimensionDlg(QWidget* parent = nullptr);

    void Init(int width, int height, int bitsPerPixel);
    void AllowCrop(BOOL allowed);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    BOOL GetCrop() const { return m_crop; }
    int GetDepthIndex() const { return m_depthIndex; }
    int GetBitsPerPixel() const;
    static int DepthIndexOf(int bitsPerPixel);

    // The controls, for the user and for tests.
    QSpinBox* WidthEdit() const { return m_widthEdit; }
    QSpinBox* HeightEdit() const { return m_heightEdit; }
    QComboBox* ColourBox() const { return m_colourBox; }
    QCheckBox* CropBox() const { return m_cropBox; }

    // Shows the values in the controls (done by exec; tests that never run the dialog call it).
    void ShowValues();
    // Reads the controls back.
    void ReadValues();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnCrop();

    QSpinBox* m_widthEdit = nullptr;
    QSpinBox* m_heightEdit = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLabel* m_heightLabel = nullptr;
    QComboBox* m_colourBox = nullptr;
    QCheckBox* m_cropBox = nullptr;
    int m_height = 0;
    int m_width = 0;
    BOOL m_crop = FALSE;
    int m_depthIndex = 1;
    BOOL m_cropAllowed = FALSE;
};
