/*
 * Lets the user pick files from a list and returns the picked ones. m_files changes its meaning on
 * the way: it starts as a copy of the files offered, holds only those to remove after OK, and is
 * empty after Cancel. Nothing is removed here; that is left to the caller.
 */
#include "project/ui/removefilesdialog.h"

#include <QListWidget>
#include <algorithm>

#include "project/ui/labelbuddy.h"

namespace {

enum : int { IDC_LIST_LABEL = 3865 };

CDlgTemplate RemoveFilesTemplate() {
    using Id = CRemoveFilesDialog;
    CDlgTemplate t;
    t.caption = QStringLiteral("Remove Files From Project");
    t.cx = 290;
    t.cy = 137;
    // Cancel is the default button, not Remove, so a stray Enter does not confirm a removal.
    t.controls = {
        {IDC_LIST_LABEL, CtlKind::Static, QStringLiteral("&Select files to remove:"), 10, 8, 150, 8, {}},
        {Id::IDC_FILE_LIST, CtlKind::ListBox, {}, 10, 20, 209, 109, {}},
        {IDOK, CtlKind::Button, QStringLiteral("&Remove"), 230, 20, 50, 14, {}},
        {IDCANCEL, CtlKind::DefButton, QStringLiteral("Cancel"), 230, 38, 50, 14, {}},
    };
    return t;
}

} // namespace

CRemoveFilesDialog::CRemoveFilesDialog(const std::vector<std::string>& files, QWidget* parent)
    : CNSFlexDialog(IDD, parent), m_files(files) {
    setObjectName(QStringLiteral("RemoveFilesDialog"));
    SetTemplate(RemoveFilesTemplate());
}

QListWidget* CRemoveFilesDialog::GetList() const {
    return qobject_cast<QListWidget*>(GetDlgItem(IDC_FILE_LIST));
}

bool CRemoveFilesDialog::OnInitDialog() {
    CNSFlexDialog::OnInitDialog();
    AddControl(IDC_FILE_LIST, CNSFlexAnchorX::Stretch, CNSFlexAnchorY::Stretch);
    AddControl(IDOK, CNSFlexAnchorX::Move, CNSFlexAnchorY::Fixed);
    AddControl(IDCANCEL, CNSFlexAnchorX::Move, CNSFlexAnchorY::Fixed);
    SetLabelBuddy(this, IDC_LIST_LABEL, IDC_FILE_LIST);
    QListWidget* list = GetList();
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(m_files[i]), list);
        // Keeps the index in m_files with the row, as sorting breaks the link: for "b", "a" the
        // first row shows "a" but carries index 1.
        item->setData(Qt::UserRole, qulonglong(i));
    }
    list->sortItems();
    return true;
}

void CRemoveFilesDialog::OnOK() {
    // Marked by original index, not by text, so equal names stay distinct and the result keeps the
    // order of m_files rather than the sorted one. With nothing selected the result is empty, yet
    // the dialog still ends with IDOK.
    std::vector<bool> chosen(m_files.size(), false);
    QListWidget* list = GetList();
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) chosen[list->item(row)->data(Qt::UserRole).toULongLong()] = true;
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < m_files.size(); ++i)
        if (chosen[i]) kept.push_back(m_files[i]);
    m_files = std::move(kept);
    EndDialog(IDOK);
}

void CRemoveFilesDialog::OnCancel() {
    // Emptied so that a caller reading the list after Cancel finds nothing to remove.
    m_files.clear();
    CNSFlexDialog::OnCancel();
}
