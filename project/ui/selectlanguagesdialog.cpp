/*
 * Picks a source and a target language and hands back two LCIDs that differ. The setters and locks
 * have to be called before the dialog runs, because OnInitDialog reads them once while filling the
 * two lists. From then on a pick in a list is written straight to the matching member, so OK only
 * compares the two members and Cancel only clears them.
 */
#include "project/ui/selectlanguagesdialog.h"

#include <QComboBox>

#include "model/languagelist.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/framework/prompts.h"
#include "project/ui/labelbuddy.h"

namespace {

// The low ten bits of a language id name the language and the six above them the sublanguage:
// 0x0409 is language 0x09 with sublanguage bits 0x0400.
constexpr LCID kSublanguageBits = 0xFC00;
constexpr LCID kDefaultSublanguage = 0x400;

CDlgTemplate LanguagesTemplate() {
    CDlgTemplate t;
    t.caption = QStringLiteral("Select languages...");
    t.cx = 222;
    t.cy = 86;
    using Id = CSelectLanguagesDialog;
    t.controls.push_back(
        {Id::IDC_SOURCE_LABEL, CtlKind::Static, QStringLiteral("&Source language:"), 7, 9, 70, 8, {}});
    t.controls.push_back({Id::IDC_SOURCE_LANGUAGE, CtlKind::DropList, {}, 80, 7, 135, 120, {}});
    t.controls.push_back(
        {Id::IDC_TARGET_LABEL, CtlKind::Static, QStringLiteral("&Target language:"), 7, 31, 70, 8, {}});
    t.controls.push_back({Id::IDC_TARGET_LANGUAGE, CtlKind::DropList, {}, 80, 29, 135, 120, {}});
    t.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 111, 65, 50, 14, {}});
    t.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 165, 65, 50, 14, {}});
    return t;
}

} // namespace

// A captionId of 0 leaves m_caption empty, which OnInitDialog takes as the sign to keep the
// template's caption.
CSelectLanguagesDialog::CSelectLanguagesDialog(UINT captionId, QWidget* parent)
    : CDialog(IDD, parent),
      m_caption(captionId ? QString::fromStdString(LoadResString(captionId)) : QString()) {
    setObjectName(QStringLiteral("SelectLanguagesDialog"));
    SetTemplate(LanguagesTemplate());
}

// A 0 is ignored, so the value before it stays in force: the default at first, later the last
// non-zero LCID.
void CSelectLanguagesDialog::SetSourceLcid(LCID lcid) {
    if (lcid != 0) m_sourceLcid = lcid;
}

void CSelectLanguagesDialog::SetTargetLcid(LCID lcid) {
    if (lcid != 0) m_targetLcid = lcid;
}

// 0x0009 becomes 0x0409 (1033), while 0x0809 already has sublanguage bits and comes back as it is.
LCID CSelectLanguagesDialog::LcidOfEntry(LCID entry) {
    return (entry & kSublanguageBits) == 0 ? (entry | kDefaultSublanguage) : entry;
}

// The entry 0x0009 stands for 0x0009 and for 0x0409, but not for 0x0809.
bool CSelectLanguagesDialog::EntryStandsFor(LCID entry, LCID lcid) {
    return entry == lcid || LcidOfEntry(entry) == lcid;
}

QComboBox* CSelectLanguagesDialog::GetSourceBox() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_SOURCE_LANGUAGE));
}
QComboBox* CSelectLanguagesDialog::GetTargetBox() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_TARGET_LANGUAGE));
}

// Items carry the LCID as listed, not the completed one; completion happens when the user picks.
void CSelectLanguagesDialog::FillBox(QComboBox* box, LCID selected, bool locked) {
    const CLanguageList& languages = LanguagesOf(*AfxGetAppContext());
    for (std::size_t i = 0; i < languages.GetCount(); ++i) {
        const CLanguageRecord& r = languages.GetAt(i);
        box->addItem(QString::fromStdString(r.DisplayName), uint(r.Lcid));
    }
    // The entry of exactly that LCID, else the entry that it completes.
    int selection = box->findData(uint(selected));
    // Runs only when the exact search gave -1, so an entry without sublanguage bits cannot win
    // over an exact one further down. If nothing fits, the box shows no selection and the member
    // keeps its LCID.
    for (int i = 0; selection < 0 && i < box->count(); ++i)
        if (EntryStandsFor(LCID(box->itemData(i).toUInt()), selected)) selection = i;
    box->setCurrentIndex(selection);
    box->setEnabled(!locked);
}

bool CSelectLanguagesDialog::OnInitDialog() {
    if (!m_caption.isEmpty()) setWindowTitle(m_caption);
    SetLabelBuddy(this, IDC_SOURCE_LABEL, IDC_SOURCE_LANGUAGE);
    SetLabelBuddy(this, IDC_TARGET_LABEL, IDC_TARGET_LANGUAGE);
    FillBox(GetSourceBox(), m_sourceLcid, m_sourceLocked);
    FillBox(GetTargetBox(), m_targetLcid, m_targetLocked);
    // The activated signal comes only from the user's choice, so an LCID that the caller set stays
    // unchanged until then.
    connect(GetSourceBox(), &QComboBox::activated, this,
            [this](int i) { m_sourceLcid = LcidOfEntry(LCID(GetSourceBox()->itemData(i).toUInt())); });
    connect(GetTargetBox(), &QComboBox::activated, this,
            [this](int i) { m_targetLcid = LcidOfEntry(LCID(GetTargetBox()->itemData(i).toUInt())); });
    return true;
}

// Whole LCIDs are compared, so 0x0409 and 0x0809 pass as a pair. Returning without EndDialog keeps
// the dialog open for another choice.
void CSelectLanguagesDialog::OnOK() {
    if (m_sourceLcid == m_targetLcid) {
        AfxMessageBox(
            "Source LCID and target LCID can not be the same.\nPlease choose different LCID values.",
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

// Locked languages are cleared too. Since the setters drop 0 and LcidOfEntry turns even 0 into
// 0x400, a 0 here can only mean Cancel.
void CSelectLanguagesDialog::OnCancel() {
    m_sourceLcid = 0;
    m_targetLcid = 0;
    CDialog::OnCancel();
}
