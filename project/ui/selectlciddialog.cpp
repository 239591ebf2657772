/*
 * Picks one LCID and turns two check boxes into one of three parse modes. The constructor stores
 * the given values, OnInitDialog shows them, and a pick in the list updates m_lcid at once. The
 * boxes reach their flags only through DoDataExchange(true), and GetParseMode reads the flags, not
 * the boxes. The given values are kept aside so that Cancel can restore them.
 */
#include "project/ui/selectlciddialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <algorithm>
#include <vector>

#include "model/languagelist.h"
#include "platform/core/appcontext.h"
#include "project/ui/labelbuddy.h"

namespace {

CDlgTemplate LcidTemplate() {
    CDlgTemplate t;
    t.caption = QStringLiteral("Select LCID to Parse");
    t.cx = 206;
    t.cy = 82;
    using Id = CSelectLcidDialog;
    t.controls.push_back(
        {Id::IDC_LANGUAGE_LABEL, CtlKind::Static, QStringLiteral("&Language:"), 7, 9, 40, 8, {}});
    t.controls.push_back({Id::IDC_LANGUAGE, CtlKind::DropList, {}, 50, 7, 149, 120, {}});
    t.controls.push_back(
        {Id::IDC_IGNORE_LANGUAGE, CtlKind::CheckBox, QStringLiteral("Ignore l&anguage"), 7, 28, 120, 10, {}});
    t.controls.push_back({Id::IDC_IGNORE_SUBLANGUAGES,
                          CtlKind::CheckBox,
                          QStringLiteral("Ignore &sublanguages"),
                          7,
                          42,
                          120,
                          10,
                          {}});
    t.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 95, 61, 50, 14, {}});
    t.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 149, 61, 50, 14, {}});
    return t;
}

} // namespace

CSelectLcidDialog::CSelectLcidDialog(LCID lcid, BinaryParseMode parseMode, QWidget* parent)
    : CDialog(IDD, parent), m_lcid(lcid), m_givenLcid(lcid), m_givenMode(parseMode) {
    setObjectName(QStringLiteral("SelectLcidDialog"));
    SetTemplate(LcidTemplate());
    SetParseMode(parseMode);
}

// Sets at most one flag; ExactLanguage clears both.
void CSelectLcidDialog::SetParseMode(BinaryParseMode mode) {
    m_ignoreLanguage = mode == BinaryParseMode::AnyLanguage;
    m_ignoreSublanguages = mode == BinaryParseMode::PrimaryLanguage;
}

// Both flags can be set, because ignoring the language disables the second box without clearing
// it. The first flag then wins: both set give AnyLanguage, and clearing the first brings back
// PrimaryLanguage.
BinaryParseMode CSelectLcidDialog::GetParseMode() const {
    if (m_ignoreLanguage) return BinaryParseMode::AnyLanguage;
    return m_ignoreSublanguages ? BinaryParseMode::PrimaryLanguage : BinaryParseMode::ExactLanguage;
}

QComboBox* CSelectLcidDialog::GetLanguageBox() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_LANGUAGE));
}
QCheckBox* CSelectLcidDialog::GetIgnoreLanguageBox() const {
    return qobject_cast<QCheckBox*>(GetDlgItem(IDC_IGNORE_LANGUAGE));
}
QCheckBox* CSelectLcidDialog::GetIgnoreSublanguagesBox() const {
    return qobject_cast<QCheckBox*>(GetDlgItem(IDC_IGNORE_SUBLANGUAGES));
}

bool CSelectLcidDialog::OnInitDialog() {
    SetLabelBuddy(this, IDC_LANGUAGE_LABEL, IDC_LANGUAGE);
    QComboBox* box = GetLanguageBox();
    // A sorted drop-down list: the languages in the alphabetical order of their names.
    std::vector<const CLanguageRecord*> records;
    const CLanguageList& languages = LanguagesOf(*AfxGetAppContext());
    for (std::size_t i = 0; i < languages.GetCount(); ++i)
        records.push_back(&languages.GetAt(i));
    // Sorts pointers, so the application's own list keeps its order. Records with equal names stay
    // in list order.
    std::stable_sort(records.begin(), records.end(), [](const CLanguageRecord* a, const CLanguageRecord* b) {
        return QString::fromStdString(a->DisplayName)
                   .localeAwareCompare(QString::fromStdString(b->DisplayName)) < 0;
    });
    for (const CLanguageRecord* r : records)
        box->addItem(QString::fromStdString(r->DisplayName), uint(r->Lcid));
    // Only an exact match is selected. An LCID that is not listed gives index -1, an empty
    // selection, and m_lcid stays as given.
    box->setCurrentIndex(box->findData(uint(m_lcid)));
    connect(box, &QComboBox::activated, this, [this](int index) { OnLanguageChosen(index); });
    // The clicked signal does not fire on setChecked, so loading the boxes below does not call the
    // handler, and UpdateControls has to be called by hand.
    connect(GetIgnoreLanguageBox(), &QCheckBox::clicked, this, [this] { OnIgnoreLanguage(); });
    // Has to come before UpdateControls, which reads the check box and not the flag.
    DoDataExchange(false);
    UpdateControls();
    return true;
}

bool CSelectLcidDialog::DoDataExchange(bool save) {
    QCheckBox* language = GetIgnoreLanguageBox();
    QCheckBox* sublanguages = GetIgnoreSublanguagesBox();
    // Without both boxes nothing is transferred and the flags keep their values, yet the exchange
    // counts as successful.
    if (!language || !sublanguages) return true;
    if (save) {
        m_ignoreLanguage = language->isChecked();
        m_ignoreSublanguages = sublanguages->isChecked();
    } else {
        language->setChecked(m_ignoreLanguage);
        sublanguages->setChecked(m_ignoreSublanguages);
    }
    return true;
}

// With any language accepted, neither the language nor its sublanguage matters, so both controls
// are disabled. They keep their values for when the box is cleared again.
void CSelectLcidDialog::UpdateControls() {
    const bool specific = !GetIgnoreLanguageBox()->isChecked();
    GetIgnoreSublanguagesBox()->setEnabled(specific);
    GetLanguageBox()->setEnabled(specific);
}

// Saves both boxes, so a change to the sublanguage box made earlier is picked up here as well.
void CSelectLcidDialog::OnIgnoreLanguage() {
    DoDataExchange(true);
    UpdateControls();
}

// An index of -1 means no row and leaves the LCID alone.
void CSelectLcidDialog::OnLanguageChosen(int index) {
    if (index >= 0) m_lcid = LCID(GetLanguageBox()->itemData(index).toUInt());
}

// The list and the boxes may have changed the members while the dialog was open, and the caller
// reads m_lcid directly, so the given values are put back.
void CSelectLcidDialog::OnCancel() {
    m_lcid = m_givenLcid;
    SetParseMode(m_givenMode);
    CDialog::OnCancel();
}
