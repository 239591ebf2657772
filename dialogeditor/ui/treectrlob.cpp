/*
 * Fills the live tree of a tree control object with a fixed sample. CreateControl lets the base do
 * its work, then adds the items if a tree window exists; CreateCtrlWindow builds that window
 * through CreateTreeWindow, the step CTreeCtrlObEx replaces.
 */
#include "dialogeditor/ui/treectrlob.h"

#include "dialogeditor/ui/livewindows.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CTreeCtrlOb, RUNTIME_CLASS(CHyperCtrl), 0)
IMPLEMENT_SERIAL(CTreeCtrlObEx, RUNTIME_CLASS(CTreeCtrlOb), 0)

namespace {
// The sample tree: text and parent index (-1: the root), in insertion order.
struct SampleItem {
    const char* text;
    int parent;
};
// A parent must stand before its children, because its index is looked up among the items already
// created.
constexpr SampleItem kSampleTree[] = {
    {"Expanded Node", -1}, {"Expanded Node", 0}, {"Leaf", 1}, {"Leaf", 1},
    {"Collapsed Node", 0}, {"Leaf", 4},          {"Leaf", 4}, {"Leaf", -1},
};
constexpr int kCollapsedItem = 4;
} // namespace

std::string CTreeCtrlOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_TREECTRL_OBJECT_TYPE);
}

QTreeWidget* CTreeCtrlOb::CreateTreeWindow() {
    return new QTreeWidget;
}

QTreeWidget* CTreeCtrlObEx::CreateTreeWindow() {
    return new CLiveTreeCtrl(*this);
}

BOOL CTreeCtrlOb::CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) {
    QTreeWidget* tree = CreateTreeWindow();
    if (!MakeLiveWindow(tree, ModifyStyleBits(GetStyle(), removeStyle, addStyle))) return FALSE;
    tree->setHeaderHidden(true);
    PrepareLiveWidget(*tree, *this);
    return TRUE;
}

BOOL CTreeCtrlOb::CreateControl() {
    const BOOL created = CHyperCtrl::CreateControl();
    auto* tree = qobject_cast<QTreeWidget*>(GetLiveWindow());
    // Without a live tree there is nothing to fill, and the base result is passed on unchanged.
    if (!tree) return created;
    // Only for finding parents by index; the tree owns the items.
    std::vector<QTreeWidgetItem*> items;
    for (const SampleItem& sample : kSampleTree) {
        const QStringList text{QString::fromLatin1(sample.text)};
        items.push_back(sample.parent < 0 ? new QTreeWidgetItem(tree, text)
                                          : new QTreeWidgetItem(items[std::size_t(sample.parent)], text));
    }
    for (QTreeWidgetItem* item : items)
        item->setExpanded(true);
    // Closed after the loop, which opens every item; kCollapsedItem must follow the node's place
    // in kSampleTree.
    items[kCollapsedItem]->setExpanded(false);
    return created;
}
