#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "model/pathfuncs.h"
#include "parsing/script/parseexceptions.h"
#include "parsing/script/rcfile.h"
#include "parsing/script/rclexer.h"
#include "tests/parsing/lexdump.h"
#include "tests/support/apprun.h"
#include "tests/support/fakes.h"

namespace {

std::string WithoutCr(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out.push_back(s[i]);
    return out;
}

std::string ToCrlfWithBom(const std::string& lf) {
    std::string out = "\xEF\xBB\xBF";
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

struct Pos {
    int line, ch;
};

// Every script the tests cut: the fixtures as they are and as Windows would store them, and the corpus.
std::vector<std::string> ScriptsToCut(const CTempDir& dir) {
    std::vector<std::string> paths;
    for (const auto& e : std::filesystem::directory_iterator(FixturePath("rc"))) {
        if (e.path().extension() != ".rc") continue;
        paths.push_back(e.path().string());
        std::string copy = dir.File("crlf_" + e.path().filename().string());
        WriteFileBytes(copy, ToCrlfWithBom(ReadFileBytes(e.path().string())));
        paths.push_back(copy);
    }
    std::string corpus = CorpusFolder();
    if (!corpus.empty())
        for (const auto& e : std::filesystem::recursive_directory_iterator(corpus))
            if (e.is_regular_file() && (e.path().extension() == ".rc" || e.path().extension() == ".ver" ||
                                        e.path().extension() == ".h"))
                paths.push_back(e.path().string());
    return paths;
}

} // namespace

// The reader and the lexer count alike: reading from a token's start to its end gives the token's text,
// and the pieces read between all token boundaries join back to the file's bytes.
TEST(RCFile, TokenSpansReadBackAndJoinToTheOriginal) {
    CTestApp app;
    CTempDir dir;
    int scripts = 0;
    for (const std::string& path : ScriptsToCut(dir)) {
        std::vector<CRCLexemePtr> tokens;
        {
            CAppRun run;
            CRCLexer lexer(run);
            CRCTokenSource source(lexer, CRCInput::FromFile(path));
            SkippingIncludes(lexer, source,
                             [&](const CRCLexeme& l) { tokens.push_back(std::make_shared<CRCLexeme>(l)); });
        }
        ASSERT_FALSE(tokens.empty()) << path;
        CAppRun run;
        CRCFile file(run, path, true);
        std::string joined, piece;
        for (const CRCLexemePtr& t : tokens) {
            ASSERT_TRUE(file.ReadTo(piece, t->line, t->column)) << path << " " << t->line << ":" << t->column;
            joined += piece;
            ASSERT_TRUE(file.ReadTo(piece, t->endLine, t->endColumn)) << path << " " << t->endLine;
            joined += piece;
            if (piece.rfind("\xEF\xBB\xBF", 0) == 0) piece.erase(0, 3);
            ASSERT_EQ(WithoutCr(piece), t->text) << path << " at " << t->line << ":" << t->column;
        }
        ASSERT_TRUE(file.ReadRest(piece));
        joined += piece;
        EXPECT_EQ(joined, ReadFileBytes(path)) << path;
        ++scripts;
    }
    EXPECT_GE(scripts, 14);
    for (const std::string& e : app.output.Texts(OutputPane::ParseErrors))
        EXPECT_EQ(e.rfind("Bug:", 0), std::string::npos) << e; // the error fixture's own characters only
}

// Cuts at many random points, each inside a line or just past its end.
TEST(RCFile, RandomCutsJoinToTheOriginal) {
    CTestApp app;
    CTempDir dir;
    std::mt19937 random(20261217);
    for (const std::string& path : ScriptsToCut(dir)) {
        std::string bytes = ReadFileBytes(path);
        // Line lengths as the reader counts them.
        std::vector<int> lengths;
        {
            CAppRun run;
            CRCFile counter(run, path, true);
            std::string line;
            while (counter.ReadLine(line))
                lengths.push_back(static_cast<int>(line.size()));
        }
        for (int round = 0; round < 3; ++round) {
            std::vector<Pos> cuts;
            for (int line = 1; line <= static_cast<int>(lengths.size()); ++line) {
                if (random() % 3 != 0) continue;
                int len = lengths[static_cast<size_t>(line - 1)];
                int a = 1 + static_cast<int>(random() % static_cast<unsigned>(len + 1));
                int b = 1 + static_cast<int>(random() % static_cast<unsigned>(len + 1));
                cuts.push_back({line, std::min(a, b)});
                cuts.push_back({line, std::max(a, b)});
            }
            CAppRun run;
            CRCFile file(run, path, true);
            std::string joined, piece;
            for (const Pos& p : cuts) {
                ASSERT_TRUE(file.ReadTo(piece, p.line, p.ch)) << path << " " << p.line << ":" << p.ch;
                joined += piece;
                EXPECT_EQ(file.GetLine(), p.line);
                EXPECT_EQ(file.GetChar(), p.ch);
            }
            ASSERT_TRUE(file.ReadRest(piece));
            joined += piece;
            ASSERT_EQ(joined, bytes) << path;
        }
        EXPECT_EQ(CountFileLines(CAppRun(), path), static_cast<int>(lengths.size()) + 1);
    }
    EXPECT_TRUE(app.output.Texts(OutputPane::ParseErrors).empty());
}

TEST(RCFile, EdgeCases) {
    CTestApp app;
    CTempDir dir;
    std::string path = dir.File("e.rc");
    WriteFileBytes(path, "ab\tc\r\nsecond\nlast");
    {
        CAppRun run;
        CRCFile f(run, path, true);
        std::string t;
        // Line 1, character 1 on a fresh reader: nothing, and true.
        EXPECT_TRUE(f.ReadTo(t, 1, 1));
        EXPECT_EQ(t, "");
        // Just past the last character: the rest of the line, the position stays before the line end.
        EXPECT_TRUE(f.ReadToChar(t, 5));
        EXPECT_EQ(t, "ab\tc"); // the tab is one character
        EXPECT_EQ(f.GetLine(), 1);
        EXPECT_EQ(f.GetChar(), 5);
        EXPECT_TRUE(f.ReadToLine(t, 2));
        EXPECT_EQ(t, "\r\n");
        // Beyond the end of the line: the rest of it is read, reported, and the next line begins.
        EXPECT_FALSE(f.ReadToChar(t, 10));
        EXPECT_EQ(t, "second\n");
        EXPECT_EQ(f.GetLine(), 3);
        EXPECT_EQ(f.GetChar(), 1);
        // Positions behind the reader.
        EXPECT_FALSE(f.ReadToLine(t, 2));
        EXPECT_TRUE(f.ReadToChar(t, 3));
        EXPECT_FALSE(f.ReadToChar(t, 2));
        // Beyond the end of the file.
        EXPECT_FALSE(f.ReadToLine(t, 9));
    }
    EXPECT_EQ(app.output.Texts(OutputPane::ParseErrors),
              (std::vector<std::string>{
                  "Bug: Line 2 does not contain 10 characters!\n",
                  "Bug: Line 2 has already been read - current line is 3.\n",
                  "Bug: Character 2 on line 3 has already been read - current offset is 3.\n",
                  "Bug: Unexpected End of File in " + path + ". This file does not contain 9 lines!"}));
    // N lines, the last without a line feed: the reader ends on line N + 1.
    {
        CAppRun run;
        CRCFile f(run, path, true);
        EXPECT_TRUE(f.ReadToEnd());
        EXPECT_EQ(f.GetLine(), 4);
    }
    EXPECT_EQ(CountFileLines(CAppRun(), path), 4);
    // A lone carriage return ends a line too.
    WriteFileBytes(path, "one\rtwo\r\rx");
    {
        CAppRun run;
        CRCFile f(run, path, true);
        std::string t;
        EXPECT_TRUE(f.ReadTo(t, 4, 2));
        EXPECT_EQ(t, "one\rtwo\r\rx");
    }
    {
        CAppRun run;
        CRCFile f(run, path, true);
        EXPECT_TRUE(f.ReadToEnd());
        EXPECT_EQ(f.GetLine(), 5);
    }
    WriteFileBytes(path, "one\ntwo\n");
    EXPECT_EQ(CountFileLines(CAppRun(), path), 3);
    WriteFileBytes(path, "");
    EXPECT_EQ(CountFileLines(CAppRun(), path), 1);
}

TEST(RCFile, OpeningAndWriting) {
    CTestApp app;
    CTempDir dir;
    // A missing input is reported and raised.
    std::string missing = dir.File("missing.rc");
    EXPECT_THROW(CRCFile(CAppRun(), missing, true), CParseFileException);
    auto errors = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Note: File error: could not open the input file " + missing + ". ", 0), 0u);
    EXPECT_EQ(CountFileLines(CAppRun(), missing), -1);
    // Writing into a folder that does not exist creates it; line feeds are written as line ends of Windows.
    std::string out = dir.File("new/deeper/out.rc");
    {
        CAppRun run;
        CRCFile f(run, out, false);
        EXPECT_TRUE(f.WriteString("a\nb\r\nc"));
        EXPECT_TRUE(f.WriteString("\r"));
        EXPECT_TRUE(f.WriteString("\nd\n"));
        std::string t;
        EXPECT_FALSE(f.ReadToLine(t, 2));
        EXPECT_FALSE(f.ReadToChar(t, 2));
    }
    EXPECT_EQ(ReadFileBytes(out), "a\r\nb\r\nc\r\nd\r\n");
    // A folder path that cannot be made is refused.
    WriteFileBytes(dir.File("plain"), "x");
    EXPECT_THROW(CRCFile(CAppRun(), dir.File("plain/sub/out.rc"), false), CParseFileException);
}

// A read of a script of many blocks calls back after each block it took in, and reads the whole file,
// as a read without the callback does.
TEST(RCFile, AReadCallsBackBetweenItsBlocks) {
    CTestApp app;
    CTempDir dir;
    std::string script;
    for (int line = 0; line < 40000; ++line)
        script += "IDS_" + std::to_string(line) + " \"Text of line " + std::to_string(line) + "\"\n";
    const std::string path = dir.File("big.rc");
    WriteFileBytes(path, script);
    constexpr std::size_t kBlockBytes = std::size_t(1) << 16;
    for (const bool calledBack : {false, true}) {
        std::size_t calls = 0;
        CRCFile in(CAppRun(), path, true,
                   calledBack ? std::function<void()>([&calls] { ++calls; }) : std::function<void()>());
        std::string text;
        ASSERT_TRUE(in.ReadRest(text));
        EXPECT_EQ(text, script);
        EXPECT_GE(calls, calledBack ? script.size() / kBlockBytes : 0);
    }
}
