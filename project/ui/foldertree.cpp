/*
 * Builds a tree of folders whose only state is the tree itself: an item's path is put together
 * from its own text and those of its parents. AddRoots places the top items, and ReadChildren
 * lists the subfolders of one item when it is first opened. ConnectLazyReading ties this to the
 * tree's expand and collapse signals, so a folder that was collapsed is read afresh next time.
 * ExpandTo does the same reading itself, level by level, to reach a given folder.
 */
#include "project/ui/foldertree.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTreeWidget>

#include "project/ui/chooserimages.h"
#include "project/ui/folderroots.h"

namespace {

constexpr QChar kSeparator = u'/';

// Length of the prefix `name` at the start of `rest` when it ends at a folder boundary; else 0.
int MatchLength(const QString& rest, const QString& name, Qt::CaseSensitivity cs) {
    // An empty name is refused here because every string starts with it.
    if (name.isEmpty() || !rest.startsWith(name, cs)) return 0;
    // The size test must stand before the index, which would otherwise run past the end of `rest`.
    // With rest "home/ann", the name "home" gives 4, while "ho" gives 0 because an "m" follows it.
    const bool boundary =
        name.endsWith(kSeparator) || rest.size() == name.size() || rest[name.size()] == kSeparator;
    return boundary ? int(name.size()) : 0;
}

// The whole level is tried with exact case before case is ignored, so "Docs" and "docs" side by
// side are told apart. For "/home/ann/docs" the roots "/" and "/home/ann" match with 1 and 9
// characters, and the longer one wins.
QTreeWidgetItem* BestMatch(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& rest) {
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        QTreeWidgetItem* best = nullptr;
        int bestLength = 0;
        for (int i = 0; i < CFolderTree::ChildCount(tree, parent); ++i) {
            QTreeWidgetItem* item = CFolderTree::Child(tree, parent, i);
            int length = MatchLength(rest, item->text(0), cs);
            if (length > bestLength) best = item, bestLength = length;
        }
        if (best) return best;
    }
    return nullptr;
}

} // namespace

QTreeWidget* CFolderTree::MakeControl(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setRootIsDecorated(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setDragEnabled(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    return tree;
}

// A null parent stands for the invisible top of the tree, here and in Child, so callers can treat
// roots and folders alike.
int CFolderTree::ChildCount(QTreeWidget* tree, QTreeWidgetItem* parent) {
    return parent ? parent->childCount() : tree->topLevelItemCount();
}

QTreeWidgetItem* CFolderTree::Child(QTreeWidget* tree, QTreeWidgetItem* parent, int index) {
    return parent ? parent->child(index) : tree->topLevelItem(index);
}

QTreeWidgetItem* CFolderTree::InsertItem(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    // The item has no children yet, so without this policy it would show no expand button and
    // could not be opened to read them.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    item->setIcon(0, CChooserImages::Folder());
    if (parent)
        parent->addChild(item);
    else
        tree->addTopLevelItem(item);
    return item;
}

void CFolderTree::AddRoots(QTreeWidget* tree) {
    for (const CFolderRoot& root : CFolderRoots::List()) {
        QTreeWidgetItem* item = InsertItem(tree, nullptr, root.path);
        item->setIcon(0, CChooserImages::Get(root.image));
    }
}

QString CFolderTree::ItemPath(const QTreeWidgetItem* item) {
    QString path;
    for (; item; item = item->parent()) {
        QString text = item->text(0);
        // A root such as "/" already ends with the separator and gets no second one; "docs" under
        // "/home/ann" gives "/home/ann/docs/".
        if (!text.endsWith(kSeparator)) text += kSeparator;
        path.prepend(text);
    }
    return path;
}

// New items are added to those already there, so callers make sure that the item has no children
// first.
void CFolderTree::ReadChildren(QTreeWidgetItem* item, bool keepButton) {
    QTreeWidget* tree = item->treeWidget();
    const QDir dir(ItemPath(item));
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    for (const QString& name : names)
        InsertItem(tree, item, name);
    item->sortChildren(0, Qt::AscendingOrder);
    if (names.isEmpty() && !keepButton) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void CFolderTree::Reset(QTreeWidgetItem* item) {
    // takeChildren hands the items over to the caller, so they must be deleted here.
    qDeleteAll(item->takeChildren());
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void CFolderTree::ConnectLazyReading(QTreeWidget* tree) {
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [tree](QTreeWidgetItem* item) {
        // Children already present, for example those ExpandTo has just read, are neither read
        // twice nor allowed to change the selection.
        if (item->childCount() > 0) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ReadChildren(item, false);
        tree->setCurrentItem(item);
        QApplication::restoreOverrideCursor();
    });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [tree](QTreeWidgetItem* item) {
        // The current item must move up before Reset deletes the children, which may include it.
        QTreeWidgetItem* current = tree->currentItem();
        for (QTreeWidgetItem* up = current ? current->parent() : nullptr; up; up = up->parent())
            if (up == item) tree->setCurrentItem(item); // the selection is among the children going away
        Reset(item);
    });
}

QTreeWidgetItem* CFolderTree::ExpandTo(QTreeWidget* tree, const QString& folder) {
    if (folder.isEmpty()) return nullptr;
    // Repainting is held back during the walk; the loop is left only by its condition or the
    // break, so updates are switched on again below.
    tree->setUpdatesEnabled(false);
    QString rest = folder;
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* last = nullptr;
    while (!rest.isEmpty()) {
        QTreeWidgetItem* item = BestMatch(tree, parent, rest);
        if (!item) break;
        // Ignoring case is right for both kinds of match, as an exact match also passes this test.
        // Each round removes at least one character, so the loop ends. "/home/ann/docs" becomes
        // "/docs" after the root "/home/ann", then "docs", then empty.
        rest.remove(0, MatchLength(rest, item->text(0), Qt::CaseInsensitive));
        if (rest.startsWith(kSeparator)) rest.remove(0, 1);
        if (item->childCount() == 0) ReadChildren(item, true);
        item->setExpanded(true);
        tree->setCurrentItem(item);
        parent = last = item;
    }
    tree->setUpdatesEnabled(true);
    if (last) tree->scrollToItem(last);
    return last;
}
