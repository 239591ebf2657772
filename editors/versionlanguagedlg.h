#pragma once
// "VersionInfo Language Settings": the language (from the program's language list, sorted by name)
// and the code page (one of the twelve a version block can declare) of a version block. The caller
// presets both, runs the dialog and reads both back after OK.
#include <functional>

#include "platform/core/win32types.h"
#include "platform/framework/dialog.h"

class QComboBox;

class CVersionLanguageDlg : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 3726,
        IDC_CODE_PAGE = 3139,
        IDC_LANGUAGE = 3141,
        IDC_CODE_PAGE_LABEL = 3140,
        IDC_LANGUAGE_LABEL = 3142
    };

    explicit CVersionLanguageDlg(QWidget* parent = nullptr);

    void SetLanguage(DWORD languageId, DWORD codePage);
    void GetLanguage(DWORD& languageId, DWORD& codePage) const;

    bool OnInitDialog() override;
    // Closes only when both combos have a selection; the code page is taken even when it does not.
    void OnOK() override;

    QComboBox* GetLanguageBox() const;
    QComboBox* GetCodePageBox() const;

private:
    DWORD m_languageId = 0;
    DWORD m_codePage = 0;
};

// Asks for a block's language and code page, starting from the given pair; false on Cancel. The
// program's asker runs the dialog modally; tests install their own.
using VersionLanguageAsker = std::function<bool(QWidget* parent, DWORD& languageId, DWORD& codePage)>;
VersionLanguageAsker ModalVersionLanguageAsker();
