#pragma once
// Writes a report file as an HTML 3.2 page, or as tab-separated text when the file name ends in
// ".txt": a heading, one or more tables whose rows are read cell by cell from a grid (one of the output
// panes), then a closing. Files are written in text mode (every line ends in CR LF).
//
// Calling order: Open, WriteTitleId, then per table SetColumnWidths or SetColumns, WriteTextId,
// WriteTree, EndTable, and finally Close.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/win32types.h"

class CLanguageList;
class CRunContext;

// One column of a report table: its width in percent and its title. An array of them ends with an
// entry of width 0.
struct CReportColumn {
    int width = 0;
    std::string title;
};

// A column of the grid a report is made from: its width in pixels and its title.
struct CGridColumnInfo {
    int pixelWidth = 0;
    std::string title;
};

// The rows a report table is read from (the grid window of an output pane).
class CReportRowSource {
public:
    virtual ~CReportRowSource() = default;
    virtual int GetRowCount() const = 0;
    virtual std::string GetCellText(int row, int column) const = 0;
};

// Asks the user for the name of a report to save: the dialog title, the filter
// ("HTML files (*.html)|*.html||" style) and the default extension; false on Cancel.
using ReportFileChooser = std::function<bool(std::string& path, const std::string& title,
                                             const std::string& filter, const std::string& ext)>;

class CReportWriter {
public:
    // Tells the user through the context's Log pane and prompts; the character sets of the report's
    // languages come from `languages`. `chooser`: asks for the file when Open is given no path; none:
    // Open without a path fails.
    CReportWriter(const CRunContext& run, const CLanguageList& languages, ReportFileChooser chooser = {})
        : m_run(run), m_languages(languages), m_chooser(std::move(chooser)) {}
    CReportWriter(const CReportWriter&) = delete;
    CReportWriter& operator=(const CReportWriter&) = delete;
    // Closes a file still open (telling the user).
    ~CReportWriter();

    // Opens the report (path null: asks the user). Creates the missing folders. A file that cannot be
    // opened is reported (to the Log pane when logFailure, else in a message box). True when open.
    bool Open(const char* path, LCID language, bool htmlOnly, bool logFailure);
    // Declares the page's texts as UTF-8 instead of ISO-8859-1 (callers whose cells are UTF-8 texts,
    // such as the output panes); set it before the head is written.
    void SetUtf8(bool utf8) { m_utf8 = utf8; }
    // The document head with the title from the string table, with or without a time stamp.
    void WriteTitleId(UINT id, bool stamp);
    // Uses a caller-owned column array (ending with a width-0 entry) as is.
    void SetColumnWidths(const CReportColumn* columns);
    // Builds an owned column array from the grid's columns, each width in percent of the total.
    void SetColumns(int count, const CGridColumnInfo* columns);
    // The caption (from the string table) and the heading row of a table.
    void WriteTextId(UINT id);
    // Every row of the grid as a table row.
    void WriteTree(const CReportRowSource& rows);
    void EndTable();
    // Writes the closing and closes the file. With `tell`, the user is shown where the report went.
    // False (and the failure reported as for Open) when anything could not be written.
    bool Close(bool tell);

    bool IsOpen() const { return m_file != nullptr; }
    bool IsTextFormat() const { return m_format == 1; }
    const std::string& GetPath() const { return m_path; }
    const CReportColumn* GetColumns() const { return m_columns; }

    // The text between the product name and the time stamp in the heading.
    static const char* GetProductVersion();

private:
    const CRunContext& m_run;
    const CLanguageList& m_languages;
    ReportFileChooser m_chooser;
    bool m_utf8 = false;
    void Put(const std::string& text);
    void PutEscaped(const std::string& text);
    void Fail(const std::string& message);
    void FreeColumns();

    std::string m_path;
    std::FILE* m_file = nullptr;
    LCID m_language = 0;
    bool m_doubleByte = false;
    bool m_ansiCharset = false;
    const CReportColumn* m_columns = nullptr;
    int m_format = 0;      // 0 HTML, 1 text
    int m_columnCount = 0; // columns before the terminating entry
    std::vector<CReportColumn> m_ownedColumns;
    bool m_ownsColumns = false;
    bool m_logFailure = false;
    bool m_writeFailed = false;
};

// Creates the folder with all its missing parents ("\" and "/" both separate folders). True when the
// folder exists afterwards; a failure other than a missing parent is written to the context's Log pane.
bool CreateFolderPath(const CRunContext& run, const std::string& path);
