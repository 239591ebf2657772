#pragma once
// The "Locale Details" dialog: edits one language of the language list (its LCID as primary and
// secondary language ids in hexadecimal, display name, HTML locale code, font family and character
// set). Add mode enters a new LCID; change mode keeps the LCID, and for a built-in language allows only
// the font to change. CHexEdit is the edit control of the two hexadecimal fields.
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/win32types.h"

class QListWidget;
class QRadioButton;
class QLabel;
class QPushButton;

// An edit control that takes only hexadecimal digits, up to a length limit (-1: none).
class CHexEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CHexEdit(QWidget* parent = nullptr);
    void SetMaxLength(int limit) { m_limit = limit; }
    // Whether a typed character is taken (false: it is dropped with a beep).
    bool AcceptsChar(QChar c) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_limit = -1;
};

struct CFontFamilyEntry {
    std::string FaceName;
    std::vector<BYTE> CharSets; // in the order they were found
};

class CLocaleDetailsDialog : public QDialog {
    Q_OBJECT
public:
    CLocaleDetailsDialog(bool addMode, QWidget* parent = nullptr);
    ~CLocaleDetailsDialog() override;

    // Preset by the caller before InitDialog (called by exec, or by a test), read after OK.
    BYTE CharSet = 0;
    LCID Lcid = 0;
    std::string FaceName;
    std::string DisplayName;
    std::string HtmlLocale;

    // Builds the controls from the preset values; exec calls it once.
    void InitDialog();
    int exec() override;
    void accept() override;

    // The installed scalable font families with their character sets; replaceable for tests.
    static std::function<std::vector<CFontFamilyEntry>()> EnumerateFamilies;

    // The character set of each of the fifteen radios, in their order.
    static const BYTE kCharSets[15];

    // Controls (for the tests).
    CHexEdit* Primary() const { return m_primary; }
    CHexEdit* Secondary() const { return m_secondary; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* HtmlEdit() const { return m_html; }
    QLabel* LcidLabel() const { return m_lcidText; }
    QListWidget* FontList() const { return m_fonts; }
    QRadioButton* CharSetRadio(int order) const { return m_radios[order]; }
    QPushButton* OkButton() const { return m_ok; }

private:
    LCID ComputeLcid();
    void OnHexChanged();
    void OnFontSelected();
    bool IsLcidBuiltIn() const;

    bool m_addMode;
    bool m_initialised = false;
    std::vector<CFontFamilyEntry> m_families;
    CHexEdit* m_primary;
    CHexEdit* m_secondary;
    QLabel* m_lcidText;
    QLineEdit* m_name;
    QLineEdit* m_html;
    QListWidget* m_fonts;
    QRadioButton* m_radios[15];
    QPushButton* m_ok;
};
