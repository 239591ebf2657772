#include "project/ui/overwritedialog.h"

#include <QLabel>

namespace {

CDlgTemplate OverwriteTemplate() {
    using Id = COverwriteDialog;
    CDlgTemplate t;
    t.caption = QStringLiteral("Overwrite?");
    t.cx = 324;
    t.cy = 71;
    t.controls = {
        {Id::IDC_QUESTION, CtlKind::Static, {}, 20, 17, 285, 24, {}},
        {IDYES, CtlKind::DefButton, QStringLiteral("&Yes"), 20, 52, 50, 14, {}},
        {Id::IDC_YES_TO_ALL, CtlKind::Button, QStringLiteral("Yes to &All"), 79, 52, 50, 14, {}},
        {IDNO, CtlKind::Button, QStringLiteral("&No"), 138, 52, 50, 14, {}},
        {Id::IDC_NO_TO_ALL, CtlKind::Button, QStringLiteral("No to A&ll"), 197, 52, 50, 14, {}},
        {IDCANCEL, CtlKind::Button, QStringLiteral("&Cancel"), 256, 52, 50, 14, {}},
    };
    return t;
}

} // namespace

COverwriteDialog::COverwriteDialog(const std::string& question, QWidget* parent)
    : CDialog(IDD, parent), m_question(QString::fromStdString(question)) {
    setObjectName(QStringLiteral("OverwriteDialog"));
    SetTemplate(OverwriteTemplate());
}

bool COverwriteDialog::OnInitDialog() {
    if (auto* text = qobject_cast<QLabel*>(GetDlgItem(IDC_QUESTION))) {
        text->setText(m_question);
        text->setWordWrap(true);
    }
    for (int id : {int(IDYES), int(IDC_YES_TO_ALL), int(IDNO), int(IDC_NO_TO_ALL)})
        OnCommand(UINT(id), [this, id] { Choose(id); });
    return true;
}

void COverwriteDialog::Choose(int choice) {
    m_choice = choice;
    EndDialog(IDOK);
}

void COverwriteDialog::OnCancel() {
    Choose(IDCANCEL);
}

int COverwriteDialog::Ask(const std::string& question, QWidget* parent) {
    COverwriteDialog dialog(question, parent);
    dialog.DoModal();
    return dialog.GetChoice();
}
