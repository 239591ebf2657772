#pragma once
// "Select LCID to Parse": which language of a binary module's resources is read, and how strictly the
// language is matched (the parse mode: 0 every language, 1 the primary language, 2 the exact language).
#include "platform/core/win32types.h"
#include "platform/framework/dialog.h"

class QCheckBox;
class QComboBox;

class CSelectLcidDialog : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 3131,
        IDC_LANGUAGE = 3814,
        IDC_IGNORE_LANGUAGE = 3877,
        IDC_IGNORE_SUBLANGUAGES = 3880,
        IDC_LANGUAGE_LABEL = 3815
    };
    enum ParseMode : int { ParseAnyLanguage = 0, ParsePrimaryLanguage = 1, ParseExactLanguage = 2 };

    CSelectLcidDialog(LCID lcid, int parseMode, QWidget* parent = nullptr);

    // 0 when "Ignore language" is set, else 1 when "Ignore sublanguages" is set, else 2.
    int GetParseMode() const;
    // The current LCID (read by the caller after the dialog ends).
    LCID m_lcid;

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnCancel() override;

    QComboBox* GetLanguageBox() const;
    QCheckBox* GetIgnoreLanguageBox() const;
    QCheckBox* GetIgnoreSublanguagesBox() const;

private:
    void SetParseMode(int mode);
    void UpdateControls();
    void OnIgnoreLanguage();
    void OnLanguageChosen(int index);

    bool m_ignoreLanguage = false;
    bool m_ignoreSublanguages = false;
    LCID m_givenLcid;
    int m_givenMode;
};
