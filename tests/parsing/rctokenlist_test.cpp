/*
 * Checks how CRCTokenList cuts script lines into tokens and records where each one stands.
 * SplitLine handles a single line, while Split starts from a line already read and takes further
 * ones from a CRCFile until the stop word or the end of the file. Both are compared with
 * hand-written lists, and the positions are then checked by reading the same ranges back from real
 * scripts with a second CRCFile.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "parsing/script/rcfile.h"
#include "parsing/script/rctokenlist.h"
#include "tests/parsing/lexdump.h"
#include "tests/support/fakes.h"

namespace {

// Lines and characters count from 1, and the end is the character after the token: in "A,B" the A
// runs from 1 to 2.
struct Expect {
    std::string text;
    int line, start, end;
};

// Rewinds first, so the result does not depend on how far the list was read before, and leaves it
// read to its end. Tokens do not span lines, so one line number is enough.
std::vector<Expect> All(CRCTokenList& list) {
    std::vector<Expect> out;
    list.Rewind();
    while (CRCToken* t = list.Next()) {
        EXPECT_EQ(t->startLine, t->endLine);
        out.push_back({t->text, t->startLine, t->startChar, t->endChar});
    }
    return out;
}

// It has to stand in the namespace of Expect, where the comparison of two vectors finds it by
// argument-dependent lookup.
bool operator==(const Expect& a, const Expect& b) {
    return a.text == b.text && a.line == b.line && a.start == b.start && a.end == b.end;
}

// Lets a failed comparison print tokens readably, such as A@7:1-2.
std::ostream& operator<<(std::ostream& os, const Expect& e) {
    return os << e.text << "@" << e.line << ":" << e.start << "-" << e.end;
}

} // namespace

// The line number 7 is passed in and must come back in every token. A tab counts as one character,
// so WORD after a tab starts at 2, and separators are tokens themselves, even two in a row.
TEST(RCTokenList, SplitLineCases) {
    struct Case {
        std::string line;
        std::string stop;
        bool found;
        std::vector<Expect> tokens;
    } cases[] = {
        {"A,B", "END", false, {{"A", 7, 1, 2}, {",", 7, 2, 3}, {"B", 7, 3, 4}}},
        {",A", "END", false, {{",", 7, 1, 2}, {"A", 7, 2, 3}}},
        {"A,", "END", false, {{"A", 7, 1, 2}, {",", 7, 2, 3}}},
        {"\tWORD", "END", false, {{"WORD", 7, 2, 6}}},
        {"  \"k\", ID_X,  VIRTKEY ,CONTROL",
         "END",
         false,
         {{"\"k\"", 7, 3, 6},
          {",", 7, 6, 7},
          {"ID_X", 7, 8, 12},
          {",", 7, 12, 13},
          {"VIRTKEY", 7, 15, 22},
          {",", 7, 23, 24},
          {"CONTROL", 7, 24, 31}}},
        // The stop word ends the tokens of its line; it is a token itself.
        {"A end B C", "END", true, {{"A", 7, 1, 2}, {"end", 7, 3, 6}}},
        // Unless the case must match.
        {"A,,B", "", false, {{"A", 7, 1, 2}, {",", 7, 2, 3}, {",", 7, 3, 4}, {"B", 7, 4, 5}}},
        // END inside a name is no stop word.
        {"VK_F1, ID_FILE_SEND, VIRTKEY END",
         "END",
         true,
         {{"VK_F1", 7, 1, 6},
          {",", 7, 6, 7},
          {"ID_FILE_SEND", 7, 8, 20},
          {",", 7, 20, 21},
          {"VIRTKEY", 7, 22, 29},
          {"END", 7, 30, 33}}},
        {"   ", "END", false, {}},
    };
    for (const Case& c : cases) {
        CRCTokenList list;
        std::string line = c.line;
        int ch = 1;
        EXPECT_EQ(list.SplitLine(line, ch, 7, c.stop, ',', false), c.found) << c.line;
        EXPECT_EQ(All(list), c.tokens) << c.line;
    }
    CRCTokenList list;
    std::string line = "a end b";
    int ch = 1;
    // With the case matched, "end" is an ordinary word: the stop word is not found and all three
    // words are kept.
    EXPECT_FALSE(list.SplitLine(line, ch, 1, "END", ',', true));
    EXPECT_EQ(list.GetCount(), 3u);
}

TEST(RCTokenList, SplitReadsLinesUpToTheStopWord) {
    CTestApp app;
    CTempDir dir;
    std::string path = dir.File("s.rc");
    WriteFileBytes(path, "ACC ACCELERATORS\r\nBEGIN\r\n  \"a\",\tID_A, VIRTKEY\r\nEND extra\r\nafter\r\n");
    CAppRun run;
    CRCFile file(run, path, true);
    std::string first;
    ASSERT_TRUE(file.ReadLine(first));
    CRCTokenList list;
    int line = 1, ch = 5;
    // The first four characters are cut off and the character is set to 5 to match, so
    // ACCELERATORS still gets its place in the file, 5 to 17.
    first.erase(0, 4);
    list.Split(file, first, line, ch, "BEGIN", ',', false);
    EXPECT_EQ(All(list), (std::vector<Expect>{{"ACCELERATORS", 1, 5, 17}, {"BEGIN", 2, 1, 6}}));
    std::string next;
    ASSERT_TRUE(file.ReadLine(next));
    line = 3;
    ch = 1;
    list.Split(file, next, line, ch, "END", ',', false);
    // The tokens of the first Split are gone, and "extra" after END is dropped.
    EXPECT_EQ(All(list), (std::vector<Expect>{{"\"a\"", 3, 3, 6},
                                              {",", 3, 6, 7},
                                              {"ID_A", 3, 8, 12},
                                              {",", 3, 12, 13},
                                              {"VIRTKEY", 3, 14, 21},
                                              {"END", 4, 1, 4}}));
    // The caller's line number is moved along to the line of the stop word.
    EXPECT_EQ(line, 4);
    // Reading back and forth.
    list.Rewind();
    EXPECT_EQ(list.Previous(), nullptr);
    EXPECT_EQ(list.Next()->text, "\"a\"");
    EXPECT_EQ(list.Next()->text, ",");
    // The position lies between tokens, so going back returns the token just read once more.
    EXPECT_EQ(list.Previous()->text, ",");
    // A file that ends before the stop word keeps the tokens of every line read.
    ASSERT_TRUE(file.ReadLine(next));
    line = 5;
    ch = 1;
    list.Split(file, next, line, ch, "NEVER", ',', false);
    EXPECT_EQ(All(list), (std::vector<Expect>{{"after", 5, 1, 6}}));
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.Next(), nullptr);
}

// Over whole scripts the tokens stand exactly where the reader finds their text.
TEST(RCTokenList, PositionsMatchTheReader) {
    CTestApp app;
    std::vector<std::string> paths;
    for (const auto& e : std::filesystem::directory_iterator(FixturePath("rc")))
        if (e.path().extension() == ".rc") paths.push_back(e.path().string());
    std::string corpus = CorpusFolder();
    if (!corpus.empty())
        for (const auto& e : std::filesystem::recursive_directory_iterator(corpus))
            if (e.is_regular_file() && e.path().extension() == ".rc") paths.push_back(e.path().string());
    for (const std::string& path : paths) {
        CRCTokenList list;
        {
            CAppRun run;
            CRCFile file(run, path, true);
            std::string first;
            ASSERT_TRUE(file.ReadLine(first));
            int line = 1, ch = 1;
            // The stop word starts with a control character that script text is not expected to
            // hold, so the split runs to the end of the file.
            list.Split(file, first, line, ch, "\x01no stop", ',', true);
        }
        ASSERT_GT(list.GetCount(), 0u);
        CAppRun run;
        CRCFile reader(run, path, true);
        std::string text;
        list.Rewind();
        while (CRCToken* t = list.Next()) {
            // The first call only moves to the token's start; the second leaves in text what lies
            // between start and end.
            ASSERT_TRUE(reader.ReadTo(text, t->startLine, t->startChar)) << path;
            ASSERT_TRUE(reader.ReadTo(text, t->endLine, t->endChar)) << path;
            // A byte order mark read along with the first token is removed, as the token's text
            // does not hold it.
            if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
            ASSERT_EQ(text, t->text) << path << " " << t->startLine << ":" << t->startChar;
        }
    }
    EXPECT_TRUE(app.output.Texts(OutputPane::ParseErrors).empty());
}
