#include <gtest/gtest.h>

#include "model/textpiece.h"
#include "model/wordcount.h"

TEST(WordCount, SingleByteTexts) {
    struct Case {
        std::string text;
        int words;
    } cases[] = {
        {"", 0},
        {"one two three...", 3},
        {"a,b", 2},
        {"\"Open the file\"", 3},
        {"word", 1},
        {".", 0},
        {"end.", 1},
        {"a+b;c:d", 4},
        {"path\\qname", 1}, // an unknown escape joins the two parts
        {"line\\nnext", 2}, // \n separates
        {"tab\\there", 2},
        {"x\\101y", 1}, // octal 101 is a letter: one word "xAy"
        {"x\\012y", 2}, // octal 12 stays as written and separates
        {"   ", 0},
        {"trailing\\q", 1}, // pending mark alone
        {"x\\", 1},         // a backslash that ends the text stays with it
        {"\\", 0},
        {"x\\0123y", 2},          // octal 12 kept as written, then "3y"
        {"\"a \"\"b\"\" c\"", 3}, // doubled quotes stand for one
        {"\"one \"  \"two\"", 2}, // two joined parts
        // Texts longer than a step of eight bytes: words and separators on either side of each step.
        {"String number 0 of the benchmark script, with a few more words", 12},
        {"abcdefghijklmnop", 1},
        {"abcdefg hijklmno", 2},
        {"abcdefgh ijklmno", 2},
        {"eightchr.eightchr.eightchr", 3},
        {"        ", 0},
        {"         x", 1},
        {"caf\xE9 cr\xE8me br\xFBl\xE9"
         "e",
         3},
        {"long text with a backslash\\nafter", 6},
        {"\"a long text with \"\"doubled\"\" quotes\"", 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountWords(c.text, 1033), c.words) << c.text;
}

TEST(WordCount, DoubleByteTextsCountCharacters) {
    // Shift-JIS (language 1041): five characters, the middle one the ideographic full stop.
    const std::string kanji5 = "\x93\xfa\x96\x7b\x81\x42\x8c\xea\x82\xcc";
    EXPECT_EQ(CountWords(kanji5, 1041), 5);
    // An ASCII full stop between two and three characters: the characters around it.
    const std::string split = "\x93\xfa\x96\x7b.\x8c\xea\x82\xcc\x82\xcc";
    EXPECT_EQ(CountWords(split, 1041), 5);
    // A trailing separator counts as a character when text remains before it.
    EXPECT_EQ(CountWords("\x93\xfa.", 1041), 2);
    // The second byte 0x5C of a double-byte character is not a backslash.
    EXPECT_EQ(CountWords("\x95\x5c\x8e\xa6", 1041), 2);
    EXPECT_EQ(CountWords("ab cd", 2052), 4);
}

// A text an English project keeps in the page of its script is counted by its characters: Chinese and
// Japanese ones as the language of their page counts them, any other text by its words.
TEST(WordCount, TextsKeptInTheirScriptsPageCountTheirCharacters) {
    struct Case {
        std::string text;
        UINT page;
        int words;
    } cases[] = {
        {"\"\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6\"", 65001, 4}, // UTF-8 "打开文件"
        {"\"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\"", 65001, 4}, // UTF-8 "ファイル"
        {"\"\x95\x5c\x8e\xa6\"", 932, 2},                                   // Shift-JIS "表示"
        {"\"\xD0\x9D\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9 \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\"", 65001,
         2}, // "Новый файл"
    };
    for (const Case& c : cases) {
        CTextPiece piece(1033);
        piece.SetText(c.text);
        piece.SetTextPage(c.page);
        EXPECT_EQ(CountWords(piece), c.words) << c.text;
    }
    // A piece in its language's page counts as its text does.
    CTextPiece plain(1033);
    plain.SetText("\"Open the file\"");
    EXPECT_EQ(CountWords(plain), 3);
}
