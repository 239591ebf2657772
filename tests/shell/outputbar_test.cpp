// The output bar: rows, keys, navigation, the QA cap, Clear, Save, and rows from a worker thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <functional>
#include <thread>
#include <utility>

#include "model/logging.h"
#include "model/reportwriter.h"
#include "project/findreplace.h"
#include "shell/outputbar.h"
#include "tests/support/fakes.h"

namespace {

CResourceKey Key(int type, int number, const char* name = "IDD_ABOUT") {
    CResourceKey k;
    k.KeyType = type;
    k.KeyNumber = number;
    k.KeyName = name;
    return k;
}

// An application context whose output sink is the bar.
class BarTest : public ::testing::Test {
protected:
    void SetUp() override { m_app.outputSink = &m_bar; }
    // The next report is written to `path` as if the user chose it.
    void ChooseReportFile(const std::string& path) {
        m_app.chooseSaveFile = [path](std::string& p, const std::string&, const std::string&,
                                      const std::string&) {
            p = path;
            return !path.empty();
        };
    }
    CTestApp m_app;
    COutputControlBar m_bar;
    CTempDir m_dir;
};

std::vector<std::string> Rows(COutputPane* pane) {
    std::vector<std::string> out;
    for (int r = 0; r < pane->GetRowCount(); ++r)
        out.push_back(pane->GetRowText(r).toStdString());
    return out;
}

} // namespace

TEST_F(BarTest, FourPanesOnTabsInOrder) {
    CTabWnd* tabs = m_bar.GetTabWindow();
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "Log");
    EXPECT_EQ(tabs->tabText(1), "Parse Errors");
    EXPECT_EQ(tabs->tabText(2), "QA Errors");
    EXPECT_EQ(tabs->tabText(3), "Find && Replace"); // shown as "Find & Replace"
    EXPECT_EQ(m_bar.GetActiveTab(), 0);
    EXPECT_EQ(m_bar.GetPane(OutputPane::FindReplace)->GetColumnCount(), 6);
}

TEST_F(BarTest, RowsCarryKeyCopiesAndActivationLeadsBackToTheResource) {
    std::vector<CResourceKey> opened;
    m_bar.SetResourceOpener([&](const CResourceKey& k) { opened.push_back(k); });
    CResourceKey key = Key(5, 12);
    EXPECT_EQ(LogMessage(CAppRun(), "first"), 0);
    EXPECT_EQ(LogMessage(CAppRun(), "with key", &key), 1);
    key.KeyNumber = 99; // the row keeps its own copy
    COutputPane* log = m_bar.GetPane(OutputPane::Log);
    EXPECT_EQ(Rows(log), (std::vector<std::string>{"first", "with key"}));
    EXPECT_EQ(log->GetCaretRow(), 1);
    ASSERT_NE(log->GetRowKey(1), nullptr);
    EXPECT_EQ(log->GetRowKey(1)->KeyNumber, 12);

    emit log->rowActivated(0, 0); // no key: nothing
    EXPECT_TRUE(opened.empty());
    emit log->rowActivated(1, 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Key(5, 12));
}

TEST_F(BarTest, ParseMessageWithLocationIsOneCollapsedRowWithItsLocationChild) {
    CResourceKey key = Key(1, 3);
    std::string location = "dlg.rc(12): IDD_ABOUT";
    m_bar.AddMessage(OutputPane::ParseErrors, "Error: bad thing", &location, &key);
    m_bar.AddMessage(OutputPane::ParseErrors, "Warning: no location", nullptr, nullptr);
    auto* pane = static_cast<CParseErrorPane*>(m_bar.GetPane(OutputPane::ParseErrors));
    ASSERT_EQ(pane->GetRowCount(), 3);
    EXPECT_EQ(pane->GetRowLevel(1), 1);
    EXPECT_EQ(pane->GetRowText(1).toStdString(), location);
    EXPECT_EQ(pane->GetRowKey(1), nullptr);
    EXPECT_FALSE(pane->IsRowExpanded(0));

    // Right expands, Left collapses, F4 navigates from the current row.
    std::vector<CResourceKey> opened;
    m_bar.SetResourceOpener([&](const CResourceKey& k) { opened.push_back(k); });
    pane->SetCaretRow(0);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(pane, &right);
    EXPECT_TRUE(pane->IsRowExpanded(0));
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(pane, &left);
    EXPECT_FALSE(pane->IsRowExpanded(0));
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(pane, &f4);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].KeyNumber, 3);
    // The expand button toggles.
    emit pane->expandButtonClicked(0, Qt::NoModifier);
    EXPECT_TRUE(pane->IsRowExpanded(0));
    emit pane->expandButtonClicked(0, Qt::NoModifier);
    EXPECT_FALSE(pane->IsRowExpanded(0));
}

TEST_F(BarTest, QaErrorsShowFivePerResourceTypeWhileTheCountersKeepCounting) {
    CResourceKey dialog = Key(1, 1), menu = Key(2, 1);
    for (int i = 0; i < 7; ++i) {
        ReportQaError(CAppRun(), "dialog finding " + std::to_string(i), &dialog);
        ReportQaError(CAppRun(), "menu finding " + std::to_string(i), &menu);
        ReportQaError(CAppRun(), "loose finding " + std::to_string(i), nullptr);
    }
    COutputPane* qa = m_bar.GetPane(OutputPane::QaErrors);
    EXPECT_EQ(qa->GetRowCount(), 15);
    EXPECT_EQ(m_app.qaCounters[1], 7);
    EXPECT_EQ(m_app.qaCounters[2], 7);
    EXPECT_EQ(m_app.qaCounters[11], 7);
    EXPECT_EQ(Rows(qa).back(), "loose finding 4");
}

TEST_F(BarTest, ClearFromTheBarActsOnTheActiveTabAndClearAllEmptiesEveryPane) {
    LogMessage(CAppRun(), "log");
    ReportQaError(CAppRun(), "qa");
    ReportParseError(CAppRun(), "parse", sevError);
    m_bar.AddLine(OutputPane::FindReplace, "found", nullptr);
    m_bar.ActivateTab(OutputPane::QaErrors);
    m_bar.OnBarCommand(ID_OUTPUT_CLEAR_WINDOW);
    EXPECT_EQ(m_bar.GetPane(OutputPane::QaErrors)->GetRowCount(), 0);
    EXPECT_EQ(m_bar.GetPane(OutputPane::Log)->GetRowCount(), 1);
    EXPECT_EQ(m_bar.GetPane(OutputPane::ParseErrors)->GetRowCount(), 1);
    // Indexes continue from what the pane shows.
    EXPECT_EQ(m_bar.AddLine(OutputPane::QaErrors, "again", nullptr), 0);
    m_bar.ClearAll();
    for (OutputPane p :
         {OutputPane::Log, OutputPane::ParseErrors, OutputPane::QaErrors, OutputPane::FindReplace})
        EXPECT_EQ(m_bar.GetPane(p)->GetRowCount(), 0);
    EXPECT_EQ(LogMessage(CAppRun(), "after"), 0);
}

// A run's table keeps its texts and keys beside the Find & Replace pane's rows; a Clear lets them go
// (on a thread of their own) and the next run's rows, and the rows added one by one between, show
// their own texts and keys, however soon they come.
TEST_F(BarTest, TheFindPaneClearedShowsOnlyTheRowsThatCameAfter) {
    COutputPane* pane = m_bar.GetPane(OutputPane::FindReplace);
    auto table = [](const char* text, const char* name) {
        COutputKey key;
        key.KeyType = 2;
        key.KeyName = name;
        return COutputTable{6, {"app.rc", name, "String Table", "Translated", text, ""}, {key}};
    };
    for (int round = 0; round < 3; ++round) {
        m_bar.AddCellsRows(OutputPane::FindReplace, table("first", "IDS_FIRST"));
        const CResourceKey own = Key(2, 7, "IDS_OWN");
        m_bar.AddLine(OutputPane::FindReplace, "own row", &own);
        m_bar.AddCellsRows(OutputPane::FindReplace, table("second", "IDS_SECOND"));
        ASSERT_EQ(pane->GetRowCount(), 3);
        m_bar.ClearAll();
        EXPECT_EQ(pane->GetRowCount(), 0);
        m_bar.AddCellsRows(OutputPane::FindReplace, table("after", "IDS_AFTER"));
        ASSERT_EQ(pane->GetRowCount(), 1);
        EXPECT_EQ(pane->GetCellText(0, FindColText), "after");
        ASSERT_NE(pane->GetRowKey(0), nullptr);
        EXPECT_EQ(pane->GetRowKey(0)->KeyName, "IDS_AFTER");
        EXPECT_EQ(pane->GetRowKey(1), nullptr);
        m_bar.ClearAll();
    }
}

// A progress dialog whose turn does what a user or another thread may do meanwhile.
class CActingProgress : public CFakeProgress {
public:
    void PumpMessages(int messages) override {
        CFakeProgress::PumpMessages(messages);
        if (act) std::exchange(act, {})();
    }
    std::function<void()> act;
};

// The pane takes a table's keys between the turns of a run's progress dialog: a row handed over during a
// turn follows the table's rows, and a Clear Window chosen during a turn leaves the pane empty, ready
// for the next table.
TEST_F(BarTest, TheFindPaneTakingATableHandlesTheTurnsEventsInOrder) {
    CActingProgress progress;
    m_app.progress = &progress;
    COutputPane* pane = m_bar.GetPane(OutputPane::FindReplace);
    auto table = [] {
        COutputTable rows{6, {"app.rc", "IDS_A", "String Table", "Translated", "a", ""}, {}};
        rows.cells.Append(COutputTexts{"app.rc", "IDS_B", "String Table", "Translated", "b", ""});
        for (const char* name : {"IDS_A", "IDS_B"})
            rows.keys.push_back(Key(2, 1, name));
        return rows;
    };
    const struct {
        const char* what;
        std::function<void()> act;
        int rows;
    } cases[] = {
        {"a row handed over", [&] { m_bar.AddLine(OutputPane::FindReplace, "meanwhile", nullptr); }, 3},
        {"Clear Window", [&] { emit pane->paneCommand(ID_OUTPUT_CLEAR_WINDOW); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_bar.ClearAll();
        progress.act = c.act;
        m_bar.AddCellsRows(OutputPane::FindReplace, table());
        EXPECT_GT(progress.pumps, 0);
        ASSERT_EQ(pane->GetRowCount(), c.rows);
        if (c.rows == 0) continue;
        EXPECT_EQ(pane->GetCellText(1, FindColText), "b");
        ASSERT_NE(pane->GetRowKey(1), nullptr);
        EXPECT_EQ(pane->GetRowKey(1)->KeyName, "IDS_B");
        EXPECT_EQ(pane->GetCellText(2, 0), "meanwhile");
    }
    // After a Clear in the middle of a table, the next table shows its own texts and keys.
    m_bar.AddCellsRows(OutputPane::FindReplace, table());
    ASSERT_EQ(pane->GetRowCount(), 2);
    EXPECT_EQ(pane->GetCellText(0, FindColText), "a");
    ASSERT_NE(pane->GetRowKey(0), nullptr);
    EXPECT_EQ(pane->GetRowKey(0)->KeyName, "IDS_A");
    m_app.progress = nullptr;
}

TEST_F(BarTest, SaveWritesEveryRowLocationRowsIncludedAndFindReplaceHasSixColumns) {
    std::string location = "a.rc(3)";
    m_bar.AddMessage(OutputPane::ParseErrors, "Error: first <b>", &location, nullptr);
    m_bar.AddMessage(OutputPane::ParseErrors, "Note: second", nullptr, nullptr);
    const std::string html = m_dir.File("errors.htm");
    ChooseReportFile(html);
    ASSERT_TRUE(m_bar.GetPane(OutputPane::ParseErrors)->Save());
    const std::string text = ReadFileBytes(html);
    const auto first = text.find("Error: first &#60;b&#62;");
    const auto loc = text.find("a.rc(3)");
    const auto second = text.find("Note: second");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(loc, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, loc);
    EXPECT_LT(loc, second);
    EXPECT_NE(text.find("Error Window"), std::string::npos);

    // Tab-separated when the name ends in .txt.
    LogMessage(CAppRun(), "line one");
    LogMessage(CAppRun(), "line two");
    const std::string txt = m_dir.File("log.txt");
    ChooseReportFile(txt);
    m_bar.ActivateTab(OutputPane::Log);
    m_bar.OnBarCommand(ID_OUTPUT_SAVE_WINDOW);
    const std::string logText = ReadFileBytes(txt);
    EXPECT_NE(logText.find("line one\t\r\n"), std::string::npos) << logText;
    EXPECT_NE(logText.find("line two\t\r\n"), std::string::npos) << logText;

    // Find & Replace: six columns whose percentages add up to 98.
    m_bar.AddLine(OutputPane::FindReplace, "x.rc", nullptr);
    const std::string fr = m_dir.File("find.htm");
    ChooseReportFile(fr);
    ASSERT_TRUE(m_bar.GetPane(OutputPane::FindReplace)->Save());
    const std::string frText = ReadFileBytes(fr);
    for (const char* title : {"File", "ID", "Type", "Status", "Text", "Replaced"})
        EXPECT_NE(frText.find(title), std::string::npos) << title;

    // Cancel in the chooser writes nothing.
    ChooseReportFile("");
    EXPECT_FALSE(m_bar.GetPane(OutputPane::Log)->Save());
}

TEST_F(BarTest, RowsFromWorkerThreadsArriveInOrderWithTheirIndexes) {
    LogMessage(CAppRun(), "before");
    std::vector<int> indexes;
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            indexes.push_back(LogMessage(CAppRun(), "worker " + std::to_string(i)));
    });
    worker.join();
    // Nothing is shown by the worker itself; the user-interface thread shows the rows in order.
    LogMessage(CAppRun(), "after");
    COutputPane* log = m_bar.GetPane(OutputPane::Log);
    ASSERT_EQ(log->GetRowCount(), 202);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(indexes[i], i + 1);
        EXPECT_EQ(log->GetRowText(i + 1).toStdString(), "worker " + std::to_string(i));
    }
    EXPECT_EQ(log->GetRowText(201), "after");
}
