/*
 * Runs a file chooser whose controls, list columns and sort orders are all set up here. A listing
 * reads one folder, or walks its subfolders, and makes an entry and a row for each file matching
 * the selected type; the rows wait in m_pendingRows until sorting moves them into the file list. A
 * row holds the bare address of its entry, so rows must go before their entries. Adding copies
 * entries to the chosen list, which therefore outlives a new listing. m_refreshing holds back
 * button updates while rows change, and m_scanning marks a scan during which events are still
 * handled.
 */
#include "project/ui/selectfilesdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <sys/stat.h>
#include <utility>

#include "model/pathfuncs.h"
#include "project/ui/chooserimages.h"
#include "project/ui/fileformat.h"
#include "project/ui/foldertree.h"
#include "project/ui/labelbuddy.h"
#include "project/ui/selectlciddialog.h"

namespace {

constexpr QChar kSeparator = u'/';
// Folders deeper than this below the scanned folder are not scanned.
constexpr int kMaxScanDepth = 64;
// Waiting events are handled after this many folders of a scan.
constexpr int kFoldersBetweenEvents = 8;
// A row keeps the address of its CSelectFileEntry under this role, in column 0.
constexpr int kEntryRole = Qt::UserRole;

// The parts meet at 0.33 in both directions: where the left or top part ends, the right or bottom
// part begins. Change these values together, or neighbouring controls no longer share the space
// between them.
const CNSFlexAnchorX kLeftPart(0.0f, 0.33f);
const CNSFlexAnchorX kAtPart(0.33f, 0.33f);
const CNSFlexAnchorX kRightPart(0.33f, 1.0f);
const CNSFlexAnchorY kTopPart(0.0f, 0.33f);
const CNSFlexAnchorY kBelowTopPart(0.33f, 0.33f);
const CNSFlexAnchorY kBottomPart(0.33f, 1.0f);

// Shows the wait cursor for the lifetime of the object. Qt stacks override cursors, so each set
// needs its own restore; the destructor gives it on early returns too.
class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QTreeWidget* MakeReportList(QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    // Qt's own sorting would compare the displayed texts, which for sizes is not numeric order.
    // SortRows orders the rows by their entries instead, so the header only has to report clicks.
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(true);
    list->header()->setStretchLastSection(false);
    return list;
}

CDlgTemplate FilesTemplate() {
    CDlgTemplate t;
    t.caption = QStringLiteral("Select Files...");
    t.cx = 420;
    t.cy = 266;
    using D = CSelectFilesDialog;
    // The four numbers are x, y, width and height. The layout keeps a margin of 7: the file list
    // ends at 143 + 270 = 413 of 420 across, the bottom buttons at 245 + 14 = 259 of 266 down.
    t.controls = {
        {D::IDC_FOLDER_TREE, CtlKind::Custom, {}, 7, 7, 130, 132, CFolderTree::MakeControl},
        {D::IDC_SCAN_SUBFOLDERS, CtlKind::Button, QStringLiteral("&Scan Subfolders >>"), 7, 143, 130, 14, {}},
        {D::IDC_TYPE_LABEL, CtlKind::Static, QStringLiteral("&Type:"), 7, 163, 24, 8, {}},
        {D::IDC_TYPE, CtlKind::DropList, {}, 32, 161, 170, 100, {}},
        {D::IDC_FILE_LIST, CtlKind::Custom, {}, 143, 7, 270, 132, MakeReportList},
        {D::IDC_SELECT_ALL, CtlKind::Button, QStringLiteral("S&elect All"), 143, 143, 60, 14, {}},
        {D::IDC_ADD_TO_LIST, CtlKind::Button, QStringLiteral("&Add to List >>"), 207, 143, 74, 14, {}},
        {D::IDC_REMOVE_FROM_LIST,
         CtlKind::Button,
         QStringLiteral("&Remove from List <<"),
         285,
         143,
         86,
         14,
         {}},
        {D::IDC_CHOSEN_LIST, CtlKind::Custom, {}, 7, 180, 406, 58, MakeReportList},
        {D::IDC_PARSE_LCID, CtlKind::Button, QStringLiteral("Parse &LCID"), 7, 245, 60, 14, {}},
        {IDOK, CtlKind::DefButton, QStringLiteral("OK"), 309, 245, 50, 14, {}},
        {IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 363, 245, 50, 14, {}},
    };
    return t;
}

// The item does not own the entry. The address stays good while m_fileEntries or m_chosenEntries
// grows, because those vectors hold pointers, but not after the entry is erased.
CSelectFileEntry* EntryOf(const QTreeWidgetItem* item) {
    return reinterpret_cast<CSelectFileEntry*>(item->data(0, kEntryRole).value<quintptr>());
}

// Gives a snapshot of the rows, so that a caller can delete items while walking it without the
// indexes shifting.
std::vector<QTreeWidgetItem*> Rows(QTreeWidget* list) {
    std::vector<QTreeWidgetItem*> rows;
    rows.reserve(list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back(list->topLevelItem(i));
    return rows;
}

template <class T> int Order(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// Returns below, at or above zero for ascending order. Equal values fall back to the full path, so
// two files of 100 bytes still get a fixed order.
int CompareFileRows(const CSelectFileEntry& a, const CSelectFileEntry& b, int column) {
    const int byPath = a.Path().compare(b.Path());
    int order = 0;
    switch (column) {
    case CSelectFilesDialog::FileChosen:
        // false sorts before true, so in ascending order the files not chosen come first.
        order = Order(a.chosen, b.chosen);
        break;
    case CSelectFilesDialog::FileSize:
        order = Order(a.size, b.size);
        break;
    case CSelectFilesDialog::FileModified:
        order = Order(a.modifiedKey, b.modifiedKey);
        break;
    // The name column ends up here and is ordered by full path, not by the shown text. The
    // comparison is case-sensitive: "B.txt" comes before "a.txt".
    default:
        break;
    }
    return order != 0 ? order : byPath;
}

// Works as CompareFileRows does, but falls back to the bare name. Files of the same name from two
// folders can therefore compare equal, and the stable sort then keeps their present order.
int CompareChosenRows(const CSelectFileEntry& a, const CSelectFileEntry& b, int column) {
    const int byName = a.name.compare(b.name);
    int order = 0;
    switch (column) {
    case CSelectFilesDialog::ChosenFolder:
        order = a.folder.compare(b.folder);
        break;
    case CSelectFilesDialog::ChosenSize:
        order = Order(a.size, b.size);
        break;
    case CSelectFilesDialog::ChosenModified:
        order = Order(a.modifiedKey, b.modifiedKey);
        break;
    default:
        break;
    }
    return order != 0 ? order : byName;
}

using RowCompare = int (*)(const CSelectFileEntry&, const CSelectFileEntry&, int);

void SortItems(QList<QTreeWidgetItem*>& items, bool ascending, int column, RowCompare compare) {
    // The entry addresses are fetched once up front, so that the comparisons need not go through
    // the items' variant data each time.
    std::vector<std::pair<const CSelectFileEntry*, QTreeWidgetItem*>> keyed;
    keyed.reserve(items.size());
    for (QTreeWidgetItem* item : items)
        keyed.emplace_back(EntryOf(item), item);
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& x, const auto& y) {
        const int c = compare(*x.first, *y.first, column);
        // Descending order tests c > 0 rather than negating c < 0: equal rows must compare as
        // false both ways, or std::stable_sort would get an invalid ordering.
        return ascending ? c < 0 : c > 0;
    });
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = keyed[i].second;
}

// Sorts the list's rows, or, when `pending` is given, those rows before they join the list.
void SortRows(QTreeWidget* list, bool ascending, int column, RowCompare compare,
              QList<QTreeWidgetItem*>* pending = nullptr) {
    // The rows are detached, not deleted, while they are sorted; addTopLevelItems gives them back
    // to the list.
    QList<QTreeWidgetItem*> items = list->invisibleRootItem()->takeChildren();
    // Emptying the pending list in the same step leaves each row with one owner, so that
    // ClearFileList and the destructor do not delete rows the list now holds.
    if (pending) items += std::exchange(*pending, {});
    SortItems(items, ascending, column, compare);
    list->addTopLevelItems(items);
    list->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void SetColumns(QTreeWidget* list, const QStringList& titles, const std::vector<int>& widths,
                int rightAligned) {
    list->setColumnCount(int(titles.size()));
    list->setHeaderLabels(titles);
    // At least as wide as the widest size and time texts in the dialog's font.
    const QFontMetrics fm(list->font());
    const int padding = 2 * fm.horizontalAdvance(u'0');
    const int sizeWidth = fm.horizontalAdvance(FormatFileSize(999999999)) + padding;
    const int timeWidth =
        fm.horizontalAdvance(FormatFileTime(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)))) + padding;
    for (int i = 0; i < int(widths.size()); ++i) {
        // The time column is taken to be the one right after the size column. With rightAligned 2,
        // column 2 is at least sizeWidth, column 3 at least timeWidth, and columns 0 and 1 keep
        // the widths given.
        const int least = i == rightAligned ? sizeWidth : i == rightAligned + 1 ? timeWidth : 0;
        list->setColumnWidth(i, std::max(widths[i], least));
    }
    list->headerItem()->setTextAlignment(rightAligned, Qt::AlignRight | Qt::AlignVCenter);
    list->header()->setSortIndicatorShown(true);
}

} // namespace

CSelectFilesDialog::CSelectFilesDialog(LCID lcid, QWidget* parent)
    : CNSFlexDialog(IDD, parent), m_lcid(lcid) {
    setObjectName(QStringLiteral("SelectFilesDialog"));
    SetTemplate(FilesTemplate());
    // One button both starts and stops a scan. The click that stops it arrives while ScanFolder
    // handles waiting events, and just sets a flag that ScanFolder tests.
    OnCommand(IDC_SCAN_SUBFOLDERS, [this] {
        if (m_scanning)
            m_scanCancelled = true;
        else
            OnScanSubfolders();
    });
    OnCommand(IDC_SELECT_ALL, [this] { OnSelectAll(); });
    OnCommand(IDC_ADD_TO_LIST, [this] { OnAddToList(); });
    OnCommand(IDC_REMOVE_FROM_LIST, [this] { OnRemoveFromList(); });
    OnCommand(IDC_PARSE_LCID, [this] { OnParseLcid(); });
}

CSelectFilesDialog::~CSelectFilesDialog() {
    // Rows that have not joined the list have no parent widget to delete them.
    qDeleteAll(m_pendingRows);
}

QTreeWidget* CSelectFilesDialog::GetTree() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(IDC_FOLDER_TREE));
}
QTreeWidget* CSelectFilesDialog::GetFileList() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(IDC_FILE_LIST));
}
QTreeWidget* CSelectFilesDialog::GetChosenList() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(IDC_CHOSEN_LIST));
}
QComboBox* CSelectFilesDialog::GetTypeBox() const {
    return qobject_cast<QComboBox*>(GetDlgItem(IDC_TYPE));
}

// Call this before the dialog runs: OnInitDialog copies the descriptions into the type box once.
void CSelectFilesDialog::SetFilter(const QString& filterText) {
    m_typeFilters = CFileTypeFilter::Parse(filterText);
}

// m_folder takes the start folder whatever the outcome, while the caller's string changes only on
// OK.
int CSelectFilesDialog::Browse(QString& folder) {
    m_folder = folder;
    const int result = DoModal();
    if (result == IDOK) folder = m_folder;
    return result;
}

// Sorts the entries themselves, so the result does not depend on how the user has sorted the rows.
// Anything already in `files` is dropped.
void CSelectFilesDialog::GetSelectedFiles(QStringList& files) const {
    std::vector<const CSelectFileEntry*> chosen;
    for (const auto& e : m_chosenEntries)
        chosen.push_back(e.get());
    std::stable_sort(chosen.begin(), chosen.end(), [](const CSelectFileEntry* a, const CSelectFileEntry* b) {
        const int byFolder = a->folder.compare(b->folder);
        return byFolder != 0 ? byFolder < 0 : a->name.compare(b->name) < 0;
    });
    files.clear();
    for (const CSelectFileEntry* e : chosen)
        files << e->Path();
}

// Reads the widget's rows, so files whose rows are still pending during a scan are not included,
// whereas FoundOrder() has them.
std::vector<const CSelectFileEntry*> CSelectFilesDialog::FileRows() const {
    std::vector<const CSelectFileEntry*> rows;
    for (QTreeWidgetItem* item : Rows(GetFileList()))
        rows.push_back(EntryOf(item));
    return rows;
}

std::vector<const CSelectFileEntry*> CSelectFilesDialog::ChosenRows() const {
    std::vector<const CSelectFileEntry*> rows;
    for (QTreeWidgetItem* item : Rows(GetChosenList()))
        rows.push_back(EntryOf(item));
    return rows;
}

std::vector<const CSelectFileEntry*> CSelectFilesDialog::FoundOrder() const {
    std::vector<const CSelectFileEntry*> found;
    for (const auto& e : m_fileEntries)
        found.push_back(e.get());
    return found;
}

void CSelectFilesDialog::OnSize(UINT type, int cx, int cy) {
    CNSFlexDialog::OnSize(type, cx, cy);
    if (QComboBox* types = GetTypeBox()) types->update();
}

bool CSelectFilesDialog::OnInitDialog() {
    CNSFlexDialog::OnInitDialog();
    // Selecting the start folder below fires currentItemChanged. The flag keeps that from listing
    // files, so that the listing happens at most once, and not for a start folder that does not
    // exist.
    m_initialising = true;
    AddControl(IDC_FOLDER_TREE, kLeftPart, kTopPart);
    for (int id : {IDC_SCAN_SUBFOLDERS, IDC_TYPE_LABEL, IDC_TYPE})
        AddControl(id, kLeftPart, kBelowTopPart);
    AddControl(IDC_FILE_LIST, kRightPart, kTopPart);
    for (int id : {IDC_SELECT_ALL, IDC_ADD_TO_LIST, IDC_REMOVE_FROM_LIST})
        AddControl(id, kAtPart, kBelowTopPart);
    AddControl(IDC_CHOSEN_LIST, CNSFlexAnchorX::Stretch, kBottomPart);
    AddControl(IDOK, CNSFlexAnchorX::Move, CNSFlexAnchorY::Move);
    AddControl(IDCANCEL, CNSFlexAnchorX::Move, CNSFlexAnchorY::Move);
    AddControl(IDC_PARSE_LCID, CNSFlexAnchorX::Fixed, CNSFlexAnchorY::Move);

    SetLabelBuddy(this, IDC_TYPE_LABEL, IDC_TYPE);
    QTreeWidget* tree = GetTree();
    CFolderTree::AddRoots(tree);
    CFolderTree::ConnectLazyReading(tree);
    QComboBox* types = GetTypeBox();
    for (const CFileTypeFilter& f : m_typeFilters)
        types->addItem(f.description);
    // Without filters nothing is selected, SelectedPatterns() is then empty, and no file is
    // listed.
    types->setCurrentIndex(types->count() > 0 ? 0 : -1);
    SetColumns(GetFileList(), {QString(), "Name", "Size", "Modified"}, {20, 110, 60, 80}, FileSize);
    SetColumns(GetChosenList(), {"Folder", "Name", "Size", "Modified"}, {135, 200, 60, 80}, ChosenSize);
    GetFileList()->setIconSize(QSize(16, 16));

    connect(tree, &QTreeWidget::currentItemChanged, this, [this] {
        GetDlgItem(IDOK)->setEnabled(GetTree()->currentItem() != nullptr);
        if (!m_initialising) RefreshFileList();
    });
    // activated comes from the user's choice only, so filling the box above does not start a
    // listing.
    connect(types, &QComboBox::activated, this, [this] { RefreshFileList(); });
    connect(GetFileList(), &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(GetChosenList(), &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(GetFileList(), &QTreeWidget::itemDoubleClicked, this, [this] { OnAddToList(); });
    connect(GetChosenList(), &QTreeWidget::itemDoubleClicked, this, [this] { OnRemoveFromList(); });
    connect(GetFileList()->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { OnFileHeaderClicked(c); });
    connect(GetChosenList()->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { OnChosenHeaderClicked(c); });

    if (m_folder.trimmed().isEmpty()) m_folder = QDir::homePath();
    QTreeWidgetItem* reached = CFolderTree::ExpandTo(tree, QDir::cleanPath(m_folder.trimmed()));
    // A start folder that does not exist: its deepest existing parent is selected, and no files listed.
    const bool exists =
        reached && QDir::cleanPath(CFolderTree::ItemPath(reached)) == QDir::cleanPath(m_folder.trimmed());
    if (exists) RefreshFileList();
    UpdateButtons();
    // If the tree ended up without a current item, no signal has come to set this button, so its
    // state is set here directly.
    GetDlgItem(IDOK)->setEnabled(tree->currentItem() != nullptr);
    m_initialising = false;
    if (!m_caption.isEmpty()) setWindowTitle(m_caption);
    return true;
}

// The type box was filled in the order of m_typeFilters, so its index serves for both. An index of
// -1 gives no patterns.
QStringList CSelectFilesDialog::SelectedPatterns() const {
    const int index = GetTypeBox()->currentIndex();
    return index >= 0 && index < int(m_typeFilters.size()) ? m_typeFilters[index].patterns : QStringList();
}

// Must run before ListFolderFiles, which reads m_matchers. A scan prepares them once for all its
// folders.
void CSelectFilesDialog::PrepareMatchers() {
    m_matchers.clear();
    for (const QString& pattern : SelectedPatterns())
        m_matchers.emplace_back(pattern);
}

void CSelectFilesDialog::ClearFileList() {
    // The rows go first, both listed and pending, since they point into m_fileEntries.
    GetFileList()->clear();
    qDeleteAll(std::exchange(m_pendingRows, {}));
    m_fileEntries.clear();
}

// The row goes to m_pendingRows, not into the list, and appears when SortFileList runs. The chosen
// column gets its icon later, from MarkChosenFiles.
void CSelectFilesDialog::AddFileRow(CSelectFileEntry* entry) {
    auto* item = new QTreeWidgetItem;
    m_pendingRows.push_back(item);
    item->setData(0, kEntryRole, QVariant::fromValue(quintptr(entry)));
    item->setText(FileName, entry->shownName);
    item->setText(FileSize, FormatFileSize(entry->size));
    item->setTextAlignment(FileSize, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(FileModified, FormatFileTime(entry->modified));
}

// Appends the matching files of one folder. Both paths end with "/", since names are joined on
// without adding a separator.
void CSelectFilesDialog::ListFolderFiles(const QString& base, const QString& folder) {
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // The part of the path below the scanned folder goes in front of the shown name: with base
    // "/data/" and folder "/data/in/old/", the file "a.txt" is shown as "in/old/a.txt". For the
    // scanned folder itself this part is empty.
    const QString below = folder.startsWith(base) ? folder.mid(base.size()) : QString();
    // Patterns form the outer loop, so within a folder the found order goes pattern by pattern,
    // and a file that matches two patterns gets a row for each.
    for (const CFileTypeFilter::Matcher& pattern : m_matchers) {
        for (const QFileInfo& file : files) {
            if (!pattern.Matches(file.fileName())) continue;
            auto entry = std::make_unique<CSelectFileEntry>();
            entry->folder = folder;
            entry->name = file.fileName();
            entry->path = folder + entry->name;
            entry->shownName = below + entry->name;
            entry->size = file.size();
            entry->modified = file.lastModified();
            entry->modifiedKey = entry->modified.toMSecsSinceEpoch();
            AddFileRow(entry.get());
            m_fileEntries.push_back(std::move(entry));
        }
    }
}

// Lists the files directly in the selected folder, replacing the previous listing. Without a
// selected folder the list ends up empty.
void CSelectFilesDialog::RefreshFileList() {
    QTreeWidget* list = GetFileList();
    list->setUpdatesEnabled(false);
    m_refreshing = true;
    ClearFileList();
    PrepareMatchers();
    if (QTreeWidgetItem* item = GetTree()->currentItem()) {
        const QString path = CFolderTree::ItemPath(item);
        ListFolderFiles(path, path);
    }
    SortFileList();
    // Cleared before UpdateButtons, which does nothing while the flag is set.
    m_refreshing = false;
    UpdateButtons();
    MarkChosenFiles();
    list->setUpdatesEnabled(true);
}

// Switches the controls between scanning and idle. The scan button stays enabled and becomes the
// Cancel button. The cancel flag is reset at both ends, so an old request cannot stop the next
// scan.
void CSelectFilesDialog::SetScanning(bool scanning) {
    m_scanning = scanning;
    m_scanCancelled = false;
    auto* scan = qobject_cast<QPushButton*>(GetDlgItem(IDC_SCAN_SUBFOLDERS));
    scan->setText(scanning ? QStringLiteral("Cancel") : QStringLiteral("&Scan Subfolders >>"));
    for (int id : {int(IDC_FOLDER_TREE), int(IDC_TYPE), int(IDC_FILE_LIST), int(IDC_CHOSEN_LIST),
                   int(IDC_SELECT_ALL), int(IDC_PARSE_LCID), int(IDOK), int(IDCANCEL)})
        GetDlgItem(id)->setEnabled(!scanning);
    // The loop above has enabled OK regardless of the tree, so its real condition is applied
    // again.
    if (!scanning) GetDlgItem(IDOK)->setEnabled(GetTree()->currentItem() != nullptr);
    UpdateButtons();
}

// Walks depth first and lists a folder's files after those of its subfolders. The scanned folder
// has depth 0, so folders down to depth 64 are read. A folder that cannot be examined with stat is
// skipped.
void CSelectFilesDialog::ScanFolder(const QString& base, const QString& folder, int depth,
                                    QSet<QPair<quint64, quint64>>& visited) {
    if (m_scanCancelled || depth > kMaxScanDepth) return;
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) return;
    // Device and inode together identify a folder whatever path leads to it, so one reachable by
    // two paths is listed once and a loop comes to an end.
    const QPair<quint64, quint64> identity(quint64(info.st_dev), quint64(info.st_ino));
    if (visited.contains(identity)) return;
    visited.insert(identity);
    // The set grows by one with each folder, so events are handled at the 8th, 16th, 24th folder
    // and so on. Without this the Cancel click would not arrive until the scan was over.
    if (visited.size() % kFoldersBetweenEvents == 0) QApplication::processEvents();
    // Symbolic links to folders are not followed.
    const QStringList subfolders = QDir(folder).entryList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort);
    for (const QString& sub : subfolders)
        ScanFolder(base, folder + sub + kSeparator, depth + 1, visited);
    // Events handled in the subfolders may have brought a cancel, so the flag is tested again.
    // Files found before the cancel stay listed.
    if (!m_scanCancelled) ListFolderFiles(base, folder);
}

// Lists the selected folder with all its subfolders. The rows are sorted and shown once, after the
// walk, even when it was cancelled.
void CSelectFilesDialog::OnScanSubfolders() {
    QTreeWidgetItem* item = GetTree()->currentItem();
    if (!item || m_scanning) return;
    CWaitCursor wait;
    // Stays set for the whole walk, because the events handled there can change the selection.
    m_refreshing = true;
    ClearFileList();
    SetScanning(true);
    const QString path = CFolderTree::ItemPath(item);
    PrepareMatchers();
    QSet<QPair<quint64, quint64>> visited;
    ScanFolder(path, path, 0, visited);
    SetScanning(false);
    GetFileList()->setUpdatesEnabled(false);
    SortFileList();
    m_refreshing = false;
    UpdateButtons();
    MarkChosenFiles();
    GetFileList()->setUpdatesEnabled(true);
}

void CSelectFilesDialog::SortFileList() {
    SortRows(GetFileList(), m_fileSort.ascending, m_fileSort.column, CompareFileRows, &m_pendingRows);
}

void CSelectFilesDialog::SortChosenList() {
    SortRows(GetChosenList(), m_chosenSort.ascending, m_chosenSort.column, CompareChosenRows);
}

// A new column starts ascending. The list begins ascending by name, so a first click on Name turns
// it to descending, while one on Size sorts from the smallest.
void CSelectFilesDialog::OnFileHeaderClicked(int column) {
    m_fileSort = {m_fileSort.column == column ? !m_fileSort.ascending : true, column};
    SortFileList();
}

void CSelectFilesDialog::OnChosenHeaderClicked(int column) {
    m_chosenSort = {m_chosenSort.column == column ? !m_chosenSort.ascending : true, column};
    SortChosenList();
}

void CSelectFilesDialog::MarkChosenFiles() {
    static const QIcon chosen = CChooserImages::Get(ImageFileChosen);
    static const QIcon notChosen = CChooserImages::Get(ImageFileNotChosen);
    for (QTreeWidgetItem* item : Rows(GetFileList())) {
        CSelectFileEntry* entry = EntryOf(item);
        const bool on = IsChosen(entry->Path());
        // A new row already has chosen == false but no icon yet, so an unchanged state alone is no
        // reason to skip it.
        if (on == entry->chosen && !item->icon(FileChosen).isNull()) continue;
        entry->chosen = on;
        item->setIcon(FileChosen, on ? chosen : notChosen);
    }
}

void CSelectFilesDialog::UpdateButtons() {
    // Code that changes many rows sets the flag, so that selection signals do not recount the
    // selection each time. It must clear the flag and then call this once.
    if (m_refreshing) return;
    const bool idle = !m_scanning;
    GetDlgItem(IDC_ADD_TO_LIST)->setEnabled(idle && !GetFileList()->selectedItems().isEmpty());
    GetDlgItem(IDC_REMOVE_FROM_LIST)->setEnabled(idle && !GetChosenList()->selectedItems().isEmpty());
}

// Unlike a file row, this one joins its list at once, at the end; a click on a header sorts the
// list.
void CSelectFilesDialog::AddChosenRow(CSelectFileEntry* entry) {
    auto* item = new QTreeWidgetItem(GetChosenList());
    item->setData(0, kEntryRole, QVariant::fromValue(quintptr(entry)));
    item->setText(ChosenFolder, entry->folder);
    item->setText(ChosenName, entry->name);
    item->setText(ChosenSize, FormatFileSize(entry->size));
    item->setTextAlignment(ChosenSize, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(ChosenModified, FormatFileTime(entry->modified));
}

void CSelectFilesDialog::OnAddToList() {
    // The double-click and button handlers can be called while a scan handles events, when the
    // listing is still being built.
    if (m_scanning) return;
    CWaitCursor wait;
    m_refreshing = true;
    bool again = false;
    for (QTreeWidgetItem* item : Rows(GetFileList())) {
        if (!item->isSelected()) continue;
        const CSelectFileEntry* entry = EntryOf(item);
        if (IsChosen(entry->Path())) {
            again = true;
            continue;
        }
        // The chosen list gets its own copy, because the next listing deletes the original entry.
        // The copy's shown name loses the subfolder part, as the folder has a column of its own
        // here.
        auto copy = std::make_unique<CSelectFileEntry>(*entry);
        copy->shownName = copy->name;
        copy->chosen = true;
        // Recorded at once, so that a second selected row with the same path is caught within this
        // same run.
        m_chosenPaths.insert(copy->Path());
        AddChosenRow(copy.get());
        m_chosenEntries.push_back(std::move(copy));
    }
    MarkChosenFiles();
    m_refreshing = false;
    UpdateButtons();
    // One beep, however many of the selected files were already chosen.
    if (again) {
        ++m_beeps;
        QApplication::beep();
    }
}

// Removes the selected rows with their entries and paths, then selects a neighbour so that the
// user can go on removing.
void CSelectFilesDialog::OnRemoveFromList() {
    if (m_scanning) return;
    CWaitCursor wait;
    m_refreshing = true;
    QTreeWidget* list = GetChosenList();
    int first = -1;
    const std::vector<QTreeWidgetItem*> rows = Rows(list);
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!rows[i]->isSelected()) continue;
        if (first < 0) first = i;
        const CSelectFileEntry* entry = EntryOf(rows[i]);
        m_chosenPaths.remove(entry->Path());
        delete rows[i];
        // The row is gone by now, and the entry's address is only compared. It must not be used
        // after this, as the erase deletes the entry.
        std::erase_if(m_chosenEntries, [entry](const auto& e) { return e.get() == entry; });
    }
    MarkChosenFiles();
    if (first >= 0 && list->topLevelItemCount() > 0) {
        list->clearSelection();
        // `first` is where the first removed row was, and the next remaining row has moved up
        // there. Removing rows 1 and 3 of 0 to 4 selects the old row 2; if the end of the list was
        // removed, the last remaining row is taken.
        QTreeWidgetItem* next = list->topLevelItem(std::min(first, list->topLevelItemCount() - 1));
        list->setCurrentItem(next);
        next->setSelected(true);
    }
    m_refreshing = false;
    UpdateButtons();
}

void CSelectFilesDialog::OnSelectAll() {
    GetFileList()->selectAll();
    GetFileList()->setFocus();
}

void CSelectFilesDialog::keyPressEvent(QKeyEvent* event) {
    // Reached when the focused control has not used the key itself; it then applies to the file
    // list.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_A) {
        OnSelectAll();
        return;
    }
    CNSFlexDialog::keyPressEvent(event);
}

void CSelectFilesDialog::OnParseLcid() {
    CSelectLcidDialog dlg(m_lcid, m_parseMode, this);
    dlg.DoModal();
    // Cancel gives back what it was given, so the choice is kept either way.
    m_lcid = dlg.m_lcid;
    m_parseMode = dlg.GetParseMode();
}

void CSelectFilesDialog::OnOK() {
    // OK leaves the dialog open while no file is chosen, even though the button is enabled by the
    // tree's selection.
    if (m_scanning || m_chosenEntries.empty()) return;
    std::vector<std::string> paths;
    for (const auto& e : m_chosenEntries)
        paths.push_back(e->Path().toStdString());
    // The folder handed back is the one the chosen files have in common, which may differ from the
    // tree's selection. The tree's folder is used when there is none.
    const QString common = QString::fromStdString(GetCommonFolder(paths));
    if (!common.isEmpty())
        m_folder = common;
    else if (QTreeWidgetItem* item = GetTree()->currentItem())
        m_folder = CFolderTree::ItemPath(item);
    CNSFlexDialog::OnOK();
}

void CSelectFilesDialog::OnCancel() {
    // The scan is still on the call stack, so the dialog must stay open: the first cancel just
    // stops the scan, and a later one closes the dialog.
    if (m_scanning) {
        m_scanCancelled = true;
        return;
    }
    CNSFlexDialog::OnCancel();
}
