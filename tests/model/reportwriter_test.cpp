/*
 * Writes reports to temporary files through CReportWriter and checks the bytes in them, the
 * messages shown and the failures reported. A report follows a fixed order: open, title, columns,
 * texts and rows, end of table, close. CRows supplies the table cells, WriteSample writes one
 * complete report, and Golden loads the expected text for it. The tests read a file after the
 * writer has closed it. Messages are collected by the CTestApp, in its prompts or in its log pane.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

#include "model/languagelist.h"
#include "model/reportwriter.h"
#include "model/runcontext.h"
#include "resources/stringids.h"
#include "tests/support/fakes.h"

namespace {

// Serves rows from memory. Rows may be shorter than the table: a missing cell is returned as empty
// text, while the row number itself is not checked and must lie below GetRowCount.
class CRows : public CReportRowSource {
public:
    explicit CRows(std::vector<std::vector<std::string>> rows) : m_rows(std::move(rows)) {}
    int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
    std::string GetCellText(int row, int column) const override {
        const auto& r = m_rows[static_cast<std::size_t>(row)];
        return static_cast<std::size_t>(column) < r.size() ? r[static_cast<std::size_t>(column)]
                                                           : std::string();
    }

private:
    std::vector<std::vector<std::string>> m_rows;
};

std::string Golden(const std::string& name) {
    std::string bytes = ReadFileBytes(FixturePath("model/" + name));
    EXPECT_FALSE(bytes.empty()) << "no golden file at " << FixturePath("model/" + name);
    // The golden files hold a marker where the product version belongs, so a new version does not
    // make them outdated. The search starts from the beginning after each replacement and ends
    // because the version text does not contain the marker.
    const std::string marker = "@VERSION@";
    for (std::size_t p; (p = bytes.find(marker)) != std::string::npos;)
        bytes.replace(p, marker.size(), CReportWriter::GetProductVersion());
    return bytes;
}

// Writes the sample report of the golden files to `path`.
bool WriteSample(const CRunContext& run, const std::string& path, LCID language = 1033) {
    // The golden files depend on the exact sequence and texts below, so a change here needs
    // matching changes in both of them. The title is written without a time stamp, since a stamp
    // would differ on every run.
    CReportWriter w(run, run.Languages());
    if (!w.Open(path.c_str(), language, false, true)) return false;
    w.WriteTitleId(IDS_NOT_FROM_FILE, false);
    const CGridColumnInfo columns[] = {{200, "Message"}, {75, ""}, {300, "File"}};
    w.SetColumns(3, columns);
    w.WriteTextId(IDS_LANGUAGE_ENGLISH_UK);
    // The cells cover the characters that need escaping in HTML, a byte above 127 and empty cells
    // in the middle and at the end.
    w.WriteTree(CRows({{"a<b", "", "x\xE9y"}, {"Tom & \"Jerry\" >", "2", ""}}));
    w.EndTable();
    return w.Close(true);
}

} // namespace

TEST(ReportWriter, HtmlReportMatchesTheGoldenFile) {
    CTestApp app;
    CRunContext run(RunServicesOf(app));
    app.languageList.LoadDefaults(); // the report's languages: the built-in ones
    CTempDir dir;
    const std::string path = dir.File("report.html");
    ASSERT_TRUE(WriteSample(run, path));
    EXPECT_EQ(ReadFileBytes(path), Golden("report.html"));
    // WriteSample closes with true, which tells the user where the report was saved; the tests
    // that close with false expect no prompt.
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0], "Saved report as '" + path + "'.");
}

TEST(ReportWriter, TextReportMatchesTheGoldenFile) {
    CTestApp app;
    CRunContext run(RunServicesOf(app));
    app.languageList.LoadDefaults(); // the report's languages: the built-in ones
    CTempDir dir;
    // The extension is in capitals on purpose: it must still select the text format.
    const std::string path = dir.File("report.TXT");
    ASSERT_TRUE(WriteSample(run, path));
    EXPECT_EQ(ReadFileBytes(path), Golden("report.txt"));
}

TEST(ReportWriter, FormatFollowsTheExtension) {
    CTestApp app;
    CRunContext run(RunServicesOf(app));
    CTempDir dir;
    struct Case {
        std::string name;
        bool text;
    } cases[] = {{"a.TXT", true},  {"b.txt", true},        {"c.html", false},
                 {"d.htm", false}, {"noextension", false}, {"e.txt.html", false}};
    for (const auto& c : cases) {
        CReportWriter w(run, run.Languages());
        ASSERT_TRUE(w.Open(dir.File(c.name).c_str(), 1033, false, true)) << c.name;
        EXPECT_EQ(w.IsTextFormat(), c.text) << c.name;
        w.Close(false);
    }
    EXPECT_TRUE(app.fakePrompts.shown.empty());
}

TEST(ReportWriter, EscapingDependsOnTheLanguageOnlyForHighBytes) {
    CTestApp app;
    CRunContext run(RunServicesOf(app));
    app.languageList.LoadDefaults(); // the report's languages: the built-in ones
    CTempDir dir;
    // Writes a report with a single cell and returns what stands in the file for that cell. Each
    // call reuses the same path, so the writer must replace the earlier content.
    auto cellOf = [&](LCID language, const std::string& cell) {
        const std::string path = dir.File("escape.html");
        CReportWriter w(run, run.Languages());
        EXPECT_TRUE(w.Open(path.c_str(), language, true, true));
        // An entry of width 0 ends this array, because SetColumnWidths gets no count.
        const CReportColumn columns[] = {{100, "T"}, {0, ""}};
        w.SetColumnWidths(columns);
        w.WriteTree(CRows({{cell}}));
        w.Close(false);
        std::string html = ReadFileBytes(path);
        const std::string open = "FACE=\"Verdana,Arial\">";
        // The search runs backwards, so it finds the last cell and skips the heading, which may
        // use the same font markup.
        std::size_t b = html.rfind(open);
        std::size_t e = html.find("</FONT></TD>", b);
        return html.substr(b + open.size(), e - b - open.size());
    };
    EXPECT_EQ(cellOf(1033, "a<b"), "a&#60;b");
    EXPECT_EQ(cellOf(1033, "\xE9"), "&#233;");
    EXPECT_EQ(cellOf(0x0C0A, "\xE9"), "\xE9");                 // a language the list does not know
    EXPECT_EQ(cellOf(1049, "\xE9"), "\xE9");                   // character set 204
    EXPECT_EQ(cellOf(1041, "a<b\x82\xA0"), "a&#60;b\x82\xA0"); // markup escaped in every language
}

TEST(ReportWriter, ColumnWidthsAndTimeStamp) {
    CTestApp app;
    CRunContext run(RunServicesOf(app));
    CTempDir dir;
    CReportWriter w(run, run.Languages());
    ASSERT_TRUE(w.Open(dir.File("stamp.txt").c_str(), 1033, false, true));
    const CGridColumnInfo columns[] = {{200, "a"}, {75, "b"}, {300, "c"}, {1, "d"}};
    w.SetColumns(4, columns);
    // Widths are turned into whole percentages of their sum, rounded down. The sum is 576, so 200
    // gives 34.7 and thus 34, 75 gives 13, 300 gives 52, and 1 gives 0.
    EXPECT_EQ(w.GetColumns()[0].width, 34);
    EXPECT_EQ(w.GetColumns()[1].width, 13);
    EXPECT_EQ(w.GetColumns()[2].width, 52);
    EXPECT_EQ(w.GetColumns()[3].width, 0);
    EXPECT_EQ(w.GetColumns()[4].width, 0); // the terminating entry
    // The argument true adds the product name, version and time to the title, which the following
    // lines take apart.
    w.WriteTitleId(IDS_NOT_FROM_FILE, true);
    w.WriteTextId(IDS_NOT_FROM_FILE);
    ASSERT_TRUE(w.Close(false));
    std::string text = ReadFileBytes(dir.File("stamp.txt"));
    const std::string head = std::string("Report from Tramvik ") + CReportWriter::GetProductVersion() + " (";
    std::size_t at = text.find(head);
    ASSERT_NE(at, std::string::npos) << text;
    int hour = -1, minute = -1, day = 0, year = 0;
    char weekday[32] = "", month[32] = "", close[4] = "";
    // The time is written as hour and minute with two digits each, followed by h. The last
    // conversion matches a closing bracket, so a count of 7 proves that the stamp is complete. The
    // limit of 31 letters leaves room for the terminating zero in the 32-byte buffers.
    ASSERT_EQ(std::sscanf(text.c_str() + at + head.size(), "%2d%2dh, %31[A-Za-z], %31[A-Za-z] %d, %d%1[)]",
                          &hour, &minute, weekday, month, &day, &year, close),
              7)
        << text;
    EXPECT_TRUE(hour >= 0 && hour < 24 && minute >= 0 && minute < 60);
    // The names must be English: every English weekday ends in day.
    EXPECT_TRUE(std::string(weekday).ends_with("day"));
    EXPECT_TRUE(day >= 1 && day <= 31 && year >= 2000);
    EXPECT_NE(text.find("a\tb\tc\td\t\r\n"), std::string::npos); // a column under 1% keeps its place
}

TEST(ReportWriter, MissingFoldersAreCreated) {
    CTestApp app;
    CRunContext run(RunServicesOf(app));
    CTempDir dir;
    // Three levels of folders are missing, so Open has to create them one after another before the
    // file.
    const std::string path = dir.Path() + "/reports/2026/december/report.html";
    CReportWriter w(run, run.Languages());
    ASSERT_TRUE(w.Open(path.c_str(), 1033, false, true));
    EXPECT_TRUE(w.Close(false));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));

    // A bare drive has nothing to create and counts as success. The next call shows that
    // backslashes separate folders here too and that a trailing one does no harm.
    EXPECT_TRUE(CreateFolderPath(run, "C:"));
    EXPECT_TRUE(CreateFolderPath(run, dir.Path() + "\\win\\style\\"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/win/style"));
    EXPECT_TRUE(CreateFolderPath(run, dir.Path() + "/win")); // already there
    EXPECT_TRUE(app.output.Texts(OutputPane::Log).empty());
}

TEST(ReportWriter, UnwritablePathIsReported) {
    CTestApp app;
    CRunContext run(RunServicesOf(app));
    CTempDir dir;
    // A plain file stands where a folder is needed. This makes Open fail whatever rights the user
    // has, unlike a write-protected folder.
    WriteFileBytes(dir.File("plain"), "x");
    const std::string path = dir.File("plain") + "/sub/report.html";

    CReportWriter logged(run, run.Languages());
    // The last argument selects where the failure goes: true writes it to the log, false shows it
    // in a prompt. In the log the folder error comes first, followed by the file error.
    EXPECT_FALSE(logged.Open(path.c_str(), 1033, false, true));
    EXPECT_FALSE(logged.IsOpen());
    std::vector<std::string> log = app.output.Texts(OutputPane::Log);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Error: Not a directory, " + dir.File("plain") + "\n"); // the folder
    EXPECT_EQ(log[1], "Unable to open output file " + path);

    CReportWriter boxed(run, run.Languages());
    EXPECT_FALSE(boxed.Open(path.c_str(), 1033, false, false));
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0], "Unable to open output file " + path);
    EXPECT_FALSE(CreateFolderPath(run, dir.File("plain") + "/x"));
}

TEST(ReportWriter, FailedWriteIsNeverReportedAsSaved) {
    // This device can be opened, but writing to it fails as if the disk were full. The error may
    // surface as late as the flush of buffered data, so the result of Close has to be checked and
    // not just that of Open.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    CTestApp app;
    CRunContext run(RunServicesOf(app));
    CReportWriter w(run, run.Languages());
    ASSERT_TRUE(w.Open("/dev/full", 1033, false, false));
    w.WriteTitleId(IDS_NOT_FROM_FILE, false);
    // Although true asks for the saved message, the user gets a warning that the report is
    // incomplete instead.
    EXPECT_FALSE(w.Close(true));
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0], "Unable to write output file /dev/full. The report is incomplete.");
}

TEST(ReportWriter, ChooserAndDestructor) {
    CTestApp app;
    CRunContext run(RunServicesOf(app));
    CTempDir dir;
    // A null path makes Open ask the chooser for one; without a chooser it simply returns false.
    CReportWriter none(run, run.Languages());
    EXPECT_FALSE(none.Open(nullptr, 1033, true, true)); // no chooser installed

    std::string seenFilter;
    // The function captures local variables by reference, so they must outlive the writers that
    // use it. It returns the chosen name through its first parameter.
    const ReportFileChooser chooser = [&](std::string& path, const std::string& title,
                                          const std::string& filter, const std::string& ext) {
        seenFilter = filter;
        EXPECT_EQ(title, "Save report as ...");
        EXPECT_EQ(ext, "html");
        path = dir.File("chosen.html");
        return true;
    };
    {
        CReportWriter w(run, run.Languages(), chooser);
        ASSERT_TRUE(w.Open(nullptr, 1033, true, true));
        EXPECT_EQ(seenFilter, "HTML files (*.html)|*.html||");
        EXPECT_EQ(w.GetPath(), dir.File("chosen.html"));
    } // closed by the destructor, telling the user
    EXPECT_EQ(app.fakePrompts.shown,
              std::vector<std::string>{"Saved report as '" + dir.File("chosen.html") + "'."});
    // The closing tag shows that the destructor finishes the document and does not just release
    // the file.
    EXPECT_NE(ReadFileBytes(dir.File("chosen.html")).find("</HTML>\r\n"), std::string::npos);

    CReportWriter cancelled(run, run.Languages(),
                            [](std::string&, const std::string&, const std::string&, const std::string&) {
                                return false; // Cancel
                            });
    // Cancelling is no error: Open returns false and the number of prompts stays at 1, even though
    // errors are set to appear as prompts here.
    EXPECT_FALSE(cancelled.Open(nullptr, 1033, false, false));
    EXPECT_EQ(app.fakePrompts.shown.size(), 1u);
}
