/*
 * Shows one match of a replace run and turns the user's click into an answer. Ask hands the match
 * to SetMatch, OnInitDialog copies the members into the controls, and the handlers copy them back
 * through DoDataExchange before they close the dialog. The status travels in two forms: m_status
 * holds the flags that Ask returns, while three integers mirror the boxes, and OnStatusBox updates
 * both on a click.
 */
#include "shell/interactivereplacedialog.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using Id = CDlgInteractiveReplace;

CDlgControl Ctl(int id, CtlKind kind, const char* text, int x, int y, int cx, int cy) {
    return {id, kind, QString::fromUtf8(text), x, y, cx, cy, {}};
}

CDlgTemplate InteractiveTemplate() {
    CDlgTemplate t;
    t.caption = QStringLiteral("Interactive Replace");
    t.cx = 235;
    t.cy = 204;
    auto& c = t.controls;
    // Group boxes take -1 because no code here looks them up.
    c.push_back(Ctl(-1, CtlKind::GroupBox, "Source String ", 10, 10, 215, 60));
    c.push_back(Ctl(Id::IDC_SOURCE_TEXT, CtlKind::MultiEdit, "", 16, 20, 200, 45));
    c.push_back(Ctl(-1, CtlKind::GroupBox, "Target String", 10, 75, 215, 60));
    c.push_back(Ctl(Id::IDC_TARGET_TEXT, CtlKind::MultiEdit, "", 16, 85, 200, 45));
    c.push_back(Ctl(-1, CtlKind::GroupBox, "Status", 10, 139, 215, 28));
    c.push_back(Ctl(Id::IDC_LOCKED, CtlKind::CheckBox, "Locked", 22, 151, 40, 10));
    c.push_back(Ctl(Id::IDC_SOURCE_EQUALS_TARGET, CtlKind::CheckBox, "Source=Target", 83, 151, 63, 10));
    c.push_back(Ctl(Id::IDC_FINALIZED, CtlKind::CheckBox, "Finalized", 173, 151, 43, 10));
    c.push_back(Ctl(IDOK, CtlKind::DefButton, "Replace", 10, 179, 50, 14));
    c.push_back(Ctl(Id::IDC_FIND_NEXT, CtlKind::Button, "Find Next", 65, 179, 50, 14));
    c.push_back(Ctl(Id::IDC_REPLACE_ALL, CtlKind::Button, "Replace All", 119, 179, 50, 14));
    c.push_back(Ctl(IDCANCEL, CtlKind::Button, "Cancel", 175, 179, 50, 14));
    return t;
}

QString FromU16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

} // namespace

CDlgInteractiveReplace::CDlgInteractiveReplace(QWidget* parent) : CDialog(IDD, parent) {
    setObjectName(QStringLiteral("InteractiveReplaceDialog"));
    SetTemplate(InteractiveTemplate());
    // Replace and Cancel get no handler here. Replace needs none to set a result, as m_result
    // starts as ResultReplace.
    OnCommand(IDC_FIND_NEXT, [this] { OnFindNext(); });
    OnCommand(IDC_REPLACE_ALL, [this] { OnReplaceAll(); });
}

// The cast yields null if the id belongs to another kind of control, and callers here use the
// result unchecked, so ids and kinds must match the template.
QCheckBox* CDlgInteractiveReplace::Check(int id) const {
    return qobject_cast<QCheckBox*>(GetDlgItem(id));
}
QPlainTextEdit* CDlgInteractiveReplace::Edit(int id) const {
    return qobject_cast<QPlainTextEdit*>(GetDlgItem(id));
}
QPushButton* CDlgInteractiveReplace::Button(int id) const {
    return qobject_cast<QPushButton*>(GetDlgItem(id));
}

void CDlgInteractiveReplace::SetMatch(const std::u16string& source, const std::u16string& proposed,
                                      DWORD status) {
    m_source = source;
    m_proposed = proposed;
    // Bits other than these three are masked off. The call must come before the dialog runs, since
    // OnInitDialog fills the controls from these members.
    m_status.SetBits(status & (Locked | SourceEqualsTarget | Finalized));
    m_locked = m_status.Test(Locked);
    m_sourceEqualsTarget = m_status.Test(SourceEqualsTarget);
    m_finalized = m_status.Test(Finalized);
}

bool CDlgInteractiveReplace::OnInitDialog() {
    Edit(IDC_SOURCE_TEXT)->setReadOnly(true);
    for (int id : {IDC_SOURCE_TEXT, IDC_TARGET_TEXT})
        Edit(id)->setLineWrapMode(QPlainTextEdit::NoWrap);
    // clicked fires for the user's clicks but not for setChecked, so filling the boxes from the
    // members does not re-enter the handlers.
    connect(Check(IDC_LOCKED), &QCheckBox::clicked, this, [this] { OnLocked(); });
    connect(Check(IDC_SOURCE_EQUALS_TARGET), &QCheckBox::clicked, this, [this] { OnSourceEqualsTarget(); });
    connect(Check(IDC_FINALIZED), &QCheckBox::clicked, this, [this] { OnFinalized(); });
    DoDataExchange(false);
    // The preset boxes govern the two controls as a click would.
    const bool anyChecked = m_locked || m_sourceEqualsTarget || m_finalized;
    Edit(IDC_TARGET_TEXT)->setEnabled(!anyChecked);
    Button(IDC_REPLACE_ALL)->setEnabled(!anyChecked);
    return true;
}

bool CDlgInteractiveReplace::DoDataExchange(bool save) {
    // The source is not read back, being read-only. m_status is not touched either; OnStatusBox
    // changes it.
    if (save) {
        m_proposed = Edit(IDC_TARGET_TEXT)->toPlainText().toStdU16String();
        m_locked = Check(IDC_LOCKED)->isChecked();
        m_sourceEqualsTarget = Check(IDC_SOURCE_EQUALS_TARGET)->isChecked();
        m_finalized = Check(IDC_FINALIZED)->isChecked();
        return true;
    }
    Edit(IDC_SOURCE_TEXT)->setPlainText(FromU16(m_source));
    Edit(IDC_TARGET_TEXT)->setPlainText(FromU16(m_proposed));
    Check(IDC_LOCKED)->setChecked(m_locked);
    Check(IDC_SOURCE_EQUALS_TARGET)->setChecked(m_sourceEqualsTarget);
    Check(IDC_FINALIZED)->setChecked(m_finalized);
    return true;
}

void CDlgInteractiveReplace::OnStatusBox(int id, DWORD flag) {
    // Saving first keeps what the user has typed: the exchange at the end rewrites the target text
    // from m_proposed, which would otherwise still hold the old text.
    DoDataExchange(true);
    const bool on = Check(id)->isChecked();
    if (on)
        m_status.Add(flag);
    else
        m_status.Clear(flag);
    Edit(IDC_TARGET_TEXT)->setEnabled(!on);
    Button(IDC_REPLACE_ALL)->setEnabled(!on);
    DoDataExchange(false);
}

void CDlgInteractiveReplace::OnLocked() {
    OnStatusBox(IDC_LOCKED, Locked);
}
void CDlgInteractiveReplace::OnSourceEqualsTarget() {
    OnStatusBox(IDC_SOURCE_EQUALS_TARGET, SourceEqualsTarget);
}
void CDlgInteractiveReplace::OnFinalized() {
    OnStatusBox(IDC_FINALIZED, Finalized);
}

void CDlgInteractiveReplace::OnFindNext() {
    // The members must hold the edited text and the result before the dialog closes, because Ask
    // reads them and not the controls.
    DoDataExchange(true);
    m_result = ResultFindNext;
    EndDialog(IDOK);
}

void CDlgInteractiveReplace::OnReplaceAll() {
    DoDataExchange(true);
    m_result = ResultReplaceAll;
    EndDialog(IDOK);
}

// One function shared by all prompts, empty until a caller assigns through the reference; its
// return value is judged like DoModal's.
std::function<int(CDlgInteractiveReplace&)>& CInteractiveReplacePrompt::RunDialog() {
    static std::function<int(CDlgInteractiveReplace&)> run;
    return run;
}

IReplacePrompt::Answer CInteractiveReplacePrompt::Ask(const std::u16string& source, std::u16string& proposed,
                                                      DWORD& status) {
    CDlgInteractiveReplace dialog(m_parent);
    dialog.SetMatch(source, proposed, status);
    const int closed = RunDialog() ? RunDialog()(dialog) : dialog.DoModal();
    // Any close but OK leaves the caller's text and status as they were.
    if (closed != IDOK) return AnswerCancel;
    proposed = dialog.GetProposed();
    status = dialog.GetStatus();
    switch (dialog.GetResult()) {
    case CDlgInteractiveReplace::ResultFindNext:
        return AnswerFindNext;
    case CDlgInteractiveReplace::ResultReplaceAll:
        return AnswerReplaceAll;
    default:
        return AnswerReplace;
    }
}
