/*
 * Lets the user pick a folder in a tree or create a new one there. Create inserts a provisional
 * tree item with a line edit over it; nothing exists on disk until EndNewFolder calls mkdir, and a
 * cancelled or failed creation removes the item again. m_newItem is set as long as the naming
 * lasts, and OK, Cancel and the edit's event filter all act on it. Tree paths end with "/", OnOK
 * strips that from the chosen folder, and Browse puts it back for the caller.
 */
#include "project/ui/selectfolderdialog.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "platform/core/resstrings.h"
#include "platform/framework/prompts.h"
#include "project/ui/foldertree.h"
#include "resources/stringids.h"

namespace {

constexpr QChar kSeparator = u'/';

CDlgTemplate FolderTemplate() {
    CDlgTemplate t;
    t.caption = QStringLiteral("Select Folder");
    t.cx = 212;
    t.cy = 196;
    using Id = CSelectFolderDialog;
    t.controls.push_back(
        {Id::IDC_FOLDER_TREE, CtlKind::Custom, {}, 7, 7, 198, 161, CFolderTree::MakeControl});
    t.controls.push_back({Id::IDC_CREATE, CtlKind::Button, QStringLiteral("&Create..."), 7, 175, 50, 14, {}});
    t.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 101, 175, 50, 14, {}});
    t.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 155, 175, 50, 14, {}});
    return t;
}

// A folder name that names exactly one new entry of its parent.
bool IsPlainName(const QString& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains(kSeparator);
}

} // namespace

CSelectFolderDialog::CSelectFolderDialog(UINT captionId, QWidget* parent)
    : CNSFlexDialog(IDD, parent), m_captionId(captionId) {
    setObjectName(QStringLiteral("SelectFolderDialog"));
    SetTemplate(FolderTemplate());
    OnCommand(IDC_CREATE, [this] { OnCreate(); });
}

// Caption id 0 means that no caption is loaded from the resources.
CSelectFolderDialog::CSelectFolderDialog(QWidget* parent) : CSelectFolderDialog(0, parent) {}

CSelectFolderDialog::~CSelectFolderDialog() {
    // The label edit dies with the tree, after this object's own part: it may no longer call back here.
    if (m_editWindow) m_editWindow->removeEventFilter(this);
}

QTreeWidget* CSelectFolderDialog::GetTree() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(IDC_FOLDER_TREE));
}

void CSelectFolderDialog::SetInitialFolder(const QString& folder) {
    QString f = folder.trimmed();
    // A path made of slashes alone is the root, which the loop below would strip to nothing. So
    // "//" gives "/", "/data/in//" gives "/data/in", and an empty text gives the home folder.
    const bool root = !f.isEmpty() && f.count(kSeparator) == f.size();
    while (f.endsWith(kSeparator))
        f.chop(1);
    m_initialFolder = root ? QString(kSeparator) : f.isEmpty() ? QDir::homePath() : f;
}

int CSelectFolderDialog::Browse(QString& folder) {
    SetInitialFolder(folder);
    const int result = DoModal();
    // The root already ends with "/" and must not get a second one.
    if (result == IDOK)
        folder = m_chosenFolder.endsWith(kSeparator) ? m_chosenFolder : m_chosenFolder + kSeparator;
    return result;
}

bool CSelectFolderDialog::OnInitDialog() {
    CNSFlexDialog::OnInitDialog();
    if (m_captionId != 0) setWindowTitle(QString::fromStdString(LoadResString(m_captionId)));
    AddControl(IDC_FOLDER_TREE, CNSFlexAnchorX::Stretch, CNSFlexAnchorY::Stretch);
    for (int id : {int(IDC_CREATE), int(IDOK), int(IDCANCEL)})
        AddControl(id, CNSFlexAnchorX::Fixed, CNSFlexAnchorY::Move);
    QTreeWidget* tree = GetTree();
    CFolderTree::AddRoots(tree);
    CFolderTree::ConnectLazyReading(tree);
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
    // Set after the resource caption, so a caption text wins over the caption id.
    if (!m_captionText.isEmpty()) setWindowTitle(m_captionText);
    if (m_initialFolder.isEmpty()) SetInitialFolder(QString());
    CFolderTree::ExpandTo(tree, m_initialFolder);
    // Called directly as well, because no signal comes if the tree ends up without a selection,
    // and the buttons must still be disabled then.
    OnSelectionChanged();
    return true;
}

void CSelectFolderDialog::OnSelectionChanged() {
    QTreeWidgetItem* item = GetTree()->currentItem();
    // The provisional item is left out, since its folder does not exist yet.
    if (item && item != m_newItem) m_chosenFolder = CFolderTree::ItemPath(item);
    // Nothing selected: nothing to choose and nowhere to create.
    GetDlgItem(IDOK)->setEnabled(item != nullptr);
    GetDlgItem(IDC_CREATE)->setEnabled(item != nullptr);
}

// Tries the base name, then " (2)", " (3)" and so on: if the parent has the base name and "(2)",
// the result ends in "(3)". Names are compared with the tree items only, so the parent's children
// must have been read.
QString CSelectFolderDialog::UniqueNewFolderName(QTreeWidgetItem* parent) const {
    const QString base = QString::fromStdString(LoadResString(IDS_NEW_FOLDER));
    QString name = base;
    for (int counter = 2;; ++counter) {
        bool clash = false;
        for (int i = 0; i < parent->childCount() && !clash; ++i)
            clash = parent->child(i)->text(0) == name;
        if (!clash) return name;
        name = base + QStringLiteral(" (%1)").arg(counter);
    }
}

void CSelectFolderDialog::OnCreate() {
    // An unfinished naming is ended first, without selecting its folder, so that the new one goes
    // below the item selected now.
    if (m_newItem) EndNewFolder(false);
    QTreeWidget* tree = GetTree();
    QTreeWidgetItem* parent = tree->currentItem();
    if (!parent) return;
    m_newItemParentPath = CFolderTree::ItemPath(parent);
    // Children are read lazily, so an empty item may just be unread. They must be there before a
    // unique name is sought.
    if (parent->childCount() == 0) CFolderTree::ReadChildren(parent, true);
    const QString name = UniqueNewFolderName(parent);
    parent->setExpanded(true);
    m_newItem = CFolderTree::InsertItem(tree, parent, name);
    m_newItem->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    parent->sortChildren(0, Qt::AscendingOrder);
    tree->scrollToItem(m_newItem);
    // The label edit: a line edit over the new item's text.
    m_editWindow = new QLineEdit(name, tree->viewport());
    QRect r = tree->visualItemRect(m_newItem);
    // Leaves the folder icon visible: a 16 pixel icon gives an indent of 20, the same as is used
    // without icons. The edit is at least 120 wide, even over a short name.
    const int indent = tree->iconSize().width() > 0 ? tree->iconSize().width() + 4 : 20;
    m_editWindow->setGeometry(r.left() + indent, r.top(), std::max(120, r.width() - indent), r.height() + 4);
    m_editWindow->selectAll();
    m_editWindow->installEventFilter(this);
    m_editWindow->show();
    m_editWindow->setFocus();
}

bool CSelectFolderDialog::eventFilter(QObject* watched, QEvent* event) {
    // Closing the edit can itself cause a FocusOut, which must not end the naming a second time.
    if (watched == m_editWindow && m_newItem && !m_endingEdit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EndNewFolder(true);
                // The key stops here; passed on, Enter could also press the dialog's OK button,
                // and Escape could close the dialog.
                return true;
            }
            if (key == Qt::Key_Escape) {
                CancelNewFolder();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A click elsewhere ends the naming as Enter does.
            EndNewFolder(true);
            return false;
        }
    }
    return CNSFlexDialog::eventFilter(watched, event);
}

// A parent left without children by a removed provisional item should not offer to expand. A null
// parent is accepted.
void CSelectFolderDialog::DropButtonWhenEmpty(QTreeWidgetItem* parent) {
    if (parent && parent->childCount() == 0)
        parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

// Clears m_newItem, so callers must first copy the item and the edit's text.
void CSelectFolderDialog::CloseEditWindow() {
    m_endingEdit = true;
    if (m_editWindow) {
        m_editWindow->removeEventFilter(this);
        m_editWindow->hide();
        // Deleted later, because this may run inside the event filter, while the edit is still
        // handling its own event.
        m_editWindow->deleteLater();
    }
    m_editWindow = nullptr;
    m_newItem = nullptr;
    m_endingEdit = false;
}

void CSelectFolderDialog::EndNewFolder(bool select) {
    if (!m_newItem) return;
    const QString name = m_editWindow ? m_editWindow->text() : m_newItem->text(0);
    const QString path = m_newItemParentPath + name;
    QTreeWidgetItem* item = m_newItem;
    QTreeWidgetItem* parent = item->parent();
    CloseEditWindow();
    // The name is tested first, so "a/b" or ".." does not reach mkdir. mkdir also fails if the
    // folder already exists.
    if (!IsPlainName(name) || !QDir().mkdir(path)) {
        delete item;
        DropButtonWhenEmpty(parent);
        const QString text = QString::fromStdString(LoadResString(IDS_UNABLE_TO_CREATE_FOLDER));
        AfxMessageBox(QString(text).replace(QStringLiteral("%s"), path).toStdString(),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    item->setText(0, name);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // The user may have changed the proposed name, so the item's place can differ from where
    // OnCreate sorted it.
    if (parent) parent->sortChildren(0, Qt::AscendingOrder);
    if (select) GetTree()->setCurrentItem(item);
}

// Drops the provisional item; there is no folder on disk to remove.
void CSelectFolderDialog::CancelNewFolder() {
    if (!m_newItem) return;
    QTreeWidgetItem* item = m_newItem;
    QTreeWidgetItem* parent = item->parent();
    CloseEditWindow();
    delete item;
    DropButtonWhenEmpty(parent);
}

void CSelectFolderDialog::OnOK() {
    // During naming, OK just finishes the new folder, and the dialog stays open for a second OK.
    if (m_newItem) {
        EndNewFolder(true);
        return;
    }
    QTreeWidgetItem* item = GetTree()->currentItem();
    if (!item) return;
    QString folder = CFolderTree::ItemPath(item);
    // Removes the trailing "/" but leaves the root as it is: "/data/in/" becomes "/data/in", while
    // "/" stays.
    if (folder.size() > 1) folder.chop(1);
    m_chosenFolder = folder;
    CNSFlexDialog::OnOK();
}

void CSelectFolderDialog::OnCancel() {
    CancelNewFolder();
    CNSFlexDialog::OnCancel();
}
