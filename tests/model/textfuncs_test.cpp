#include <gtest/gtest.h>

#include "model/textfuncs.h"
#include "platform/core/resstrings.h"
#include "platform/nls/nls.h"

namespace {

std::string Unescape(const std::string& text, int language = 0x0409) {
    return UnescapeRcString(CCodePageString(text, language)).GetText();
}

} // namespace

TEST(UnescapeRcString, NumericEscapes) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"\\101", "A"},     // octal 101
        {"\\012", "\\012"}, // a line feed (below 32) stays as written
        {"\\42", "\\42"},   // the double quote stays as written
        {"\\x41\\x42", "AB"},
        {"\\x4142", "A42"}, // at most two hexadecimal digits
        {"\\X4a", "J"},
        {"\\8", "\\8"},   // not an octal digit
        {"ab\\", "ab\\"}, // a single backslash at the end
        {"\\", "\\"},
        {"a\\x", "a\\x"},         // the rest is just the escape letter
        {"\\xg", "\\xg"},         // no digit: value 0, stays
        {"\\n\\\\t", "\\n\\\\t"}, // other escapes stay, and decoding goes on after them
        {"\\1012", "A2"},         // three octal digits at most
        {"\\7", "\\7"},
        {"x\\101y\\x20z", "xAy z"},
        {"\\x22", "\\x22"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Unescape(c.in), c.out) << c.in;
    EXPECT_EQ(Unescape("\\777"), "\xFF"); // the low 8 bits of the value
}

TEST(UnescapeRcString, SecondByteIsNoBackslash) {
    // 0x83 0x5C is one Shift-JIS character whose second byte is the backslash code; it must not start
    // an escape with the following "101".
    const std::string text("\x83\x5C"
                           "101",
                           5);
    for (int language : {0x0011, 0x0411}) {
        CCodePageString in(text, language);
        CCodePageString out = UnescapeRcString(in);
        EXPECT_EQ(out.GetText(), text) << language;
        EXPECT_EQ(out.GetLanguage(), language);
        EXPECT_FALSE(out.GetCharacterMode());
    }
    // A real escape after such a character is decoded.
    EXPECT_EQ(Unescape(std::string("\x83\x5C\\101", 6), 0x0411), std::string("\x83\x5C"
                                                                             "A",
                                                                             3));
    // A language without double-byte rules reads the byte as a backslash.
    EXPECT_EQ(Unescape(text, 0x0409), std::string("\x83"
                                                  "A",
                                                  2));
    // A backslash followed by a double-byte character keeps both.
    EXPECT_EQ(Unescape(std::string("\\\x82\xA0", 3), 0x0411), std::string("\\\x82\xA0", 3));

    CCodePageString moded(text, 0x0411);
    moded.SetCharacterMode(true);
    EXPECT_TRUE(UnescapeRcString(moded).GetCharacterMode());
}

TEST(TextEscapes, ParseOctalAndHex) {
    EXPECT_EQ(ParseOctal("\\101"), 65);
    EXPECT_EQ(ParseOctal("0777"), 511);
    EXPECT_EQ(ParseOctal("\\"), 0);
    EXPECT_EQ(ParseHex("0x41"), 65);
    EXPECT_EQ(ParseHex("\\xfF"), 255);
    EXPECT_EQ(ParseHex("0x"), 0);
    // Longer numbers keep their low 32 bits (a fuzzed DLGINIT word overflowed here).
    EXPECT_EQ(ParseHex("0x6ccccccccccccccc"), static_cast<int>(0xccccccccu));
    EXPECT_EQ(ParseOctal("0777777777777"), static_cast<int>(0xffffffffu));
}

TEST(TextEscapes, UnescapeAndEscapeText) {
    struct Case {
        std::string in;
        std::string out;
    } unescapes[] = {
        {"\\t", "\t"},  {"\\q", "q"},     {"\\a\\n\\r", "\a\n\r"}, {"\\\\", "\\"},
        {"\\\"", "\""}, {"end\\", "end"}, {"a\\bc", "abc"},
    };
    for (const Case& c : unescapes) {
        std::string s = c.in;
        UnescapeText(s, 0x0409);
        EXPECT_EQ(s, c.out) << c.in;
    }
    std::string s = "tab\there\\back\"quote\a\r\n";
    EscapeText(s, 0x0409);
    EXPECT_EQ(s, "tab\\there\\\\back\"quote\\a\\r\\n");
    UnescapeText(s, 0x0409);
    EXPECT_EQ(s, "tab\there\\back\"quote\a\r\n");

    // Shift-JIS: the character 0x83 0x5C is no backslash, and the bytes survive.
    std::string jp("\x83\x5C\\t\x81\x81", 6);
    UnescapeText(jp, 1041);
    EXPECT_EQ(jp, std::string("\x83\x5C\t\x81\x81", 5));
    EscapeText(jp, 1041);
    EXPECT_EQ(jp, std::string("\x83\x5C\\t\x81\x81", 6));
    // Bytes the code page leaves undefined come back unchanged.
    std::string holes("\x81\\n\x8D", 4);
    UnescapeText(holes, 1033);
    EXPECT_EQ(holes, std::string("\x81\n\x8D", 3));
    // An unknown locale works in the system code page.
    std::string unknown = "\\t\xE9";
    UnescapeText(unknown, 0x1234);
    EXPECT_EQ(unknown, "\t\xE9");
}

TEST(TextEscapes, QuotesAndHotkeys) {
    EXPECT_TRUE(IsQuoted("\"a\""));
    EXPECT_TRUE(IsQuoted("\""));
    EXPECT_FALSE(IsQuoted(""));
    EXPECT_FALSE(IsQuoted("\"a"));

    std::string one = "\"";
    StripQuotes(one);
    EXPECT_EQ(one, "\"");
    AddQuotes(one);
    EXPECT_EQ(one, "\"");
    std::string two = "\"\"";
    StripQuotes(two);
    EXPECT_EQ(two, "");
    std::string text = "abc";
    AddQuotes(text);
    EXPECT_EQ(text, "\"abc\"");
    StripQuotes(text);
    EXPECT_EQ(text, "abc");
    AddQuotes(text);
    AddQuotes(text);
    EXPECT_EQ(text, "\"abc\"");

    CCodePageString mb("\"\x82\xA0\"", 0x0411);
    mb.SetCharacterMode(true);
    StripQuotesMbcs(mb);
    EXPECT_EQ(mb.GetText(), "\x82\xA0");
    EXPECT_EQ(mb.GetLanguage(), 0x0411);
    EXPECT_TRUE(mb.GetCharacterMode());

    struct Case {
        const char* in;
        const char* out;
    } hotkeys[] = {
        {"F&ile", "File"}, {"Fish && Chips", "Fish & Chips"}, {"&&&x", "&&x"}, {"end&", "end"}, {"", ""}};
    for (const Case& c : hotkeys) {
        std::string s = c.in;
        StripHotkeyMarkers(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(TextEscapes, CodePagesAndLocales) {
    EXPECT_EQ(GetAnsiCodePage(1041), 932);
    EXPECT_EQ(GetAnsiCodePage(2052), 936);
    EXPECT_EQ(GetAnsiCodePage(1033), 1252);
    EXPECT_EQ(GetAnsiCodePage(0x1234), 0);

    EXPECT_TRUE(IsValidLocaleId(0x0009)); // through 0x0409
    EXPECT_TRUE(IsValidLocaleId(0x0004)); // through 0x0404
    EXPECT_TRUE(IsValidLocaleId(0x0409));
    EXPECT_FALSE(IsValidLocaleId(0));
    EXPECT_FALSE(IsValidLocaleId(0x1234)); // sublanguage bits: must be a locale itself
    EXPECT_FALSE(IsValidLocaleId(0x00FF));

    EXPECT_EQ(GetCodePageNameId(437), 3173u);
    EXPECT_EQ(GetCodePageNameId(932), 3166u);
    EXPECT_EQ(GetCodePageNameId(0), 3161u);
    ASSERT_EQ(CodePageNames().size(), 12u);
    EXPECT_EQ(CodePageNames()[4].codePage, 1200u);
    for (const CodePageName& n : CodePageNames())
        EXPECT_TRUE(HasResString(n.stringId)) << n.codePage;
    EXPECT_EQ(LoadResString(GetCodePageNameId(1250)), "Windows, Latin-2 (Eastern European)");
}
