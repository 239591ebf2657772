#include "model/ui/treecolumns.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPalette>
#include <algorithm>
#include <numeric>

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

namespace {

// Gives a grid's text columns the width the other columns leave free, shared in proportion to their
// widths in the table and never narrower than those, whenever the grid's viewport changes its size;
// once the translator drags a text column's border, the widths are the translator's.
class CTextColumnFiller : public QObject {
public:
    static constexpr char kName[] = "textColumnFiller";
    CTextColumnFiller(CSftTree& grid, std::vector<int> columns)
        : QObject(&grid), m_grid(grid), m_columns(std::move(columns)) {
        setObjectName(kName);
        for (int column : m_columns)
            m_widths.push_back(grid.GetColumns()[std::size_t(column)].width);
        grid.viewport()->installEventFilter(this);
        // A column set again by the program (the columns rebuilt, the status column widened) is filled
        // again at once; a text column's border dragged by the translator ends the filling.
        connect(grid.header(), &QHeaderView::sectionResized, this, [this](int column) {
            if (m_filling || m_userSized) return;
            const bool text = std::find(m_columns.begin(), m_columns.end(), column) != m_columns.end();
            if (text && QApplication::mouseButtons() != Qt::NoButton)
                m_userSized = true;
            else
                Fill();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && !m_userSized) Fill();
        return QObject::eventFilter(watched, event);
    }

private:
    void Fill() {
        const int count = m_grid.GetColumnCount();
        int fixed = 0;
        for (int column = 0; column < count; ++column)
            if (std::find(m_columns.begin(), m_columns.end(), column) == m_columns.end())
                fixed += m_grid.columnWidth(column);
        const int base = std::accumulate(m_widths.begin(), m_widths.end(), 0);
        const int free = std::max(base, m_grid.viewport()->width() - fixed);
        m_filling = true;
        int given = 0;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const bool last = i + 1 == m_columns.size();
            const int width = last ? free - given : (base > 0 ? m_widths[i] * free / base : 0);
            m_grid.setColumnWidth(m_columns[i], width);
            given += width;
        }
        m_filling = false;
    }

    CSftTree& m_grid;
    std::vector<int> m_columns; // the text columns, in order
    std::vector<int> m_widths;  // their widths in the table
    bool m_userSized = false;
    bool m_filling = false;
};

} // namespace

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
    std::vector<int> textColumns;
    for (const TreeColumnEntry& entry : table) {
        if (entry.kind == ColumnTableEnd) break;
        std::string title = entry.titleId ? LoadResString(entry.titleId) : std::string();
        if (entry.kind == ColumnSource) title += " - " + sourceName;
        if (entry.kind == ColumnTarget) title += " - " + targetName;
        if (entry.kind == ColumnSource || entry.kind == ColumnTarget)
            textColumns.push_back(int(columns.size()));
        columns.emplace_back(QString::fromStdString(title), entry.width);
    }
    grid.SetColumns(columns);
    if (!textColumns.empty() &&
        !grid.findChild<QObject*>(QLatin1String(CTextColumnFiller::kName), Qt::FindDirectChildrenOnly))
        new CTextColumnFiller(grid, textColumns);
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
