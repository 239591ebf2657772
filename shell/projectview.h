#pragma once
// CProjectView: the base of the workspace trees. A row has a text, a tree level and, when it stands for
// a resource or for the string-table or #define entries of a group, a copy of the resource's key that
// the view owns. Activating a keyed row opens its editor; group rows expand and collapse. The status
// commands (Finalized, Lock/Unlock, Source = Target, Untranslate) act on the row of the context menu,
// or on the current row.
#include <QPixmap>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "host/resourcepicture.h"
#include "model/resourcekey.h"
#include "platform/framework/cmdtarget.h"
#include "platform/treegrid/sfttree.h"
#include "shell/workspacerows.h"

class CDocument;
class CEditorOpener;
class CProject;
class CResourceObject;
class QMenu;

// Commands of the workspace trees.
enum : UINT {
    ID_WORKSPACE_FINALIZED = 33021,
    ID_WORKSPACE_LOCK_UNLOCK = 33022,
    ID_WORKSPACE_SOURCE_EQUALS_TARGET = 33023,
    ID_WORKSPACE_UNTRANSLATE = 33024,
    ID_WORKSPACE_REFRESH = 33034,
};

// The 16 by 16 pictures of the workspace: folders, sheet and the tab icons (the kinds' own are in their
// descriptions).
enum : UINT {
    IDB_FOLDER_CLOSED = 3049,
    IDB_FOLDER_OPEN = 3053,
    IDB_SHEET = 3072,
    IDI_FILE_VIEW = 3137,
    IDI_RESOURCE_VIEW = 3138,
    IDI_FILTER_VIEW = 3719,
};

class CProjectView : public CSftTree, public CCmdTarget {
    Q_OBJECT
public:
    explicit CProjectView(QWidget* parent = nullptr);
    ~CProjectView() override;

    // Frees every row's key copy, then deletes the rows.
    virtual void Clear();
    // Replaces the rows with the row list (texts, levels, parent marks, pictures, key copies); every
    // row collapsed. Runs on the user-interface thread.
    void ApplyRows(const CWorkspaceRows& rows);
    // Opens the editor of the key's resource; a key the project does not know opens nothing.
    virtual void OpenResource(const CResourceKey* key);
    // Sorts the children of every parent below `start` (-1: the whole tree, top-level rows too).
    void SortChildren(int start);
    // The bitmap id of a kind's picture; 0 for codes above 10.
    static UINT GetKindPicture(int typeCode);
    // The key of a row, or null.
    const CResourceKey* GetRowKey(int row) const;
    // The status commands, on the remembered row or else the current row.
    void RunStatusCommand(UINT id);
    // The row of the last context menu, or -1.
    int GetRememberedRow() const { return m_rememberedRow; }
    void SetRememberedRow(int row) { m_rememberedRow = row; }

    // Where editors are opened (the application's opener unless set).
    void SetEditorOpener(CEditorOpener* opener) { m_opener = opener; }
    CEditorOpener* GetEditorOpener() const;

    // The context menu of a keyed row (menu 3142), filled; tests read it without showing it.
    virtual std::unique_ptr<QMenu> MakeContextMenu(int row);

protected:
    // Whether the string-table and #define editors open with the filtered flag.
    virtual bool OpensFiltered() const { return false; }
    void OnActivated(int row, Qt::KeyboardModifiers modifiers);
    void OnRightClicked(int row, const QPoint& globalPos);
    // F7 to F10 run the status commands on the current row; Right or '+' expands a parent, Left or '-'
    // collapses it (Left on a collapsed row goes to its parent).
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    // Adds the items of menu 3142 to the menu, sent to this view.
    void AddStatusItems(QMenu& menu);

private:
    static constexpr int kMinimumColumnWidth = 100;
    // Widens the first column so that no row's text is cut off.
    void FitFirstColumn(const CWorkspaceRows& rows);
    // Open the editor of what the row stands for and change it: the group's entries, or the resource.
    // Each answers the last object changed (null: refused); the open editors of the change go to
    // `editors`, having stored what they held pending before the change.
    CResourceObject* ChangeEntries(CProject& project, UINT id, const CResourceKey& key, std::int32_t number,
                                   std::vector<CDocument*>& editors);
    CResourceObject* ChangeResource(CProject& project, UINT id, const CResourceKey& key,
                                    CResourceObject* resource, std::vector<CDocument*>& editors);
    // The open editors of a change to the resource (or to entries of the kind), their pending edits
    // stored.
    std::vector<CDocument*> TakeEditorsOfChange(int typeCode, const CResourceObject* resource) const;
    const QPixmap& Picture(UINT id);
    // The status command of a key (F7 to F10 without modifiers), or 0.
    static UINT StatusCommandOfKey(const QKeyEvent& event);
    // Expands or collapses the current row for Right, Left, '+' or '-'; false for other keys.
    bool ExpandFromKey(const QKeyEvent& event);

    std::vector<std::unique_ptr<CResourceKey>> m_keys;
    std::map<UINT, QPixmap> m_pictures;
    int m_rememberedRow = -1;
    CEditorOpener* m_opener = nullptr;
};
