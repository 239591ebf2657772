/*
 * Sets up the columns of the translation grids: their titles, widths and cell colours.
 * SetupTreeColumns turns a column table into grid columns and attaches a filler object, which from
 * then on spreads the free width over the text columns. It also leaves the source column's
 * position and bare title as properties on the grid, which NameSourceLanguages reads later to put
 * other languages into that title, so the setup has to run first. Colours are given as Windows
 * system colour indices and translated to the current Qt palette when a cell is coloured.
 */
#include "model/ui/treecolumns.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPalette>
#include <QStyle>
#include <QVariant>
#include <algorithm>
#include <numeric>

#include "model/languagelist.h"
#include "model/projectinfo.h"
#include "model/resourceobject.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/treegrid/sfttree.h"
#include "resources/stringids.h"

// Some indices share one palette entry, so inactive caption text looks like grey text. The palette
// is read at each call, so cells coloured earlier keep their old colours until they are set again.
// An unlisted index gives an invalid QColor.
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
    // The grid is the parent and so deletes the filler. The starting widths are read from the
    // grid's columns, which must therefore be set before this is constructed.
    CTextColumnFiller(CSftTree& grid, std::vector<int> columns)
        : QObject(&grid), m_grid(grid), m_columns(std::move(columns)) {
        setObjectName(kName);
        for (int column : m_columns)
            m_widths.push_back(grid.GetColumns()[std::size_t(column)].width);
        grid.viewport()->installEventFilter(this);
        // A column set again by the program (the columns rebuilt, the status column widened) is filled
        // again at once; a text column's border dragged by the translator ends the filling.
        connect(grid.header(), &QHeaderView::sectionResized, this, [this](int column) {
            // Fill itself resizes sections and so raises this signal again; without the m_filling
            // test it would call itself recursively.
            if (m_filling || m_userSized) return;
            // A held mouse button is what marks a resize as the translator's. Dragging a column
            // that is not a text column only changes the free width, so the text columns are
            // filled again.
            const bool text = std::find(m_columns.begin(), m_columns.end(), column) != m_columns.end();
            if (text && QApplication::mouseButtons() != Qt::NoButton)
                m_userSized = true;
            else
                Fill();
        });
    }

    // The text columns' widths as the table gives them (a columns' rebuild forgets the titles' needs).
    void SetTableWidths(std::vector<int> widths) {
        // Widths pair with m_columns by position, so a list of another length is ignored.
        if (widths.size() != m_widths.size()) return;
        m_widths = std::move(widths);
        if (!m_userSized) Fill();
    }
    // Keeps a text column at least `width` wide, its share of the free width grown to match.
    void KeepAtLeast(int column, int width) {
        const auto at = std::find(m_columns.begin(), m_columns.end(), column);
        if (at == m_columns.end()) return;
        // Raising the stored width raises both the column's minimum and its proportion in Fill; it
        // is never lowered here.
        int& kept = m_widths[std::size_t(at - m_columns.begin())];
        kept = std::max(kept, width);
        if (!m_userSized) Fill();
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
        // With table widths 220 and 300, 140 taken by other columns and a viewport of 920, free is
        // 780: the first column gets 220 * 780 / 520 = 330 and the last 450. In a viewport of 500
        // only 360 would be left, so the base of 520 is used and the columns together are wider
        // than the viewport.
        const int free = std::max(base, m_grid.viewport()->width() - fixed);
        m_filling = true;
        int given = 0;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const bool last = i + 1 == m_columns.size();
            // The last column takes the remainder, so pixels lost to integer division in the
            // earlier ones are not left as a gap. The test of base avoids dividing by zero.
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

// The class has no Q_OBJECT macro, so its type alone does not tell it from other QObject children;
// the object name does, and no other direct child of the grid may use it. Null when the grid has
// no filler yet.
CTextColumnFiller* FillerOf(CSftTree& grid) {
    return grid.findChild<CTextColumnFiller*>(QLatin1String(CTextColumnFiller::kName),
                                              Qt::FindDirectChildrenOnly);
}

} // namespace

// The ColumnTableEnd entry ends the table: SetupTreeColumns stops there and ignores anything after
// it.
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

namespace {

// The grid's properties that keep where its source column is and its title without a language.
constexpr char kSourceColumn[] = "sourceColumn";
constexpr char kSourceTitle[] = "sourceColumnTitle";

constexpr char kLanguageSeparator[] = " - ";

} // namespace

LANGID ProjectSourceLanguage() {
    const CProjectInfo* project = AfxGetAppContext()->openProject;
    // The low 16 bits of a locale id are its language id, for example 0x00010407 gives 0x0407. The
    // result is 0 while no project is open.
    return project ? LANGID(project->GetSourceLcid() & 0xFFFF) : LANGID(0);
}

LANGID TextLanguageOf(const CResourceObject& resource) {
    return TextLanguageOf(resource, ProjectSourceLanguage());
}

LANGID TextLanguageOf(const CResourceObject& resource, LANGID sourceLanguage) {
    return resource.IsFromScript() ? sourceLanguage : LANGID(resource.GetBinaryWord() & 0xFFFF);
}

void NameSourceLanguages(CSftTree& grid, const std::set<LANGID>& languages) {
    // The property is invalid when the last setup had no source column. In that case, and when the
    // only language is the project's own, the title set up before already fits.
    const QVariant column = grid.property(kSourceColumn);
    if (!column.isValid() || languages.empty() ||
        (languages.size() == 1 && *languages.begin() == ProjectSourceLanguage()))
        return;
    CLanguageList list;
    list.Load();
    std::string names;
    for (LANGID language : languages) {
        std::string name = list.GetLanguageName(language);
        // A language the list cannot name is shown by its number, such as 0x0407.
        if (name.empty()) name = resmodel::Format("0x%04x", unsigned(language));
        names += (names.empty() ? "" : ", ") + name;
    }
    std::vector<SftColumn> columns = grid.GetColumns();
    const std::size_t index = std::size_t(column.toInt());
    if (index >= columns.size()) return;
    // Built from the stored bare title rather than the displayed one, so repeated calls replace
    // the language names instead of appending more. The names follow the set's order, ascending by
    // language id.
    const QString title =
        grid.property(kSourceTitle).toString() + kLanguageSeparator + QString::fromStdString(names);
    // An unchanged title returns before the columns are set again, which spares the grid that
    // work.
    if (columns[index].title == title) return;
    columns[index].title = title;
    grid.SetColumns(columns);
    // The whole title stays readable: the column keeps at least its width.
    const QHeaderView* header = grid.header();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Done after SetColumns, so the filler's next distribution already works on the new title. The
    // header margin is counted once for each side of the text.
    if (CTextColumnFiller* filler = FillerOf(grid))
        filler->KeepAtLeast(int(index), header->fontMetrics().horizontalAdvance(title) + 2 * margin);
}

void SetupTreeColumns(CSftTree& grid, const std::vector<TreeColumnEntry>& table) {
    CLanguageList languages;
    languages.Load();
    std::string sourceName, targetName;
    if (const CProjectInfo* project = AfxGetAppContext()->openProject) {
        sourceName = languages.GetLanguageName(project->GetSourceLcid());
        targetName = languages.GetLanguageName(project->GetTargetLcid());
    }
    // Cleared first, so that a table without a source column does not leave the position from an
    // earlier setup behind.
    grid.setProperty(kSourceColumn, QVariant());
    std::vector<SftColumn> columns;
    std::vector<int> textColumns;
    for (const TreeColumnEntry& entry : table) {
        if (entry.kind == ColumnTableEnd) break;
        std::string title = entry.titleId ? LoadResString(entry.titleId) : std::string();
        if (entry.kind == ColumnSource) {
            // The position is the number of columns added so far, not the entry's kind, so it
            // holds for tables in any order. The title is stored before the language is appended.
            grid.setProperty(kSourceColumn, int(columns.size()));
            grid.setProperty(kSourceTitle, QString::fromStdString(title));
            title += kLanguageSeparator + sourceName;
        }
        if (entry.kind == ColumnTarget) title += kLanguageSeparator + targetName;
        if (entry.kind == ColumnSource || entry.kind == ColumnTarget)
            textColumns.push_back(int(columns.size()));
        columns.emplace_back(QString::fromStdString(title), entry.width);
    }
    grid.SetColumns(columns);
    // A rebuild reuses the filler and hands it only new widths. It keeps the column positions it
    // was made with, so a later table for the same grid must have its text columns in the same
    // places.
    if (CTextColumnFiller* filler = FillerOf(grid)) {
        std::vector<int> widths;
        for (int column : textColumns)
            widths.push_back(columns[std::size_t(column)].width);
        filler->SetTableWidths(std::move(widths));
    } else if (!textColumns.empty()) {
        // Not leaked: the filler makes itself a child of the grid. It must follow SetColumns,
        // because it reads its widths from there.
        new CTextColumnFiller(grid, textColumns);
    }
    grid.SetShowHeader(true);
    grid.SetGridLines(true);
}

void SetTreeColumnColor(CSftTree& grid, int row, int column, int text, int background, int selectedText,
                        int selectedBackground) {
    // The cell's attributes are read, changed and written back whole, so those not named here
    // survive.
    SftCellAttributes a = grid.GetCellAttributes(row, column);
    auto apply = [](QColor& slot, int index) {
        // COLOR_KEEP is tested first because it is no palette index; it leaves the slot's present
        // colour as it is.
        if (index != COLOR_KEEP) slot = GetPaletteColor(index);
    };
    apply(a.text, text);
    apply(a.background, background);
    apply(a.selectedText, selectedText);
    apply(a.selectedBackground, selectedBackground);
    grid.SetCellAttributes(row, column, a);
}

// The column kinds serve directly as grid column numbers here, so the grid's columns must stand in
// the order of those values.
void SetTreeColumnColors(CSftTree& grid, int row, bool readOnly) {
    if (readOnly) {
        // Selected and unselected colours are the same, so a read-only row shows no selection in
        // its text columns.
        for (int column : {ColumnSource, ColumnTarget})
            SetTreeColumnColor(grid, row, column, COLOR_INACTIVECAPTIONTEXT, COLOR_INACTIVECAPTION,
                               COLOR_INACTIVECAPTIONTEXT, COLOR_INACTIVECAPTION);
        return;
    }
    // The source cell keeps its normal colours when selected; only the target cell shows the
    // highlight.
    SetTreeColumnColor(grid, row, ColumnSource, COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_WINDOWTEXT,
                       COLOR_WINDOW);
    SetTreeColumnColor(grid, row, ColumnTarget, COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_HIGHLIGHTTEXT,
                       COLOR_HIGHLIGHT);
}
