/*
 * Lets the user pick a language and a code page from two drop lists, and wraps the dialog in a
 * function for the version editor. SetLanguage stores the starting pair before DoModal,
 * OnInitDialog fills the lists and selects that pair, and OnOK copies the selection back for
 * GetLanguage to read. The two members carry the pair between caller and controls, so the calls
 * have to come in that order.
 */
#include "editors/versionlanguagedlg.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <vector>

#include "model/languagelist.h"
#include "model/textfuncs.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"

namespace {

CDlgTemplate LanguageTemplate() {
    using Id = CVersionLanguageDlg;
    CDlgTemplate t;
    t.caption = QStringLiteral("VersionInfo Language Settings");
    // The lists and Cancel both end at 229 (60 + 169 and 179 + 50), which leaves the left margin
    // of 7 on the right too; a new width means moving them.
    t.cx = 236;
    t.cy = 70;
    t.controls = {
        {Id::IDC_LANGUAGE_LABEL, CtlKind::Static, QStringLiteral("&Language ID:"), 7, 9, 50, 8, {}},
        {Id::IDC_LANGUAGE, CtlKind::DropList, {}, 60, 7, 169, 120, {}},
        {Id::IDC_CODE_PAGE_LABEL, CtlKind::Static, QStringLiteral("&Code page:"), 7, 28, 50, 8, {}},
        {Id::IDC_CODE_PAGE, CtlKind::DropList, {}, 60, 26, 169, 120, {}},
        {IDOK, CtlKind::DefButton, QStringLiteral("OK"), 125, 49, 50, 14, {}},
        {IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 179, 49, 50, 14, {}},
    };
    return t;
}

// A QLabel hands its & shortcut to its buddy; without one, the labels' keys would not reach the
// lists.
void SetBuddy(const QWidget* dialog, int labelId, int controlId) {
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(dialog, labelId)))
        label->setBuddy(GetDlgItem(dialog, controlId));
}

} // namespace

CVersionLanguageDlg::CVersionLanguageDlg(QWidget* parent) : CDialog(IDD, parent) {
    setObjectName(QStringLiteral("VersionLanguageDlg"));
    SetTemplate(LanguageTemplate());
}

void CVersionLanguageDlg::SetLanguage(DWORD languageId, DWORD codePage) {
    m_languageId = languageId;
    m_codePage = codePage;
}

void CVersionLanguageDlg::GetLanguage(DWORD& languageId, DWORD& codePage) const {
    languageId = m_languageId;
    codePage = m_codePage;
}

QComboBox* CVersionLanguageDlg::GetLanguageBox() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_LANGUAGE));
}

QComboBox* CVersionLanguageDlg::GetCodePageBox() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_CODE_PAGE));
}

bool CVersionLanguageDlg::OnInitDialog() {
    SetBuddy(this, IDC_LANGUAGE_LABEL, IDC_LANGUAGE);
    SetBuddy(this, IDC_CODE_PAGE_LABEL, IDC_CODE_PAGE);
    // The language combo sorts its names.
    std::vector<const CLanguageRecord*> records;
    const CLanguageList& list = LanguagesOf(*AfxGetAppContext());
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        records.push_back(&list.GetAt(i));
    // Only pointers are sorted, so the language list keeps its own order, and equal names stay in
    // that order. Each item carries its Lcid, so its position in the combo need not match the
    // list.
    std::stable_sort(records.begin(), records.end(), [](const CLanguageRecord* a, const CLanguageRecord* b) {
        return QString::fromStdString(a->DisplayName)
                   .localeAwareCompare(QString::fromStdString(b->DisplayName)) < 0;
    });
    QComboBox* languages = GetLanguageBox();
    for (const CLanguageRecord* record : records)
        languages->addItem(QString::fromStdString(record->DisplayName), uint(record->Lcid));
    // findData gives -1 for a language that is not listed, and max turns that into 0, so the first
    // entry is selected.
    languages->setCurrentIndex(std::max(0, languages->findData(uint(m_languageId))));
    QComboBox* codePages = GetCodePageBox();
    for (const CodePageName& page : CodePageNames())
        codePages->addItem(QString::fromStdString(LoadResString(page.stringId)), uint(page.codePage));
    codePages->setCurrentIndex(std::max(0, codePages->findData(uint(m_codePage))));
    return true;
}

void CVersionLanguageDlg::OnOK() {
    const QComboBox* codePages = GetCodePageBox();
    // A list without a selection has index -1; OK then returns before EndDialog and the dialog
    // stays open.
    if (codePages->currentIndex() < 0) return;
    m_codePage = DWORD(codePages->currentData().toUInt());
    const QComboBox* languages = GetLanguageBox();
    if (languages->currentIndex() < 0) return;
    m_languageId = DWORD(languages->currentData().toUInt());
    EndDialog(IDOK);
}

VersionLanguageAsker ModalVersionLanguageAsker() {
    return [](QWidget* parent, DWORD& languageId, DWORD& codePage) {
        CVersionLanguageDlg dialog(parent);
        dialog.SetLanguage(languageId, codePage);
        // The caller's two values are overwritten only after OK, so Cancel leaves them as they
        // were passed in.
        if (dialog.DoModal() != IDOK) return false;
        dialog.GetLanguage(languageId, codePage);
        return true;
    };
}
