// The statistics dialogs on a small project: the grids' cells, the row clicks, the report files and
// screenshots.
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "model/reportwriter.h"
#include "model/resourcekinds.h"
#include "model/stringtable.h"
#include "platform/core/resstrings.h"
#include "platform/treegrid/sfttree.h"
#include "project/project.h"
#include "project/ui/statisticsdetailsdialog.h"
#include "project/ui/statisticsdialog.h"
#include "resources/stringids.h"
#include "tests/project/statstest.h"
#include "tests/project_ui/choosertest.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

namespace {

// The column titles, then every cell of the grid, a row a line: the level in brackets, then the cells
// separated by " | ".
std::string Cells(const CSftTree& grid) {
    // The three characters of "[h]" tell the first title from the later ones: while nothing has
    // been added the separator is a blank, afterwards " | ".
    std::string out = "[h]";
    for (const SftColumn& column : grid.GetColumns())
        out += (out.size() > 3 ? " | " : " ") + column.title.toStdString();
    out += "\n";
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        out += "[" + std::to_string(grid.GetRowLevel(row)) + "]";
        // Column 0 is followed by the others with a bar in front, so an empty cell still leaves
        // its bars and the columns can be counted.
        for (int column = 0; column < grid.GetColumnCount(); ++column)
            out += (column ? " | " : " ") + grid.GetCellText(row, column).toStdString();
        out += "\n";
    }
    return out;
}

// A left click on the first cell of the row, with the given keys held.
void ClickRow(CSftTree& grid, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Sync comes before the cell is located, as the click point is worked out from the rectangle.
    grid.Sync();
    QRect rect;
    // A failure here leaves just this helper; the calling test goes on without the click and then
    // fails on its own checks.
    ASSERT_TRUE(grid.GetCellRect(row, 0, rect));
    const QPoint p(rect.left() + 60, rect.center().y());
    // The events go to the viewport, so the point is in its coordinates, with the global position
    // given beside it.
    QMouseEvent press(QEvent::MouseButtonPress, p, grid.viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    QApplication::sendEvent(grid.viewport(), &press);
    // The button that changed is still the left one, but the set of buttons held is empty after a
    // release.
    QMouseEvent release(QEvent::MouseButtonRelease, p, grid.viewport()->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QApplication::sendEvent(grid.viewport(), &release);
}

// A project with two scripts whose words can be counted by hand, its statistics rows filled, and a
// save dialog that answers with a path the test sets.
class StatisticsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        project.SetProperties("P", "V", "1", 0x409, 0x407);
        // Eleven words: the dialog has 3 in its caption, 2 in the text and 1 on the button; the
        // menu has 1 in the popup, 3 in the first item and 1 in the second.
        const std::string app =
            Script("app.rc", "ABOUT DIALOG 0, 0, 100, 50\nCAPTION \"About the program\"\n"
                             "BEGIN\n LTEXT \"&Version 1\", 10, 1, 1, 20, 8\n"
                             " PUSHBUTTON \"&Close\", 11, 1, 20, 20, 8\nEND\n"
                             "MAIN MENU\nBEGIN\n POPUP \"&File\"\n BEGIN\n"
                             "  MENUITEM \"&Open the file\", 100\n  MENUITEM \"E&xit\", 101\n"
                             " END\nEND\n");
        // Eight words, 3 + 4 + 1. The first string has a hotkey and the second a parameter, which
        // gives one of each in the complexity grid.
        const std::string texts = Script("texts.rc", "STRINGTABLE\nBEGIN\n 1 \"&Save all files\"\n"
                                                     " 2 \"%d files were saved\"\n 3 \"Ready\"\nEND\n");
        EXPECT_TRUE(project.AddFiles(CAppRun(), {app, texts}, 0x409, BinaryParseMode::AnyLanguage));
        // One text translated: "Ready" (one word) is no longer to be translated.
        for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable))
            if (r->GetIdText() == "3") {
                // The cast relies on the loop asking for string table resources alone.
                static_cast<CStringTableString*>(r)->GetText().SetTranslated(true);
                r->SetModified(true);
            }
        // Comes after the translation mark, so that the percentages of the rows take it into
        // account.
        statstest::FillRows(project);
        // The local string app hides the member of that name, hence this->. The path is read when
        // the dialog asks for it, so a test may set it after SetUp; an empty one counts as a
        // cancelled choice.
        this->app.chooseSaveFile = [this](std::string& path, const std::string&, const std::string&,
                                          const std::string&) {
            path = reportPath;
            return !path.empty();
        };
    }
    // Returns the full path, ready to be handed to AddFiles.
    std::string Script(const std::string& name, const std::string& text) {
        WriteFileBytes(dir.File(name), text);
        return dir.File(name);
    }
    // Clicks the dialog's button.
    static void Press(CDialog& dialog, int id) {
        // The cast gives null both for an id that does not exist and for a control that is no push
        // button, so either ends here instead of in a crash.
        auto* button = qobject_cast<QPushButton*>(dialog.GetDlgItem(id));
        ASSERT_NE(button, nullptr);
        button->click();
    }
    // Saves the same dialog's report twice. Between the two passes nothing but the ending of the
    // path changes, so the dialog has to pick the format from it.
    void ExpectReportsEqualGoldens(CDialog& dialog, int buttonId, const std::string& golden) {
        for (const char* extension : {".html", ".txt"}) {
            SCOPED_TRACE(extension);
            reportPath = dir.File(golden + extension);
            // Without this the message of the previous pass would still be there and the count of
            // one would fail.
            app.fakePrompts.shown.clear();
            Press(dialog, buttonId);
            ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
            EXPECT_EQ(app.fakePrompts.shown[0], "Saved report as '" + reportPath + "'.");
            const std::string written = ReadFileBytes(reportPath);
            // Compared byte for byte, line ends included.
            if (written != ReadFileBytes(FixturePath("statistics/" + golden + extension))) {
                // Kept for comparison: the temporary folder goes with the test.
                const char* build = std::getenv("TRAMVIK_BUILD");
                const std::string kept =
                    std::string(build ? build : "/tmp") + "/statistics-" + golden + extension;
                WriteFileBytes(kept, written);
                // Does not stop the loop, so one run can show differences in both formats.
                ADD_FAILURE() << "the report differs from its golden file; written to " << kept;
            }
        }
    }
    // Declared first, so it is built before the project and destroyed after it.
    CTestApp app;
    CTempDir dir;
    CProject project;
    // What the faked save dialog answers with.
    std::string reportPath;
};

} // namespace

TEST_F(StatisticsDialogTest, GridsShowWordsPercentagesAndComplexity) {
    CProjectStatisticsDialog dialog(&project);
    // Drops the captions recorded during SetUp, so the check below sees what Create alone starts.
    app.workerCaptions.clear();
    dialog.Create();
    // The tally walks every resource: on the worker thread, behind its dialog, not on the window's.
    EXPECT_EQ(app.workerCaptions, std::vector<UINT>{IDS_WORD_COUNTING});
    EXPECT_TRUE(app.lastPassOnOtherThread);
    EXPECT_EQ(dialog.windowTitle(), "Project Statistics");
    CSftTree& words = *dialog.GetWordGrid();
    // Column widths in dialog units.
    const CDialogUnits units(dialog.font());
    EXPECT_EQ(words.GetColumns()[0].width, units.X(150));
    EXPECT_EQ(words.GetColumns()[1].width, units.X(50));
    // No column title is cut ("Medium Dialogs" is wider than 50 units).
    const QFontMetrics metrics(words.font());
    for (CSftTree* grid : {dialog.GetWordGrid(), dialog.GetComplexityGrid()})
        for (const SftColumn& column : grid->GetColumns())
            EXPECT_GT(column.width, metrics.horizontalAdvance(column.title)) << column.title.toStdString();
    // Total, Accelerators, Bitmaps, Cursors, Dialogs, Dialog Inits, Hash Defines, Icons, Menus, Strings,
    // Version Info, User Resources.
    EXPECT_EQ(Cells(words),
              "[h] File | Total | Accelerators | Bitmaps | Cursors | Dialogs | Dialog Inits | Hash Defines | "
              "Icons | Menus | Strings | Version Info | User Resources\n"
              "[0] Project Total | 19, 94% | 0, 100% | 0, 100% | 0, 100% | 6, 100% | 0, 100% | 0, 100% | "
              "0, 100% | 5, 100% | 8, 87% | 0, 100% | 0, 100%\n"
              "[1] app.rc | 11, 100% | 0, 100% | 0, 100% | 0, 100% | 6, 100% | 0, 100% | 0, 100% | 0, 100% | "
              "5, 100% | 0, 100% | 0, 100% | 0, 100%\n"
              "[1] texts.rc | 8, 87% | 0, 100% | 0, 100% | 0, 100% | 0, 100% | 0, 100% | 0, 100% | 0, 100% | "
              "0, 100% | 8, 87% | 0, 100% | 0, 100%\n");
    // These are counts of resources, not of words. The string "Ready" has neither hotkey nor
    // parameter and so adds to no column.
    EXPECT_EQ(Cells(*dialog.GetComplexityGrid()),
              "[h] File | Simple Dialogs | Medium Dialogs | Complex Dialogs | Simple Menus | Medium Menus | "
              "Complex Menus | Hotkey Strings | Parameterized Strings\n"
              "[0] Project Total | 1 | 0 | 0 | 1 | 0 | 0 | 1 | 1\n"
              "[1] app.rc | 1 | 0 | 0 | 1 | 0 | 0 | 0 | 0\n"
              "[1] texts.rc | 0 | 0 | 0 | 0 | 0 | 0 | 1 | 1\n");
    // The grid has to grow with the dialog, which the width check after the screenshot confirms.
    dialog.resize(dialog.width() + 200, dialog.height() + 80);
    testshots::Save(dialog, "statistics", "statistics");
    EXPECT_GT(words.width(), 700);
}

// Each kind's column is headed with its name and shows the words of that kind.
TEST_F(StatisticsDialogTest, EveryKindHasAColumnOfItsOwn) {
    CProjectStatisticsDialog dialog(&project);
    dialog.Create();
    const CSftTree& words = *dialog.GetWordGrid();
    // Two columns, the file and the total, stand ahead of those for the kinds. A new kind without
    // a column of its own fails here.
    ASSERT_EQ(words.GetColumnCount(), 2 + int(GetResourceKinds().size()));
    ASSERT_GT(words.GetRowCount(), 0);
    // Row 0 is the project total, both in the stored rows and in the grid.
    const CStatsRow& total = project.GetStatsRows().GetRow(0);
    for (const CResourceKindInfo& kind : GetResourceKinds()) {
        SCOPED_TRACE(kind.className);
        EXPECT_EQ(words.GetColumns()[std::size_t(kind.statsColumn)].title.toStdString(),
                  LoadResString(kind.statsHeadingId));
        // The expected text is built from the row's own numbers at the column the kind names, so
        // two kinds sharing a column, or a swapped pair, would show.
        EXPECT_EQ(words.GetCellText(0, kind.statsColumn).toStdString(),
                  std::to_string(total.GetWords(kind.type)) + ", " +
                      std::to_string(total.GetRemainingPercent(kind.type)) + "%");
    }
}

TEST_F(StatisticsDialogTest, ClicksToggleRowsAndCtrlOpensEveryLevel) {
    std::vector<CTallyRecord> tally; // what the Statistics dialog does before it offers the details
    // Has to run before the details dialog is made. The records it returns are not needed here.
    project.GetDatabase().TallyComplexity(CAppRun(), tally);
    CStatisticsDetailsDialog details(&project);
    details.Create();
    EXPECT_EQ(details.windowTitle(), "Statistics Details");
    CSftTree& grid = *details.GetGrid();
    ASSERT_GT(grid.GetRowCount(), 8);
    // Every row sits at its level and starts collapsed; rows with children show only their text.
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        // Grid rows and stored rows share their index, and rows hidden under a collapsed parent
        // are counted too. The stored levels start one lower than those of the grid, hence the +
        // 1.
        EXPECT_EQ(grid.GetRowLevel(row), project.GetStatsRows().GetRow(std::size_t(row)).GetLevel() + 1);
        if (grid.HasChildRows(row)) {
            EXPECT_FALSE(grid.IsRowExpanded(row)) << row;
            EXPECT_TRUE(grid.GetCellText(row, 1).isEmpty()) << row;
        } else {
            EXPECT_FALSE(grid.GetCellText(row, 1).isEmpty()) << row;
        }
    }
    // Adds up truth values: a row counts when it has children and is open.
    auto expandedCount = [&grid] {
        int count = 0;
        for (int row = 0; row < grid.GetRowCount(); ++row)
            count += grid.HasChildRows(row) && grid.IsRowExpanded(row);
        return count;
    };
    // A plain click opens the clicked row and leaves the parents below it closed, so the count is
    // 1 even though deeper levels exist.
    ClickRow(grid, 0);
    EXPECT_TRUE(grid.IsRowExpanded(0));
    EXPECT_EQ(expandedCount(), 1);
    ClickRow(grid, 0);
    EXPECT_EQ(expandedCount(), 0);
    // With Ctrl held the same click opens the parents at the lower levels too, so the number of
    // open rows equals the number of rows that have children.
    ClickRow(grid, 0, Qt::ControlModifier);
    int parents = 0;
    for (int row = 0; row < grid.GetRowCount(); ++row)
        parents += grid.HasChildRows(row);
    EXPECT_EQ(expandedCount(), parents);
    // The statistics dialog's grids toggle the same way.
    CProjectStatisticsDialog dialog(&project);
    dialog.Create();
    CSftTree& words = *dialog.GetWordGrid();
    // Unlike the details, this grid starts with its total row open.
    EXPECT_TRUE(words.IsRowExpanded(0));
    ClickRow(words, 1); // a file row: nothing below it to open
    // The total and the two scripts.
    EXPECT_EQ(words.GetRowCount(), 3);
    ClickRow(words, 0);
    EXPECT_FALSE(words.IsRowExpanded(0));
    ClickRow(words, 0);
    EXPECT_TRUE(words.IsRowExpanded(0));
    details.resize(details.width() + 60, details.height() + 120);
    testshots::Save(details, "statistics", "statistics-details");
}

TEST_F(StatisticsDialogTest, DetailedOpensTheDetailsModally) {
    CProjectStatisticsDialog dialog(&project);
    dialog.Create();
    QString seen;
    // Queued before the button is pressed, because the click does not return until the details
    // dialog has closed. If another window were active, the text would stay empty and the
    // comparison would fail.
    QTimer::singleShot(0, [&seen] {
        if (auto* details = qobject_cast<CStatisticsDetailsDialog*>(QApplication::activeModalWidget())) {
            seen = details->windowTitle();
            details->OnCancel();
        }
    });
    Press(dialog, CProjectStatisticsDialog::IDC_DETAILED);
    EXPECT_EQ(seen, "Statistics Details");
}

TEST_F(StatisticsDialogTest, ReportsEqualTheGoldenFiles) {
    CProjectStatisticsDialog dialog(&project);
    // The golden files are compared byte for byte, so nothing in a report may change from run to
    // run.
    dialog.SetReportStamp(false);
    // Creating this dialog also makes the tally that the details dialog below depends on, so the
    // two must stay in this order.
    dialog.Create();
    ExpectReportsEqualGoldens(dialog, CProjectStatisticsDialog::IDC_CREATE_REPORT, "statistics");
    CStatisticsDetailsDialog details(&project);
    details.SetReportStamp(false);
    details.Create();
    ExpectReportsEqualGoldens(details, CStatisticsDetailsDialog::IDC_CREATE_REPORT, "details");
}

TEST_F(StatisticsDialogTest, AnUnwritableReportIsToldAsAFailure) {
    CProjectStatisticsDialog dialog(&project);
    dialog.Create();
    // The device accepts the file but no byte of it.
    reportPath = "/dev/full";
    // The write fails although the file could be opened, so the message has to come from checking
    // what was written, not just from opening the file.
    Press(dialog, CProjectStatisticsDialog::IDC_CREATE_REPORT);
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0], "Unable to write output file /dev/full. The report is incomplete.");
    // A file in a folder that cannot be made.
    app.fakePrompts.shown.clear();
    // A plain file stands where the report's folder should be, so no folder of that name can be
    // made.
    WriteFileBytes(dir.File("plain"), "x");
    reportPath = dir.File("plain/report.html");
    Press(dialog, CProjectStatisticsDialog::IDC_CREATE_REPORT);
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    // The wording of this failure is left open; what matters is that one message appears and does
    // not claim success.
    EXPECT_EQ(app.fakePrompts.shown[0].find("Saved report as"), std::string::npos);
}

TEST_F(StatisticsDialogTest, WithoutRowsOrProjectTheDialogsShowWhatExists) {
    // Empties the stored rows but leaves the project's files in place.
    project.GetStatsRows().Clear();
    CProjectStatisticsDialog dialog(&project);
    dialog.Create();
    EXPECT_EQ(dialog.GetWordGrid()->GetRowCount(), 0);
    // The complexity grid still has its total and two files, so it does not draw on the stored
    // rows as the word grid does.
    EXPECT_EQ(dialog.GetComplexityGrid()->GetRowCount(), 3);
    CStatisticsDetailsDialog details(&project);
    details.Create();
    EXPECT_EQ(details.GetGrid()->GetRowCount(), 0);
    // Without a project the dialog must still open, with both grids empty.
    CProjectStatisticsDialog none(nullptr);
    none.Create();
    EXPECT_EQ(none.GetWordGrid()->GetRowCount(), 0);
    EXPECT_EQ(none.GetComplexityGrid()->GetRowCount(), 0);
}
