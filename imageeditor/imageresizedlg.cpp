// The "Resize Image" dialog.
#include "imageeditor/imageresizedlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

// The dialog changes no image itself: OK and Cancel just close it, and the caller reads the new
// size from the getters.
CImageResizeDlg::CImageResizeDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Resize Image"));
    m_newWidth = new QSpinBox(this);
    m_newHeight = new QSpinBox(this);
    m_width = new QSpinBox(this);
    m_height = new QSpinBox(this);
    m_newWidth->setRange(1, kMaxWidth);
    m_newHeight->setRange(1, kMaxHeight);
    // The present size is display only. Its range is widened because a QSpinBox stops at 99 by
    // default and would cut larger sizes.
    for (QSpinBox* present : {m_width, m_height}) {
        present->setRange(0, INT_MAX);
        present->setReadOnly(true);
        present->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Width:"), m_width);
    form->addRow(tr("Height:"), m_height);
    form->addRow(tr("&Width:"), m_newWidth);
    form->addRow(tr("&Height:"), m_newHeight);
    form->addRow(buttons);
}

// The new-size boxes clamp to their ranges, so a present size of 2000 by 1000 is shown in full but
// proposed as 1024 by 768.
void CImageResizeDlg::SetCurrentSize(int width, int height) {
    m_width->setValue(width);
    m_height->setValue(height);
    m_newWidth->setValue(width);
    m_newHeight->setValue(height);
}

int CImageResizeDlg::GetNewWidth() const {
    return m_newWidth->value();
}

int CImageResizeDlg::GetNewHeight() const {
    return m_newHeight->value();
}
