/*
 * Builds tree-grids for dialogs, toggles their rows and turns their contents into a report.
 * MakeGrid switches the grid's own expansion off and puts an event filter on its viewport, so a
 * left press travels through the filter to ToggleRow. WriteReport goes the other way and reads
 * columns and cells back out of the grids. The grids in its tables are plain pointers that must be
 * valid for the whole call.
 */
#include "project/ui/statsgrid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <algorithm>

#include "model/languagelist.h"
#include "model/reportwriter.h"
#include "model/runcontext.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/framework/dialog.h"
#include "platform/treegrid/sfttree.h"

namespace statsgrid {

namespace {

// Toggles the row under a left click (the expand button included: the grid's own toggling is off).
class CRowToggler : public QObject {
public:
    // The grid becomes the QObject parent, so it deletes the filter and m_grid cannot outlive its
    // target.
    explicit CRowToggler(CSftTree& grid) : QObject(&grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const int row = m_grid.HitTest(mouse->position().toPoint());
                // A negative row means the press hit none.
                if (row >= 0) ToggleRow(m_grid, row, mouse->modifiers() & Qt::ControlModifier);
            }
        }
        // The press is not swallowed: the base class returns false, so the grid still handles it,
        // for instance to select the row.
        return QObject::eventFilter(watched, event);
    }

private:
    CSftTree& m_grid;
};

// The cells of a grid, for the report writer.
class CGridRows : public CReportRowSource {
public:
    explicit CGridRows(const CSftTree& grid) : m_grid(grid) {}
    int GetRowCount() const override { return m_grid.GetRowCount(); }
    // The first column is indented by the row's level, as the grid shows it.
    std::string GetCellText(int row, int column) const override {
        const std::string text = m_grid.GetCellText(row, column).toStdString();
        // Two spaces per level: a row at level 2 gets four. A negative level counts as 0, since a
        // negative count would become a huge string size.
        return column == 0 ? std::string(std::size_t(2 * std::max(m_grid.GetRowLevel(row), 0)), ' ') + text
                           : text;
    }

private:
    const CSftTree& m_grid;
};

} // namespace

QString Text(UINT id) {
    return QString::fromStdString(LoadResString(id));
}

CSftTree* MakeGrid(QWidget* parent, const std::vector<UINT>& titleIds) {
    auto* grid = new CSftTree(parent);
    const CDialogUnits units(parent->font());
    // A column is at least as wide as its title, so that no title is cut.
    const QFontMetrics metrics(grid->font());
    const int titleMargin = metrics.horizontalAdvance(QLatin1Char('M')) * 2;
    std::vector<SftColumn> columns;
    for (UINT id : titleIds) {
        const QString title = Text(id);
        const int width = units.X(columns.empty() ? kFirstColumnWidth : kColumnWidth);
        // The first column starts from the wide default, the others from the narrow one. With a
        // default of 90 pixels, a 100-pixel title and a margin of 20, the column becomes 120 wide.
        columns.emplace_back(title, std::max(width, metrics.horizontalAdvance(title) + titleMargin));
    }
    grid->SetColumns(columns);
    grid->SetAutoExpand(false);
    grid->viewport()->installEventFilter(new CRowToggler(*grid));
    return grid;
}

void ToggleRow(CSftTree& grid, int row, bool allLevels) {
    // Rows out of range and rows without children are left alone, so callers may pass a raw
    // hit-test result.
    if (row < 0 || row >= grid.GetRowCount() || !grid.HasChildRows(row)) return;
    if (grid.IsRowExpanded(row))
        grid.CollapseRow(row);
    else
        grid.ExpandRow(row, allLevels);
}

bool WriteReport(const char* path, UINT titleId, const std::vector<ReportTable>& tables, LCID language,
                 bool stamp) {
    CRunContext run(RunServicesOf(*AfxGetAppContext()));
    CReportWriter writer(run, run.Languages(), AfxGetAppContext()->chooseSaveFile);
    if (!writer.Open(path, language, false, false)) return false;
    writer.SetUtf8(true); // the cells are the grids' texts
    writer.WriteTitleId(titleId, stamp);
    for (const ReportTable& table : tables) {
        std::vector<CGridColumnInfo> columns;
        for (const SftColumn& column : table.grid->GetColumns())
            columns.push_back({column.width, column.title.toStdString()});
        writer.SetColumns(int(columns.size()), columns.data());
        writer.WriteTextId(table.captionId);
        // The adapter is a temporary that ends with this statement, so the writer can use it only
        // during the call.
        writer.WriteTree(CGridRows(*table.grid));
        writer.EndTable();
    }
    return writer.Close(true);
}

} // namespace statsgrid
