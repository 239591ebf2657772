/*
 * Checks the two expression evaluators, one for #if conditions and one for #define values, and the
 * helpers that turn a #define's text into its final text. Tables of expressions run against one
 * shared set of macros, and each row states the expected value or failure. The evaluators differ
 * on purpose: an unknown name is 0 in a condition but an invalid value in a #define, and only the
 * latter can yield a string. Further tests hold the grammars' rule numbers against Bison's reports
 * and the conditions against a real C preprocessor, and are skipped or shortened when those are
 * absent.
 */
#include "parsing/script/exprevaluator.h"

#include <climits>
#include <fstream>

#include <gtest/gtest.h>

#include "model/defineeval.h"
#include "model/textpiece.h"
#include "parsing/script/parseexceptions.h"
#include "tests/parsing/grammarreport.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

namespace {

// The values are raw text that is evaluated when a name is met, as a unit and not pasted in: CHAIN
// * 2 is (1 + 2) * 2 = 6, where pasting would give 1 + 2 * 2 = 5. SELF and the pair LOOP1 and
// LOOP2 are cycles that must end in a failure, UNDEFREF leads to a name with no entry, and EMPTY
// is defined although it has no value.
CDefineMap TestDefines() {
    return {
        {"A", "1"},          {"B", "2"},         {"HEX", "0x10"},      {"OCT", "017"},
        {"STR", "\"text\""}, {"CHAIN", "A + B"}, {"UNDEFREF", "NOPE"}, {"SELF", "SELF + 1"},
        {"LOOP1", "LOOP2"},  {"LOOP2", "LOOP1"}, {"EMPTY", ""},        {"PAREN", "(0x20)"},
    };
}

// The value counts only where evaluates is true; the 0 in a failing row is a filler that is not
// compared.
struct CondCase {
    const char* text;
    bool evaluates;
    std::int32_t value;
};

} // namespace

TEST(ConditionEvaluator, ValuesOperatorsAndFailures) {
    // Arithmetic is 32-bit and wraps, so 0x7FFFFFFF + 1 is INT_MIN. A lone line end evaluates to 0
    // while wholly empty text fails, and a comment or a joined line must not change the result.
    const CondCase cases[] = {
        {"1", true, 1},
        {"0", true, 0},
        {"1 + 2 * 3", true, 7},
        {"2 * 3 < 4", true, 0},   // (2 * 3) < 4
        {"~0 < 1", true, 1},      // (~0) < 1
        {"!0 < 1", true, 0},      // (!0) < 1
        {"1 >= 1 && 0", true, 0}, // (1 >= 1) && 0
        {"10 - 4 - 3", true, 3},  // left to right
        {"7 / 2", true, 3},
        {"7 % 3", true, 1},
        {"(1 | 2) ^ 7", true, 4},
        {"6 & 3", true, 2},
        {"1 == 1", true, 1},
        {"1 != 1", true, 0},
        {"3 > 2", true, 1},
        {"3 <= 2", true, 0},
        {"0 || 0", true, 0},
        {"0 || 5", true, 1},
        {"5 && 0", true, 0},
        {"0x1F", true, 31},
        {"017", true, 15},
        {"0x", true, 0},
        {"0x7FFFFFFF + 1", true, INT_MIN},
        {"defined A", true, 1},
        {"defined(NOPE)", true, 0},
        {"defined ( EMPTY )", true, 1}, // defined whatever the value
        {"A + B", true, 3},
        {"HEX", true, 16},
        {"OCT", true, 15},
        {"CHAIN * 2", true, 6},
        {"PAREN / 2", true, 16},
        {"1 /* note */ + 1 // rest", true, 2},
        {"1 ; comment", true, 1},
        {"1 + \\\n 2", true, 3},
        {"1 ?\?! 2", true, 3}, // trigraph for |
        {"1\n", true, 1},
        {"\n", true, 0},
        {"", false, 0},
        {"1 2", false, 0},
        {"-1", true, -1},
        {"10L", false, 0}, // no suffixes in conditions
        {"1 [ 2", false, 0},
        {"STR", false, 0},     // a string is no condition
        {"NOPE", true, 0},     // a name that is no macro is 0, as in C
        {"UNDEFREF", true, 0}, // its value names no macro: 0
        {"SELF", false, 0},    // refers to itself
        {"LOOP1", false, 0},
        {"1 / 0", false, 0},
        {"1 % 0", false, 0},
    };
    CTestApp app;
    const CDefineMap defines = TestDefines();
    for (const CondCase& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects 12345, so an evaluation that reports success without storing a value
        // fails the comparison.
        std::int32_t value = 12345;
        EXPECT_EQ(EvaluateCondition(CAppRun(), c.text, defines, value), c.evaluates);
        if (c.evaluates) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(ConditionEvaluator, ReportsNamesThatAreNoIntegersOnlyWhenAsked) {
    CTestApp app;
    const CDefineMap defines = TestDefines();
    {
        // The quiet parser goes first because both write to the same pane: it must still be empty
        // here for the single text counted below to be the loud parser's.
        CAppRun run;
        CIfExprParser quiet(run, "STR + NOPE", &defines, false);
        quiet.Parse();
        EXPECT_FALSE(quiet.Succeeded());
        EXPECT_TRUE(app.output.Texts(OutputPane::ParseErrors).empty());
    }
    CAppRun run;
    CIfExprParser loud(run, "STR + NOPE", &defines, true);
    loud.Parse();
    EXPECT_FALSE(loud.Succeeded());
    // A name that is no macro is 0, as in C, and no fault.
    const auto texts = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(texts.size(), 1u);
    // The message quotes what STR stands for, first with its quotes and then without, and not the
    // name STR itself.
    EXPECT_EQ(texts[0],
              "Note: ERROR: Expression \"text\" evaluated as a string: text (and not as an integer, "
              "which was expected)!\n");
}

namespace {
// The kind decides which field is compared: number for an integer, string for a string, neither
// for an invalid value. The unused field holds a filler.
struct HashDefCase {
    const char* text;
    int kind; // CValue kind, or -1 when the evaluation ends with an exception
    std::int32_t number;
    const char* string;
};
} // namespace

TEST(HashDefineEvaluator, ValuesOperatorsAndFailures) {
    // Literals are kept as 32 bits, so 0xFFFFFFFF is -1. Dividing INT_MIN by -1 overflows in C++
    // and can trap, yet here it must give INT_MIN, with remainder 0. A string keeps its escapes as
    // written: the backslash before an inner quote stays in the value.
    const HashDefCase cases[] = {
        {"1 + 2", CValue::kInteger, 3, ""},
        {"-5", CValue::kInteger, -5, ""},
        {"- -5", CValue::kInteger, 5, ""},
        {"-(2 * 3)", CValue::kInteger, -6, ""},
        {"~0", CValue::kInteger, -1, ""},
        {"!3", CValue::kInteger, 0, ""},
        {"2 * 3 < 4", CValue::kInteger, 0, ""},
        {"-1 < 2", CValue::kInteger, 1, ""},
        {"1 || 0 && 0", CValue::kInteger, 1, ""}, // && binds tighter than ||
        {"10L", CValue::kInteger, 10, ""},
        {"0x10UL", CValue::kInteger, 16, ""},
        {"017u", CValue::kInteger, 15, ""},
        {"0XffLU", CValue::kInteger, 255, ""},
        {"0xFFFFFFFF", CValue::kInteger, -1, ""},
        {"0x80000000 / -1", CValue::kInteger, INT_MIN, ""},
        {"0x80000000 % -1", CValue::kInteger, 0, ""},
        {"\"abc\"", CValue::kString, 0, "abc"},
        {"L\"wide\"", CValue::kString, 0, "wide"},
        {"\"a\\\"b\"", CValue::kString, 0, "a\\\"b"},
        {"\"\"", CValue::kString, 0, ""},
        {"\n", CValue::kString, 0, ""},
        {"A + B", CValue::kInteger, 3, ""},
        {"CHAIN", CValue::kInteger, 3, ""},
        {"PAREN", CValue::kInteger, 32, ""},
        {"STR", CValue::kString, 0, "text"},
        {"defined A", CValue::kInteger, 1, ""},
        {"defined(NOPE)", CValue::kInteger, 0, ""},
        {"NOPE", CValue::kInvalid, 0, ""},
        {"NOPE + 1", CValue::kInvalid, 0, ""},
        {"NOPE / 0", CValue::kInvalid, 0, ""}, // no division when an operand is invalid
        {"SELF", -1, 0, ""},
        {"LOOP1", -1, 0, ""},
        {"1 / 0", -1, 0, ""},
        {"1 % (A - 1)", -1, 0, ""},
        {"1 ; 2", -1, 0, ""}, // tokens that no rule uses
        {"[1]", -1, 0, ""},
        {"1, 2", -1, 0, ""},
        {"", -1, 0, ""},
        {"\"open", -1, 0, ""},
    };
    CTestApp app;
    const CDefineMap defines = TestDefines();
    for (const HashDefCase& c : cases) {
        SCOPED_TRACE(c.text);
        CValue value;
        std::string error;
        bool ok = EvaluateHashDefine(CAppRun(), c.text, &defines, false, value, &error);
        // A failing row needs both the false result and a text saying why; the value is not looked
        // at after that.
        if (c.kind < 0) {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(error.empty());
            continue;
        }
        // Rows of kind kInvalid pass through here too: an unknown name such as NOPE is a
        // successful evaluation with an invalid value, not a failure.
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(value.GetKind(), c.kind);
        if (c.kind == CValue::kInteger) {
            EXPECT_EQ(value.GetInt(), c.number);
        } else if (c.kind == CValue::kString) {
            EXPECT_EQ(value.GetString(), c.string);
        }
    }
}

TEST(HashDefineEvaluator, DivisionByZeroNamesTheDivisorsLine) {
    CValue value;
    std::string error;
    EXPECT_FALSE(EvaluateHashDefine(CAppRun(), "1 + \\\n(2 % 0)", nullptr, false, value, &error));
    EXPECT_EQ(error, "Divide by 0 error on line 2");
    // Used directly, the evaluator throws on a zero divisor; EvaluateHashDefine instead returns
    // false and hands over the same kind of message as text.
    try {
        CAppRun run;
        CHashDefEvaluator evaluator(run, "4 / 0", nullptr, false);
        evaluator.Parse();
        FAIL() << "no exception";
    } catch (const CParseKitException& e) {
        EXPECT_EQ(e.GetErrorNumber(), 65537);
        EXPECT_EQ(e.GetText(), "Divide by 0 error on line 1");
    }
}

TEST(HashDefineEvaluator, SelfReferenceEndsWithOneFailureAndNoFlood) {
    CTestApp app;
    const CDefineMap defines = TestDefines();
    CValue value;
    std::string error;
    // Reporting is switched on here, and the pane must stay empty all the same: the cycle is told
    // to the caller through the error text alone.
    EXPECT_FALSE(EvaluateHashDefine(CAppRun(), "LOOP1", &defines, true, value, &error));
    EXPECT_FALSE(value.IsValid());
    EXPECT_NE(error.find("refers to itself"), std::string::npos);
    EXPECT_TRUE(app.output.Texts(OutputPane::ParseErrors).empty());
}

// Names built of names twice over (D1 = D0 + D0, D2 = D1 + D1, ...) take as many evaluations as there
// are names, not two to the power of their levels: thirty levels answer at once. How deeply names may
// nest is the same whether a name was met before or not.
TEST(HashDefineEvaluator, NamesBuiltOfNamesTwiceOverAreEvaluatedOnce) {
    CDefineMap defines{{"D0", "1"}};
    // Each level doubles the one below, so D30 is 2 to the power of 30, or 1073741824. That is the
    // last level that fits a signed 32-bit integer; a D31 would overflow.
    for (int level = 1; level <= 30; ++level) {
        const std::string below = "D" + std::to_string(level - 1);
        defines["D" + std::to_string(level)] = "(" + below + " + " + below + ")";
    }
    CValue value;
    ASSERT_TRUE(EvaluateHashDefine(CAppRun(), "D30", &defines, false, value));
    EXPECT_EQ(value.GetInt(), 1 << 30);
    std::int32_t condition = 0;
    // The condition evaluator is a separate parser, so the same deep names are run through it as
    // well.
    ASSERT_TRUE(EvaluateCondition(CAppRun(), "D30 == 1073741824 && D29 < D30", defines, condition));
    EXPECT_EQ(condition, 1);

    // A chain of 64 names nests as deeply as names may: met first on its own, a name from its middle
    // is still refused where the chain would go deeper.
    CDefineMap chain{{"C0", "7"}};
    for (int level = 1; level <= 64; ++level)
        chain["C" + std::to_string(level)] = "C" + std::to_string(level - 1);
    // C63 runs through 64 names down to C0 and is accepted; C64 runs through 65 and is refused.
    // The limit lies exactly between them.
    ASSERT_TRUE(EvaluateHashDefine(CAppRun(), "C63", &chain, false, value));
    EXPECT_EQ(value.GetInt(), 7);
    EXPECT_FALSE(EvaluateHashDefine(CAppRun(), "C64", &chain, false, value));
    // C32 is evaluated first and is shallow enough. If its known value were then reused without
    // regard to its depth, C64 would only go down through the 32 names from C64 to C33 and would
    // wrongly be accepted.
    chain["TOP"] = "C32 + C64";
    EXPECT_FALSE(EvaluateHashDefine(CAppRun(), "TOP", &chain, false, value));
}

// Each lexer has its own name table. Numbers outside it must give a fixed text instead of reading
// past its end, and the negative numbers for end of input and error have names of their own.
TEST(HashDefineEvaluator, TokenNames) {
    EXPECT_STREQ(CExprLexer::GetTokenName(hdStringLiteral), "STRINGliteral");
    EXPECT_STREQ(CExprLexer::GetTokenName(hdOrOr), "OROR");
    EXPECT_STREQ(CExprLexer::GetTokenName(-2), "%error");
    EXPECT_STREQ(CExprLexer::GetTokenName(40), "SSLexTokenNotFound");
    EXPECT_STREQ(CIfExprLexer::GetTokenName(ifDefined), "defined");
    EXPECT_STREQ(CIfExprLexer::GetTokenName(-1), "eof");
    EXPECT_STREQ(CIfExprLexer::GetTokenName(29), "SSLexTokenNotFound");
}

TEST(DefineText, EvaluatesThroughTheGivenEvaluator) {
    CTestApp app;
    CAppRun run;
    CHashDefDefineEvaluator evaluator(run);
    const CDefineMap defines = TestDefines();
    // The result is text in its final form: integers in decimal, so HEX gives 16, and strings
    // without quotes. ICON and rcdata are no entries of the map, yet come back as resource type
    // names in capitals, while the unknown NOPE gives an empty text.
    EXPECT_EQ(EvaluateDefineText(CAppRun(), evaluator, "1 + 2", defines), "3");
    EXPECT_EQ(EvaluateDefineText(CAppRun(), evaluator, "PAREN", defines), "32");
    EXPECT_EQ(EvaluateDefineText(CAppRun(), evaluator, "HEX", defines), "16");
    EXPECT_EQ(EvaluateDefineText(CAppRun(), evaluator, "STR", defines), "text");
    EXPECT_EQ(EvaluateDefineText(CAppRun(), evaluator, "ICON", defines), "ICON");
    EXPECT_EQ(EvaluateDefineText(CAppRun(), evaluator, "rcdata", defines), "RCDATA");
    EXPECT_EQ(EvaluateDefineText(CAppRun(), evaluator, "NOPE", defines), "");
    EXPECT_EQ(EvaluateDefineText(CAppRun(), evaluator, "-7", defines), "-7");
    EXPECT_TRUE(app.output.Texts(OutputPane::ParseErrors).empty());

    // A failure is reported only when a piece is given, at the piece.
    EXPECT_EQ(EvaluateDefineText(CAppRun(), evaluator, "1 / 0", defines), "");
    EXPECT_TRUE(app.output.Texts(OutputPane::ParseErrors).empty());
    CTextPiece piece;
    piece.SetText("1 / 0");
    EXPECT_EQ(EvaluateDefineText(CAppRun(), evaluator, "1 / 0", defines, &piece), "");
    const auto texts = app.output.Texts(OutputPane::ParseErrors);
    // Exactly one text also shows that the same failure without a piece, just above, wrote
    // nothing.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0],
              "Note: The expression 1 / 0 could not be evaluated! - Divide by 0 error on line 1.\n");
}

TEST(DefineText, PredefinedMacrosKeepExistingEntries) {
    CDefineMap defines{{"WINVER", "0x0500"}};
    AddPredefinedRcMacros(defines);
    // One entry was there and six are added. The size has to be checked before the lookups below,
    // because operator[] on a map inserts a missing name and an absent WIN32 would then read as
    // empty.
    EXPECT_EQ(defines.size(), 7u);
    EXPECT_EQ(defines["WINVER"], "0x0500");
    EXPECT_EQ(defines["_MSC_VER"], "1100");
    EXPECT_EQ(defines["_MFC_VER"], "0x0421");
    EXPECT_EQ(defines["_M_IX86"], "500");
    EXPECT_EQ(defines.count("RC_INVOKED"), 1u);
    EXPECT_EQ(defines["WIN32"], "");
    EXPECT_EQ(defines["_WIN32"], "");
    std::int32_t value = 0;
    EXPECT_TRUE(EvaluateCondition(CAppRun(), "_MSC_VER >= 1100", defines, value));
    EXPECT_EQ(value, 1);
}

// The reduce actions pick their work by production number, so a rule added or moved in a grammar
// would silently run the wrong action. Lengths and a few symbols at known numbers make such a
// shift visible.
TEST(ExpressionGrammars, RuleNumbersAreTheProductionNumbers) {
    const std::string folder = GrammarReportFolder();
    if (folder.empty()) GTEST_SKIP() << "the build did not give the grammar reports";
    // Right-hand-side lengths by production number.
    const std::vector<size_t> condition = {2, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
                                           3, 3, 3, 3, 3, 3, 2, 4, 3, 1, 1, 1, 1, 2, 3, 3, 5};
    // The #define grammar has no productions 30 to 33 (the condition's unary minus, shifts and
    // conditional operator), but a unary minus at 7.
    std::vector<size_t> hashDef(condition.begin(), condition.end() - 4);
    // The insertion moves every later production up by one: PLUS goes from 7 to 8, and the string
    // rule added next becomes number 31.
    hashDef.insert(hashDef.begin() + 7, 2);
    hashDef.push_back(3); // string
    for (auto [name, lengths] : {std::pair{"condexpr", condition}, std::pair{"hdefexpr", hashDef}}) {
        SCOPED_TRACE(name);
        auto rules = ReadGrammarReport(folder + "/" + name + ".output");
        // The loop and the fixed indexes below rely on this size, so a mismatch stops the test.
        ASSERT_EQ(rules.size(), lengths.size());
        for (size_t i = 0; i < rules.size(); ++i) {
            EXPECT_EQ(rules[i].number, static_cast<int>(i));
            EXPECT_EQ(rules[i].rhs.size(), lengths[i]) << "production " << i;
        }
        EXPECT_EQ(rules[0].lhs, "$accept");
        EXPECT_EQ(rules[1].lhs, "line");
        EXPECT_EQ(rules[2].rhs[0], "EOL");
        EXPECT_EQ(rules[5].rhs[0], "TILDE");
        EXPECT_EQ(rules.back().lhs, "e");
    }
    // The operator order of the binary productions.
    auto rules = ReadGrammarReport(folder + "/condexpr.output");
    const char* ops[] = {"PLUS", "MINUS", "STAR", "SLASH",   "PERCENT", "AMP", "PIPE",   "CARET",
                         "EQ",   "NE",    "LESS", "GREATER", "LE",      "GE",  "ANDAND", "OROR"};
    // The sixteen binary operators are productions 7 to 22 of the condition grammar, the operator
    // being the middle symbol of each.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(rules[7 + i].rhs[1], ops[i]);
    auto hdef = ReadGrammarReport(folder + "/hdefexpr.output");
    EXPECT_EQ(rules[31].rhs[1], "SHL");
    EXPECT_EQ(rules[32].rhs[1], "SHR");
    EXPECT_EQ(rules[33].rhs[1], "QUESTION");
    EXPECT_EQ(hdef[7].rhs[0], "MINUS");
    EXPECT_EQ(hdef[8].rhs[1], "PLUS");
    EXPECT_EQ(hdef[31].rhs[0], "STRINGstart");
}

namespace {
// The branch the C preprocessor takes for `#if expression` with the given #define lines: "yes" or "no".
std::string CppBranch(const std::string& cpp, const std::string& defines, const std::string& expression,
                      const CTempDir& dir) {
    const std::string path = dir.Path() + "/cond.h";
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before cpp reads it. Each call overwrites the file of the last one.
    std::ofstream(path) << defines << "#if " << expression << "\nyes\n#else\nno\n#endif\n";
    ToolRun run = RunWithTimeout({cpp, "-P", path}, 30);
    // The text "error" equals neither branch, so an expression cpp rejects fails the caller's
    // comparison.
    if (run.exitCode != 0) return "error";
    return run.out.find("yes") != std::string::npos ? "yes" : "no";
}
} // namespace

// Conditions as real scripts write them: the value, and the branch the C preprocessor takes both for
// the expression and for the expression compared with that value.
TEST(ConditionEvaluator, AgreesWithTheCPreprocessor) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Many rows give another value if precedence slips. 1 | 2 ^ 3 & 4 is 1 | (2 ^ (3 & 4)) = 1 | 2
    // = 3; 6 & 3 == 3 is 6 & 1 = 0; 1 << 2 + 1 is 1 << 3 = 8. Division goes towards zero, so -7 /
    // 2 is -3 and -7 % 2 is -1.
    const Case cases[] = {
        {"VER == 1 || VER == 2", 1},
        {"VER == 1 || VER == 3", 0},
        {"X >= 1 && Y", 0},
        {"X >= 1 && !Y", 1},
        {"-1", -1},
        {"- -1", 1},
        {"-X + 3", 1},
        {"!X", 0},
        {"!!X", 1},
        {"~X + 1", -2},
        {"2 * 3 < 4", 0},
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"10 - 4 - 3", 3},
        {"100 / 10 / 5", 2},
        {"7 % 4 * 2", 6},
        {"1 | 2 ^ 3 & 4", 3},
        {"6 & 3 == 3", 0},
        {"1 < 2 == 1", 1},
        {"3 > 2 > 1", 0},
        {"0 || 1 && 0", 0},
        {"1 || 0 && 0", 1},
        {"X == 2 && Y == 0 || VER > 5", 1},
        {"-7 / 2", -3},
        {"-7 % 2", -1},
        {"defined X && defined(VER)", 1},
        {"defined NOTSET || !defined(NOTSET)", 1},
        {"!defined X", 0},
        {"VER >= 2 && VER < 0x10", 1},
        {"0x10 - 010", 8},
        {"1 << 4", 16},
        {"X << 3 >> 1", 8},
        {"1 << 2 + 1", 8},
        {"16 >> 2 < 5", 1},
        {"-16 >> 2", -4},
        {"X ? 5 : 6", 5},
        {"Y ? 5 : X ? 7 : 8", 7},
        {"1 ? 2 : 3 ? 4 : 5", 2},
        {"Y || 0 ? 1 : 2", 2},
        {"NOTAMACRO", 0},
        {"NOTAMACRO + 3", 3},
        {"!NOTAMACRO && X", 1},
        {"FLAGS & 16", 16},
        {"FLAGS ? FLAGS >> 4 : 9", 1},
    };
    CTestApp app;
    const CDefineMap defines = {{"VER", "2"}, {"X", "2"}, {"Y", "0"}, {"FLAGS", "(1 << 4)"}};
    // These lines must say the same as the map above, or the two sides would judge different
    // macros.
    const std::string defineLines = "#define VER 2\n#define X 2\n#define Y 0\n#define FLAGS (1 << 4)\n";
    const std::string cpp = FindTool("cpp");
    CTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::int32_t value = 12345;
        ASSERT_TRUE(EvaluateCondition(CAppRun(), c.text, defines, value));
        EXPECT_EQ(value, c.value);
        if (cpp.empty()) continue;
        EXPECT_EQ(CppBranch(cpp, defineLines, c.text, dir), value != 0 ? "yes" : "no");
        // The branch alone tells only zero from nonzero; comparing with the value pins it down.
        // The parentheses are needed because == binds tighter than &: FLAGS & 16 == 16 would be 16
        // & 1 = 0.
        EXPECT_EQ(
            CppBranch(cpp, defineLines, std::string("(") + c.text + ") == " + std::to_string(c.value), dir),
            "yes");
    }
    // The skip stands after the loop so that the table has been checked in full even without cpp.
    if (cpp.empty()) GTEST_SKIP() << "cpp is not installed: the values were checked against the table only";
}

// A value computed from names in C order: a #define that is itself a condition.
TEST(ConditionEvaluator, NamesDefinedAsConditionsFollowTheSameOrder) {
    CTestApp app;
    // VER_OK is 0 || 1 = 1, and NEG * 2 is -8, which is below -7.
    const CDefineMap defines = {{"VER", "2"}, {"VER_OK", "VER == 1 || VER == 2"}, {"NEG", "-4"}};
    std::int32_t value = 0;
    ASSERT_TRUE(EvaluateCondition(CAppRun(), "VER_OK", defines, value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(EvaluateCondition(CAppRun(), "NEG * 2 < -7", defines, value));
    EXPECT_EQ(value, 1);
}
