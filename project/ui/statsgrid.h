#pragma once
// What the two statistics dialogs share: their tree-grids (first column 150 wide, the others 50, in
// dialog units of the dialog's font, so that "100, 100%" fits a column), the row click that collapses or
// expands a row (with Ctrl, every level below it), and the report of their grids through the report writer.
#include <QObject>
#include <QString>
#include <vector>

#include "platform/core/win32types.h"

class CSftTree;
class QWidget;

namespace statsgrid {

constexpr int kFirstColumnWidth = 150;
constexpr int kColumnWidth = 50;

// The string-table text of `id`.
QString Text(UINT id);

// A tree-grid with a column per title (string ids) in the dialog `parent`; a click on a row toggles it.
CSftTree* MakeGrid(QWidget* parent, const std::vector<UINT>& titleIds);

// Collapses an expanded row or expands a collapsed one; with `allLevels` every level below opens too.
void ToggleRow(CSftTree& grid, int row, bool allLevels);

// One table of a report: a grid under a caption.
struct ReportTable {
    UINT captionId;
    const CSftTree* grid;
};

// Writes the tables to `path` (null: asks the user for a file) as an HTML page, or as tab-separated
// text when the name ends in ".txt"; with `stamp` the heading carries the time. The user is told where
// the report went, or why it could not be written. True when the report was written.
bool WriteReport(const char* path, UINT titleId, const std::vector<ReportTable>& tables, LCID language,
                 bool stamp);

} // namespace statsgrid
