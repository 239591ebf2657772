/*
 * Checks what messages look like when they reach the output panes and where they are sent. Log
 * lines, parse messages and QA findings each go to a pane of their own, as rows that the recording
 * output keeps in order of arrival. CAppRun() reports through the installed application, while a
 * CRunContext built from CRunServices uses the output and counters it was given. QA findings are
 * also counted per resource type, and the count limits how many rows appear.
 */
#include <gtest/gtest.h>

#include "model/logging.h"
#include "model/resourcekey.h"
#include "model/runcontext.h"
#include "model/textpiece.h"
#include "resources/stringids.h"
#include "tests/support/fakes.h"

TEST(MessageSeverity, Prefixes) {
    struct Case {
        ParseSeverity severity;
        const char* prefix;
    };
    // Values outside the named severities, here 9 and -1, give an empty prefix just as sevPlain
    // does.
    for (const Case& c : {Case{sevNote, "Note: "}, Case{sevWarning, "Warning: "}, Case{sevAlert, "Alert: "},
                          Case{sevError, "Error: "}, Case{sevBug, "Bug: "}, Case{sevPlain, ""},
                          Case{ParseSeverity(9), ""}, Case{ParseSeverity(-1), ""}})
        EXPECT_EQ(CMessageSeverity(c.severity).GetPrefix(), c.prefix) << int(c.severity);
}

TEST(Logging, ParseMessagesCarryPrefixLocationAndKey) {
    CTestApp app;
    CTextPiece piece;
    piece.SetText("BEGIN");
    piece.SetPosition(4, 4, 2, 7);
    piece.SetFileKey(GetFileKey("/src/log.rc"));
    CResourceKey key(3, 1, TypeDialog);
    ReportParseError(CAppRun(), "Unexpected token", sevError, &piece, &key);
    // Without a piece and a key the row is still written, with location and key left empty.
    ReportParseError(CAppRun(), "Plain", sevPlain, nullptr, nullptr);
    ReportParseError(CAppRun(), "Odd", ParseSeverity(9));
    ASSERT_EQ(app.output.rows.size(), 3u);
    const RecordedRow& r = app.output.rows[0];
    EXPECT_EQ(r.pane, OutputPane::ParseErrors);
    EXPECT_EQ(r.text, "Error: Unexpected token");
    // The assertion must come before the dereference, which is undefined for an empty optional.
    ASSERT_TRUE(r.location.has_value());
    EXPECT_EQ(*r.location, "line 4, column 2 in /src/log.rc");
    ASSERT_TRUE(r.key.has_value());
    EXPECT_EQ(*r.key, key);
    EXPECT_EQ(app.output.rows[1].text, "Plain");
    EXPECT_FALSE(app.output.rows[1].location.has_value());
    EXPECT_FALSE(app.output.rows[1].key.has_value());
    EXPECT_EQ(app.output.rows[2].text, "Odd");
}

TEST(Logging, LogLinesAndFixedTexts) {
    CTestApp app;
    // The result is the index of the new row, counted from 0, so three log lines return 0, 1 and
    // 2.
    EXPECT_EQ(LogMessage(CAppRun(), "first"), 0);
    CResourceKey key(2, 0, TypeMenu);
    EXPECT_EQ(LogMessage(CAppRun(), "second", &key), 1);
    EXPECT_EQ(LogMessageId(CAppRun(), IDS_NOT_FROM_FILE), 2);
    ReportParseErrorId(CAppRun(), IDS_NOT_FROM_FILE, sevWarning);
    EXPECT_EQ(app.output.Texts(OutputPane::Log),
              (std::vector<std::string>{"first", "second", "(not from file)"}));
    EXPECT_EQ(app.output.Texts(OutputPane::ParseErrors),
              (std::vector<std::string>{"Warning: (not from file)"}));
    EXPECT_EQ(app.output.rows[1].key->KeyNumber, 2);
}

// Five rows per type are shown, but counting goes on. Six dialog findings give 5 rows, the menu
// finding 1 and seven findings without a key 5, which makes 11, while the counters reach 6, 1 and
// 7.
TEST(Logging, QaFindingsAreCappedAtFivePerResourceType) {
    CTestApp app;
    CResourceKey dialog(1, 0, TypeDialog);
    CResourceKey menu(1, 0, TypeMenu);
    for (int i = 0; i < 6; ++i)
        ReportQaError(CAppRun(), "dialog finding " + std::to_string(i), &dialog);
    ReportQaError(CAppRun(), "menu finding", &menu);
    for (int i = 0; i < 7; ++i)
        ReportQaError(CAppRun(), "loose finding");
    std::vector<std::string> rows = app.output.Texts(OutputPane::QaErrors);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[4], "dialog finding 4");
    // The sixth dialog finding left no row, so the menu finding follows directly after "dialog
    // finding 4".
    EXPECT_EQ(rows[5], "menu finding");
    EXPECT_EQ(app.qaCounters[TypeDialog], 6);
    EXPECT_EQ(app.qaCounters[TypeMenu], 1);
    // Findings without a key share slot 11 and are capped like a type of their own.
    EXPECT_EQ(app.qaCounters[11], 7);
}

TEST(Logging, WithoutAnOutputBarNothingHappens) {
    CAppContext bare;
    CAppContext* previous = AfxSetAppContext(&bare);
    // -1 says that no row was added; a real row index starts at 0.
    EXPECT_EQ(LogMessage(CAppRun(), "nowhere"), -1);
    ReportParseError(CAppRun(), "nowhere", sevError);
    ReportQaError(CAppRun(), "nowhere");
    // `bare` ends with this test, so the earlier context has to be put back or later code would
    // use a dead object.
    AfxSetAppContext(previous);
}

TEST(Logging, AContextsRowsGoToItsOwnOutputAndItsFindingsToItsCounters) {
    CTestApp app;
    CRecordingOutputSink own;
    CQaCounters counters;
    // Holds plain pointers to `own` and `counters`, which therefore have to outlive `run`;
    // declaring them first ensures that.
    CRunServices services;
    services.output = &own;
    services.qaCounters = &counters;
    const CRunContext run(services);
    CResourceKey key(4, 0, TypeDialog);
    LogMessage(run, "logged", &key);
    LogMessageId(run, IDS_NOT_FROM_FILE);
    ReportParseError(run, "Unexpected token", sevError);
    ReportParseErrorId(run, IDS_NOT_FROM_FILE, sevWarning);
    ReportQaError(run, "finding", &key);
    EXPECT_EQ(own.Texts(OutputPane::Log), (std::vector<std::string>{"logged", "(not from file)"}));
    EXPECT_EQ(own.Texts(OutputPane::ParseErrors),
              (std::vector<std::string>{"Error: Unexpected token", "Warning: (not from file)"}));
    EXPECT_EQ(own.Texts(OutputPane::QaErrors), (std::vector<std::string>{"finding"}));
    EXPECT_EQ(counters[TypeDialog], 1);
    // The test application is installed the whole time, so a message that ignored its context
    // would show up here.
    EXPECT_TRUE(app.output.rows.empty());
    // Without an output bar a context's report goes nowhere.
    EXPECT_EQ(LogMessage(CRunContext(), "lost"), -1);
}
