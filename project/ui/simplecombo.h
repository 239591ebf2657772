#pragma once
// A "simple" combo box: an edit field over a list that is always visible. A click on a row copies its
// text into the field; the field takes any text up to its length limit.
#include <QWidget>

class QLineEdit;
class QListWidget;

class CSimpleCombo : public QWidget {
    Q_OBJECT
public:
    explicit CSimpleCombo(QWidget* parent = nullptr);

    void SetItems(const QStringList& items);
    void SetMaxLength(int length);
    QString Text() const;
    void SetText(const QString& text);

    QLineEdit* Edit() const { return m_edit; }
    QListWidget* List() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* m_edit;
    QListWidget* m_list;
};
