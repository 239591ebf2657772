#pragma once
// The window of the Fonts page: a grid of every language of the language list with the buttons that
// add, delete and change languages through the Locale Details dialog. Edits change the language list
// at once; they reach the registry only when the Options dialog closes with OK.
#include <functional>

#include "shell/optionswindow.h"

class CLocaleDetailsDialog;
class QPushButton;
class QTreeWidget;

class COptFontsPage : public COptTabPage {
    Q_OBJECT
public:
    COptFontsPage(COptFontsTab* tab, QWidget* parent);
    void UpdateData(bool save) override;

    void Refill();
    void OnAdd();
    void OnDelete();
    void OnChange();
    void UpdateButtons();

    QTreeWidget* Grid() const { return m_grid; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* ChangeButton() const { return m_change; }

    // Runs the Locale Details dialog modally; tests replace it to answer without a window.
    static std::function<int(CLocaleDetailsDialog&)> RunDetails;

private:
    QTreeWidget* m_grid;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_change;
    int m_sortColumn = -1; // the column whose header was last clicked
};
