/*
 * Edits the caller's grid values through a working copy held in the members. OnInitDialog loads
 * that copy from the three pointers, and DoDataExchange(false) puts it into the controls. On OK
 * the exchange runs the other way, with ReadValue checking the numbers, and the caller's values
 * are written after the whole exchange has passed. OnOK is the one place that writes through the
 * pointers.
 */
#include "formviews/gridsettingsdlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/core/resstrings.h"
#include "platform/core/textformat.h"
#include "platform/framework/prompts.h"
#include "resources/stringids.h"

namespace {

// With the even test in DoDataExchange, 2 is the smallest spacing accepted, so a step of zero
// cannot be entered.
constexpr int kMinStep = 2;
// The limit fits in 16 bits, so OnOK can pack two steps into one DWORD without loss.
constexpr int kMaxValue = 1000;
constexpr int kMinGuide = 0;
// The group boxes share this id because they are not looked up here; the two labels need ids of
// their own for OnInitDialog.
constexpr int kNoId = -1;
constexpr int kWidthLabel = -2;
constexpr int kHeightLabel = -3;
constexpr DWORD kLowWord = 0xFFFF;
constexpr int kHighShift = 16;

} // namespace

// The pointers are kept, so their targets must outlive the dialog. Each may be null, and that
// value is then neither read nor written.
CGridSetupDlg::CGridSetupDlg(DWORD* flags, DWORD* gridSize, CRect* guides, QWidget* parent)
    : CDialog(kTemplateId, parent), m_pFlags(flags), m_pGridSize(gridSize), m_pGuides(guides) {
    SetTemplate(MakeTemplate());
}

CDlgTemplate CGridSetupDlg::MakeTemplate() {
    CDlgTemplate tmpl;
    tmpl.caption = QStringLiteral("Grid Settings");
    tmpl.cx = 192;
    tmpl.cy = 127;
    tmpl.controls = {
        {kShowGridBox, CtlKind::CheckBox, QStringLiteral("Show &Grid"), 7, 7, 80, 10, {}},
        {kSnapToGridBox, CtlKind::CheckBox, QStringLiteral("&Snap to Grid"), 7, 21, 80, 10, {}},
        {kSnapToCentreBox, CtlKind::CheckBox, QStringLiteral("Snap to &Center"), 7, 35, 80, 10, {}},
        {kNoId, CtlKind::GroupBox, QStringLiteral("Spacing"), 7, 50, 80, 50, {}},
        {kWidthLabel, CtlKind::Static, QStringLiteral("&Width:"), 13, 64, 30, 8, {}},
        {kWidthEdit, CtlKind::Edit, QString(), 46, 62, 34, 12, {}},
        {kHeightLabel, CtlKind::Static, QStringLiteral("&Height:"), 13, 81, 30, 8, {}},
        {kHeightEdit, CtlKind::Edit, QString(), 46, 79, 34, 12, {}},
        {kNoId, CtlKind::GroupBox, QStringLiteral("Guidelines (0 = OFF)"), 94, 7, 91, 93, {}},
        {kTopEdit, CtlKind::Edit, QString(), 122, 24, 34, 12, {}},
        {kLeftEdit, CtlKind::Edit, QString(), 100, 48, 34, 12, {}},
        {kRightEdit, CtlKind::Edit, QString(), 145, 48, 34, 12, {}},
        {kBottomEdit, CtlKind::Edit, QString(), 122, 72, 34, 12, {}},
        {IDOK, CtlKind::DefButton, QStringLiteral("OK"), 81, 106, 50, 14, {}},
        {IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 135, 106, 50, 14, {}},
    };
    return tmpl;
}

QCheckBox* CGridSetupDlg::CheckBox(int id) const {
    return qobject_cast<QCheckBox*>(GetDlgItem(id));
}

QLineEdit* CGridSetupDlg::Edit(int id) const {
    return qobject_cast<QLineEdit*>(GetDlgItem(id));
}

bool CGridSetupDlg::OnInitDialog() {
    // A label's mnemonic moves the focus to its buddy, so without these two links Alt+W and Alt+H
    // would not reach the fields.
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(kWidthLabel))) label->setBuddy(Edit(kWidthEdit));
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(kHeightLabel))) label->setBuddy(Edit(kHeightEdit));
    // The clicked signal comes from the user and not from setChecked, so filling the controls
    // below does not start OnSnapToGrid.
    if (QCheckBox* snap = CheckBox(kSnapToGridBox))
        connect(snap, &QCheckBox::clicked, this, [this] { OnSnapToGrid(); });
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    // Null flags clear all three boxes, whereas a null size or null guides leave the member
    // defaults of 10 and 20.
    const DWORD flags = m_pFlags ? *m_pFlags : 0;
    m_bShowGrid = (flags & kFlagGridShown) != 0;
    m_bSnapToGrid = (flags & kFlagSnapToGrid) != 0;
    m_bSnapToCentre = (flags & kFlagSnapToCentre) != 0;
    if (m_pGridSize) {
        // For example, 0x000A0014 gives an x step of 20 and a y step of 10.
        m_nStepX = int(*m_pGridSize & kLowWord);
        m_nStepY = int(*m_pGridSize >> kHighShift);
    }
    if (m_pGuides) {
        m_nLeft = m_pGuides->left;
        m_nTop = m_pGuides->top;
        m_nRight = m_pGuides->right;
        m_nBottom = m_pGuides->bottom;
    }
    DoDataExchange(false);
    CheckBox(kSnapToCentreBox)->setEnabled(m_bSnapToGrid);
    return true;
}

void CGridSetupDlg::OnSnapToGrid() {
    // This is the full exchange, so a bad number in a field is reported on this click too. The
    // line below reads the box itself and does not depend on the result.
    DoDataExchange(true);
    CheckBox(kSnapToCentreBox)->setEnabled(CheckBox(kSnapToGridBox)->isChecked());
}

void CGridSetupDlg::FocusField(int id) {
    QLineEdit* edit = Edit(id);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

// Both limits are inclusive. Blanks around the number are dropped; empty, non-numeric or
// overflowing text fails like a number out of range, and value then keeps what it had.
bool CGridSetupDlg::ReadValue(int id, int low, int high, int& value) {
    bool ok = false;
    const int read = Edit(id)->text().trimmed().toInt(&ok);
    if (!ok || read < low || read > high) {
        AfxMessageBox(FormatText(LoadResString(IDS_GRID_VALUE_RANGE).c_str(), low, high),
                      MB_OK | MB_ICONEXCLAMATION);
        FocusField(id);
        return false;
    }
    value = read;
    return true;
}

// The same two tables serve both directions. When saving, their order decides which bad field is
// reported first, and members read before that field already hold their new values.
bool CGridSetupDlg::DoDataExchange(bool save) {
    const std::pair<int, int*> checks[] = {
        {kShowGridBox, &m_bShowGrid}, {kSnapToGridBox, &m_bSnapToGrid}, {kSnapToCentreBox, &m_bSnapToCentre}};
    const std::tuple<int, int, int*> fields[] = {
        {kWidthEdit, kMinStep, &m_nStepX}, {kHeightEdit, kMinStep, &m_nStepY},
        {kLeftEdit, kMinGuide, &m_nLeft},  {kRightEdit, kMinGuide, &m_nRight},
        {kTopEdit, kMinGuide, &m_nTop},    {kBottomEdit, kMinGuide, &m_nBottom}};
    if (!save) {
        for (const auto& [id, value] : checks)
            CheckBox(id)->setChecked(*value != 0);
        for (const auto& [id, low, value] : fields)
            Edit(id)->setText(QString::number(*value));
        return true;
    }
    for (const auto& [id, value] : checks)
        *value = CheckBox(id)->isChecked();
    for (const auto& [id, low, value] : fields)
        if (!ReadValue(id, low, kMaxValue, *value)) return false;
    if (m_nStepY % 2 == 0 && m_nStepX % 2 == 0) return true;
    AfxMessageBox(IDS_GRID_SPACING_EVEN, MB_OK | MB_ICONEXCLAMATION);
    // When both steps are odd the height gets the focus; with width 7 and height 10 it is the
    // width.
    FocusField(m_nStepY % 2 != 0 ? kHeightEdit : kWidthEdit);
    return false;
}

void CGridSetupDlg::OnOK() {
    if (!UpdateData(true)) return;
    if (m_pFlags)
        *m_pFlags = (m_bShowGrid ? kFlagGridShown : 0) | (m_bSnapToGrid ? kFlagSnapToGrid : 0) |
                    (m_bSnapToCentre ? kFlagSnapToCentre : 0);
    // Steps x = 10 and y = 20 are stored as 0x0014000A, the layout OnInitDialog takes apart.
    if (m_pGridSize) *m_pGridSize = (DWORD(m_nStepY) << kHighShift) | (DWORD(m_nStepX) & kLowWord);
    if (m_pGuides) *m_pGuides = CRect(m_nLeft, m_nTop, m_nRight, m_nBottom);
    EndDialog(IDOK);
}
