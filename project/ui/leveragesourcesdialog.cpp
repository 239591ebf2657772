/*
 * Edits an ordered list of leverage sources that belongs to the caller. Row i of the list widget
 * stands for entry i of m_sources, and every handler must keep the two in step. Adding changes the
 * entries and refills the rows, removing changes both, and dragging moves the row first, after
 * which OnRowMoved repeats the move on the entries. Edits go straight into the caller's list and
 * set its `changed` flag, without waiting for OK.
 */
#include "project/ui/leveragesourcesdialog.h"

#include <QListWidget>

#include "project/project.h"
#include "project/ui/addleveragesourcedialog.h"
#include "project/ui/labelbuddy.h"

namespace {

constexpr int kKindRole = Qt::UserRole;

CDlgTemplate SourcesTemplate() {
    using Id = CLeverageSourcesDialog;
    CDlgTemplate t;
    t.caption = QStringLiteral("Specify Leverage Sources");
    t.cx = 280;
    t.cy = 150;
    t.controls.push_back(
        {Id::IDC_SOURCES_LABEL, CtlKind::Static, QStringLiteral("&Current Source(s):"), 7, 7, 120, 8, {}});
    t.controls.push_back({Id::IDC_SOURCES, CtlKind::Custom, {}, 7, 18, 196, 104, [](QWidget* parent) {
                              auto* list = new QListWidget(parent);
                              list->setDragDropMode(QAbstractItemView::InternalMove);
                              list->setDefaultDropAction(Qt::MoveAction);
                              return list;
                          }});
    t.controls.push_back(
        {Id::IDC_ADD_SOURCE, CtlKind::Button, QStringLiteral("&Add Source"), 211, 18, 62, 14, {}});
    t.controls.push_back(
        {Id::IDC_REMOVE_SOURCE, CtlKind::Button, QStringLiteral("&Remove Source"), 211, 36, 62, 14, {}});
    t.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 85, 129, 50, 14, {}});
    t.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 141, 129, 50, 14, {}});
    return t;
}

// Compares as QString so that letters outside ASCII also match without regard to case.
bool SameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// Only a reference to `sources` is kept, so the list must outlive the dialog.
CLeverageSourcesDialog::CLeverageSourcesDialog(CLeverageSourceList& sources, QWidget* parent)
    : CNSFlexDialog(IDD, parent), m_sources(sources) {
    setObjectName(QStringLiteral("LeverageSourcesDialog"));
    SetTemplate(SourcesTemplate());
    OnCommand(IDC_ADD_SOURCE, [this] { OnAddSource(); });
    OnCommand(IDC_REMOVE_SOURCE, [this] { OnRemoveSource(); });
}

QListWidget* CLeverageSourcesDialog::GetList() const {
    return qobject_cast<QListWidget*>(GetDlgItem(IDC_SOURCES));
}

bool CLeverageSourcesDialog::OnInitDialog() {
    CNSFlexDialog::OnInitDialog();
    AddControl(IDOK, CNSFlexAnchorX::Fixed, CNSFlexAnchorY::Move);
    AddControl(IDCANCEL, CNSFlexAnchorX::Fixed, CNSFlexAnchorY::Move);
    AddControl(IDC_SOURCES, CNSFlexAnchorX::Stretch, CNSFlexAnchorY::Stretch);
    AddControl(IDC_ADD_SOURCE, CNSFlexAnchorX::Move, CNSFlexAnchorY::Fixed);
    AddControl(IDC_REMOVE_SOURCE, CNSFlexAnchorX::Move, CNSFlexAnchorY::Fixed);
    SetLabelBuddy(this, IDC_SOURCES_LABEL, IDC_SOURCES);
    FillRows();
    // Clearing and adding rows in FillRows does not emit rowsMoved, so only real moves reach
    // OnRowMoved.
    connect(
        GetList()->model(), &QAbstractItemModel::rowsMoved, this,
        [this](const QModelIndex&, int start, int, const QModelIndex&, int row) { OnRowMoved(start, row); });
    return true;
}

void CLeverageSourcesDialog::FillRows() {
    QListWidget* list = GetList();
    list->clear();
    for (const LeverageSourceEntry& source : m_sources.entries) {
        auto* item = new QListWidgetItem(QString::fromStdString(source.name));
        item->setData(kKindRole, source.kind);
        list->addItem(item);
    }
}

void CLeverageSourcesDialog::OnAddSource() {
    CAddLeverageSourceDialog add(this);
    // The inner dialog gets the same runner and file chooser, so whoever replaced them here
    // controls it too.
    add.m_runDialog = m_runDialog;
    add.m_chooseFile = m_chooseFile;
    if (m_runDialog(add) != IDOK || add.GetName().empty()) return;
    auto& entries = m_sources.entries;
    // Going backwards keeps the indexes still to be visited valid after an erase, and testing
    // before the decrement stops the unsigned index at 0.
    for (std::size_t i = entries.size(); i-- > 0;)
        if (SameName(entries[i].name, add.GetName()))
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    // The new source goes to the front and takes the place of any of the same name; row 0 is
    // selected below to match.
    entries.insert(entries.begin(), LeverageSourceEntry{add.GetName(), add.GetKind(), add.TakeMemory()});
    m_sources.changed = true;
    FillRows();
    GetList()->setCurrentRow(0);
}

void CLeverageSourcesDialog::OnRemoveSource() {
    QListWidget* list = GetList();
    const int row = list->currentRow();
    // A row can be current without being selected, and then nothing is removed. The range tests
    // come first because currentItem() is null without a current row.
    if (row < 0 || row >= static_cast<int>(m_sources.entries.size()) || !list->currentItem()->isSelected())
        return;
    m_sources.entries.erase(m_sources.entries.begin() + row);
    m_sources.changed = true;
    // takeItem gives up ownership, so the item is deleted here.
    delete list->takeItem(row);
    // Selects the row that moved up, or the new last one: removing row 2 of 3 selects min(2, 1) =
    // 1.
    if (list->count() > 0) list->setCurrentRow(std::min(row, list->count() - 1));
}

// `before` counts rows as they were before the move, so both `from` and `from + 1` mean that the
// row stays in place.
void CLeverageSourcesDialog::OnRowMoved(int from, int before) {
    auto& entries = m_sources.entries;
    const int count = static_cast<int>(entries.size());
    if (from < 0 || from >= count || before < 0 || before > count || before == from || before == from + 1)
        return;
    LeverageSourceEntry moved = std::move(entries[static_cast<std::size_t>(from)]);
    entries.erase(entries.begin() + from);
    // Erasing shifts later entries down by one. In A B C, moving 0 before 3 gives to = 2 and B C
    // A; moving 2 before 0 gives to = 0 and C A B.
    const int to = before > from ? before - 1 : before;
    entries.insert(entries.begin() + to, std::move(moved));
    m_sources.changed = true;
}
