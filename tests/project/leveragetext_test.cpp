/*
 * Checks the helpers that bring texts into the form used for leveraging: taking a hotkey marker
 * out and putting it back, decoding numeric escapes, translating between unit kinds and tags, and
 * finding where trailing punctuation starts. Texts are given with their language, because in a
 * double-byte language a byte that looks like a backslash may be the second half of a character.
 * Positions are byte offsets.
 */
#include <gtest/gtest.h>

#include "project/leveragetext.h"
#include "project/textunittype.h"
#include "tests/support/languages.h"

namespace {

// "ファイル" in Shift-JIS.
const std::string kFileJa = "\x83\x74\x83\x40\x83\x43\x83\x8B";
// "表" in Shift-JIS: its trail byte is a backslash.
const std::string kTableJa = "\x95\x5C";

} // namespace

TEST(LeverageTextTest, StripHotkeyFindsTheMarkerByBytes) {
    struct Case {
        std::string text;
        int language;
        std::string form;
        // Offset in the text as given, or -1 without a marker. In "a&&&b" bytes 1 and 2 are an
        // escaped "&", so the marker is at 3.
        int position;
        // The exact bytes taken out, including a space before "(&F)", so that inserting them
        // restores the text.
        std::string marker;
    } cases[] = {
        {"&File", kEnglish, "File", 0, "&"},
        {"&&Save &As", kEnglish, "&&Save As", 7, "&"},
        {"a&&&b", kEnglish, "a&&b", 3, "&"},
        {"Save&", kEnglish, "Save&", -1, ""}, // a trailing "&" is no marker
        {"&", kEnglish, "&", -1, ""},
        {"&&", kEnglish, "&&", -1, ""},
        {"", kEnglish, "", -1, ""},
        {"File (&F)", kJapanese, "File", 4, " (&F)"},
        {"File(&F)", kJapanese, "File", 4, "(&F)"},
        {kFileJa + "(&F)", kJapanese, kFileJa, 8, "(&F)"},
        {"File (&F)", kEnglish, "File (F)", 6, "&"}, // single-byte: the "&" alone
        {"(&F)", kJapanese, "(F)", 1, "&"},          // "(" at the very front: the "&" alone
        {"x (&f)", kJapanese, "x (f)", 3, "&"},      // a lower-case letter: the "&" alone
        {"A(&F", kJapanese, "A(F", 2, "&"},          // no ")" after the letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CCodePageString text(c.text, c.language);
        std::string marker;
        EXPECT_EQ(StripHotkey(text, marker), c.position);
        EXPECT_EQ(text.GetText(), c.form);
        EXPECT_EQ(marker, c.marker);
        // Rows without a marker pass -1 here, which has to leave the text alone.
        EXPECT_EQ(InsertHotkey(text.GetText(), c.position, c.marker), c.text) << "put back where it was";
    }
}

TEST(LeverageTextTest, InsertHotkeyAtAPositionPastTheTextAppends) {
    EXPECT_EQ(InsertHotkey("File", 99, " (&F)"), "File (&F)");
    EXPECT_EQ(InsertHotkey("", 0, "&"), "&");
    EXPECT_EQ(InsertHotkey("File", -1, "&"), "File");
}

TEST(LeverageTextTest, EscapesDecodeExceptBackslashesAndQuotes) {
    struct Case {
        std::string text;
        int language;
        std::string form;
    } cases[] = {
        {"\\x41\\102", kEnglish, "AB"},
        {"a\\x5Cb", kEnglish, "a\\x5Cb"}, // a backslash stays as written
        {"a\\x5cb\\134c", kEnglish, "a\\x5cb\\134c"},
        {"a\\534b", kEnglish, "a\\534b"}, // 0534 & 0xFF is a backslash too
        {"say \\x22hi\\042", kEnglish, "say \\x22hi\\042"},
        {"line\\nnext\\\\x41", kEnglish, "line\\nnext\\\\x41"}, // named escapes and "\\" stay
        {"\\x41\\x5C\\x42", kEnglish, "A\\x5CB"},
        {kTableJa + "x41", kJapanese, kTableJa + "x41"}, // a trail byte 0x5C starts no escape
        {"end\\", kEnglish, "end\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A decoded quote or backslash would change how the rest of the literal reads, so those
        // codes stay as written while \x41 and \102 become A and B.
        EXPECT_EQ(DecodeLeverageEscapes(CCodePageString(c.text, c.language)).GetText(), c.form);
    }
}

TEST(LeverageTextTest, TagsAreExactAndCaseSensitive) {
    EXPECT_EQ(GetTextUnitTypeTag(TextHashDefine), "HDEF");
    EXPECT_EQ(GetTextUnitTypeTag(TextDialogString), "DSTR");
    EXPECT_EQ(GetTextUnitTypeTag(TextUnknown), "NONE");
    // A number that is no kind gives an empty tag, whereas TextUnknown has a tag of its own.
    EXPECT_EQ(GetTextUnitTypeTag(10), "");
    EXPECT_EQ(GetTextUnitTypeTag(-1), "");
    EXPECT_EQ(GetTextUnitTypeFromTag("MITM"), TextMenuItem);
    EXPECT_EQ(GetTextUnitTypeFromTag("mitm"), TextUnknown);
    EXPECT_EQ(GetTextUnitTypeFromTag(""), TextUnknown);
    EXPECT_EQ(GetTextUnitTypeFromTag("MITMX"), TextUnknown);
    EXPECT_EQ(TrailingPunctuationStart("Save as..."), 7u);
    EXPECT_EQ(TrailingPunctuationStart("Name:"), 4u);
    EXPECT_EQ(TrailingPunctuationStart("..."), 0u);
    // Without trailing punctuation the result is the length, so the text before the returned
    // position is the whole text.
    EXPECT_EQ(TrailingPunctuationStart("Plain"), 5u);
}
