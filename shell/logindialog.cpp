/*
 * Lays out the login dialog in code, carries the name between userName and the edit box, and on OK
 * hands it to the application object.
 */
#include "shell/logindialog.h"

#include <QLineEdit>

#include "shell/app.h"

CLoginDialog::CLoginDialog(QWidget* parent) : CDialog(IDD, parent) {
    setObjectName("LoginDialog");
    CDlgTemplate tmpl;
    tmpl.caption = QStringLiteral("Login to Tramvik");
    tmpl.cx = 186;
    tmpl.cy = 58;
    tmpl.controls.push_back({-1, CtlKind::Static, QStringLiteral("User name:"), 7, 9, 48, 8, {}});
    tmpl.controls.push_back({IDC_USER_NAME, CtlKind::Edit, {}, 58, 7, 121, 13, {}});
    tmpl.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 38, 37, 50, 14, {}});
    tmpl.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 98, 37, 50, 14, {}});
    SetTemplate(tmpl);
    setWindowTitle(tmpl.caption);
}

bool CLoginDialog::OnInitDialog() {
    DoDataExchange(false);
    if (QWidget* edit = GetNameEdit()) edit->setFocus();
    return true;
}

bool CLoginDialog::DoDataExchange(bool save) {
    auto* edit = qobject_cast<QLineEdit*>(GetNameEdit());
    // Without the edit box the exchange still succeeds and userName stays as it was.
    if (!edit) return true;
    if (save)
        userName = edit->text().toStdString();
    else
        edit->setText(QString::fromStdString(userName));
    return true;
}

void CLoginDialog::OnOK() {
    if (!UpdateData(true)) return;
    // The name is stored before the dialog ends, so it is in place once the caller sees IDOK.
    if (CTramvikApp* app = TramvikApp()) app->userName = userName;
    EndDialog(IDOK);
}
