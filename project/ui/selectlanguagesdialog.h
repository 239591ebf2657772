#pragma once
// "Select languages...": a source and a target language, either of which the caller may lock.
#include "platform/core/win32types.h"
#include "platform/framework/dialog.h"

class QComboBox;

class CSelectLanguagesDialog : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 3130,
        IDC_SOURCE_LANGUAGE = 3818,
        IDC_TARGET_LANGUAGE = 3819,
        IDC_SOURCE_LABEL = 3820,
        IDC_TARGET_LABEL = 3821
    };
    static constexpr LCID kDefaultSource = 1033;
    static constexpr LCID kDefaultTarget = 1036;

    // `captionId`: a string id replacing the template's caption, or 0.
    explicit CSelectLanguagesDialog(UINT captionId = 0, QWidget* parent = nullptr);

    // A value of 0 keeps the default.
    void SetSourceLcid(LCID lcid);
    void SetTargetLcid(LCID lcid);
    void LockSource(bool locked) { m_sourceLocked = locked; }
    void LockTarget(bool locked) { m_targetLocked = locked; }
    // After OK the chosen pair; after Cancel both 0.
    LCID GetSourceLcid() const { return m_sourceLcid; }
    LCID GetTargetLcid() const { return m_targetLcid; }

    // An entry without sublanguage bits stands for its language with the default sublanguage (0x400).
    static LCID LcidOfEntry(LCID entry);
    // The entry that stands for `lcid`: its own value, or the entry completed to it.
    static bool EntryStandsFor(LCID entry, LCID lcid);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    QComboBox* GetSourceBox() const;
    QComboBox* GetTargetBox() const;

private:
    void FillBox(QComboBox* box, LCID selected, bool locked);

    QString m_caption;
    LCID m_sourceLcid = kDefaultSource;
    LCID m_targetLcid = kDefaultTarget;
    bool m_sourceLocked = false;
    bool m_targetLocked = false;
};
