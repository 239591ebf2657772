#include "shell/optfontspage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdio>

#include "model/languagelist.h"
#include "platform/core/resstrings.h"
#include "shell/localedetails.h"
#include "resources/stringids.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Each row carries its record (owned by the language list, whose records keep their addresses).
CLanguageRecord* RowRecord(const QTreeWidgetItem* row) {
    return row ? static_cast<CLanguageRecord*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

QString LcidText(LCID lcid) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(lcid));
    return buf;
}

// Grid rows sort by the clicked column: the LCID as a number, the other columns as byte-wise texts.
class CLanguageRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 0)
            return data(0, Qt::UserRole + 1).toUInt() < other.data(0, Qt::UserRole + 1).toUInt();
        const int key = column == 1 ? 2 : column;
        return text(key).toStdString() < other.text(key).toStdString();
    }
};

void FillRow(QTreeWidgetItem* row, const CLanguageRecord& r)
{
    row->setText(0, LcidText(r.Lcid));
    row->setData(0, Qt::UserRole + 1, static_cast<uint>(r.Lcid));
    row->setText(2, Q(r.DisplayName));
    row->setText(3, Q(CLanguageList::GetCharsetName(r.CharSet)));
    row->setText(4, Q(r.FaceName));
    row->setText(5, Q(r.HtmlLocale));
}

} // namespace

std::function<int(CLocaleDetailsDialog&)> COptFontsPage::RunDetails = [](CLocaleDetailsDialog& d) { return d.exec(); };

COptFontsPage::COptFontsPage(COptFontsTab* tab, QWidget* parent) : COptTabPage(tab, parent)
{
    grid_ = new QTreeWidget(this);
    grid_->setRootIsDecorated(false);
    grid_->setColumnCount(6);
    grid_->setHeaderLabels({"LCID", "", "Locale", "CharSet", "Font", "Html"});
    const int widths[] = {70, 24, 170, 110, 80, 50};
    for (int i = 0; i < 6; ++i)
        grid_->setColumnWidth(i, widths[i]);
    grid_->header()->setSectionsClickable(true);
    grid_->setSortingEnabled(false);
    grid_->setMinimumHeight(260);
    Body()->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    Body()->addLayout(row);
    add_ = new QPushButton("&Add...", this);
    delete_ = new QPushButton("D&elete", this);
    change_ = new QPushButton("&Change...", this);
    row->addWidget(add_);
    row->addWidget(delete_);
    row->addWidget(change_);
    row->addStretch(1);
    connect(add_, &QPushButton::clicked, this, &COptFontsPage::OnAdd);
    connect(delete_, &QPushButton::clicked, this, &COptFontsPage::OnDelete);
    connect(change_, &QPushButton::clicked, this, &COptFontsPage::OnChange);
    connect(grid_, &QTreeWidget::currentItemChanged, this, &COptFontsPage::UpdateButtons);
    connect(grid_, &QTreeWidget::itemDoubleClicked, this, &COptFontsPage::OnChange);
    connect(grid_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        sortColumn_ = column;
        grid_->sortItems(column, Qt::AscendingOrder);
    });
    Refill();
}

void COptFontsPage::UpdateData(bool save)
{
    if (!save)
        Refill(); // after Defaults the list is the built-in one
}

void COptFontsPage::Refill()
{
    const int selected = grid_->currentItem() ? grid_->indexOfTopLevelItem(grid_->currentItem()) : -1;
    grid_->clear();
    for (std::size_t i = 0; i < theLanguageList.GetCount(); ++i) {
        auto* row = new CLanguageRow(grid_);
        FillRow(row, theLanguageList.GetAt(i));
        row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(&theLanguageList.GetAt(i)));
    }
    if (sortColumn_ >= 0)
        grid_->sortItems(sortColumn_, Qt::AscendingOrder);
    if (selected >= 0 && selected < grid_->topLevelItemCount()) {
        grid_->setCurrentItem(grid_->topLevelItem(selected));
        grid_->scrollToItem(grid_->currentItem());
    }
    UpdateButtons();
}

void COptFontsPage::UpdateButtons() {
    const CLanguageRecord* record = RowRecord(grid_->currentItem());
    change_->setEnabled(record != nullptr);
    delete_->setEnabled(record && !CLanguageList::IsBuiltIn(record->Lcid));
}

void COptFontsPage::OnAdd()
{
    CLocaleDetailsDialog dlg(true, this);
    dlg.FaceName = "Tahoma";
    dlg.Lcid = 0;
    dlg.CharSet = 0;
    dlg.HtmlLocale = "XX";
    dlg.DisplayName = LoadResString(IDS_UNKNOWN_LANGUAGE);
    dlg.InitDialog();
    if (RunDetails(dlg) != QDialog::Accepted)
        return;
    CLanguageRecord* record = nullptr;
    for (std::size_t i = 0; i < theLanguageList.GetCount() && !record; ++i)
        if (theLanguageList.GetAt(i).Lcid == dlg.Lcid)
            record = &theLanguageList.GetAt(i);
    if (record) {
        record->CharSet = dlg.CharSet;
        record->FaceName = dlg.FaceName;
        record->HtmlLocale = dlg.HtmlLocale;
        record->DisplayName = dlg.DisplayName;
    } else {
        theLanguageList.Add({dlg.Lcid, dlg.CharSet, dlg.FaceName, dlg.DisplayName, dlg.HtmlLocale});
    }
    Refill();
}

void COptFontsPage::OnDelete()
{
    QTreeWidgetItem* row = grid_->currentItem();
    const CLanguageRecord* record = RowRecord(row);
    if (!record || CLanguageList::IsBuiltIn(record->Lcid)) return;
    for (std::size_t i = 0; i < theLanguageList.GetCount(); ++i)
        if (&theLanguageList.GetAt(i) == record) {
            theLanguageList.RemoveAt(i);
            break;
        }
    delete row;
    UpdateButtons();
}

void COptFontsPage::OnChange()
{
    QTreeWidgetItem* row = grid_->currentItem();
    CLanguageRecord* record = RowRecord(row);
    if (!record) return;
    CLocaleDetailsDialog dlg(false, this);
    dlg.CharSet = static_cast<BYTE>(record->CharSet);
    dlg.FaceName = record->FaceName;
    dlg.Lcid = record->Lcid;
    dlg.DisplayName = record->DisplayName;
    dlg.HtmlLocale = record->HtmlLocale;
    dlg.InitDialog();
    if (RunDetails(dlg) != QDialog::Accepted)
        return;
    record->CharSet = dlg.CharSet;
    record->FaceName = dlg.FaceName;
    record->HtmlLocale = dlg.HtmlLocale;
    record->DisplayName = dlg.DisplayName;
    FillRow(row, *record);
}
