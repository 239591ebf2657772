#pragma once
// CCellEdit: the edit box in which the translator types a target text. It keeps every key for itself
// and turns the keys that move through the editor into messages sent (not posted) to its message
// target, the editor view: Tab and Enter as CELLEDIT_KEY with the key and the keyboard modifiers,
// Shift with the keypad's '+' or '-' as CELLEDIT_MOVE (0 next row, 1 previous row). The keys of the main
// block are typed whatever the modifiers: on many layouts '+' itself needs Shift. Enter never inserts a
// line break.
//
// A limit counts characters. Input that would pass it, or that the input filter refuses (a character
// the target code page cannot hold), is not inserted; the text in the box is never cut.
#include <QPlainTextEdit>
#include <QString>
#include <functional>

#include "platform/core/win32types.h"

enum : UINT {
    CELLEDIT_KEY = 0x401,  // WM_USER + 1: wParam the character (9 Tab, 13 Enter), lParam the modifiers
    CELLEDIT_MOVE = 0x402, // WM_USER + 2: wParam 0 next row, 1 previous row
};

// Characters of a text: a surrogate pair counts once.
int CountCharacters(const QString& text);

// The checks both target editors make before text goes in: the limit and the input filter. Answers
// why an insertion is refused.
class CTextInputRules {
public:
    enum Verdict { Accept, OverLimit, Unencodable };
    // 0: no limit.
    void SetLimit(int characters) { m_limit = characters; }
    int GetLimit() const { return m_limit; }
    // A test of inserted text; false refuses it.
    void SetFilter(std::function<bool(const QString&)> accept) { m_filter = std::move(accept); }
    // Would replacing `selected` characters of a text of `length` characters by `inserted` pass?
    Verdict Check(int length, int selected, const QString& inserted) const;

private:
    int m_limit = 0;
    std::function<bool(const QString&)> m_filter;
};

class CCellEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CCellEdit(QWidget* parent = nullptr);

    // Where CELLEDIT_KEY and CELLEDIT_MOVE go; the parent widget until one is set.
    void SetMessageTarget(QObject* target) { m_target = target; }
    CTextInputRules& Rules() { return m_rules; }
    void SetLimitText(int characters) { m_rules.SetLimit(characters); }
    int GetLimitText() const { return m_rules.GetLimit(); }
    QString GetText() const { return toPlainText(); }

signals:
    // Input was refused because the limit was reached (the box's "maximum text" notification).
    void maxTextReached();
    // A pasted text was refused because the filter refused it (a typed character only beeps).
    void inputRefused(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QObject* Target() const { return m_target ? m_target : parent(); }
    // Shift with the keypad's '+' or '-', keys that type no character of their own on any layout.
    static bool IsRowMove(const QKeyEvent& event);
    // Inserts `text` at the cursor when the rules let it; false (and a signal) otherwise.
    bool TryInsert(const QString& text, bool pasted);
    QObject* m_target = nullptr;
    CTextInputRules m_rules;
};

// A pasted text as one line: line breaks become the escape "\n" of the script.
QString PastedLine(QString text);
