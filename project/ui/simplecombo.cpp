/*
 * Joins an edit field and a list into one widget. Clicks and callers both go through SetText,
 * which keeps the highlighted row in step with the field; typing does not, so the highlight then
 * stays where it was.
 */
#include "project/ui/simplecombo.h"

#include <QLineEdit>
#include <QListWidget>

CSimpleCombo::CSimpleCombo(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_list(new QListWidget(this)) {
    m_edit->setObjectName(QStringLiteral("SimpleComboEdit"));
    m_list->setObjectName(QStringLiteral("SimpleComboList"));
    setFocusProxy(m_edit);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { SetText(item->text()); });
}

void CSimpleCombo::SetItems(const QStringList& items) {
    m_list->clear();
    m_list->addItems(items);
}

void CSimpleCombo::SetMaxLength(int length) {
    m_edit->setMaxLength(length);
}

QString CSimpleCombo::Text() const {
    return m_edit->text();
}

// The match is exact and case-sensitive. Of equal rows the first is highlighted, and with no match
// the highlight is removed.
void CSimpleCombo::SetText(const QString& text) {
    m_edit->setText(text);
    const QList<QListWidgetItem*> same = m_list->findItems(text, Qt::MatchExactly);
    m_list->setCurrentItem(same.isEmpty() ? nullptr : same.front());
}

void CSimpleCombo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int editHeight = m_edit->sizeHint().height();
    m_edit->setGeometry(0, 0, width(), editHeight);
    // With an edit height of 24, a widget 100 high leaves the list 75; one 20 high would give -5,
    // so the height stops at 0.
    m_list->setGeometry(0, editHeight + 1, width(), qMax(0, height() - editHeight - 1));
}
