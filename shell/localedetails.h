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
    void SetMaxLength(int limit) { limit_ = limit; }
    // Whether a typed character is taken (false: it is dropped with a beep).
    bool AcceptsChar(QChar c) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int limit_ = -1;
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
    CHexEdit* Primary() const { return primary_; }
    CHexEdit* Secondary() const { return secondary_; }
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* HtmlEdit() const { return html_; }
    QLabel* LcidLabel() const { return lcidText_; }
    QListWidget* FontList() const { return fonts_; }
    QRadioButton* CharSetRadio(int order) const { return radios_[order]; }
    QPushButton* OkButton() const { return ok_; }

private:
    LCID ComputeLcid();
    void OnHexChanged();
    void OnFontSelected();
    bool IsLcidBuiltIn() const;

    bool addMode_;
    bool initialised_ = false;
    std::vector<CFontFamilyEntry> families_;
    CHexEdit* primary_;
    CHexEdit* secondary_;
    QLabel* lcidText_;
    QLineEdit* name_;
    QLineEdit* html_;
    QListWidget* fonts_;
    QRadioButton* radios_[15];
    QPushButton* ok_;
};
