#pragma once
// The folder tree both folder choosers show: the roots, the folders read lazily as items expand, the
// path of an item (ending with "/") and the walk down to a start folder.
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class CFolderTree {
public:
    // A tree control for a dialog template (buttons, lines, no header, single selection).
    static QTreeWidget* MakeControl(QWidget* parent);
    // Adds a root item per root of CFolderRoots::List.
    static void AddRoots(QTreeWidget* tree);
    // A new item after the parent's children (a root item without a parent), with its button.
    static QTreeWidgetItem* InsertItem(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text);
    // The folder of the item, ending with exactly one "/".
    static QString ItemPath(const QTreeWidgetItem* item);
    // Reads the subfolders of the item as its children, sorted; an item that gets none loses its button
    // unless `keepButton`. An unreadable folder gets none.
    static void ReadChildren(QTreeWidgetItem* item, bool keepButton);
    // The state of an item whose children are to be read again at its next expansion.
    static void Reset(QTreeWidgetItem* item);
    // The tree's expand and collapse handling: an item without children reads them on expansion and
    // becomes the selection; a collapsed item forgets its children.
    static void ConnectLazyReading(QTreeWidget* tree);
    // Walks down from the roots along `folder`, reading, expanding and selecting each matched item:
    // at each level the item whose name is the longest prefix of the rest (ending at a "/"), first
    // compared exactly, then without regard to case. Returns the last matched item, or null.
    static QTreeWidgetItem* ExpandTo(QTreeWidget* tree, const QString& folder);
    // The item at `index` among the tree's roots (when `parent` is null) or the parent's children.
    static QTreeWidgetItem* Child(QTreeWidget* tree, QTreeWidgetItem* parent, int index);
    static int ChildCount(QTreeWidget* tree, QTreeWidgetItem* parent);
};
