#include "platform/core/bytescan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The byte-wise answers the word-wise searches must give.
std::size_t FindByteWise(std::string_view text, std::size_t from, std::string_view values) {
    for (std::size_t i = from; i < text.size(); ++i)
        if (values.find(text[i]) != std::string_view::npos) return i;
    return text.size();
}

bool PairByteWise(std::string_view text, char value) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == value && text[i + 1] == value) return true;
    return false;
}

} // namespace

TEST(ByteScan, FindsTheFirstWantedByteWhereverItStands) {
    struct Case {
        std::string text;
        std::size_t from;
        std::size_t expected;
    };
    const std::string values = "\\&\"@";
    const std::vector<Case> cases = {
        {"", 0, 0},
        {"plain text of more than eight bytes", 0, 35},
        {"\"quoted\"", 0, 0},
        {"\"quoted\"", 1, 7},
        {"seven b&", 0, 7},           // the last byte of the first word
        {"eight by&", 0, 8},          // the first byte of the second word
        {"sixteen bytes ok@", 0, 16}, // past two whole words, in the tail
        {"a@b@c", 2, 3},
        {"a@b", 3, 3},
        // Bytes with the high bit set next to a wanted one must not mark it or each other.
        {"\xC0\x80\xFF\x7F\xA6\x40\x26\x5C", 0, 5},
        {"\xC0\xE6\xA2\xDC\xA6\xA2\xA6\xA2\xC0\xE6\xA2\xDC", 0, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindFirstByteOf(c.text, c.from, values), c.expected) << c.text;
        EXPECT_EQ(FindFirstByteOf(c.text, c.from, values), FindByteWise(c.text, c.from, values)) << c.text;
    }
    // Every position of a mark in texts of every length up to three words.
    for (std::size_t length = 1; length <= 24; ++length)
        for (std::size_t at = 0; at < length; ++at) {
            std::string text(length, 'x');
            text[at] = '@';
            EXPECT_EQ(FindFirstByteOf(text, 0, values), at) << length << " " << at;
        }
}

TEST(ByteScan, FindsADoubledByteAlsoAcrossWords) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},
        {" ", false},
        {"  ", true},
        {"one two three four five", false},
        {"one  two", true},
        {"seven b  after", true},     // bytes 7 and 8: across the first two words
        {"sixteen bytes ok  ", true}, // in the tail
        {" a b c d e f g h i j k l ", false},
        {"\xA0\xA0 \xA0 \xA0", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ContainsBytePair(text, ' '), expected) << '"' << text << '"';
        EXPECT_EQ(ContainsBytePair(text, ' '), PairByteWise(text, ' ')) << '"' << text << '"';
    }
    for (std::size_t length = 2; length <= 24; ++length)
        for (std::size_t at = 0; at + 1 < length; ++at) {
            std::string text(length, 'x');
            text[at] = text[at + 1] = ' ';
            EXPECT_TRUE(ContainsBytePair(text, ' ')) << length << " " << at;
            text[at + 1] = 'x';
            EXPECT_FALSE(ContainsBytePair(text, ' ')) << length << " " << at;
        }
}

TEST(ByteScan, CountsTheMarksOfAWord) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"xxxxxxxx", 0}, {" xxxxxxx", 1}, {"xxxxxxx ", 1}, {"x x x x ", 4}, {"        ", 8},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(bytescan::CountMarks(bytescan::EqualBytes(bytescan::Load(text.data()), ' ')), expected)
            << text;
}
