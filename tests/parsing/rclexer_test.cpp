#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "model/pathfuncs.h"
#include "parsing/script/parseexceptions.h"
#include "parsing/script/rclexer.h"
#include "parsing/script/rctokensource.h"
#include "tests/parsing/lexdump.h"
#include "tests/support/apprun.h"
#include "tests/support/fakes.h"

namespace {

struct Tok {
    int token;
    std::string text;
};

// Tokens of a script as (number, text) pairs.
// Tokens of a script as (number, text) pairs; include directives are skipped as a parser does.
std::vector<Tok> Lex(const std::string& script) {
    CAppRun run;
    CRCLexer lexer(run);
    CRCTokenSource source(lexer, CRCInput::FromText(script, "t.rc"));
    std::vector<Tok> out;
    SkippingIncludes(lexer, source, [&](const CRCLexeme& l) { out.push_back({l.token, l.text}); });
    return out;
}

std::vector<int> Numbers(const std::vector<Tok>& toks) {
    std::vector<int> out;
    for (const Tok& t : toks)
        out.push_back(t.token);
    return out;
}

std::vector<std::string> ParseErrors(const CTestApp& app) {
    return app.output.Texts(OutputPane::ParseErrors);
}

const char* kGoldenFixtures[] = {"lex_statements", "lex_stringtable", "lex_menu",  "lex_dialog",
                                 "lex_version",    "lex_dlginit",     "lex_errors"};

} // namespace

TEST(RCTokens, TableFileMatchesTheGeneratedHeaderAndTheNames) {
    std::ifstream in(TRAMVIK_RC_TOKEN_TABLE);
    ASSERT_TRUE(in) << TRAMVIK_RC_TOKEN_TABLE;
    std::map<int, std::string> fromFile;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        ASSERT_NE(t2, std::string::npos) << line;
        fromFile[std::stoi(line.substr(0, t1))] = line.substr(t2 + 1);
    }
    EXPECT_EQ(fromFile.size(), std::size(kRCTokenTable));
    for (const RCTokenInfo& info : kRCTokenTable) {
        EXPECT_EQ(fromFile[info.number], info.name) << info.number;
        EXPECT_STREQ(CRCLexer::GetTokenName(info.number), info.name);
    }
    // A few that syntax messages show as they are.
    EXPECT_STREQ(CRCLexer::GetTokenName(-1), "eof");
    EXPECT_STREQ(CRCLexer::GetTokenName(-2), "%error");
    EXPECT_STREQ(CRCLexer::GetTokenName(40), "\" (start quote)");
    EXPECT_STREQ(CRCLexer::GetTokenName(242), "\"\\000\"");
    EXPECT_STREQ(CRCLexer::GetTokenName(247), " ");
    EXPECT_STREQ(CRCLexer::GetTokenName(160), "BEGIN (in VersionInfo)");
    EXPECT_STREQ(CRCLexer::GetTokenName(2), "SSLexTokenNotFound");
    EXPECT_STREQ(CRCLexer::GetTokenName(500), "SSLexTokenNotFound");
    EXPECT_EQ(RCT_ID, 1);
    EXPECT_EQ(RCT_TOOLBAR_END, 175);
    EXPECT_EQ(RCT_0X00XX, 245);
}

// Golden dumps: set TRAMVIK_UPDATE_GOLDEN=1 to rewrite them after a deliberate change.
TEST(RCLexer, GoldenTokenDumpsTouchEveryMode) {
    CTestApp app;
    std::bitset<lmModeCount> modes;
    bool update = std::getenv("TRAMVIK_UPDATE_GOLDEN") != nullptr;
    for (const char* name : kGoldenFixtures) {
        std::string script = ReadFileBytes(FixturePath(std::string("rc/") + name + ".rc"));
        app.output.rows.clear();
        std::string dump = DumpTokens(script, name, &modes);
        for (const std::string& e : ParseErrors(app))
            dump += "! " + EscapeDumpText(e) + "\n";
        std::string goldenPath = FixturePath(std::string("rc/") + name + ".tokens");
        if (update) WriteFileBytes(goldenPath, dump);
        EXPECT_EQ(dump, ReadFileBytes(goldenPath)) << name;
    }
    // Modes 4 and 35 are never entered by a token of their own.
    for (int m = 0; m < lmModeCount; ++m) {
        if (m != lmSkippedCondition && m != lmBlankToken) {
            EXPECT_TRUE(modes.test(static_cast<size_t>(m))) << "mode " << m << " not touched";
        }
    }
}

TEST(RCLexer, ModesEnteredOnlyDirectly) {
    CTestApp app;
    CAppRun run;
    CRCLexer lexer(run);
    auto input = CRCInput::FromText("ab\n#if X\nEND }\n#endif\n#endif\nZ");
    lexer.SetInput(input.get());
    lexer.PushMode(lmBlankToken);
    CRCLexemePtr l = lexer.NextLexeme();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->token, RCT_BLANK);
    EXPECT_EQ(l->text, "a");
    lexer.ReplaceMode(lmSkippedCondition);
    // The skipped conditional block swallows everything up to its #endif, a nested #if included.
    l = lexer.NextLexeme();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->token, RCT_ID);
    EXPECT_EQ(l->text, "Z");
    EXPECT_EQ(l->line, 6);
    EXPECT_TRUE(ParseErrors(app).empty());
}

TEST(RCLexer, CarriageReturnsAndByteOrderMarkCountAsInTextMode) {
    CTestApp app;
    std::string lf = ReadFileBytes(FixturePath("rc/lex_dialog.rc"));
    std::string crlf = "\xEF\xBB\xBF";
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(DumpTokens(crlf, "crlf"), DumpTokens(lf, "lf"));
    EXPECT_TRUE(ParseErrors(app).empty());
    // A lone carriage return ends a line, as it does for text pieces (files of old Macintosh systems).
    EXPECT_EQ(DumpTokens("A B \"x\ry\"\rC D\r", "cr"), DumpTokens("A B \"x\ny\"\nC D\n", "lf"));
}

TEST(RCLexer, InputCountsTheLinesOfItsFileAsTheFileReaderDoes) {
    CTestApp app;
    CTempDir dir;
    const char* cases[] = {"x",
                           "x\n",
                           "x\r\ny\r\n",
                           "x\ry\r",
                           "\n\n\n",
                           "a\nb",
                           "\xEF\xBB\xBF"
                           "a\r\nb"};
    for (const char* bytes : cases) {
        const std::string path = dir.File("lines.rc");
        WriteFileBytes(path, bytes);
        EXPECT_EQ(CRCInput::FromFile(path)->GetFileLineCount(), CountFileLines(CAppRun(), path)) << bytes;
    }
}

TEST(RCLexer, PositionsCountBytesAndTabs) {
    CAppRun run;
    CRCLexer lexer(run);
    CRCTokenSource source(lexer, CRCInput::FromText("\tIDD_X\tDIALOG 0\n  \"\xE4\xBD\xA0\" ", "p.rc"));
    CRCLexemePtr id = source.Next();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->line, 1);
    EXPECT_EQ(id->column, 2);
    EXPECT_EQ(id->endColumn, 7);
    CRCLexemePtr dialog = source.Next();
    EXPECT_EQ(dialog->token, RCT_DIALOG);
    EXPECT_EQ(dialog->column, 8);
    EXPECT_EQ(dialog->text, "DIALOG ");
    EXPECT_EQ(source.Next()->token, RCT_NUMBER);
    CRCLexemePtr quote = source.Next();
    EXPECT_EQ(quote->token, RCT_START_QUOTE);
    EXPECT_EQ(quote->line, 2);
    EXPECT_EQ(quote->column, 3);
    CRCLexemePtr text = source.Next();
    EXPECT_EQ(text->token, RCT_TEXT);
    EXPECT_EQ(text->column, 4);
    EXPECT_EQ(text->endColumn, 7); // three bytes, three characters
}

TEST(RCLexer, StatementShapes) {
    CTestApp app;
    // A name, DIALOGEX and four numbers: ID, DIALOG and the dialog header's tokens.
    EXPECT_EQ(Numbers(Lex("IDD_A DIALOGEX 0, 0, 10, 20\n")),
              (std::vector<int>{RCT_ID, RCT_DIALOG, RCT_NUMBER, RCT_COMMA, RCT_NUMBER, RCT_COMMA, RCT_NUMBER,
                                RCT_COMMA, RCT_NUMBER}));
    // A name, BITMAP and a quoted file name.
    EXPECT_EQ(Numbers(Lex("IDB_A BITMAP \"a.bmp\"\n")),
              (std::vector<int>{RCT_ID, RCT_RESOURCE_TYPE, RCT_START_QUOTE, RCT_TEXT, RCT_END_QUOTE}));
    // MENUITEM SEPARATOR gives nothing; a MENUITEM with text, comma and name gives all of them.
    EXPECT_EQ(Numbers(Lex("M MENU\nBEGIN\nMENUITEM SEPARATOR\nMENUITEM \"a\", ID_A\nEND\n")),
              (std::vector<int>{RCT_ID, RCT_MENU, RCT_BEGIN_MENU, RCT_MENUITEM, RCT_START_QUOTE, RCT_TEXT,
                                RCT_END_QUOTE, RCT_COMMA, RCT_IDENTIFIER, RCT_END_MENU}));
    // A doubled quote stays in one text; the line end cuts a quoted text except in a string table.
    auto toks = Lex("D DIALOG 0,0,1,1\nCAPTION \"a \"\"b\"\" c\"\nBEGIN\nLTEXT \"cut\nEND\n");
    EXPECT_EQ(toks[11].token, RCT_TEXT);
    EXPECT_EQ(toks[11].text, "a \"\"b\"\" c");
    EXPECT_EQ(toks[16].text, "cut");
    EXPECT_EQ(toks[17].token, RCT_LINE_BREAK);
    // An escaped backslash before the closing quote does not escape the quote.
    toks = Lex("M MENU\nBEGIN\nMENUITEM \"Zoom\\tCtrl+\\\\\", ID_Z\nEND\n");
    EXPECT_EQ(toks[5].text, "Zoom\\tCtrl+\\\\");
    EXPECT_EQ(toks[6].token, RCT_END_QUOTE);
    toks = Lex("STRINGTABLE\nBEGIN\n1 \"two\nlines\"\nEND\n");
    EXPECT_EQ(toks[4].text, "two\nlines");
    EXPECT_EQ(toks[6].token, RCT_END_STRINGTABLE);
    // "#", two blanks and define is a directive; the same word in capitals is not.
    EXPECT_EQ(Lex("#  define A 1\n")[0].token, RCT_DEFINE);
    EXPECT_EQ(Lex("#DEFINE A 1\n").size(), 3u); // "#" is rejected, then DEFINE, A and 1 make words
    // ";" and a blank start a comment, ";" and a letter a word.
    EXPECT_TRUE(Lex("; comment\n").empty());
    EXPECT_EQ(Lex(";word\n")[0].token, RCT_ID);
    // A keyword needs its blank: at the very end of the file it is a word.
    EXPECT_EQ(Numbers(Lex("S STRINGTABLE")), (std::vector<int>{RCT_ID, RCT_RESOURCE_TYPE}));
}

// The tokens of dialog bodies, menu bodies, string tables and their texts are read by the rules that
// match the longest text from their first byte: names that begin like keywords, numbers of each form,
// doubled and adjacent quotes, a backslash at a line end.
TEST(RCLexer, BodyTokensAreTheLongestMatchOfTheirMode) {
    CTestApp app;
    struct Case {
        const char* script;
        std::vector<Tok> body; // the tokens after the statement's head
    };
    const Case cases[] = {
        {"D DIALOG 0,0,1,1\nBEGIN\nLTEXT_X state3_ LTEXT \"a\",ID_A|0x1Fu,077,09,12L,0x\nEND\n",
         {{RCT_IDENTIFIER, "LTEXT_X"},
          {RCT_IDENTIFIER, "state3_"},
          {RCT_DIALOG_ITEM, "LTEXT "},
          {RCT_START_QUOTE, "\""},
          {RCT_TEXT, "a"},
          {RCT_END_QUOTE, "\""},
          {RCT_COMMA, ","},
          {RCT_IDENTIFIER, "ID_A"},
          {RCT_OPERATOR, "|"},
          {RCT_NUMBER, "0x1Fu"},
          {RCT_COMMA, ","},
          {RCT_NUMBER, "077"},
          {RCT_COMMA, ","},
          {RCT_NUMBER, "0"},
          {RCT_NUMBER, "9"},
          {RCT_COMMA, ","},
          {RCT_NUMBER, "12L"},
          {RCT_COMMA, ","},
          {RCT_NUMBER, "0"},
          {RCT_IDENTIFIER, "x"},
          {RCT_END_DIALOG, "END"}}},
        {"D DIALOG 0,0,1,1\nBEGIN\nLTEXT \"a\\\nEND\n",
         {{RCT_DIALOG_ITEM, "LTEXT "},
          {RCT_START_QUOTE, "\""},
          {RCT_TEXT, "a\\"},
          {RCT_LINE_BREAK, "\n"},
          {RCT_END_DIALOG, "END"}}},
        {"STRINGTABLE\nBEGIN\nIDS_A, \"x\"\"y\" \"z\"\n2 . \"w\"\nEND\n",
         {{RCT_IDENTIFIER, "IDS_A"},
          {RCT_START_QUOTE, "\""},
          {RCT_TEXT, "x\"\"y\" \"z"},
          {RCT_END_QUOTE, "\""},
          {RCT_NUMBER, "2"},
          {RCT_START_QUOTE, "\""},
          {RCT_TEXT, "w"},
          {RCT_END_QUOTE, "\""},
          {RCT_END_STRINGTABLE, "END"}}},
        {"M MENU\nBEGIN\nMENUITEM \"a\", ID_A\nMENUITEM_X\nEND\n",
         {{RCT_MENUITEM, "MENUITEM "},
          {RCT_START_QUOTE, "\""},
          {RCT_TEXT, "a"},
          {RCT_END_QUOTE, "\""},
          {RCT_COMMA, ","},
          {RCT_IDENTIFIER, "ID_A"},
          {RCT_IDENTIFIER, "MENUITEM_X"},
          {RCT_END_MENU, "END"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::vector<Tok> all = Lex(c.script);
        ASSERT_GE(all.size(), c.body.size());
        const std::vector<Tok> body(all.end() - static_cast<std::ptrdiff_t>(c.body.size()), all.end());
        EXPECT_EQ(Numbers(body), Numbers(c.body));
        for (std::size_t i = 0; i < body.size(); ++i)
            EXPECT_EQ(body[i].text, c.body[i].text) << i;
    }
    // Positions go on over the tokens and the string table's commas.
    CAppRun run;
    CRCLexer lexer(run);
    CRCTokenSource source(lexer,
                          CRCInput::FromText("STRINGTABLE\nBEGIN\n  7,\t\"ab\"\n IDS_B , \"c\"\nEND\n"));
    std::vector<CRCLexemePtr> lexemes;
    while (CRCLexemePtr lexeme = source.Next())
        lexemes.push_back(lexeme);
    ASSERT_EQ(lexemes.size(), 11u);
    const int expected[][3] = {{2, 3, 3}, {3, 3, 6}, {4, 3, 7}, {5, 3, 9}, {6, 4, 2}, {7, 4, 10}, {10, 5, 1}};
    for (const auto& [index, line, column] : expected) {
        EXPECT_EQ(lexemes[static_cast<std::size_t>(index)]->line, line) << index;
        EXPECT_EQ(lexemes[static_cast<std::size_t>(index)]->column, column) << index;
    }
}

TEST(RCLexer, SkippedBlocksIgnoreEndInsideNames) {
    CTestApp app;
    // A tool bar's body and a VarFileInfo block give nothing but TOOLBAR_END and VARFILEINFO.
    EXPECT_EQ(
        Numbers(
            Lex("T TOOLBAR 16, 15\nBEGIN\n BUTTON ID_FILE_SEND\n BUTTON IDEND\n \"END\"\nEND\nX Y \"z\"\n")),
        (std::vector<int>{RCT_ID, RCT_TOOLBAR, RCT_TOOLBAR_END, RCT_ID, RCT_RESOURCE_TYPE, RCT_START_QUOTE,
                          RCT_TEXT, RCT_END_QUOTE}));
    EXPECT_EQ(Numbers(Lex("V VERSIONINFO\nBEGIN\nBLOCK \"VarFileInfo\"\nBEGIN\nVALUE \"Translation\", 0x409, "
                          "1200\nEND\nEND\n")),
              (std::vector<int>{RCT_ID, RCT_VERSIONINFO, RCT_BEGIN_VERSIONINFO, RCT_BLOCK, RCT_VARFILEINFO,
                                RCT_END_IN_VERSIONINFO}));
    // The body of an accelerator table is skipped up to its own END.
    EXPECT_EQ(Numbers(Lex("A ACCELERATORS\nBEGIN\n VK_F1, ID_FILE_SEND, VIRTKEY\nEND\n")),
              (std::vector<int>{RCT_ID, RCT_RESOURCE_TYPE, RCT_BEGIN_USER, RCT_END_USER}));
    EXPECT_TRUE(ParseErrors(app).empty());
}

TEST(RCLexer, LanguageStatementTakesNamesAndNumbers) {
    CTestApp app;
    EXPECT_EQ(Numbers(Lex("LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\nLANGUAGE 9, 1\nX Y Z\n")),
              (std::vector<int>{RCT_ID, RCT_RESOURCE_TYPE, RCT_IDENTIFIER}));
    // In the header of a string table or menu it is skipped too.
    EXPECT_EQ(Numbers(Lex("STRINGTABLE\nLANGUAGE LANG_GERMAN, SUBLANG_GERMAN\nBEGIN\nEND\n"
                          "M MENU\nLANGUAGE 7,1\nBEGIN\nEND\n")),
              (std::vector<int>{RCT_STRINGTABLE, RCT_BEGIN_STRINGTABLE, RCT_END_STRINGTABLE, RCT_ID, RCT_MENU,
                                RCT_BEGIN_MENU, RCT_END_MENU}));
    EXPECT_TRUE(ParseErrors(app).empty());
}

TEST(RCLexer, RcincludeWithANameEndsTheArgument) {
    CTestApp app;
    EXPECT_EQ(Numbers(Lex("RCINCLUDE OTHER_FILE\nX RCDATA \"d\"\n")),
              (std::vector<int>{RCT_RCINCLUDE, RCT_DEFINED_FILENAME, RCT_ID, RCT_RESOURCE_TYPE,
                                RCT_START_QUOTE, RCT_TEXT, RCT_END_QUOTE}));
    EXPECT_TRUE(ParseErrors(app).empty());
}

TEST(RCLexer, UnexpectedCharactersAreReportedAndTheTwentyFirstAborts) {
    {
        CTestApp app;
        auto toks = Lex("D DIALOG 0,0,1,1\nBEGIN\n" + std::string(20, '@') + "\nEND\n");
        EXPECT_EQ(toks.back().token, RCT_END_DIALOG);
        auto errors = ParseErrors(app);
        ASSERT_EQ(errors.size(), 20u);
        EXPECT_EQ(errors[0], "Error: Unexpected character: @\n");
        ASSERT_EQ(app.output.rows.size(), 20u);
        EXPECT_EQ(app.output.rows[0].location.value_or(""), "line 3, column 1 in t.rc");
    }
    {
        CTestApp app;
        try {
            Lex("D DIALOG 0,0,1,1\nBEGIN\n" + std::string(21, '@') + "\nEND\n");
            FAIL() << "no abort";
        } catch (const CParseKitException& e) {
            EXPECT_STREQ(e.what(),
                         "SSLex0105e: Invalid token, Line 3, Offset 21, Too many errors - aborting!");
        }
        auto errors = ParseErrors(app);
        ASSERT_EQ(errors.size(), 22u);
        EXPECT_EQ(errors[20], "Error: Unexpected character: @\n");
        EXPECT_EQ(errors[21],
                  "Note: Aborting parsing of this file. More than 20 unexpected character error(s).");
        EXPECT_FALSE(app.output.rows[21].location.has_value());
    }
}

TEST(RCLexer, CorpusScriptsHaveNoUnexpectedCharacters) {
    std::string corpus = CorpusFolder();
    if (corpus.empty()) GTEST_SKIP() << "corpus folder not found";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".rc" && ext != ".ver" && ext != ".h")) continue;
        CTestApp app;
        CAppRun run;
        CRCLexer lexer(run);
        CRCTokenSource source(lexer, CRCInput::FromFile(entry.path().string()));
        int tokens = 0, lineBreaks = 0;
        while (CRCLexemePtr l = source.Next()) {
            ++tokens;
            lineBreaks += l->token == RCT_LINE_BREAK;
        }
        EXPECT_EQ(lineBreaks, 0) << entry.path(); // no quoted text of these scripts is cut
        EXPECT_TRUE(ParseErrors(app).empty()) << entry.path() << ": " << ParseErrors(app).front();
        EXPECT_EQ(lexer.GetModes(), std::vector<int>{lmStatement}) << entry.path();
        EXPECT_GT(tokens, 0);
        ++files;
    }
    EXPECT_GE(files, 3);
}

// A parser's use of the token source: after an include directive and its look-ahead, the included file
// is entered; the look-ahead comes back, in its own mode, when the file ends.
TEST(RCTokenSource, IncludedFilesAreLexedInPlace) {
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("main.rc"),
                   "STRINGTABLE\nBEGIN\n#include \"strings.inc\"\n  2 \"two\"\nEND\n"
                   "#include \"dlg.inc\"\nIDD_X DIALOG 0,0,1,1\nBEGIN\nEND\n#include <last.inc>");
    WriteFileBytes(dir.File("strings.inc"), "  1 \"one\"\r\n");
    WriteFileBytes(dir.File("dlg.inc"), "#define A 1\nIDD_Y DIALOG 0,0,2,2\nBEGIN\nEND\n");
    WriteFileBytes(dir.File("last.inc"), "IDR_Z RCDATA \"z\"\n");
    CAppRun run;
    CRCLexer lexer(run);
    CRCTokenSource source(lexer, CRCInput::FromFile(dir.File("main.rc")));
    std::vector<std::string> seen;
    std::string name;
    bool directiveDone = false;
    CRCLexemePtr l = source.Next();
    while (l) {
        if (directiveDone) {
            directiveDone = false;
            l = source.PushInclude(CRCInput::FromFile(dir.File(name)), l);
            if (!l) break;
        }
        seen.push_back(std::to_string(l->token) + ":" + l->text + "@" + std::to_string(l->line) + ":" +
                       std::to_string(l->column));
        if (lexer.IsIncludePending() && l->token == RCT_FILENAME) name = l->text;
        if (lexer.IsIncludePending() && (l->token == RCT_END_QUOTE || l->token == RCT_GREATER))
            directiveDone = true;
        l = source.Next();
    }
    std::vector<std::string> expected = {
        "6:STRINGTABLE\n@1:1", "86:BEGIN\n@2:1", "11:#include@3:1", "40:\"@3:10", "64:strings.inc@3:11",
        "63:\"@3:22",
        // strings.inc, in the string table's mode
        "31:1@1:3", "40:\"@1:5", "185:one@1:6", "63:\"@1:9",
        // the look-ahead of the directive
        "31:2@4:3", "40:\"@4:5", "185:two@4:6", "63:\"@4:9", "87:END@5:1", "11:#include@6:1", "40:\"@6:10",
        "64:dlg.inc@6:11", "63:\"@6:18",
        // dlg.inc starts at a statement start although the look-ahead IDD_X is an ID
        "9:#define@1:1", "30:A@1:9", "196:1@1:11", "193:\n@1:12", "1:IDD_Y@2:1", "24:DIALOG @2:7",
        "31:0@2:14", "105:,@2:15", "31:0@2:16", "105:,@2:17", "31:2@2:18", "105:,@2:19", "31:2@2:20",
        "117:BEGIN\n@3:1", "145:END@4:1",
        // IDD_X resumes in the mode it asked for: DIALOG is a keyword
        "1:IDD_X@7:1", "24:DIALOG @7:7", "31:0@7:14", "105:,@7:15", "31:0@7:16", "105:,@7:17", "31:1@7:18",
        "105:,@7:19", "31:1@7:20", "117:BEGIN\n@8:1", "145:END@9:1", "11:#include@10:1", "61:<@10:10",
        "64:last.inc@10:11", "62:>@10:19",
        // a directive at the very end of the script: a blank token lets it be completed
        "1:IDR_Z@1:1", "19:RCDATA@1:7", "40:\"@1:14", "185:z@1:15", "63:\"@1:16", "247: @10:20"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(source.GetIncludeDepth(), 0u);
    EXPECT_EQ(source.GetCurrentInput().GetPath(), dir.File("main.rc"));
    EXPECT_EQ(lexer.GetModes(), std::vector<int>{lmStatement});
    EXPECT_TRUE(app.output.Texts(OutputPane::ParseErrors).empty());
}

TEST(RCTokenSource, EmptyOrMissingFiles) {
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("empty.rc"), "");
    WriteFileBytes(dir.File("comment.inc"), "// nothing but a comment\n");
    try {
        CRCInput::FromFile(dir.File("empty.rc"));
        FAIL();
    } catch (const CParseKitException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "SSLex0102e: Invalid file length or read error, " + dir.File("empty.rc") + ", 0");
    }
    try {
        CRCInput::FromFile(dir.File("none.rc"));
        FAIL();
    } catch (const CParseKitException& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind("SSLex0101e: Error opening file, " + dir.File("none.rc") + ", ", 0),
            0u);
    }
    // A UTF-16 script is read as its UTF-8 text, whose byte-order mark is no part of the text.
    WriteFileBytes(dir.File("wide.rc"), std::string("\xFF\xFE/\0/\0\xE4\0", 8));
    const std::unique_ptr<CRCInput> wide = CRCInput::FromFile(dir.File("wide.rc"));
    EXPECT_EQ(wide->GetText(), std::string("//\xC3\xA4\0\0", 6));
    EXPECT_TRUE(wide->HadByteOrderMark());
    EXPECT_EQ(wide->GetEncoding(), nls::TextEncoding::Utf16LE);
    // An included file without tokens gives the look-ahead back at once.
    CAppRun run;
    CRCLexer lexer(run);
    CRCTokenSource source(lexer, CRCInput::FromText("#include \"comment.inc\"\nX Y \"z\"\n", "m.rc"));
    CRCLexemePtr l;
    for (int i = 0; i < 4; ++i)
        l = source.Next();
    EXPECT_EQ(l->token, RCT_END_QUOTE);
    CRCLexemePtr ahead = source.Next();
    EXPECT_EQ(ahead->token, RCT_ID);
    l = source.PushInclude(CRCInput::FromFile(dir.File("comment.inc")), ahead);
    EXPECT_EQ(l, ahead);
    EXPECT_EQ(source.Next()->token, RCT_RESOURCE_TYPE);
}

// The limit counts the unexpected characters of the script and its included files together.
TEST(RCTokenSource, UnexpectedCharactersOfIncludedFilesCount) {
    CTestApp app;
    CTempDir dir;
    WriteFileBytes(dir.File("bad.inc"), "######\n");
    CAppRun run;
    CRCLexer lexer(run);
    CRCTokenSource source(lexer,
                          CRCInput::FromText("###############\n#include \"bad.inc\"\nX Y \"z\"\n", "m.rc"));
    std::vector<int> tokens;
    try {
        for (CRCLexemePtr l = source.Next(); l; l = source.Next()) {
            tokens.push_back(l->token);
            if (l->token == RCT_ID) l = source.PushInclude(CRCInput::FromFile(dir.File("bad.inc")), l);
        }
        FAIL() << "no abort";
    } catch (const CParseKitException& e) {
        EXPECT_STREQ(e.what(), "SSLex0105e: Invalid token, Line 1, Offset 6, Too many errors - aborting!");
    }
    EXPECT_EQ(lexer.GetErrorCount(), 21);
    auto errors = ParseErrors(app);
    ASSERT_EQ(errors.size(), 22u);
    EXPECT_EQ(errors[20], "Error: Unexpected character: #\n");
    EXPECT_EQ(app.output.rows[20].location.value_or(""), "line 1, column 6 in " + dir.File("bad.inc"));
}

// Damaged scripts (bytes changed, cut, NUL bytes) are lexed to their end or to the abort, never past it.
TEST(RCLexer, DamagedScriptsEndCleanly) {
    CTestApp app;
    std::mt19937 random(4711);
    std::vector<std::string> sources;
    for (const char* name : kGoldenFixtures)
        sources.push_back(ReadFileBytes(FixturePath(std::string("rc/") + name + ".rc")));
    for (int round = 0; round < 300; ++round) {
        std::string script = sources[random() % sources.size()];
        int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes && !script.empty(); ++i)
            script[random() % script.size()] = static_cast<char>(random() % 256);
        script.resize(random() % (script.size() + 1));
        app.output.rows.clear();
        try {
            CAppRun run;
            CRCLexer lexer(run);
            CRCTokenSource source(lexer, CRCInput::FromText(script, "d.rc"));
            int guard = 0;
            CRCLexemePtr previous;
            for (CRCLexemePtr l = source.Next(); l && guard < 100000; l = source.Next(), ++guard) {
                if (previous) {
                    ASSERT_TRUE(l->line > previous->line ||
                                (l->line == previous->line && l->column >= previous->column));
                }
                previous = l;
            }
            ASSERT_LT(guard, 100000);
        } catch (const CParseKitException&) {
        }
    }
}

// A NUL byte followed by a high byte, in every mode: a full-speed scanner table (Flex -CF) once ended
// short of the row a NUL leads to, so that 00 FF read past it (the sanitizers stop the test when it does).
TEST(RCLexer, NulFollowedByAHighByteStaysInsideTheScannerTables) {
    CTestApp app;
    std::bitset<lmModeCount> modes;
    for (const char* name : kGoldenFixtures) {
        const std::string script = ReadFileBytes(FixturePath(std::string("rc/") + name + ".rc"));
        for (std::size_t at = 0; at <= script.size(); at += 5) {
            for (const char* pair : {"\x00\xff", "\x00\x80"}) {
                std::string damaged = script;
                damaged.insert(at, std::string(pair, 2));
                app.output.rows.clear();
                try {
                    DumpTokens(damaged, name, &modes);
                } catch (const CParseKitException&) {
                }
            }
        }
    }
    EXPECT_GT(modes.count(), 30u); // the pairs were met in most modes
}

// Double-byte texts: the second byte of a character may be 0x5C, which is then no backslash.
TEST(RCLexer, DoubleByteTextsKeepTheirSecondBytes) {
    CTestApp app;
    // "Table" in Shift-JIS ends in 0x5C, in a string table, a line comment and a dialog caption.
    const std::string table = "\x95\x5C";
    auto makeScript = [&](const std::string& ch) {
        return "STRINGTABLE\nBEGIN\n1 \"" + ch + "\"\nEND\n// " + ch + "\nD DIALOG 0,0,1,1\nCAPTION \"" + ch +
               "\"\nBEGIN\nEND\n";
    };
    const std::string script = makeScript(table);
    auto lexWith = [&](int language, const std::string& text) {
        CAppRun run;
        CRCLexer lexer(run);
        lexer.SetLanguage(language);
        CRCTokenSource source(lexer, CRCInput::FromText(text, "j.rc"));
        std::vector<Tok> out;
        SkippingIncludes(lexer, source, [&](const CRCLexeme& l) { out.push_back({l.token, l.text}); });
        return out;
    };
    std::vector<int> expected = {RCT_STRINGTABLE,
                                 RCT_BEGIN_STRINGTABLE,
                                 RCT_NUMBER,
                                 RCT_START_QUOTE,
                                 RCT_TEXT,
                                 RCT_END_QUOTE,
                                 RCT_END_STRINGTABLE,
                                 RCT_ID,
                                 RCT_DIALOG,
                                 RCT_NUMBER,
                                 RCT_COMMA,
                                 RCT_NUMBER,
                                 RCT_COMMA,
                                 RCT_NUMBER,
                                 RCT_COMMA,
                                 RCT_NUMBER,
                                 RCT_CAPTION,
                                 RCT_START_QUOTE,
                                 RCT_TEXT,
                                 RCT_END_QUOTE,
                                 RCT_BEGIN_DIALOG,
                                 RCT_END_DIALOG};
    auto japanese = lexWith(0x411, script);
    EXPECT_EQ(Numbers(japanese), expected);
    EXPECT_EQ(japanese[4].text, table);
    EXPECT_EQ(japanese[18].text, table);
    // Chinese and Korean lead bytes take the same character as a pair.
    EXPECT_EQ(Numbers(lexWith(0x804, makeScript("\xB1\x5C"))), expected); // Chinese leads are above 0xA0
    EXPECT_EQ(Numbers(lexWith(0x412, script)), expected);
    // The code page named in the script decides over the language.
    EXPECT_EQ(Numbers(lexWith(0x409, "#pragma code_page(932)\n" + script)), expected);
    EXPECT_TRUE(ParseErrors(app).empty());
    // Without double-byte rules the 0x5C escapes the closing quote.
    EXPECT_NE(Numbers(lexWith(0x409, script)), expected);
    app.output.rows.clear();
    // UTF-8 text under a Japanese language: the pragma or the byte-order mark says so.
    const std::string utf8 = "STRINGTABLE\nBEGIN\n1 \"\xE8\xA1\xA8\\\\\"\nEND\n";
    std::vector<int> utf8Expected = {
        RCT_STRINGTABLE, RCT_BEGIN_STRINGTABLE, RCT_NUMBER,         RCT_START_QUOTE,
        RCT_TEXT,        RCT_END_QUOTE,         RCT_END_STRINGTABLE};
    EXPECT_EQ(Numbers(lexWith(0x411, "#pragma code_page(65001)\n" + utf8)), utf8Expected);
    EXPECT_EQ(Numbers(lexWith(0x411, "\xEF\xBB\xBF" + utf8)), utf8Expected);
    EXPECT_TRUE(ParseErrors(app).empty());
}
