// The "Enter Bitmap Dimensions" dialog.
#include "imageeditor/bitmapdimensiondlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

CBitmapDimensionDlg::CBitmapDimensionDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Enter Bitmap Dimensions"));
    m_widthEdit = new QSpinBox(this);
    m_heightEdit = new QSpinBox(this);
    // setValue clamps to this range, so a side of 0 from Init shows as 1 and is read back as 1.
    for (QSpinBox* edit : {m_widthEdit, m_heightEdit})
        edit->setRange(1, kMaxSide);
    m_widthLabel = new QLabel(tr("&Width:"), this);
    m_heightLabel = new QLabel(tr("&Height:"), this);
    m_widthLabel->setBuddy(m_widthEdit);
    m_heightLabel->setBuddy(m_heightEdit);
    auto* colourLabel = new QLabel(tr("&Colors:"), this);
    m_colourBox = new QComboBox(this);
    colourLabel->setBuddy(m_colourBox);
    // The items carry no data of their own: a position in the list is the index into kDepths,
    // which ReadValues and GetBitsPerPixel rely on.
    for (const SDepth& depth : kDepths)
        m_colourBox->addItem(tr(depth.text));
    m_cropBox = new QCheckBox(tr("Crop to selection rectangle"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // clicked fires for the user's clicks but not for setChecked, so ShowValues has to call OnCrop
    // itself.
    connect(m_cropBox, &QCheckBox::clicked, this, &CBitmapDimensionDlg::OnCrop);

    auto* grid = new QGridLayout;
    grid->addWidget(m_widthLabel, 0, 0);
    grid->addWidget(m_widthEdit, 0, 1);
    grid->addWidget(m_heightLabel, 0, 2);
    grid->addWidget(m_heightEdit, 0, 3);
    grid->addWidget(colourLabel, 1, 0);
    grid->addWidget(m_colourBox, 1, 1, 1, 3);
    grid->addWidget(m_cropBox, 2, 0, 1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// Searches the depth list in order: 24 gives index 4, while 2 is not offered and gives
// kDefaultDepthIndex.
int CBitmapDimensionDlg::DepthIndexOf(int bitsPerPixel) {
    for (std::size_t i = 0; i < kDepths.size(); ++i)
        if (kDepths[i].bitsPerPixel == bitsPerPixel) return int(i);
    return kDefaultDepthIndex;
}

// A combo box reports -1 when nothing is selected; that, or an index past the list, gives the
// default depth of 8 bits.
int CBitmapDimensionDlg::GetBitsPerPixel() const {
    if (m_depthIndex < 0 || std::size_t(m_depthIndex) >= kDepths.size())
        return kDepths[kDefaultDepthIndex].bitsPerPixel;
    return kDepths[std::size_t(m_depthIndex)].bitsPerPixel;
}

// Sets the members only. The controls take them over in ShowValues, so call this before the dialog
// is shown.
void CBitmapDimensionDlg::Init(int width, int height, int bitsPerPixel) {
    m_width = width;
    m_height = height;
    m_depthIndex = DepthIndexOf(bitsPerPixel);
}

void CBitmapDimensionDlg::AllowCrop(BOOL allowed) {
    m_cropAllowed = allowed;
}

void CBitmapDimensionDlg::ShowValues() {
    m_widthEdit->setValue(m_width);
    m_heightEdit->setValue(m_height);
    m_colourBox->setCurrentIndex(m_depthIndex);
    m_cropBox->setChecked(m_crop);
    m_cropBox->setEnabled(m_cropAllowed);
    OnCrop();
}

void CBitmapDimensionDlg::ReadValues() {
    m_width = m_widthEdit->value();
    m_height = m_heightEdit->value();
    m_depthIndex = m_colourBox->currentIndex();
    // A box that is disabled counts as unticked, so no crop is reported unless AllowCrop permitted
    // one.
    m_crop = m_cropBox->isEnabled() && m_cropBox->isChecked();
}

// A crop takes its size from the selection, so the size fields and their labels are greyed while
// the box is ticked.
void CBitmapDimensionDlg::OnCrop() {
    const bool sized = !m_cropBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_widthEdit, m_heightEdit, m_widthLabel, m_heightLabel})
        w->setEnabled(sized);
}

// Loads the controls from the members before the dialog appears, so edits abandoned with Cancel do
// not come back at the next showing.
void CBitmapDimensionDlg::showEvent(QShowEvent* event) {
    ShowValues();
    QDialog::showEvent(event);
}

// Reads the controls before the base class ends the dialog, so the caller of exec finds the new
// values. Cancel goes through reject and leaves the members as they were.
void CBitmapDimensionDlg::accept() {
    ReadValues();
    QDialog::accept();
}
