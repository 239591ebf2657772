/*
 * Fills two grids from one project when the dialog opens: words per resource kind, and counts of
 * simple to complex dialogs, menus and strings. The complexity tally runs first, since it also
 * updates the statistics rows that the word grid reads, and that the details dialog reads later.
 * WordColumnKinds decides the column order for both the headings and the cells of the word grid.
 * The report is written from the grids as they stand.
 */
#include "project/ui/statisticsdialog.h"

#include <utility>
#include <vector>

#include "model/resourcekinds.h"
#include "model/runcontext.h"
#include "platform/treegrid/sfttree.h"
#include "project/project.h"
#include "project/ui/statisticsdetailsdialog.h"
#include "project/ui/statsgrid.h"
#include "resources/stringids.h"

namespace {

using Id = CProjectStatisticsDialog;
using statsgrid::Text;

// The kind index shown in each word-grid column after "File" (column c shows entry c - 1): the total,
// then each kind at its column.
std::vector<int> WordColumnKinds() {
    // With three kinds this makes four entries, all set to the total at first; a kind with
    // statsColumn 2 then goes to entry 1. The kinds need distinct columns from 2 to the number of
    // kinds plus 1: column 1 would overwrite the total, a shared column would lose a kind, and one
    // out of range makes at() throw.
    std::vector<int> kinds(GetResourceKinds().size() + 1, kStatsTotal);
    for (const CResourceKindInfo& kind : GetResourceKinds())
        kinds.at(std::size_t(kind.statsColumn - 1)) = kind.type;
    return kinds;
}

// Walks the same list that FillWordGrid uses, so headings and cells cannot drift apart. The total
// is skipped because its heading is already there: three kinds give five headings, with file and
// total in front.
std::vector<UINT> WordColumnHeadings() {
    std::vector<UINT> headings = {IDS_STATS_COL_FILE, IDS_STATS_COL_TOTAL};
    for (int kind : WordColumnKinds())
        if (kind != kStatsTotal) headings.push_back(FindResourceKind(kind)->statsHeadingId);
    return headings;
}

CDlgTemplate StatisticsTemplate() {
    CDlgTemplate t;
    t.caption = Text(IDS_STATS_TITLE);
    t.cx = 420;
    t.cy = 256;
    // Returns a factory that owns its titles. It is called only after this function has returned,
    // so a reference to a local list would dangle.
    const auto grid = [](std::vector<UINT> titles) {
        return [titles = std::move(titles)](QWidget* parent) -> QWidget* {
            return statsgrid::MakeGrid(parent, titles);
        };
    };
    t.controls.push_back(
        {Id::IDC_WORD_LABEL, CtlKind::Static, Text(IDS_STATS_WORDS_LABEL), 7, 7, 406, 8, {}});
    t.controls.push_back(
        {Id::IDC_WORD_GRID, CtlKind::Custom, {}, 7, 18, 406, 120, grid(WordColumnHeadings())});
    t.controls.push_back(
        {Id::IDC_COMPLEXITY_LABEL, CtlKind::Static, Text(IDS_STATS_COMPLEXITY_LABEL), 7, 145, 406, 8, {}});
    // These headings have to stay in the order of the counts array in FillComplexityGrid.
    t.controls.push_back(
        {Id::IDC_COMPLEXITY_GRID,
         CtlKind::Custom,
         {},
         7,
         156,
         406,
         72,
         grid({IDS_STATS_COL_FILE, IDS_STATS_COL_SIMPLE_DIALOGS, IDS_STATS_COL_MEDIUM_DIALOGS,
               IDS_STATS_COL_COMPLEX_DIALOGS, IDS_STATS_COL_SIMPLE_MENUS, IDS_STATS_COL_MEDIUM_MENUS,
               IDS_STATS_COL_COMPLEX_MENUS, IDS_STATS_COL_HOTKEY_STRINGS,
               IDS_STATS_COL_PARAMETERIZED_STRINGS})});
    t.controls.push_back(
        {Id::IDC_CREATE_REPORT, CtlKind::Button, Text(IDS_STATS_CREATE_REPORT), 7, 235, 60, 14, {}});
    t.controls.push_back({Id::IDC_DETAILED, CtlKind::Button, Text(IDS_STATS_DETAILED), 71, 235, 60, 14, {}});
    t.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 309, 235, 50, 14, {}});
    t.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 363, 235, 50, 14, {}});
    return t;
}

QString Number(int value) {
    return QString::number(value);
}

} // namespace

// The project is only pointed to, so it has to outlive this dialog and the details dialog that
// gets the same pointer.
CProjectStatisticsDialog::CProjectStatisticsDialog(CProject* project, QWidget* parent)
    : CNSFlexDialog(IDD, parent), m_project(project) {
    setObjectName(QStringLiteral("ProjectStatisticsDialog"));
    SetTemplate(StatisticsTemplate());
    OnCommand(IDC_CREATE_REPORT, [this] { OnCreateReport(); });
    OnCommand(IDC_DETAILED, [this] { OnDetailed(); });
}

CSftTree* CProjectStatisticsDialog::GetWordGrid() const {
    return qobject_cast<CSftTree*>(GetDlgItem(IDC_WORD_GRID));
}

CSftTree* CProjectStatisticsDialog::GetComplexityGrid() const {
    return qobject_cast<CSftTree*>(GetDlgItem(IDC_COMPLEXITY_GRID));
}

bool CProjectStatisticsDialog::OnInitDialog() {
    CNSFlexDialog::OnInitDialog();
    setWindowTitle(Text(IDS_STATS_TITLE));
    for (int id : {int(IDOK), int(IDCANCEL)})
        AddControl(id, CNSFlexAnchorX::Move, CNSFlexAnchorY::Move);
    for (int id : {int(IDC_CREATE_REPORT), int(IDC_DETAILED), int(IDC_COMPLEXITY_LABEL)})
        AddControl(id, CNSFlexAnchorX::Fixed, CNSFlexAnchorY::Move);
    // Only the word grid grows in height. The complexity label and grid below it move down by the
    // same amount, so the two grids do not overlap.
    AddControl(IDC_WORD_GRID, CNSFlexAnchorX::Stretch, CNSFlexAnchorY::Stretch);
    AddControl(IDC_COMPLEXITY_GRID, CNSFlexAnchorX::Stretch, CNSFlexAnchorY::Move);
    FillComplexityGrid(); // gives the statistics rows their remaining words first
    FillWordGrid();
    return true;
}

void CProjectStatisticsDialog::FillComplexityGrid() {
    CSftTree* grid = GetComplexityGrid();
    if (!m_project) return;
    std::vector<CTallyRecord> records;
    // A walk over every resource of the project: a large one takes a while, which the tally spends on
    // the worker thread while the window keeps turning.
    CAppContext& app = *AfxGetAppContext();
    const CRunContext run(RunServicesOf(app));
    // The worker fills records through a reference, and the loop below reads them without a lock,
    // so this relies on the pass being finished when the call returns.
    app.RunWorkerPass([&] { m_project->GetDatabase().TallyComplexity(run, records); }, IDS_WORD_COUNTING);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CTallyRecord& r = records[i];
        const int row = grid->AddRow(QString::fromStdString(r.Name));
        // The first record is the top row, and all later ones sit one level below it.
        grid->SetRowLevel(row, i == 0 ? 0 : 1);
        // Entry 0 goes to column 1 and entry 7 to column 8, as column 0 holds the name. Strings2
        // stands before Strings1 because the hotkey column comes before the parameterized one.
        const int counts[] = {r.DialogsSimple, r.DialogsMedium, r.DialogsComplex, r.MenusSimple,
                              r.MenusMedium,   r.MenusComplex,  r.Strings2,       r.Strings1};
        for (int column = 1; column <= int(std::size(counts)); ++column)
            grid->SetCellText(row, column, Number(counts[column - 1]));
    }
}

// Has to run after FillComplexityGrid, or the percentages would rest on remaining words that are
// not yet up to date.
void CProjectStatisticsDialog::FillWordGrid() {
    CSftTree* grid = GetWordGrid();
    if (!m_project) return;
    const CStatsRowList& rows = m_project->GetStatsRows();
    const std::vector<int> kinds = WordColumnKinds();
    for (std::size_t i = 0; i < rows.GetCount(); ++i) {
        const CStatsRow& stats = rows.GetRow(i);
        // Keeps levels -1 and 0, which become grid levels 0 and 1. Deeper rows appear only in the
        // details dialog.
        if (stats.GetLevel() > 0) continue;
        const int row = grid->AddRow(QString::fromStdString(stats.GetFirstText()));
        grid->SetRowLevel(row, stats.GetLevel() + 1);
        for (int column = 1; column <= int(kinds.size()); ++column) {
            const int kind = kinds[std::size_t(column - 1)];
            // 120 words with 35 percent remaining read "120, 35%". The last percent sign has no
            // digit after it, so arg() leaves it as text.
            grid->SetCellText(
                row, column,
                QStringLiteral("%1, %2%").arg(stats.GetWords(kind)).arg(stats.GetRemainingPercent(kind)));
        }
    }
}

// Both grids go into one report, words first. Without a project the language is 0 and the grids
// are empty.
void CProjectStatisticsDialog::OnCreateReport() {
    const LCID language = m_project ? m_project->GetSourceLcid() : 0;
    statsgrid::WriteReport(
        nullptr, IDS_STATS_TITLE,
        {{IDS_STATS_WORDS_LABEL, GetWordGrid()}, {IDS_STATS_COMPLEXITY_LABEL, GetComplexityGrid()}}, language,
        m_reportStamp);
}

// Passes the stamp setting on, so a report made from the details follows the same choice. DoModal
// blocks, so the local dialog lives as long as it is shown.
void CProjectStatisticsDialog::OnDetailed() {
    CStatisticsDetailsDialog details(m_project, this);
    details.SetReportStamp(m_reportStamp);
    details.DoModal();
}
