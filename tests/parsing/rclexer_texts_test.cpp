// Long quoted texts: their escapes, doubled quotes, line ends and the end of input at every distance
// from the text's start, in string tables and in the other quoted texts.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/parsing/lexdump.h"
#include "tests/support/fakes.h"

namespace {

// The dump lines of a script from its first text token on, `count` of them.
std::string LinesFromText(const std::string& script, int count) {
    std::istringstream in(DumpTokens(script, "t.rc"));
    std::string line, out;
    bool inText = false;
    while (count > 0 && std::getline(in, line)) {
        inText = inText || line.find(" 185 TEXT ") != std::string::npos;
        if (inText) {
            out += line + "\n";
            --count;
        }
    }
    return out;
}

} // namespace

TEST(RCLexerTexts, LongTextsEndWhereTheirGrammarSays) {
    CTestApp app;
    struct Case {
        std::string script;
        int lines;
        std::string expected;
    };
    const Case cases[] = {
        // Doubled quotes, an escaped quote and an escaped backslash past the first sixteen bytes.
        {"D DIALOG 0,0,1,1\nCAPTION \"0123456789abcdef0123\"\"q\"\" \\\"esc\\\" \\\\ tail\"\nBEGIN\nEND\n", 2,
         "2:10-2:51 185 TEXT |0123456789abcdef0123\"\"q\"\" \\\\\"esc\\\\\" \\\\\\\\ tail| [0 12 22]\n"
         "2:51-2:52 63 \" (end quote) |\"| [0 12]\n"},
        // Outside string tables a text ends at its line end; a backslash before it stays in the text.
        {"M MENU\nBEGIN\nMENUITEM \"0123456789abcdefghijklmno\\\nrest\", 1\nEND\n", 2,
         "3:11-3:37 185 TEXT |0123456789abcdefghijklmno\\\\| [0 11 22]\n3:37-4:1 186 line break |\\n| [0 "
         "11]\n"},
        {"M MENU\nBEGIN\nMENUITEM \"0123456789abcdefghijklmnopq\nx\", 2\nEND\n", 2,
         "3:11-3:38 185 TEXT |0123456789abcdefghijklmnopq| [0 11 22]\n3:38-4:1 186 line break |\\n| [0 "
         "11]\n"},
        // A string-table text goes on over line ends (a carriage return and line feed pair counts as one)
        // and holds a zero byte as a character.
        {std::string("STRINGTABLE\nBEGIN\n1 \"0123456789abcdefghij\r\nsecond \"\"x\"\" \\\\\\\nthird \\\" ") +
             '\0' + " z\"\nEND\n",
         2,
         "3:4-5:13 185 TEXT |0123456789abcdefghij\\nsecond \"\"x\"\" \\\\\\\\\\\\\\nthird \\\\\" \\x00 z| [0 "
         "9 23]\n"
         "5:13-5:14 63 \" (end quote) |\"| [0 9]\n"},
        // Texts cut by the end of the script; a backslash as its last byte escapes nothing.
        {"STRINGTABLE\nBEGIN\n1 \"0123456789abcdefghijklmnopqrstuvwxyz", 2,
         "3:4-3:40 185 TEXT |0123456789abcdefghijklmnopqrstuvwxyz| [0 9 23]\n"},
        {"D DIALOG 0,0,1,1\nCAPTION \"0123456789abcdefghijklmnopqrstuvwxyz\\", 2,
         "2:10-2:46 185 TEXT |0123456789abcdefghijklmnopqrstuvwxyz| [0 12 22]\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesFromText(c.script, c.lines), c.expected) << c.script;
    // The cut backslash is the one unexpected character.
    EXPECT_EQ(app.output.Texts(OutputPane::ParseErrors),
              std::vector<std::string>{"Error: Unexpected character: \\\n"});
}
