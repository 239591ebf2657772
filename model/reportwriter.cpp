/*
 * Lays out a report as HTML or tab-separated text, a choice Open makes once from the file name,
 * and writes it piece by piece to one file. All output passes through Put, which does nothing
 * without an open file and records a failed write in m_writeFailed. PutEscaped stands in front of
 * it for titles, captions and cells in HTML. WriteTextId and WriteTree share the columns set
 * before them, so these must stay valid until the table is finished. A write error does not stop
 * the report: Close finds the flag and reports it once.
 */
#include "model/reportwriter.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

#include "model/codepagestring.h"
#include "model/languagelist.h"
#include "model/logging.h"
#include "model/runcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

#ifndef TRAMVIK_VERSION_TEXT
#define TRAMVIK_VERSION_TEXT "0.1"
#endif

namespace {

const char* const kProduct = "Tramvik";
// Stands in for an empty cell or column title in an HTML report, written as it is.
const char* const kEmptyCell = "<table><td><tr></tr></td></table>";

// Replaces the first "%s" by plain text splicing, so a percent sign in the path is never taken as
// a format. A text without "%s" comes back unchanged, without the path.
std::string FormatPath(UINT id, const std::string& path) {
    std::string format = LoadResString(id);
    std::size_t p = format.find("%s");
    return p == std::string::npos ? format : format.substr(0, p) + path + format.substr(p + 2);
}

// Tells the user about a failure: in the Log pane, or in a message box.
void TellFailure(const CRunContext& run, const std::string& message, bool toLog) {
    // The two ways exclude each other: without toLog and without prompts in the context nothing is
    // shown, and the caller's return value is the only sign of the failure.
    if (toLog) {
        LogMessage(run, message);
        return;
    }
    if (CPrompts* prompts = run.Prompts()) prompts->MessageBox(message, MB_OK);
}

bool EndsWithTxt(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    std::size_t dot = path.find_last_of('.');
    // A dot before the last separator belongs to a folder name: in "a.txt/report" the dot is at 1
    // and the slash at 5, so the file has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    return AsciiLower(path.substr(dot + 1)) == "txt";
}

// " (hhmmh, Weekday, Month d, yyyy)" parts of the current local time; false when it is not available.
bool TimeStamp(int& hour, int& minute, const char*& weekday, const char*& month, int& day, int& year) {
    static const char* const weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // The output parameters are set only after this check, so on failure the caller keeps its own
    // initial values.
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return false;
    hour = local.tm_hour;
    minute = local.tm_min;
    weekday = weekdays[local.tm_wday % 7];
    month = months[local.tm_mon % 12];
    day = local.tm_mday;
    // tm_year counts from 1900, so 124 gives 2024.
    year = local.tm_year + 1900;
    return true;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

CReportWriter::~CReportWriter() {
    // A report abandoned without Close still gets its closing markup, and this can bring up a
    // message box during destruction.
    if (m_file) Close(true);
}

const char* CReportWriter::GetProductVersion() {
    return TRAMVIK_VERSION_TEXT;
}

bool CReportWriter::Open(const char* path, LCID language, bool htmlOnly, bool logFailure) {
    // An earlier report is finished first, without a success message; a write failure in it is
    // still reported, in the way its own Open chose. It stays closed even if the user then
    // cancels.
    if (m_file) Close(false);
    std::string chosen;
    if (path) {
        chosen = path;
    } else {
        // htmlOnly narrows just the choice offered here; the format itself follows the extension
        // of the final name.
        const std::string filter = htmlOnly ? "HTML files (*.html)|*.html||"
                                            : "HTML files (*.html)|*.html|Text files (*.txt)|*.txt||";
        if (!m_chooser || !m_chooser(chosen, LoadResString(IDS_SAVE_REPORT_AS), filter, "html")) return false;
    }
    std::size_t slash = chosen.find_last_of("\\/");
    // The result is not needed: if the folder could not be made, opening the file below fails and
    // is reported. A separator at position 0 means the root folder, which needs no creating.
    if (slash != std::string::npos && slash > 0) CreateFolderPath(m_run, chosen.substr(0, slash));

    // Kept for Close, which reports write failures the same way long after this call has returned.
    m_logFailure = logFailure;
    m_writeFailed = false;
    m_file = std::fopen(chosen.c_str(), "wb"); // text mode is done by Put: every line ends in CR LF
    if (!m_file) {
        TellFailure(m_run, FormatPath(IDS_OUTPUT_FILE_NOT_OPENED, chosen), logFailure);
        return false;
    }
    m_path = chosen;
    m_language = language;
    m_doubleByte = CLanguageList::IsDbcsLanguage(language);
    m_ansiCharset = m_languages.IsAnsiCharset(language);
    m_format = EndsWithTxt(chosen) ? 1 : 0;
    return true;
}

void CReportWriter::Put(const std::string& text) {
    if (!m_file) return;
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        // The file is opened in binary mode, so this is the only place that adds the CR.
        if (c == '\n') out += '\r';
        out += c;
    }
    // The flag is only ever set here, not cleared, so one short write marks the whole report as
    // incomplete until the next Open.
    if (std::fwrite(out.data(), 1, out.size(), m_file) != out.size()) m_writeFailed = true;
}

void CReportWriter::PutEscaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        // Where char is signed, byte 0xE9 would be -23 and miss the test for 128 and above; as
        // unsigned it is 233 and becomes "&#233;". High bytes of double-byte and UTF-8 texts go
        // out as they are, since a reference per byte would break the character apart.
        unsigned char c = static_cast<unsigned char>(ch);
        // The markup characters are written as references in every language: none of them can be the
        // second byte of a double-byte character.
        if (c == '"' || c == '&' || c == '<' || c == '>' ||
            (c >= 128 && !m_doubleByte && m_ansiCharset && !m_utf8))
            out += "&#" + std::to_string(c) + ";";
        else
            out += ch;
    }
    Put(out);
}

void CReportWriter::WriteTitleId(UINT id, bool stamp) {
    const std::string title = LoadResString(id);
    int hour = 0, minute = 0, day = 0, year = 0;
    const char* weekday = "";
    const char* month = "";
    // When the local time is not available the report is written as if no stamp had been asked
    // for.
    const bool haveStamp = stamp && TimeStamp(hour, minute, weekday, month, day, year);
    // Filled as, for example, "0705h, Sunday, March 3, 2024" for hour 7 and minute 5.
    char stampText[128] = "";
    if (haveStamp)
        std::snprintf(stampText, sizeof stampText, "%02d%02dh, %s, %s %d, %d", hour, minute, weekday, month,
                      day, year);

    if (m_format == 1) {
        Put(title + "\n\n");
        Put(std::string("Report from ") + kProduct + " " + GetProductVersion());
        if (haveStamp) Put(std::string(" (") + stampText + ")");
        Put("\n\n");
        return;
    }
    Put("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n"
        "<HTML>\n"
        "<HEAD>\n");
    Put(std::string("   <META NAME=\"GENERATOR\" Content=\"") + kProduct + " " + GetProductVersion() +
        "\">\n");
    Put("   <META NAME=\"Author\" Content=\"Ostrel\">\n");
    // The same m_utf8 decides in PutEscaped whether high bytes become references, so changing it
    // after this point would make the cells disagree with the declared character set.
    Put(std::string("   <META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;CHARSET=") +
        (m_utf8 ? "utf-8" : "iso-8859-1") + "\">\n");
    Put("   <TITLE>");
    PutEscaped(title);
    Put("</TITLE>\n"
        "</HEAD>\n"
        "\n"
        "<BODY BGCOLOR=#FFFFFF><DIV ALIGN=center><CENTER>\n"
        "<TABLE BORDER=0 CELLPADDING=8 CELLSPACING=0 WIDTH=\"100%\">\n"
        " <TR>\n"
        "  <TD ALIGN=center BGCOLOR=#000000 NOWRAP>\n"
        "  <FONT COLOR=#FFFFFF SIZE=4 FACE=\"Verdana,Arial\">\n"
        "  <B>");
    PutEscaped(title);
    Put("</B></FONT>\n"
        "  </TD>\n"
        " </TR>\n"
        "\n");
    if (haveStamp) {
        Put(" <TR>\n"
            "  <TD ALIGN=center BGCOLOR=#ffffff NOWRAP>\n"
            "  <FONT COLOR=#000000 SIZE=2 FACE=\"Verdana,Arial\">\n");
        Put(std::string("    ") + stampText + "\n");
        Put("  </FONT>\n"
            "  </TD>\n"
            " </TR>\n");
    }
    Put("</TABLE>\n"
        "\n");
}

void CReportWriter::FreeColumns() {
    // m_columns may point into this vector, so pointer and count are reset together with it.
    m_ownedColumns.clear();
    m_ownsColumns = false;
    m_columns = nullptr;
    m_columnCount = 0;
}

void CReportWriter::SetColumnWidths(const CReportColumn* columns) {
    // Must come first, because the count below goes up from the 0 it leaves.
    FreeColumns();
    // The array is not copied; the caller keeps it alive while the table is written. Widths 30,
    // 70, 0 give two columns, and null gives none.
    m_columns = columns;
    if (columns)
        while (columns[m_columnCount].width != 0)
            ++m_columnCount;
}

void CReportWriter::SetColumns(int count, const CGridColumnInfo* columns) {
    FreeColumns();
    if (count < 0) count = 0;
    // Summed in a wider type, as is the product with 100 below, so large pixel widths do not
    // overflow an int.
    long long total = 0;
    for (int i = 0; i < count; ++i)
        total += columns[i].pixelWidth;
    // The extra last entry keeps its default width 0 and so ends the array as CReportColumn
    // requires.
    m_ownedColumns.resize(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        // The division rounds down: pixel widths 300, 100 and 1 add up to 401 and give 74, 24 and
        // 0 percent. A total of 0 gives every column width 0 instead of dividing by zero.
        m_ownedColumns[i].width = total > 0 ? static_cast<int>(columns[i].pixelWidth * 100LL / total) : 0;
        m_ownedColumns[i].title = columns[i].title;
    }
    m_ownsColumns = true;
    // Taken only after the resize, which may move the entries.
    m_columns = m_ownedColumns.data();
    m_columnCount = count; // a column narrower than 1% still has its place
}

void CReportWriter::WriteTextId(UINT id) {
    const std::string caption = LoadResString(id);
    if (m_format == 1) {
        // The dashes above and below the caption should match its visible length, so a double-byte
        // language counts characters, where two bytes can make one, and other languages count
        // bytes.
        CCodePageString counted(caption, static_cast<int>(m_language));
        const std::string rule(
            static_cast<std::size_t>(m_doubleByte ? counted.CountCharacters() : counted.GetByteLength()),
            '-');
        Put(rule + "\n" + caption + "\n" + rule + "\n");
        for (int i = 0; i < m_columnCount; ++i)
            Put(m_columns[i].title + "\t");
        Put("\n");
        return;
    }
    // The caption gets a small table of its own; the second table opened here stays open for the
    // rows of WriteTree until EndTable closes it.
    Put("<TABLE BORDER=0 CELLPADDING=8 CELLSPACING=0 WIDTH=\"100%\">\n"
        "<TR><TD ALIGN=center><FONT FACE=\"Arial\"></FONT>&nbsp;</TD></TR>\n"
        "<TR><TD ALIGN=center BGCOLOR=#DDDDDD NOWRAP>\n"
        "<FONT COLOR=#000000 SIZE=2 FACE=\"Verdana,Arial\">\n"
        "<B>");
    PutEscaped(caption);
    Put("</B></FONT></TD></TR>\n"
        "</TABLE>\n"
        "<TABLE BORDER=5 CELLPADDING=3 CELLSPACING=0 BORDERCOLORDARK=#AAAAAA BORDERCOLORLIGHT=#AAAAAA "
        "WIDTH=\"100%\">\n"
        "\t<TR>");
    for (int i = 0; i < m_columnCount; ++i) {
        Put("<TD WIDTH=\"" + std::to_string(m_columns[i].width) +
            "%\" BGCOLOR=#FFFFC0><FONT SIZE=2 FACE=\"Verdana,Arial\"><b>");
        if (m_columns[i].title.empty())
            Put(kEmptyCell);
        else
            PutEscaped(m_columns[i].title);
        Put("</B></FONT></TD>\n");
    }
    Put("\t</TR>\n");
}

void CReportWriter::WriteTree(const CReportRowSource& rows) {
    const int count = rows.GetRowCount();
    for (int row = 0; row < count; ++row) {
        if (m_format == 1) {
            // The number of columns comes from the column array, not from the row source, which
            // must therefore be able to answer for each of these indexes.
            for (int col = 0; col < m_columnCount; ++col) {
                std::string cell = rows.GetCellText(row, col);
                Put(cell.empty() ? std::string(" \t") : cell + "\t");
            }
            Put("\n");
            continue;
        }
        Put("<TR>\n");
        for (int col = 0; col < m_columnCount; ++col) {
            Put("<TD WIDTH=\"" + std::to_string(m_columns[col].width) +
                "%\" BGCOLOR=#FFFFFF><FONT COLOR=#000000 SIZE=2 FACE=\"Verdana,Arial\">");
            std::string cell = rows.GetCellText(row, col);
            if (cell.empty())
                Put(kEmptyCell);
            else
                PutEscaped(cell);
            Put("</FONT></TD>\n");
        }
        Put("</TR>\n");
    }
}

void CReportWriter::EndTable() {
    Put(m_format == 1 ? "\n\n" : "</TABLE>\n");
}

bool CReportWriter::Close(bool tell) {
    if (!m_file) return false;
    Put(m_format == 1 ? "\n\n" : "</BODY>\n</HTML>\n");
    // Flushing first brings out errors of data still buffered, such as a full disk, before the
    // stream's error state is read.
    if (std::fflush(m_file) != 0 || std::ferror(m_file)) m_writeFailed = true;
    if (std::fclose(m_file) != 0) m_writeFailed = true;
    // fclose gives up the stream even when it fails, so the pointer is cleared in both cases; a
    // second Close or the destructor then does nothing.
    m_file = nullptr;
    // A failure is reported even when `tell` is false, which only silences the success message.
    if (m_writeFailed) {
        TellFailure(m_run, FormatPath(IDS_REPORT_INCOMPLETE, m_path), m_logFailure);
        return false;
    }
    if (tell) {
        if (CPrompts* prompts = m_run.Prompts())
            prompts->MessageBox(FormatPath(IDS_REPORT_SAVED_AS, m_path), MB_OK);
    }
    return true;
}

bool CreateFolderPath(const CRunContext& run, const std::string& path) {
    if (path.size() == 2 && path[1] == ':') return true; // a drive
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    // Stops at one character so that the root "/" is kept.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (p.empty()) return false;
    if (IsFolder(p)) return true;
    // Create the folders from the outermost missing one inwards.
    std::size_t pos = 0;
    // For "a/b/c" the prefixes are "a", "a/b" and, once no separator is left, the whole path,
    // which is also the last round. Searching from pos + 1 skips the leading separator of an
    // absolute path.
    while (pos != std::string::npos) {
        pos = p.find('/', pos + 1);
        std::string prefix = p.substr(0, pos);
        if (prefix.empty() || IsFolder(prefix)) continue;
        // A folder that someone else made between the check and this call counts as success.
        if (::mkdir(prefix.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(prefix))) {
            // EEXIST here means something other than a folder has the name, so the message says
            // "not a directory" instead of "exists".
            int err = errno == EEXIST ? ENOTDIR : errno;
            char message[1024];
            std::snprintf(message, sizeof message, "Error: %s, %s\n", std::strerror(err), prefix.c_str());
            LogMessage(run, message);
            return false;
        }
    }
    return IsFolder(p);
}
