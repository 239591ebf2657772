#pragma once
// The four columns every translation grid shows (status, identifier, source text, translated text) and
// their colours, so that every such grid looks the same. Colours are given as Windows system colour
// indexes, each standing for a role of the application's palette.
#include <QColor>
#include <set>
#include <vector>

#include "platform/core/win32types.h"

class CResourceObject;
class CSftTree;

// Windows system colour indexes used by the grids.
enum SystemColorIndex : int {
    COLOR_KEEP = -1, // leaves a colour as it is
    COLOR_INACTIVECAPTION = 3,
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
};

// The colour of a system colour index from the application's palette; an invalid colour for an index
// without a role.
QColor GetPaletteColor(int index);

// The kind of a column of a column table.
enum TreeColumnKind : int {
    ColumnStatus = 0,
    ColumnId = 1,
    ColumnSource = 2,
    ColumnTarget = 3,
    ColumnTableEnd = -1,
};

// One entry of a column table: kind, title string id (0: no title), width in pixels, and a fourth value
// passed on with the column.
struct TreeColumnEntry {
    int kind;
    int titleId;
    int width;
    int extra;
};

// The table of the string table and dialog text editors: "Status", "ID", "Original Text", "Translated
// Text", ended by an entry of kind -1.
const std::vector<TreeColumnEntry>& StandardTreeColumns();

// Builds the grid's columns from the table (up to the entry of kind -1) in one call: the source column's
// title gets " - " and the open project's source language name, the target column's the target
// language name (nothing after " - " for a language missing from the language list). Then the header
// and the grid lines are shown.
void SetupTreeColumns(CSftTree& grid, const std::vector<TreeColumnEntry>& table);

// The language a resource's texts are in: a resource read from a module keeps the language it was read
// in; a script's resources are in the project's source language.
LANGID TextLanguageOf(const CResourceObject& resource);
// The same with the project's source language given (a walk over many resources asks for it once).
LANGID TextLanguageOf(const CResourceObject& resource, LANGID sourceLanguage);
// The open project's source language (0 without a project).
LANGID ProjectSourceLanguage();

// Names the languages of the texts the grid shows in its source column's title (set up by
// SetupTreeColumns), each by its name in the language list, joined with ", ", when they are others than
// the project's source language; the title stays as it is otherwise.
void NameSourceLanguages(CSftTree& grid, const std::set<LANGID>& languages);

// The colours of a row's columns 2 and 3: read-only, inactive-caption text on inactive caption for both,
// also when selected; otherwise window text on window, column 3 highlighted when selected.
void SetTreeColumnColors(CSftTree& grid, int row, bool readOnly);

// Sets the four colours of one cell from system colour indexes (COLOR_KEEP keeps a colour).
void SetTreeColumnColor(CSftTree& grid, int row, int column, int text, int background, int selectedText,
                        int selectedBackground);
