#include "editors/stringedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QValidator>

namespace {

// The inserted part of a change: what stands between the common beginning and the common end.
QString InsertedPart(const QString& before, const QString& after, int& removed) {
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    removed = CountCharacters(before.mid(prefix, before.size() - prefix - suffix));
    return after.mid(prefix, after.size() - prefix - suffix);
}

// Checks every change the user makes against the editor's rules; a refused change leaves the text as
// it was.
class CRulesValidator : public QValidator {
public:
    CRulesValidator(QLineEdit* edit, CTextInputRules& rules, CCellEditOwner* const& owner)
        : QValidator(edit), m_edit(edit), m_rules(rules), m_owner(owner) {}
    State validate(QString& input, int&) const override {
        const QString before = m_edit->text();
        int removed = 0;
        const QString inserted = InsertedPart(before, input, removed);
        switch (m_rules.Check(CountCharacters(before), removed, inserted)) {
        case CTextInputRules::OverLimit:
            if (m_owner) m_owner->OnTargetMaxText();
            return Invalid;
        case CTextInputRules::Unencodable:
            // A pasted text says why in the Log; a typed character only beeps.
            if (m_owner && CountCharacters(inserted) > 1)
                m_owner->OnInputRefused(inserted);
            else
                QApplication::beep();
            return Invalid;
        case CTextInputRules::Accept:
            break;
        }
        return Acceptable;
    }

private:
    QLineEdit* m_edit;
    CTextInputRules& m_rules;
    CCellEditOwner* const& m_owner; // the editor's own pointer: null once the owner went
};

} // namespace

CStringEdit::CStringEdit(CCellEditOwner* owner, const QRect& cell, QWidget* parent)
    : QLineEdit(parent), m_owner(owner), m_cell(cell) {
    setObjectName(QStringLiteral("inPlaceEditor"));
    setGeometry(cell);
    setFrame(true);
    setValidator(new CRulesValidator(this, m_rules, m_owner));
    hide();
}

void CStringEdit::EndEdit() {
    if (m_owner) m_owner->FinishCellEdit();
}

void CStringEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndEdit();
        return;
    case Qt::Key_Escape:
        if (m_owner) m_owner->CancelCellEdit();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CStringEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (m_owner && event->reason() != Qt::PopupFocusReason) m_owner->OnCellEditLeft();
}
