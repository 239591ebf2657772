/*
 * Shows the edited language list as a grid and lets the user add, delete and change its languages.
 * Refill builds the rows and hangs each record's address on its row; the handlers read that
 * address back through RowRecord and edit the record itself, so the grid is only a view of the
 * list. OnAdd rebuilds the whole grid, while OnDelete and OnChange touch just the current row.
 */
#include "shell/optfontspage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdio>

#include "model/languagelist.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"
#include "shell/localedetails.h"
#include "shell/optpages.h"

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Each row carries its record (owned by the language list, whose records keep their addresses).
CLanguageRecord* RowRecord(const QTreeWidgetItem* row) {
    return row ? static_cast<CLanguageRecord*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Pads to at least four hex digits, so 0x409 shows as 0x0409.
QString LcidText(LCID lcid) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(lcid));
    return buf;
}

// Grid rows sort by the clicked column: the LCID as a number, the other columns as byte-wise texts.
class CLanguageRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 0) return data(0, Qt::UserRole + 1).toUInt() < other.data(0, Qt::UserRole + 1).toUInt();
        // Column 1 gets no text from FillRow, so it sorts by the locale name in column 2.
        const int key = column == 1 ? 2 : column;
        return text(key).toStdString() < other.text(key).toStdString();
    }
};

// Leaves the record address in Qt::UserRole alone, so OnChange can refresh a row without losing
// its record; a new row gets the address from Refill.
void FillRow(QTreeWidgetItem* row, const CLanguageRecord& r) {
    row->setText(0, LcidText(r.Lcid));
    row->setData(0, Qt::UserRole + 1, static_cast<uint>(r.Lcid));
    row->setText(2, Q(r.DisplayName));
    row->setText(3, Q(CLanguageList::GetCharsetName(r.CharSet)));
    row->setText(4, Q(r.FaceName));
    row->setText(5, Q(r.HtmlLocale));
}

} // namespace

std::function<int(CLocaleDetailsDialog&)> COptFontsPage::RunDetails = [](CLocaleDetailsDialog& d) {
    return d.exec();
};

COptFontsPage::COptFontsPage(COptFontsTab* tab, QWidget* parent) : COptTabPage(tab, parent) {
    m_grid = new QTreeWidget(this);
    m_grid->setRootIsDecorated(false);
    m_grid->setColumnCount(6);
    m_grid->setHeaderLabels({"LCID", "", "Locale", "CharSet", "Font", "Html"});
    const int widths[] = {70, 24, 170, 110, 80, 50};
    for (int i = 0; i < 6; ++i)
        m_grid->setColumnWidth(i, widths[i]);
    m_grid->header()->setSectionsClickable(true);
    m_grid->setSortingEnabled(false);
    m_grid->setMinimumHeight(260);
    Body()->addWidget(m_grid, 1);
    auto* row = new QHBoxLayout;
    Body()->addLayout(row);
    m_add = new QPushButton("&Add...", this);
    m_delete = new QPushButton("D&elete", this);
    m_change = new QPushButton("&Change...", this);
    row->addWidget(m_add);
    row->addWidget(m_delete);
    row->addWidget(m_change);
    row->addStretch(1);
    connect(m_add, &QPushButton::clicked, this, &COptFontsPage::OnAdd);
    connect(m_delete, &QPushButton::clicked, this, &COptFontsPage::OnDelete);
    connect(m_change, &QPushButton::clicked, this, &COptFontsPage::OnChange);
    connect(m_grid, &QTreeWidget::currentItemChanged, this, &COptFontsPage::UpdateButtons);
    connect(m_grid, &QTreeWidget::itemDoubleClicked, this, &COptFontsPage::OnChange);
    connect(m_grid->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_sortColumn = column;
        m_grid->sortItems(column, Qt::AscendingOrder);
    });
    // Must come after the buttons are made, because Refill ends in UpdateButtons, which uses them.
    Refill();
}

// Saving needs no work here: the handlers have already written their edits into the list.
void COptFontsPage::UpdateData(bool save) {
    if (!save) Refill(); // after Defaults the list is the built-in one
}

// Rebuilds every row; without a list the grid stays empty. The current row is restored by position
// and not by language: if row 3 was current, row 3 becomes current again whatever record it now
// shows, and none is restored when the grid has become too short.
void COptFontsPage::Refill() {
    const int selected = m_grid->currentItem() ? m_grid->indexOfTopLevelItem(m_grid->currentItem()) : -1;
    m_grid->clear();
    CLanguageList* languages = EditedLanguages();
    for (std::size_t i = 0; languages && i < languages->GetCount(); ++i) {
        auto* row = new CLanguageRow(m_grid);
        FillRow(row, languages->GetAt(i));
        row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(&languages->GetAt(i)));
    }
    // Sorting has to precede the selection below, since the saved index counts rows as displayed.
    if (m_sortColumn >= 0) m_grid->sortItems(m_sortColumn, Qt::AscendingOrder);
    if (selected >= 0 && selected < m_grid->topLevelItemCount()) {
        m_grid->setCurrentItem(m_grid->topLevelItem(selected));
        m_grid->scrollToItem(m_grid->currentItem());
    }
    UpdateButtons();
}

// A built-in language can be changed but not deleted; with no current row both buttons are off.
void COptFontsPage::UpdateButtons() {
    const CLanguageRecord* record = RowRecord(m_grid->currentItem());
    m_change->setEnabled(record != nullptr);
    m_delete->setEnabled(record && !CLanguageList::IsBuiltIn(record->Lcid));
}

void COptFontsPage::OnAdd() {
    CLocaleDetailsDialog dlg(true, this);
    dlg.FaceName = "Tahoma";
    dlg.Lcid = 0;
    dlg.CharSet = 0;
    dlg.HtmlLocale = "XX";
    dlg.DisplayName = LoadResString(IDS_UNKNOWN_LANGUAGE);
    dlg.InitDialog();
    CLanguageList* languages = EditedLanguages();
    if (RunDetails(dlg) != QDialog::Accepted || !languages) return;
    CLanguageRecord* record = nullptr;
    // An LCID already in the list updates that record instead of adding a second one: entering
    // 0x0409 while it is listed overwrites the other four fields of its record.
    for (std::size_t i = 0; i < languages->GetCount() && !record; ++i)
        if (languages->GetAt(i).Lcid == dlg.Lcid) record = &languages->GetAt(i);
    if (record) {
        record->CharSet = dlg.CharSet;
        record->FaceName = dlg.FaceName;
        record->HtmlLocale = dlg.HtmlLocale;
        record->DisplayName = dlg.DisplayName;
    } else {
        languages->Add({dlg.Lcid, dlg.CharSet, dlg.FaceName, dlg.DisplayName, dlg.HtmlLocale});
    }
    Refill();
}

void COptFontsPage::OnDelete() {
    QTreeWidgetItem* row = m_grid->currentItem();
    const CLanguageRecord* record = RowRecord(row);
    // Repeats the condition of the Delete button, so a direct call cannot remove a built-in
    // language either.
    if (!record || CLanguageList::IsBuiltIn(record->Lcid)) return;
    CLanguageList* languages = EditedLanguages();
    // Removal goes by index, so the record is looked up by its address; after RemoveAt the pointer
    // must not be used again.
    for (std::size_t i = 0; languages && i < languages->GetCount(); ++i)
        if (&languages->GetAt(i) == record) {
            languages->RemoveAt(i);
            break;
        }
    delete row;
    UpdateButtons();
}

// The LCID is handed to the dialog but not copied back, so a change cannot turn one language into
// another. Only this row is refilled and no sort follows, so it keeps its place even if its sort
// text changed.
void COptFontsPage::OnChange() {
    QTreeWidgetItem* row = m_grid->currentItem();
    CLanguageRecord* record = RowRecord(row);
    if (!record) return;
    CLocaleDetailsDialog dlg(false, this);
    dlg.CharSet = static_cast<BYTE>(record->CharSet);
    dlg.FaceName = record->FaceName;
    dlg.Lcid = record->Lcid;
    dlg.DisplayName = record->DisplayName;
    dlg.HtmlLocale = record->HtmlLocale;
    dlg.InitDialog();
    if (RunDetails(dlg) != QDialog::Accepted) return;
    record->CharSet = dlg.CharSet;
    record->FaceName = dlg.FaceName;
    record->HtmlLocale = dlg.HtmlLocale;
    record->DisplayName = dlg.DisplayName;
    FillRow(row, *record);
}
