/*
 * Puts an overwrite question to the user and hands back one of five answers. Ask builds a new
 * dialog for the question, runs it modally and returns the recorded choice; the buttons and
 * OnCancel both end in Choose, which stores the answer before closing.
 */
#include "project/ui/overwritedialog.h"

#include <QLabel>

namespace {

constexpr int kButtonY = 52, kButtonWidth = 50, kButtonHeight = 14, kFirstButtonX = 20, kButtonStep = 61;

CDlgTemplate OverwriteTemplate() {
    CDlgTemplate t;
    t.caption = QStringLiteral("Overwrite?");
    t.cx = 324;
    t.cy = 71;
    t.controls.push_back({COverwriteDialog::IDC_QUESTION, CtlKind::Static, {}, 20, 17, 285, 24, {}});
    const std::pair<int, const char*> buttons[] = {{OverwriteYes, "&Yes"},
                                                   {OverwriteYesToAll, "Yes to &All"},
                                                   {OverwriteNo, "&No"},
                                                   {OverwriteNoToAll, "No to A&ll"},
                                                   {OverwriteCancel, "&Cancel"}};
    // Five buttons in one row, 61 units apart: they start at x = 20, 81, 142, 203 and 264, and the
    // last ends at 314 within a width of 324.
    int x = kFirstButtonX;
    for (const auto& [id, text] : buttons) {
        t.controls.push_back({id,
                              id == OverwriteYes ? CtlKind::DefButton : CtlKind::Button,
                              QString::fromUtf8(text),
                              x,
                              kButtonY,
                              kButtonWidth,
                              kButtonHeight,
                              {}});
        x += kButtonStep;
    }
    return t;
}

} // namespace

COverwriteDialog::COverwriteDialog(const std::string& question, QWidget* parent)
    : CDialog(IDD, parent), m_question(QString::fromStdString(question)) {
    setObjectName(QStringLiteral("OverwriteDialog"));
    SetTemplate(OverwriteTemplate());
    // The answer is captured by value because the handler runs long after this loop. Cancel is not
    // wired here, as OnCancel makes that choice.
    for (int answer : {OverwriteYes, OverwriteYesToAll, OverwriteNo, OverwriteNoToAll})
        OnCommand(UINT(answer), [this, answer] { Choose(answer); });
}

bool COverwriteDialog::OnInitDialog() {
    if (auto* text = qobject_cast<QLabel*>(GetDlgItem(IDC_QUESTION))) {
        text->setWordWrap(true);
        text->setText(m_question);
    }
    return true;
}

void COverwriteDialog::OnCancel() {
    Choose(OverwriteCancel);
}

void COverwriteDialog::Choose(int answer) {
    m_choice = answer;
    // Ends with IDOK even for Cancel, so only m_choice tells the answers apart.
    EndDialog(IDOK);
}

int COverwriteDialogQuestion::Ask(const std::string& question) {
    COverwriteDialog dialog(question, m_parent);
    // The result is ignored on purpose: m_choice starts as Cancel, so a dialog that ends without
    // an answer counts as Cancel.
    dialog.DoModal();
    return dialog.GetChoice();
}
