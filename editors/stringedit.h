#pragma once
// CStringEdit: the in-place editor a string-style editor opens over a grid cell. It is a line editor on
// the grid's viewport at the cell's rectangle and remembers the text it was opened with. Enter ends the
// edit (the owner stores a changed text), Escape cancels it, and losing the focus ends it as another row
// would. Its limit and input filter refuse input; its text is never cut.
#include <QLineEdit>
#include <QRect>
#include <QString>

#include "model/ui/celledit.h"

// What an in-place editor reports to its owner, the row-editing core of the view that opened it (which
// ignores the maximum-text report).
class CCellEditOwner {
public:
    // Enter: the edit ends (a changed text is stored) and the editor goes.
    virtual void FinishCellEdit() = 0;
    // Escape: the editor goes without storing.
    virtual void CancelCellEdit() = 0;
    // The editor lost the focus to another place.
    virtual void OnCellEditLeft() = 0;
    // Input was refused at the limit.
    virtual void OnTargetMaxText() {}
    // A pasted text the target code page cannot hold was refused.
    virtual void OnInputRefused(const QString& text) = 0;

protected:
    ~CCellEditOwner() = default;
};

class CStringEdit : public QLineEdit {
    Q_OBJECT
public:
    CStringEdit(CCellEditOwner* owner, const QRect& cell, QWidget* parent);

    const QString& GetInitialText() const { return m_initialText; }
    void SetInitialText(const QString& text) { m_initialText = text; }
    const QRect& GetCellRect() const { return m_cell; }
    CTextInputRules& Rules() { return m_rules; }
    // The owner's end of the edit (Enter).
    virtual void EndEdit();
    // The owner goes: the editor calls it no more.
    void Detach() { m_owner = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CCellEditOwner* m_owner;
    QRect m_cell;
    QString m_initialText;
    CTextInputRules m_rules;
};
