/*
 * Shows the project's statistics rows as a tree, filled once when the dialog opens. It counts
 * nothing itself: the remaining words are read as they are stored in the rows, so they have to be
 * worked out beforehand, as the statistics dialog does before it opens this one. The report is
 * written from the grid and not from the project.
 */
#include "project/ui/statisticsdetailsdialog.h"

#include "platform/treegrid/sfttree.h"
#include "project/project.h"
#include "project/ui/statsgrid.h"
#include "resources/stringids.h"

namespace {

using Id = CStatisticsDetailsDialog;
using statsgrid::Text;

CDlgTemplate DetailsTemplate() {
    CDlgTemplate t;
    t.caption = Text(IDS_STATS_DETAILS_TITLE);
    t.cx = 270;
    t.cy = 220;
    // The order of these headings fixes the column numbers that FillGrid writes to: words 1,
    // remaining words 2, items 3.
    t.controls.push_back({Id::IDC_GRID, CtlKind::Custom, {}, 7, 7, 256, 185, [](QWidget* parent) -> QWidget* {
                              return statsgrid::MakeGrid(
                                  parent, {IDS_STATS_COL_RESOURCE, IDS_STATS_COL_WORD_COUNT,
                                           IDS_STATS_COL_REMAINING_WORD_COUNT, IDS_STATS_COL_ITEM_COUNT});
                          }});
    t.controls.push_back(
        {Id::IDC_CREATE_REPORT, CtlKind::Button, Text(IDS_STATS_CREATE_REPORT), 7, 199, 60, 14, {}});
    t.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 159, 199, 50, 14, {}});
    t.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 213, 199, 50, 14, {}});
    return t;
}

} // namespace

// The project is only pointed to, never deleted here, so it has to outlive the dialog.
CStatisticsDetailsDialog::CStatisticsDetailsDialog(CProject* project, QWidget* parent)
    : CNSFlexDialog(IDD, parent), m_project(project) {
    setObjectName(QStringLiteral("StatisticsDetailsDialog"));
    SetTemplate(DetailsTemplate());
    OnCommand(IDC_CREATE_REPORT, [this] { OnCreateReport(); });
}

CSftTree* CStatisticsDetailsDialog::GetGrid() const {
    return qobject_cast<CSftTree*>(GetDlgItem(IDC_GRID));
}

bool CStatisticsDetailsDialog::OnInitDialog() {
    CNSFlexDialog::OnInitDialog();
    // OK and Cancel follow the bottom right corner, the report button stays at the left, and the
    // grid takes up all the extra room.
    for (int id : {int(IDOK), int(IDCANCEL)})
        AddControl(id, CNSFlexAnchorX::Move, CNSFlexAnchorY::Move);
    AddControl(IDC_CREATE_REPORT, CNSFlexAnchorX::Fixed, CNSFlexAnchorY::Move);
    AddControl(IDC_GRID, CNSFlexAnchorX::Stretch, CNSFlexAnchorY::Stretch);
    FillGrid();
    return true;
}

// Levels are shifted by one, because the grid's top level is 0: -1 becomes 0, 0 becomes 1, 1
// becomes 2.
void CStatisticsDetailsDialog::FillGrid() {
    CSftTree* grid = GetGrid();
    if (!m_project) return;
    const CStatsRowList& rows = m_project->GetStatsRows();
    for (std::size_t i = 0; i < rows.GetCount(); ++i) {
        const CStatsRow& stats = rows.GetRow(i);
        const int row = grid->AddRow(QString::fromStdString(stats.GetFirstText()));
        // The "Project Total" row (level -1) is the top of the grid.
        grid->SetRowLevel(row, stats.GetLevel() + 1);
        grid->SetParentMark(row, stats.HasChildren());
        // The parent mark has to be set before this skip, since rows with children leave the loop
        // here with empty number cells.
        if (stats.HasChildren()) continue;
        grid->SetCellText(row, 1, QString::number(stats.GetWords(kStatsTotal)));
        grid->SetCellText(row, 2, QString::number(stats.GetRemaining(kStatsTotal)));
        grid->SetCellText(row, 3, QString::number(stats.GetItems(kStatsTotal)));
    }
    // Comes after the loop, when all rows and their levels are in place.
    grid->CollapseRow(-1, true);
}

// Without a project the language is 0 and the report is still written, from an empty grid.
void CStatisticsDetailsDialog::OnCreateReport() {
    const LCID language = m_project ? m_project->GetSourceLcid() : 0;
    statsgrid::WriteReport(nullptr, IDS_STATS_DETAILS_TITLE, {{IDS_STATS_DETAILS_TITLE, GetGrid()}}, language,
                           m_reportStamp);
}
