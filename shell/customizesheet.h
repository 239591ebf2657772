#pragma once
// The tool bar customisation sheet of the main frame. Its first page shows and hides the tool bars and
// puts a bar back to its first set of buttons; its second page lists the commands that can be put on
// a bar, by category (the buttons of each bar as first defined, and the commands of the menu bar under
// "Menu"), and adds them to or removes them from a bar. The frame changes only when the sheet is
// accepted.
#include <QDialog>
#include <QString>
#include <map>
#include <vector>

#include "platform/core/win32types.h"

class CMainFrame;
class QComboBox;
class QListWidget;
class QTabWidget;

class CCustomizeSheet : public QDialog {
    Q_OBJECT
public:
    struct Category {
        QString name;
        std::vector<UINT> commands;
    };

    explicit CCustomizeSheet(CMainFrame* frame);

    QTabWidget* GetTabs() const { return m_tabs; }
    const std::vector<Category>& GetCategories() const { return m_categories; }

    // The state the sheet would apply.
    bool IsBarShown(UINT barId) const;
    void ShowBar(UINT barId, bool show);
    const std::vector<UINT>& GetButtons(UINT barId) const;
    // Adds a command (0 = separator) to a bar after its button `after` (-1: at the end); false when the
    // command is on no list of this sheet.
    bool AddButton(UINT barId, UINT command, int after = -1);
    bool RemoveButton(UINT barId, int index);
    void ResetBar(UINT barId);

    void accept() override;

private:
    void FillBarButtons();
    void FillCategoryCommands();
    UINT CurrentBar() const;

    CMainFrame* m_frame;
    QTabWidget* m_tabs;
    QListWidget* m_barList;
    QListWidget* m_categoryList;
    QListWidget* m_commandList;
    QComboBox* m_barCombo;
    QListWidget* m_barButtons;
    std::vector<UINT> m_barIds;
    std::vector<Category> m_categories;
    std::map<UINT, bool> m_shown;
    std::map<UINT, std::vector<UINT>> m_buttons;
};
