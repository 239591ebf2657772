#pragma once
// "Select LCID to Parse": which language of a binary module's resources is read, and how strictly the
// language is matched (the parse mode).
#include "parsing/binary/binaryparsemode.h"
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

    CSelectLcidDialog(LCID lcid, BinaryParseMode parseMode, QWidget* parent = nullptr);

    // Any language when "Ignore language" is set, else the primary language when "Ignore sublanguages"
    // is set, else the exact language.
    BinaryParseMode GetParseMode() const;
    // The current LCID (read by the caller after the dialog ends).
    LCID m_lcid;

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnCancel() override;

    QComboBox* GetLanguageBox() const;
    QCheckBox* GetIgnoreLanguageBox() const;
    QCheckBox* GetIgnoreSublanguagesBox() const;

private:
    void SetParseMode(BinaryParseMode mode);
    void UpdateControls();
    void OnIgnoreLanguage();
    void OnLanguageChosen(int index);

    bool m_ignoreLanguage = false;
    bool m_ignoreSublanguages = false;
    LCID m_givenLcid;
    BinaryParseMode m_givenMode;
};
