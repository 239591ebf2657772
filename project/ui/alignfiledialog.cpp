/*
 * Shows a list of paths and narrows the dialog's own copy of them to the one chosen. OnInitDialog
 * tags each row with the index of its path, and OnOK follows the tag of the selected row back to
 * the path. Until OK succeeds, GetFileList still gives the full list.
 */
#include "project/ui/alignfiledialog.h"

#include <QListWidget>

#include "project/ui/labelbuddy.h"

namespace {

constexpr int kPositionRole = Qt::UserRole;

CDlgTemplate AlignTemplate() {
    using Id = CAlignFileDialog;
    CDlgTemplate t;
    t.caption = QStringLiteral("Align translations in single file");
    t.cx = 280;
    t.cy = 140;
    t.controls.push_back({Id::IDC_FILES_LABEL,
                          CtlKind::Static,
                          QStringLiteral("&Select source file for alignment:"),
                          7,
                          7,
                          200,
                          8,
                          {}});
    t.controls.push_back({Id::IDC_FILES, CtlKind::ListBox, {}, 7, 18, 208, 115, {}});
    t.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 223, 18, 50, 14, {}});
    t.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 223, 36, 50, 14, {}});
    return t;
}

} // namespace

CAlignFileDialog::CAlignFileDialog(const std::vector<std::string>& paths, QWidget* parent)
    : CNSFlexDialog(IDD, parent), m_paths(paths) {
    setObjectName(QStringLiteral("AlignFileDialog"));
    SetTemplate(AlignTemplate());
}

QListWidget* CAlignFileDialog::GetList() const {
    return qobject_cast<QListWidget*>(GetDlgItem(IDC_FILES));
}

bool CAlignFileDialog::OnInitDialog() {
    CNSFlexDialog::OnInitDialog();
    // The list takes up extra room in both directions, while the buttons shift sideways with the
    // right edge and keep their height on the dialog.
    AddControl(IDC_FILES, CNSFlexAnchorX::Stretch, CNSFlexAnchorY::Stretch);
    AddControl(IDOK, CNSFlexAnchorX::Move, CNSFlexAnchorY::Fixed);
    AddControl(IDCANCEL, CNSFlexAnchorX::Move, CNSFlexAnchorY::Fixed);
    SetLabelBuddy(this, IDC_FILES_LABEL, IDC_FILES);
    QListWidget* list = GetList();
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(m_paths[i]));
        // The index is stored because sorting breaks the match between row and path. With paths
        // b.rc, a.rc the first row shown is a.rc, and its stored 1 finds m_paths[1], where the row
        // number 0 would give b.rc.
        item->setData(kPositionRole, static_cast<int>(i));
        list->addItem(item);
    }
    list->sortItems();
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    return true;
}

void CAlignFileDialog::OnOK() {
    QListWidgetItem* chosen = GetList()->currentItem();
    // A row can be current without being selected, so both are tested.
    if (!chosen || !chosen->isSelected()) return; // nothing chosen: the dialog stays open
    const auto position = static_cast<std::size_t>(chosen->data(kPositionRole).toInt());
    // The chosen string is copied into the new list before the old one is replaced. From here on
    // the stored indexes no longer fit m_paths, so this must be the last step before closing.
    m_paths = {m_paths[position]};
    CNSFlexDialog::OnOK();
}

void CAlignFileDialog::GetFileList(std::vector<std::string>& files) const {
    files = m_paths;
}
