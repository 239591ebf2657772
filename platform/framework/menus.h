#pragma once
// Command actions, menus and accelerator tables.
//
// Menus are described as text in the resource-script style, with texts given either as literals or as
// string-table ids:
//     POPUP "&File"                  // or POPUP 3400: the text of string 3400
//     BEGIN
//         MENUITEM 57600             // command 57600; its text is string 57600
//         MENUITEM "&Close", 57602   // literal text
//         MENUITEM 3401, 57603       // text of string 3401, command 57603
//         MENUITEM SEPARATOR
//         POPUP "Align Translations"
//         BEGIN ... END
//     END
// "{" and "}" may stand for BEGIN and END; "//" and ";" start comments. A string-table text may hold
// the menu text, then "\n" and the status-bar prompt. A tab in a menu text separates the shortcut shown.
//
// Accelerator tables are lines "<key> <command id>", the key in Qt's portable form ("Ctrl+N", "F7",
// "Shift+Del"); several keys may name one command.
#include <QKeySequence>
#include <QObject>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/framework/cmdtarget.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// One QAction per command id. Triggering an action runs the command along the router's route; the
// update pass (UpdateAll) enables, checks and retitles the actions from the update handlers.
class CCommandActions : public QObject {
    Q_OBJECT
public:
    // Actions are added to `owner` (when given) so that their shortcuts work anywhere in its window.
    CCommandActions(CCmdTarget* router, QWidget* owner);
    ~CCommandActions() override;

    // The action of a command, made on first use (text from string `id` when the table has it).
    QAction* Get(UINT id);
    QAction* Find(UINT id) const;
    std::vector<UINT> Ids() const;
    void UpdateAll();
    CCmdTarget* GetRouter() const { return m_router; }

private:
    CCmdTarget* m_router;
    QWidget* m_owner;
    std::map<UINT, QAction*> m_actions;
};

// The text part of a string-table entry that names a command: the part before "\n"; and the prompt.
QString CommandTextFromString(const std::string& entry);
QString CommandPromptFromString(const std::string& entry);

// Sets an action's menu text and the plain text its tool bar button shows (no '&', no shortcut part).
void SetCommandText(QAction* action, const QString& text);

// Fills a menu bar with the top-level popups of a description. False (with a message) on a syntax error.
bool BuildMenuBar(QMenuBar* bar, std::string_view description, CCommandActions& actions,
                  std::string* error = nullptr);
// The popup number `index` (0-based) of a description as a menu of `actions`, or null.
std::unique_ptr<QMenu> BuildPopupMenu(std::string_view description, int index, CCommandActions& actions,
                                      std::string* error = nullptr);

// A context menu whose commands go first to `target` (a view) and then along the main frame's route.
// The menu owns its actions; their enabling is decided when the menu is built.
class CContextMenu : public CCmdTarget {
public:
    CContextMenu(std::string_view description, int index, CCmdTarget* target);
    ~CContextMenu() override;
    QMenu* GetMenu() const { return m_menu.get(); }
    // Shows the menu at a screen position; returns the command chosen (already run), 0 when none.
    UINT Track(const QPoint& globalPos);
    bool OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) override;

private:
    CCmdTarget* m_target;
    std::unique_ptr<CCommandActions> m_actions;
    std::unique_ptr<QMenu> m_menu;
    UINT m_chosen = 0;
};

struct CAccelerator {
    QKeySequence key;
    UINT command = 0;
};
// Parses an accelerator table; lines that do not parse are skipped and listed in `bad` when given.
std::vector<CAccelerator> ParseAcceleratorTable(std::string_view text,
                                                std::vector<std::string>* bad = nullptr);
// Gives every command of the table its keys (as the shortcuts of its action).
void ApplyAccelerators(CCommandActions& actions, const std::vector<CAccelerator>& table);
