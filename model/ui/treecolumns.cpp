#include "model/ui/treecolumns.h"

#include <QApplication>
#include <QPalette>

#include "model/languagelist.h"
#include "model/projectinfo.h"
#include "platform/core/resstrings.h"
#include "platform/treegrid/sfttree.h"
#include "resources/stringids.h"

QColor GetPaletteColor(int index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
    case COLOR_INACTIVECAPTION:
    case COLOR_BTNFACE:
        return palette.color(QPalette::Active, QPalette::Button);
    case COLOR_INACTIVECAPTIONTEXT:
    case COLOR_GRAYTEXT:
        return palette.color(QPalette::Disabled, QPalette::ButtonText);
    case COLOR_WINDOW:
        return palette.color(QPalette::Active, QPalette::Base);
    case COLOR_WINDOWTEXT:
        return palette.color(QPalette::Active, QPalette::Text);
    case COLOR_HIGHLIGHT:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case COLOR_BTNTEXT:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    default:
        return QColor();
    }
}

const std::vector<TreeColumnEntry>& StandardTreeColumns() {
    static const std::vector<TreeColumnEntry> table = {
        {ColumnStatus, IDS_GRID_STATUS, 20, 0},
        {ColumnId, IDS_GRID_ID, 120, 0},
        {ColumnSource, IDS_GRID_ORIGINAL_TEXT, 220, 0},
        {ColumnTarget, IDS_GRID_TRANSLATED_TEXT, 300, 0},
        {ColumnTableEnd, 0, 0, 0},
    };
    return table;
}

void SetupTreeColumns(CSftTree& grid, const std::vector<TreeColumnEntry>& table) {
    CLanguageList languages;
    languages.Load();
    std::string sourceName, targetName;
    if (const CProjectInfo* project = GetOpenProjectInfo()) {
        sourceName = languages.GetLanguageName(project->GetSourceLcid());
        targetName = languages.GetLanguageName(project->GetTargetLcid());
    }
    std::vector<SftColumn> columns;
    for (const TreeColumnEntry& entry : table) {
        if (entry.kind == ColumnTableEnd) break;
        std::string title = entry.titleId ? LoadResString(entry.titleId) : std::string();
        if (entry.kind == ColumnSource) title += " - " + sourceName;
        if (entry.kind == ColumnTarget) title += " - " + targetName;
        columns.emplace_back(QString::fromStdString(title), entry.width);
    }
    grid.SetColumns(columns);
    grid.SetShowHeader(true);
    grid.SetGridLines(true);
}

void SetTreeColumnColor(CSftTree& grid, int row, int column, int text, int background, int selectedText,
                        int selectedBackground) {
    SftCellAttributes a = grid.GetCellAttributes(row, column);
    auto apply = [](QColor& slot, int index) {
        if (index != COLOR_KEEP) slot = GetPaletteColor(index);
    };
    apply(a.text, text);
    apply(a.background, background);
    apply(a.selectedText, selectedText);
    apply(a.selectedBackground, selectedBackground);
    grid.SetCellAttributes(row, column, a);
}

void SetTreeColumnColors(CSftTree& grid, int row, bool readOnly) {
    if (readOnly) {
        for (int column : {ColumnSource, ColumnTarget})
            SetTreeColumnColor(grid, row, column, COLOR_INACTIVECAPTIONTEXT, COLOR_INACTIVECAPTION,
                               COLOR_INACTIVECAPTIONTEXT, COLOR_INACTIVECAPTION);
        return;
    }
    SetTreeColumnColor(grid, row, ColumnSource, COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_WINDOWTEXT,
                       COLOR_WINDOW);
    SetTreeColumnColor(grid, row, ColumnTarget, COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_HIGHLIGHTTEXT,
                       COLOR_HIGHLIGHT);
}
