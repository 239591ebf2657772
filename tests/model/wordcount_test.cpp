#include <gtest/gtest.h>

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
