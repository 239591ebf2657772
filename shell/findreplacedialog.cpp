/*
 * Builds the Find & Replace dialog from a template made in code and turns its controls into a
 * search request. DoDataExchange is the link between controls and members: handlers first save the
 * controls into the members, change the members, and then load them back, so text typed so far
 * survives. ApplyReplaceWith derives the enabled controls from m_replaceWith. The three closing
 * buttons share CheckAndClose, which sets the action and ends the dialog when the input passes;
 * the caller reads the result through GetAction and GetRequest.
 */
#include "shell/findreplacedialog.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "host/checklist.h"
#include "model/resourceobject.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "project/ui/labelbuddy.h"
#include "resources/stringids.h"
#include "shell/historycombo.h"

namespace {

using Id = CDlgFindReplace;

// The kinds whose texts Find & Replace searches (accelerator keys and images hold no free text).
constexpr int kTextKinds[] = {TypeMenu,        TypeDialog,     TypeStringTable, TypeUserResource,
                              TypeVersionInfo, TypeHashDefine, TypeDlgInit};

// The height of a combo's edit field (a Windows template's height also holds the dropped list).
constexpr int kComboHeight = 12;

CDlgControl Ctl(int id, CtlKind kind, const char* text, int x, int y, int cx, int cy) {
    return {id, kind, QString::fromUtf8(text), x, y, cx, cy, {}};
}

// Makes a control of kind Custom whose widget comes from the lambda. The lambda keeps the bare
// section pointer, so the string must still exist when the control is created; the static section
// names of the class meet this.
CDlgControl History(int id, const char* section, int x, int y, int cx, int cy) {
    return {id, CtlKind::Custom, {}, x, y, cx, cy, [section](QWidget* parent) {
                auto* combo = new CHistoryCombo(parent);
                combo->SetSection(section);
                return combo;
            }};
}

CDlgTemplate FindReplaceTemplate() {
    CDlgTemplate t;
    t.caption = QStringLiteral("Find & Replace");
    t.cx = 271;
    t.cy = 225;
    auto& c = t.controls;
    // Controls that the code never looks up again have the id -1; those it reads or changes need
    // an id of their own.
    c.push_back(Ctl(-1, CtlKind::GroupBox, "&Look in", 10, 10, 117, 41));
    c.push_back(Ctl(Id::IDC_LOOK_IN_SOURCE, CtlKind::Radio, "Source", 16, 22, 42, 10));
    c.push_back(Ctl(Id::IDC_LOOK_IN_TARGET, CtlKind::Radio, "Target", 16, 35, 42, 10));
    c.push_back(Ctl(-1, CtlKind::GroupBox, "&Options", 143, 10, 117, 41));
    c.push_back(Ctl(Id::IDC_IGNORE_HOTKEYS, CtlKind::CheckBox, "Ignore hotkeys", 153, 22, 100, 10));
    c.push_back(Ctl(Id::IDC_WHOLE_WORD, CtlKind::CheckBox, "Match whole string/word", 153, 35, 100, 10));
    c.push_back(Ctl(Id::IDC_FIND_LABEL, CtlKind::Static, "F&ind:", 10, 62, 18, 8));
    c.push_back(History(Id::IDC_FIND_TEXT, Id::kFindSection, 32, 60, 228, kComboHeight));
    c.push_back(Ctl(-1, CtlKind::GroupBox, "", 10, 79, 250, 30));
    c.push_back(Ctl(Id::IDC_REPLACE_WITH, CtlKind::CheckBox, "Replace &with:", 18, 90, 57, 8));
    c.push_back(History(Id::IDC_REPLACE_TEXT, Id::kReplaceSection, 84, 88, 160, kComboHeight));
    c.push_back(Ctl(-1, CtlKind::GroupBox, "R&esource Types", 10, 115, 250, 76));
    c.push_back(Ctl(Id::IDC_TYPES, CtlKind::ListBox, "", 16, 128, 237, 56));
    c.push_back(Ctl(Id::IDC_FIND, CtlKind::DefButton, "&Find", 10, 202, 50, 14));
    c.push_back(Ctl(Id::IDC_REPLACE, CtlKind::Button, "&Replace", 77, 202, 50, 14));
    c.push_back(Ctl(Id::IDC_REPLACE_ALL, CtlKind::Button, "Replace &All", 143, 202, 50, 14));
    c.push_back(Ctl(IDCANCEL, CtlKind::Button, "Cancel", 210, 202, 50, 14));
    return t;
}

void ShowMessage(UINT id) {
    AfxGetAppContext()->GetPrompts()->MessageBox(LoadResString(id), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CDlgFindReplace::CDlgFindReplace(QWidget* parent) : CDialog(IDD, parent) {
    setObjectName(QStringLiteral("FindReplaceDialog"));
    SetTemplate(FindReplaceTemplate());
    OnCommand(IDC_FIND, [this] { OnFind(); });
    OnCommand(IDC_REPLACE, [this] { OnReplace(); });
    OnCommand(IDC_REPLACE_ALL, [this] { OnReplaceAll(); });
}

// This and the getters below give null when the id has no control or the control is of another
// type. The handlers use the results unchecked, so the controls must exist before they run.
CHistoryCombo* CDlgFindReplace::FindCombo() const {
    return qobject_cast<CHistoryCombo*>(GetDlgItem(IDC_FIND_TEXT));
}
CHistoryCombo* CDlgFindReplace::ReplaceCombo() const {
    return qobject_cast<CHistoryCombo*>(GetDlgItem(IDC_REPLACE_TEXT));
}
QListWidget* CDlgFindReplace::TypeList() const {
    return qobject_cast<QListWidget*>(GetDlgItem(IDC_TYPES));
}
QCheckBox* CDlgFindReplace::Check(int id) const {
    return qobject_cast<QCheckBox*>(GetDlgItem(id));
}
QRadioButton* CDlgFindReplace::Radio(int id) const {
    return qobject_cast<QRadioButton*>(GetDlgItem(id));
}
QPushButton* CDlgFindReplace::Button(int id) const {
    return qobject_cast<QPushButton*>(GetDlgItem(id));
}

bool CDlgFindReplace::OnInitDialog() {
    FindCombo()->LoadHistory();
    ReplaceCombo()->LoadHistory();
    Check(IDC_WHOLE_WORD)->setVisible(false);
    SetLabelBuddy(this, IDC_FIND_LABEL, IDC_FIND_TEXT);
    QListWidget* types = TypeList();
    for (int kind : kTextKinds) {
        auto* item = new QListWidgetItem(QString::fromStdString(GetResourceTypeName(kind)), types);
        // The kind travels with its item, so sorting the list by the displayed names below cannot
        // separate a name from its kind.
        item->setData(Qt::UserRole, kind);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    types->sortItems();
    // Both connections use clicked, which setChecked does not emit. DoDataExchange(false) can
    // therefore set the box and the radio button without starting these handlers.
    connect(Check(IDC_REPLACE_WITH), &QCheckBox::clicked, this, [this] { OnReplaceWith(); });
    connect(Radio(IDC_LOOK_IN_SOURCE), &QRadioButton::clicked, this, [this] { OnLookInSource(); });
    DoDataExchange(false);
    // Needed once here, since loading the members sets the check box but does not enable or
    // disable the controls that depend on it.
    ApplyReplaceWith();
    FindCombo()->setFocus();
    return true;
}

bool CDlgFindReplace::DoDataExchange(bool save) {
    if (save) {
        m_findText = FindCombo()->currentText().toStdString();
        m_replaceText = ReplaceCombo()->currentText().toStdString();
        // The option is one value and not a set of flags: loading compares it with == below, so a
        // combined value would leave the box unchecked.
        m_option = Check(IDC_IGNORE_HOTKEYS)->isChecked() ? FindOptionIgnoreHotkeys : FindOptionNone;
        m_replaceWith = Check(IDC_REPLACE_WITH)->isChecked() ? 1 : 0;
        m_lookIn = Radio(IDC_LOOK_IN_TARGET)->isChecked() ? LookInTarget : LookInSource;
        return true;
    }
    FindCombo()->setEditText(QString::fromStdString(m_findText));
    ReplaceCombo()->setEditText(QString::fromStdString(m_replaceText));
    Check(IDC_IGNORE_HOTKEYS)->setChecked(m_option == FindOptionIgnoreHotkeys);
    Check(IDC_REPLACE_WITH)->setChecked(m_replaceWith != 0);
    Radio(m_lookIn == LookInTarget ? IDC_LOOK_IN_TARGET : IDC_LOOK_IN_SOURCE)->setChecked(true);
    return true;
}

// Find and the two replace buttons exclude each other: with "Replace with" checked, Find is off
// and both replace buttons and the replacement text are on. It reads the member and not the box,
// so m_replaceWith must be up to date before the call.
void CDlgFindReplace::ApplyReplaceWith() {
    const bool on = m_replaceWith != 0;
    ReplaceCombo()->setEnabled(on);
    Button(IDC_REPLACE)->setEnabled(on);
    Button(IDC_REPLACE_ALL)->setEnabled(on);
    Button(IDC_FIND)->setEnabled(!on);
}

void CDlgFindReplace::OnReplaceWith() {
    DoDataExchange(true);
    // The side follows the box in both directions. Unchecking it goes back to Source even if the
    // user had picked Target before checking it.
    m_lookIn = m_replaceWith ? LookInTarget : LookInSource;
    ApplyReplaceWith();
    DoDataExchange(false);
}

void CDlgFindReplace::OnLookInSource() {
    DoDataExchange(true);
    // The exchange above has just read the clicked Source button, so with "Replace with" checked
    // the choice is turned back to Target. The controls are reloaded before the message, so Target
    // already shows while it is open.
    if (m_lookIn != LookInTarget && m_replaceWith) {
        m_lookIn = LookInTarget;
        DoDataExchange(false);
        ShowMessage(IDS_FIND_REPLACE_IN_TARGET_ONLY);
        return;
    }
    DoDataExchange(false);
}

// An empty find text stops here before the histories are touched, whereas a missing resource type
// is found after they are saved, so the texts are kept in that case too. An empty replacement text
// is not refused.
bool CDlgFindReplace::CheckAndClose(Action action) {
    DoDataExchange(true);
    if (m_findText.empty()) {
        ShowMessage(IDS_FIND_EMPTY_TEXT);
        FindCombo()->setFocus();
        return false;
    }
    FindCombo()->SaveHistory();
    ReplaceCombo()->SaveHistory();
    GetCheckedList(*TypeList(), m_types);
    if (m_types.empty()) {
        ShowMessage(IDS_FIND_NO_TYPES);
        TypeList()->setFocus();
        return false;
    }
    // Set only after both checks pass, so a cancelled dialog still reports Action::None.
    m_action = action;
    EndDialog(IDOK);
    return true;
}

void CDlgFindReplace::OnFind() {
    CheckAndClose(Action::Find);
}
void CDlgFindReplace::OnReplace() {
    CheckAndClose(Action::Replace);
}
void CDlgFindReplace::OnReplaceAll() {
    CheckAndClose(Action::ReplaceAll);
}

// The types are filled in by CheckAndClose, so the request is complete only after one of the three
// buttons has closed the dialog.
CFindRequest CDlgFindReplace::GetRequest() const {
    return {m_types, m_findText, m_replaceText, m_lookIn, m_option};
}
