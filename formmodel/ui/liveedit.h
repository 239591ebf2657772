#pragma once
// The two small live windows of control objects; each offers its events to its owner object first
// (CHyperCtrl::WindowMessageHook).
//
// CFilterEdit: a line edit that accepts only the characters of its filter kind. The filter word packs
// the kind (bits 0 to 3) and a length limit (bits 4 to 11, 0: the edit's own maximum). Kinds: 1
// "-0123456789", 2 "0123456789", 3 "-.0123456789", 4 ".0123456789", 5 the ASCII letters, 6 the ASCII
// letters and ":\~$.0123456789", 7 every character from 32 up, 8 "01"; 0 and 9 to 15 none. A refused
// typed character beeps and is dropped, except Backspace and Enter, which the edit handles all the same,
// and Tab: with Ctrl nothing at all; else the parent gets the message 0x8101 (wParam 1 with Shift, else
// 0) to move the focus among its fields.
//
// CLiveButton: a push button whose face its owner draws through the view's device context: while it
// draws, the owner's DrawnControlId is the button's identifier and DrawnItemState its state (selected,
// disabled, focus), and -1 afterwards. With the edit-mode bypass, events skip the owner while the
// owner's view is in edit mode.
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "formmodel/ui/hyperctrl.h"

constexpr UINT kMoveFocusMessage = 0x8101;

// Owner-draw item states.
enum OwnerDrawState : UINT { ODS_SELECTED = 0x0001, ODS_DISABLED = 0x0004, ODS_FOCUS = 0x0010 };

class CFilterEdit : public QLineEdit {
public:
    // The filter kinds (bits 0 to 3 of the filter word); any other kind takes no character.
    enum FilterKind : int {
        FilterSignedInteger = 1, // "-0123456789"
        FilterInteger = 2,       // "0123456789"
        FilterSignedDecimal = 3, // "-.0123456789"
        FilterDecimal = 4,       // ".0123456789"
        FilterLetters = 5,       // the ASCII letters
        FilterPath = 6,          // the ASCII letters and ":\\~$.0123456789"
        FilterPrintable = 7,     // every character from 32 up
        FilterBinary = 8,        // "01"
    };

    explicit CFilterEdit(UINT filterWord, QWidget* parent = nullptr);
    CFilterEdit(CHyperCtrl* owner, UINT filterWord, QWidget* parent = nullptr);

    void SetFilter(UINT filterWord);
    int GetKind() const { return m_kind; }
    int GetLimit() const { return m_limit; }
    // Whether the kind takes the character.
    static bool Accepts(int kind, char32_t character);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The simple beep of a refused character.
    virtual void Beep();

private:
    // TRUE when the key was a Tab (handled here).
    bool HandleTab(QKeyEvent* event);

    CHyperCtrl* m_owner = nullptr;
    int m_kind = 0;
    int m_limit = 0;
};

class CLiveButton : public QPushButton {
public:
    CLiveButton(CHyperCtrl* owner, BOOL editModeBypass, QWidget* parent = nullptr);
    void SetControlId(int id) { m_controlId = id; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CHyperCtrl* m_owner;
    BOOL m_editModeBypass;
    int m_controlId = 0;
};
