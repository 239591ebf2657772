// The caption helpers of the form objects: mnemonic ampersands, mnemonic characters, file titles.
#include <gtest/gtest.h>

#include "formmodel/formdraw.h"

TEST(FormText, StripMnemonic) {
    const struct {
        const char* text;
        const char* stripped;
        int position;
    } cases[] = {
        {"&File", "File", 0}, {"A&&B", "A&B", -1},
        {"A&&&B", "A&B", 2},  {"&A&B", "AB", 1},
        {"A&", "A&", -1},     {"Plain", "Plain", -1},
        {"", "", -1},         {"A&&", "A&", -1},
        {"&&&&x", "&&x", -1}, {"Save &As...", "Save As...", 5},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        int position = 7;
        StripMnemonic(text, &position);
        EXPECT_EQ(text, c.stripped) << c.text;
        EXPECT_EQ(position, c.position) << c.text;
    }
}

TEST(FormText, MnemonicCharactersAreUnsigned) {
    const struct {
        std::string caption;
        UINT codePage;
        int expected;
    } cases[] = {
        {"Save &As...", 0, 65},   {"No mnemonic", 0, 0}, {"A&&B", 0, 0},
        {"&\xC9tat", 1252, 0xC9}, // an accented capital of a single-byte code page counts
        {"&\x82\xA0", 932, 0},    // a double-byte lead byte gives none
        {"&\xA0", 932, 0xA0},     // a single-byte katakana of the same code page counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMnemonicChar(c.caption, c.codePage), c.expected) << c.caption;
}

TEST(FormText, ExtractFileTitleLower) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {{"C:\\Forms\\Main.FRM", "main.frm"},
                 {"A:Name", "name"},
                 {"Plain.Bmp", "plain.bmp"},
                 {"/home/x/Pic.BMP", "pic.bmp"},
                 {"C:\\Dir\\", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ExtractFileTitleLower(c.path), c.title) << c.path;
}
