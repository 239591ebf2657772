/*
 * Runs whole scripts through CRCParser and checks what is left behind: the defines, the depth
 * counters and the rows written to the output panes. A test first sets up a CTestApp, whose fakes
 * hold the settings and record rows and progress, then writes its scripts to a temporary folder
 * and parses them within a CAppRun. Parse reports its outcome in three ways: true when it got to
 * the end, even after syntax errors it recovered from, false when it gave up, and
 * CParseKitException for input it refuses. The first tests check the grammar table and the
 * expected-token text without parsing a script.
 */
#include "parsing/script/rcparser.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "parsing/script/parseexceptions.h"
#include "parsing/script/rcproductions.h"
#include "tests/parsing/grammarreport.h"
#include "tests/parsing/lexdump.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;

namespace {

// A parser that exposes the conditional levels for the tests.
class CTestParser : public CRCParser {
public:
    using CRCParser::CRCParser;
    // Calls the handler directly, because the grammar turns a stray #endif into a syntax error, as
    // StrayEndifIsASyntaxError shows.
    void EndifAtTop() { OnEndif(0); }
};

// Rows of the Parse Errors pane that report syntax errors.
std::vector<std::string> SyntaxErrors(const CTestApp& app) {
    // Selects rows by the word "Unexpected", which covers unexpected text and unexpected
    // characters alike. Notes about includes and warnings about conditions are left out, so tests
    // that expect those count the pane's rows themselves.
    std::vector<std::string> out;
    for (const std::string& text : app.output.Texts(OutputPane::ParseErrors))
        if (text.find("Unexpected") != std::string::npos) out.push_back(text);
    return out;
}

// Sets an environment variable for the lifetime of the object.
class CEnvironment {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the callers pass
    // literals. Nested objects for one variable unwind in reverse order, each putting back what it
    // found.
    CEnvironment(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_had = true;
            // The old value is copied before setenv runs, since setenv may invalidate the string
            // getenv returned.
            m_old = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~CEnvironment() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    // Tells a variable that was unset from one that was set to an empty value; the destructor must
    // remove the first and restore the second.
    bool m_had = false;
    std::string m_old;
};

} // namespace

// Checks the production table against itself first and then, if the build supplies it, against
// Bison's own report, so a grammar change that shifts the numbering shows up here.
TEST(RCGrammar, ProductionTableMatchesBisonsRules) {
    // The table written from the production list.
    ASSERT_EQ(std::size(kRCProductions), 347u);
    std::set<int> lhs;
    for (size_t i = 0; i < std::size(kRCProductions); ++i) {
        // A production's number must equal its index, since the table is looked up by number.
        EXPECT_EQ(kRCProductions[i].number, static_cast<int>(i));
        lhs.insert(kRCProductions[i].lhs);
    }
    EXPECT_EQ(lhs.size(), 96u);
    EXPECT_EQ(std::size(kRCNonterminals), 96u);
    // A sample, as the grammar gives it: (number, left-hand side, length).
    const int sample[][3] = {
        {0, 0, 2},    {1, 2, 1},     {2, 2, 0},     {21, 1, 1},   {25, 12, 3}, {36, 7, 3},   {38, 7, 3},
        {93, 35, 10}, {155, 54, 14}, {156, 54, 13}, {163, 59, 0}, {166, 7, 3}, {170, 7, 2},  {217, 11, 3},
        {227, 28, 2}, {248, 28, 3},  {254, 40, 3},  {309, 7, 3},  {313, 7, 3}, {341, 95, 7}, {346, 85, 2}};
    // The row {36, 7, 3}, for example, says that production 36 reduces three symbols to
    // nonterminal 7; the report check below finds the same rule as RCT_DEFINE, RCT_IDENTIFIER,
    // RCT_END_OF_LINE.
    for (const auto& s : sample) {
        EXPECT_EQ(kRCProductions[s[0]].lhs, s[1]) << "production " << s[0];
        EXPECT_EQ(kRCProductions[s[0]].length, s[2]) << "production " << s[0];
    }

    // Bison's numbering of the generated grammar.
    const std::string folder = GrammarReportFolder();
    // The skip leaves the test at this point, but the checks of the table itself have already run.
    if (folder.empty()) GTEST_SKIP() << "the build did not give the grammar reports";
    auto rules = ReadGrammarReport(folder + "/rcgrammar.output");
    ASSERT_EQ(rules.size(), 347u);
    EXPECT_EQ(rules[0].lhs, "$accept");
    EXPECT_EQ(rules[0].rhs, (std::vector<std::string>{"N2", "$end"}));
    // Starts at 1 because Bison names the left side of rule 0 "$accept" and not "N" with a number.
    // Comparing the lengths catches a rule whose symbols changed while its number stayed.
    for (size_t i = 1; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].number, static_cast<int>(i));
        EXPECT_EQ(rules[i].lhs, "N" + std::to_string(kRCProductions[i].lhs)) << "production " << i;
        EXPECT_EQ(rules[i].rhs.size(), static_cast<size_t>(kRCProductions[i].length)) << "production " << i;
    }
    EXPECT_EQ(rules[36].rhs, (std::vector<std::string>{"RCT_DEFINE", "RCT_IDENTIFIER", "RCT_END_OF_LINE"}));
    EXPECT_EQ(rules[309].rhs, (std::vector<std::string>{"RCT_INCLUDE", "error", "RCT_END_QUOTE"}));
    EXPECT_EQ(rules[346].rhs, (std::vector<std::string>{"N95", "RCT_QUOTED_ZERO"}));
    EXPECT_EQ(rules[21].rhs, (std::vector<std::string>{"RCT_BLANK"}));
}

// A code of -2 adds no name, and -1 reads as eof. From two names on, the last is joined by ", or
// ", so even a pair has a comma: {-2, 1, 6} gives "ID, or STRINGTABLE".
TEST(RCParser, ExpectedTokenText) {
    EXPECT_EQ(CRCParser::ExpectedText({}), "");
    EXPECT_EQ(CRCParser::ExpectedText({1}), "Expected ID");
    EXPECT_EQ(CRCParser::ExpectedText({-2, 1, 6}), "Expected ID, or STRINGTABLE");
    EXPECT_EQ(CRCParser::ExpectedText({-1, 40, 105}), "Expected eof, \" (start quote), or , (comma)");
}

// Macros named T stand in branches that must be taken and those named F in branches that must be
// skipped, so the define map shows which way each condition went.
TEST(RCParser, ConditionalBranchesAndLevels) {
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("cond.rc"),
                   "#define A 1\n"
                   "#if A\n#define T1\n#else\n#define F1\n#endif\n"
                   "#if 2\n#define T2\n#endif\n" // every non-zero value is true
                   "#if 0\n#define F2\n#elif 0x400\n#define T3\n#else\n#define F3\n#endif\n"
                   "#ifdef A\n#define T4\n#endif\n"
                   "#ifndef A\n#define F4\n#else\n#define T5\n#endif\n"
                   "#ifdef NOPE\n#define F5\n#elif A\n#define T6\n#endif\n"
                   "#if 1\n#if 0\n#define F6\n#else\n#define T7\n#endif\n#define T8\n#endif\n"
                   "#if 1\n#define T9\n#elif 1/0\n#define F7\n#endif\n" // taken: the #elif is not evaluated
                   "#ifdef A\n#define T10\n#elif \"text\"\n#define F8\n#endif\n"
                   "#ifdef NOPE\n#define F9\n#elif \"text\"\n#define T11\n#endif\n" // a #define value counts
                   "#if NOT_A_MACRO\n#define F10\n#endif\n"                         // 0, as in C
                   "#if 1 +\n#define F11\n#endif\n"
                   "#define GONE\n#undef GONE\n#undef NEVER_DEFINED\n");
    CAppRun run;
    CTestParser parser(run, dir.File("cond.rc"), 0x409);
    EXPECT_TRUE(parser.Parse());
    // Every #if was closed, including the nested pair and the one whose expression failed, so the
    // failed condition still opened a level for its #endif to close.
    EXPECT_EQ(parser.GetDepth(), 0);
    const CDefineMap& defines = parser.GetDefines();
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(defines.count("T" + std::to_string(i)), 1u) << "T" << i;
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(defines.count("F" + std::to_string(i)), 0u) << "F" << i;
    EXPECT_EQ(defines.count("GONE"), 0u);
    EXPECT_EQ(defines.at("_MSC_VER"), "1100"); // predefined
    const auto texts = app.output.Texts(OutputPane::ParseErrors);
    // Just one row: the undefined name counts as 0 without a warning, the #undef of an unknown
    // name is silent, and 1/0 is not looked at because its #if was already taken.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Warning: #if expression 1 + could not be evaluated. Expression treated as false.");

    // #endif without #if leaves the depth at 0.
    parser.EndifAtTop();
    EXPECT_EQ(parser.GetDepth(), 0);
}

TEST(RCParser, StrayEndifIsASyntaxError) {
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("stray.rc"), "#define A 1\n#endif\n#define B 2\n");
    CAppRun run;
    CRCParser parser(run, dir.File("stray.rc"), 0x409);
    EXPECT_TRUE(parser.Parse()); // goes on at the next statement
    EXPECT_EQ(parser.GetDepth(), 0);
    EXPECT_EQ(parser.GetDefines().count("B"), 1u);
    auto errors = SyntaxErrors(app);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 is a prefix test. The list of expected tokens that follows is left
    // open, so this test does not depend on its wording.
    EXPECT_EQ(errors[0].rfind("Error: Unexpected text: #endif Expected ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(". Failed to recover."), std::string::npos);
}

// The dialog lacks its fourth coordinate, so the input ends where a comma is expected. Nothing is
// left to resume at, and Parse returns false.
TEST(RCParser, SyntaxErrorAtEndOfInputIsOnTheLineAfterTheLast) {
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("end.rc"), "#define A 1\r\n1 DIALOG 0, 0, 10\r\n");
    CAppRun run;
    CRCParser parser(run, dir.File("end.rc"), 0x409);
    EXPECT_FALSE(parser.Parse());
    ASSERT_EQ(SyntaxErrors(app).size(), 1u);
    const RecordedRow* row = nullptr;
    // The pointer refers into the recorded rows and holds only while that list is unchanged.
    for (const auto& r : app.output.rows)
        if (r.text.find("Unexpected text") != std::string::npos) row = &r;
    ASSERT_NE(row, nullptr);
    // The two spaces before "Expected" are right: at the end of input the unexpected text is
    // empty.
    EXPECT_EQ(row->text.rfind("Error: Unexpected text:  Expected ", 0), 0u) << row->text;
    EXPECT_NE(row->text.find(", (comma)"), std::string::npos) << row->text;
    ASSERT_TRUE(row->location.has_value());
    // Both lines end in a line break, so the end of input stands at the start of a third, empty
    // line.
    EXPECT_NE(row->location->find("line 3, column 1"), std::string::npos) << *row->location;
}

// Covers where an include is looked for, which failures are reported and how the settings change
// both. The parts share one folder and one CTestApp, so the recorded rows are cleared between
// them.
TEST(RCParser, IncludeSearch) {
    CTestApp app;
    app.fakeSettings.values["RC Parser"] = "01010"; // search INCLUDE, report unlocatable includes
    CTempDir dir;
    fs::create_directories(dir.File("Sub"));
    fs::create_directories(dir.File("abs"));
    fs::create_directories(dir.File("incA"));
    fs::create_directories(dir.File("incB"));
    WriteFileBytes(dir.File("Sub/INC.h"), "#define INC_A 1\n#include \"nested.h\"\n");
    WriteFileBytes(dir.File("Sub/nested.h"), "#define NESTED 1\n"); // beside the including file
    WriteFileBytes(dir.File("abs/abs.h"), "#define ABS 1\n");
    WriteFileBytes(dir.File("incB/listed.h"), "#define LISTED 1\n");
    WriteFileBytes(dir.File("incB/hidden.h"), "#define HIDDEN 1\n");
    // The outer reading must still define SELF; only the inner include is refused, with a warning.
    WriteFileBytes(dir.File("self.h"), "#define SELF 1\n#include \"self.h\"\n");
    WriteFileBytes(dir.File("empty.h"), "");
    WriteFileBytes(dir.File("named.h"), "#define NAMED 1\n");
    // The first include differs from the file on disk in letter case and uses a backslash, yet
    // must find Sub/INC.h. The last define shows that parsing got past the failing includes.
    WriteFileBytes(dir.File("main.rc"), "#include \"sub\\inc.h\"\n"
                                        "#include \"" +
                                            dir.File("abs/abs.h") +
                                            "\"\n"
                                            "#include <listed.h>\n"
                                            "#include \"nothere.h\"\n"
                                            "#include \"self.h\"\n"
                                            "#include \"empty.h\"\n"
                                            "#define NAMEDFILE \"named.h\"\n"
                                            "#include NAMEDFILE\n"
                                            "#include UNDEFINEDFILE\n"
                                            "#define LAST 1\n");
    {
        // The folder incA is empty and listed.h is in incB, so finding it needs the second entry.
        // The block puts the variable back before the next part sets its own.
        CEnvironment include("include", dir.File("incA") + ";" + dir.File("incB"));
        CAppRun run;
        CRCParser parser(run, dir.File("main.rc"), 0x409);
        EXPECT_TRUE(parser.Parse());
        const CDefineMap& defines = parser.GetDefines();
        for (const char* name : {"INC_A", "NESTED", "ABS", "LISTED", "SELF", "NAMED", "LAST"})
            EXPECT_EQ(defines.count(name), 1u) << name;
        EXPECT_EQ(parser.GetIncludeDepth(), 0u);
    }
    const auto errors = app.output.Texts(OutputPane::ParseErrors);
    // The rows come in script order. The empty header adds none: it was found and simply holds
    // nothing.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Note: Include file nothere.h not found. Skipping it.");
    EXPECT_EQ(errors[1], "Warning: Include file " + dir.File("self.h") +
                             " is already being read (it includes itself). Skipping it.");
    EXPECT_EQ(errors[2], "Note: Could not evaluate UNDEFINEDFILE as a filename.");
    const auto log = app.output.Texts(OutputPane::Log);
    // The log gives the path as it is spelled on disk, not as the script wrote it.
    EXPECT_EQ(log.front(), "    Included file: " + dir.File("Sub/INC.h"));

    // An empty entry ends the search; without the option the list is not searched at all.
    app.output.rows.clear();
    WriteFileBytes(dir.File("list.rc"), "#include \"hidden.h\"\n");
    {
        // The empty entry stands before incB, so the search stops before the folder that holds
        // hidden.h.
        CEnvironment include("include", dir.File("incA") + ";;" + dir.File("incB"));
        CAppRun run;
        CRCParser parser(run, dir.File("list.rc"), 0x409);
        EXPECT_TRUE(parser.Parse());
        EXPECT_EQ(parser.GetDefines().count("HIDDEN"), 0u);
        app.fakeSettings.values["RC Parser"] = "00010";
        // Here incB is the only entry and would be found, so the changed setting alone must keep
        // the file from being read.
        CEnvironment fine("include", dir.File("incB"));
        CRCParser second(run, dir.File("list.rc"), 0x409);
        EXPECT_TRUE(second.Parse());
        EXPECT_EQ(second.GetDefines().count("HIDDEN"), 0u);
    }
    EXPECT_EQ(app.output.Texts(OutputPane::ParseErrors),
              (std::vector<std::string>{"Note: Include file hidden.h not found. Skipping it.",
                                        "Note: Include file hidden.h not found. Skipping it."}));

    // Ignore include files: nothing is read and nothing is said.
    app.output.rows.clear();
    app.fakeSettings.values["RC Parser"] = "11110";
    CAppRun run;
    CRCParser ignoring(run, dir.File("main.rc"), 0x409);
    EXPECT_TRUE(ignoring.Parse());
    EXPECT_EQ(ignoring.GetDefines().count("INC_A"), 0u);
    // The script itself is still parsed to its last line; only its includes are passed over.
    EXPECT_EQ(ignoring.GetDefines().count("LAST"), 1u);
    EXPECT_TRUE(app.output.Texts(OutputPane::ParseErrors).empty());
    EXPECT_TRUE(app.output.Texts(OutputPane::Log).empty());
}

TEST(RCParser, ScriptEndingInAnInclude) {
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("last.h"), "#define FROM_LAST 1\n1 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n");
    // Without a line feed the include directive is ended by the end of the file itself, and the
    // header must still be read before the parse finishes.
    for (const char* ending : {"", "\n"}) {
        WriteFileBytes(dir.File("end.rc"), std::string("#define FIRST 1\n#include \"last.h\"") + ending);
        CAppRun run;
        CRCParser parser(run, dir.File("end.rc"), 0x409);
        EXPECT_TRUE(parser.Parse()) << "ending " << (*ending ? "with" : "without") << " a line feed";
        EXPECT_EQ(parser.GetDefines().count("FROM_LAST"), 1u);
    }
    // The app outlives the loop, so this covers both endings.
    EXPECT_TRUE(SyntaxErrors(app).empty());
}

TEST(RCParser, IncludesNestTooDeeply) {
    CTestApp app;
    CTempDir dir;
    // Each header includes the next and defines an AFTER name once that include returns, so the
    // names record how deep the parser went and whether it came back.
    for (int i = 0; i < 40; ++i)
        WriteFileBytes(dir.File("d" + std::to_string(i) + ".h"),
                       "#define D" + std::to_string(i) + "\n#include \"d" + std::to_string(i + 1) + ".h\"\n" +
                           "#define AFTER" + std::to_string(i) + "\n");
    WriteFileBytes(dir.File("deep.rc"), "#include \"d0.h\"\n");
    CAppRun run;
    CRCParser parser(run, dir.File("deep.rc"), 0x409);
    EXPECT_TRUE(parser.Parse());
    // With d0.h as the first level, d31.h is the 32nd and last one read; the include of d32.h
    // inside it is refused. AFTER0 shows that the parse unwound through all levels to the
    // outermost header.
    EXPECT_EQ(parser.GetDefines().count("D31"), 1u);
    EXPECT_EQ(parser.GetDefines().count("D32"), 0u);
    EXPECT_EQ(parser.GetDefines().count("AFTER0"), 1u);
    const auto errors = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nested more than 32 levels deep"), std::string::npos) << errors[0];
}

TEST(RCParser, ExpressionsNestedTooDeeplyEndTheParseWithAMessage) {
    CTestApp app;
    CTempDir dir;
    // Builds a dialog whose control id is a 1 in the given number of parentheses; a depth of 2
    // gives ((1)).
    auto script = [](int depth) {
        return "1 DIALOG 0, 0, 10, 10\nBEGIN\n    LTEXT \"a\", " +
               std::string(static_cast<size_t>(depth), '(') + "1" +
               std::string(static_cast<size_t>(depth), ')') + ", 0, 0, 1, 1\nEND\n";
    };
    WriteFileBytes(dir.File("deep.rc"), script(200));
    // The temporary CAppRun lives until the end of the full expression, so it is still there while
    // Parse runs.
    EXPECT_TRUE(CRCParser(CAppRun(), dir.File("deep.rc"), 0x409).Parse());
    WriteFileBytes(dir.File("deeper.rc"), script(20000));
    EXPECT_FALSE(CRCParser(CAppRun(), dir.File("deeper.rc"), 0x409).Parse());
    const auto errors = app.output.Texts(OutputPane::ParseErrors);
    // Both parses write to the same pane, so the single row also shows that 200 levels pass
    // without a message.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nests more than 10000 levels deep"), std::string::npos) << errors[0];
}

TEST(RCParser, ProgressAndCancel) {
    CTestApp app;
    CTempDir dir;
    std::string script;
    for (int i = 0; i < 200; ++i)
        script += "#define N" + std::to_string(i) + " " + std::to_string(i) + "\n";
    WriteFileBytes(dir.File("long.rc"), script);
    {
        CAppRun run;
        CRCParser parser(run, dir.File("long.rc"), 0x409);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(parser.Parse());
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        const auto& positions = app.fakeProgress.positions;
        ASSERT_FALSE(positions.empty());
        // Strictly rising positions, the first at 1 and none above 100, leave room for 100 entries
        // only if no percentage is missing.
        for (size_t i = 1; i < positions.size(); ++i)
            EXPECT_GT(positions[i], positions[i - 1]);
        EXPECT_LE(positions.back(), 100);
        // 201 lines read line by line: every percentage from 1 to 100 is posted once.
        EXPECT_EQ(positions.size(), 100u);
        EXPECT_EQ(positions.front(), 1);
        EXPECT_GT(app.fakeProgress.pumps, 0);
        // The events are handled now and then, not at every one of the hundreds of productions (handling
        // them at each made a large script's parse in the program take minutes).
        EXPECT_LE(app.fakeProgress.pumps, 2 + elapsed.count() / CRCParser::kPumpMilliseconds);
    }
    // Set before the parser is made, so the parse must notice it early; a full run would leave at
    // least 200 defines.
    app.fakeProgress.cancelled = true;
    CAppRun run;
    CRCParser parser(run, dir.File("long.rc"), 0x409);
    EXPECT_FALSE(parser.Parse());
    EXPECT_LT(parser.GetDefines().size(), 100u);
}

TEST(RCParser, UnreadableOrEmptyScriptRaises) {
    CTestApp app;
    CTempDir dir;
    // No call of Parse here: the constructor itself raises for a file that is missing or has no
    // content.
    EXPECT_THROW(CRCParser(CAppRun(), dir.File("missing.rc"), 0x409), CParseKitException);
    WriteFileBytes(dir.File("empty.rc"), "");
    EXPECT_THROW(CRCParser(CAppRun(), dir.File("empty.rc"), 0x409), CParseKitException);
}

TEST(RCParser, FixturesAndCorpusParseToTheEnd) {
    std::vector<std::string> scripts = {FixturePath("rcparse/sample.rc")};
    const std::string corpus = CorpusFolder();
    if (!corpus.empty()) {
        for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
            std::string ext = entry.path().extension().string();
            // Extensions are compared in lower case, so SCRIPT.RC counts too. The cast to unsigned
            // char is needed because tolower is undefined for negative values other than EOF.
            for (char& c : ext)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (entry.is_regular_file() && (ext == ".rc" || ext == ".dlg" || ext == ".mnu" || ext == ".str"))
                scripts.push_back(entry.path().string());
        }
    }
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        // A new app for each script keeps the rows of one out of the check of the next.
        CTestApp app;
        // With the second digit off the INCLUDE variable is not searched, so the result does not
        // depend on the machine's own list.
        app.fakeSettings.values["RC Parser"] = "00000";
        CAppRun run;
        CRCParser parser(run, script, 0x409);
        EXPECT_TRUE(parser.Parse());
        for (const std::string& error : SyntaxErrors(app))
            ADD_FAILURE() << error;
    }
    if (corpus.empty()) GTEST_SKIP() << "corpus not found; only the fixtures were parsed";
}

// The name opens with an angle bracket and closes with a quote. The parser recovers within the
// directive, so the row is an alert without the "Failed to recover" of a stray #endif.
TEST(RCParser, RecoversFromAMalformedInclude) {
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("bad.rc"), "#include <a.h\"\n#define AFTER 1\n");
    CAppRun run;
    CRCParser parser(run, dir.File("bad.rc"), 0x409);
    EXPECT_TRUE(parser.Parse());
    EXPECT_EQ(parser.GetDefines().count("AFTER"), 1u);
    auto errors = SyntaxErrors(app);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Alert: Unexpected text: \" Expected >");
}

TEST(RCParser, ErrorsInAnIncludedFileAreLocatedThere) {
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("inner.h"), "#define OK 1\n#endif\n");
    WriteFileBytes(dir.File("outer.rc"), "#include \"inner.h\"\n#define LATER 1\n");
    CAppRun run;
    CRCParser parser(run, dir.File("outer.rc"), 0x409);
    EXPECT_TRUE(parser.Parse()); // goes on at the next statement, in the including file
    EXPECT_EQ(parser.GetDefines().count("LATER"), 1u);
    const RecordedRow* row = nullptr;
    for (const auto& r : app.output.rows)
        if (r.text.find("Unexpected text: #endif") != std::string::npos) row = &r;
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->location.has_value());
    EXPECT_NE(row->location->find("line 2, column 1"), std::string::npos) << *row->location;
    EXPECT_NE(row->location->find("inner.h"), std::string::npos) << *row->location;
}

// A few stray characters are reported and passed over, but 25 in a row exceed what the parser puts
// up with. It then raises instead of returning false, and the parse must not count as complete.
TEST(RCParser, TooManyUnexpectedCharactersEndTheParse) {
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("junk.rc"), "1 DIALOG 0, 0, 10, 10\nBEGIN\n" + std::string(25, '@') + "\nEND\n");
    CAppRun run;
    CRCParser parser(run, dir.File("junk.rc"), 0x409);
    EXPECT_THROW(parser.Parse(), CParseKitException);
    EXPECT_FALSE(parser.IsParseComplete());
}
