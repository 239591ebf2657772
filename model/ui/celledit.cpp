/*
 * Filters everything that would enter the editor's text box. Key presses are first sorted into
 * navigation, which leaves as messages to the target object, and typed text; pastes are first
 * flattened to one line. Both kinds of text then meet in TryInsert, which asks the rules for a
 * verdict and either inserts the whole text or leaves the box unchanged.
 */
#include "model/ui/celledit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "platform/framework/cmdtarget.h"

int CountCharacters(const QString& text) {
    int n = 0;
    for (QChar c : text)
        if (!c.isLowSurrogate()) ++n;
    return n;
}

// The pair must be replaced first: "a\r\nb" gets one escape, where replacing single characters
// first would give two.
QString PastedLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    return text;
}

CTextInputRules::Verdict CTextInputRules::Check(int length, int selected, const QString& inserted) const {
    // The filter is asked before the limit, so text failing both is reported as Unencodable.
    if (m_filter && !inserted.isEmpty() && !m_filter(inserted)) return Unencodable;
    // The selection's characters are freed first: with limit 10, length 10 and 3 selected,
    // inserting 3 passes (10) and 4 is refused (11). An insertion that counts no characters passes
    // even when the text is already over the limit.
    if (m_limit > 0 && length - selected + CountCharacters(inserted) > m_limit &&
        CountCharacters(inserted) > 0)
        return OverLimit;
    return Accept;
}

CCellEdit::CCellEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

bool CCellEdit::TryInsert(const QString& text, bool pasted) {
    QTextCursor cursor = textCursor();
    const int selected = CountCharacters(cursor.selectedText());
    switch (m_rules.Check(CountCharacters(toPlainText()), selected, text)) {
    case CTextInputRules::OverLimit:
        emit maxTextReached();
        return false;
    case CTextInputRules::Unencodable:
        if (pasted)
            emit inputRefused(text);
        else
            QApplication::beep();
        return false;
    case CTextInputRules::Accept:
        break;
    }
    cursor.insertText(text);
    setTextCursor(cursor);
    return true;
}

bool CCellEdit::IsRowMove(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    return (mods & Qt::ShiftModifier) && (mods & Qt::KeypadModifier) &&
           (event.key() == Qt::Key_Plus || event.key() == Qt::Key_Minus);
}

void CCellEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and is sent as 9 too; the receiver tells them apart by the
    // modifiers.
    case Qt::Key_Backtab:
        SendMessage(Target(), CELLEDIT_KEY, 9, LPARAM(event->modifiers()));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SendMessage(Target(), CELLEDIT_KEY, 13, LPARAM(event->modifiers()));
        return;
    default:
        break;
    }
    // Must come before the typed-text test, since '+' and '-' are printable and would be inserted.
    if (IsRowMove(*event)) {
        SendMessage(Target(), CELLEDIT_MOVE, event->key() == Qt::Key_Plus ? 0 : 1, 0);
        return;
    }
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed && !isReadOnly()) {
        TryInsert(text, false);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CCellEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText() || isReadOnly()) return;
    TryInsert(PastedLine(source->text()), true);
}
