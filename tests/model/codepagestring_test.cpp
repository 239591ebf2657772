/*
 * Pins how text in a code page is cut into characters, then checks two smaller helpers, the flag
 * set and the compact text. The lead-byte tests come first because the string tests rest on them:
 * a lead byte and the byte after it form one character, and lengths, searches and cuts follow from
 * that. Language, character mode and, for some languages, the system code page decide whether
 * positions count bytes or characters. That page is shared by the whole process, so the tests that
 * change it hold a guard that puts it back.
 */
#include <gtest/gtest.h>

#include "model/codepagestring.h"
#include "model/flags.h"
#include "platform/nls/nls.h"

namespace {

// Restores the system code page after a test changes it.
struct SystemCodePageGuard {
    // Takes the page in force when the guard is constructed, so a test must declare the guard
    // before its first SetSystemCodePage call.
    UINT saved = nls::GetSystemCodePage();
    ~SystemCodePageGuard() { nls::SetSystemCodePage(saved); }
};

// Four bytes but three characters. This difference lets the tests tell byte positions from
// character positions: the final letter is at 3 in bytes and at 2 in characters.
const std::string kMixed("\x61\x82\xA0\x62", 4); // a letter, one double-byte character, a letter

// Uses the bare identifier 0x0011, whose lead bytes come from a fixed range, so tests built on
// this helper give the same result under whatever system code page is set.
CCodePageString Japanese(const std::string& text, bool characterMode) {
    CCodePageString s(text, 0x0011);
    s.SetCharacterMode(characterMode);
    return s;
}

} // namespace

TEST(LeadByteRules, DoubleByteLanguagesAreDecidedOnTheLowByte) {
    // The last entry, 0x10411, has a bit above the low 16 set and still counts, because its low
    // byte is 0x11.
    for (int id : {0x0004, 0x0011, 0x0012, 0x0404, 0x0804, 0x0411, 0x0412, 0x10411})
        EXPECT_TRUE(IsDbcsLanguage(id)) << std::hex << id;
    // 0x1100 carries the 0x11 in its second byte, where it must not count.
    for (int id : {0, 0x0009, 0x0409, 0x0419, 0x0105, 0x1100})
        EXPECT_FALSE(IsDbcsLanguage(id)) << std::hex << id;
}

TEST(LeadByteRules, BarePrimaryIdentifiersUseFixedRanges) {
    // The rows probe both sides of each range edge. For 0x0011 the lead bytes run from 0x81 to
    // 0x9F and from 0xE0 to 0xFC, for 0x0004 from 0xA1 to 0xFE, and for 0x0012 from 0x81 to 0xFE.
    struct Case {
        int language;
        BYTE byte;
        bool lead;
    } cases[] = {
        {0x0011, 0x82, true},  {0x0011, 0xA0, false}, {0x0011, 0x81, true},  {0x0011, 0x9F, true},
        {0x0011, 0xE0, true},  {0x0011, 0xFC, true},  {0x0011, 0xFD, false}, {0x0011, 0x80, false},
        {0x0004, 0xA0, false}, {0x0004, 0xFF, false}, {0x0004, 0xA1, true},  {0x0004, 0xFE, true},
        {0x0004, 0x81, false}, {0x0012, 0x81, true},  {0x0012, 0xFE, true},  {0x0012, 0xFF, false},
        {0x0012, 0x80, false},
    };
    SystemCodePageGuard guard;
    for (UINT system : {1252u, 932u}) {
        nls::SetSystemCodePage(system); // the fixed ranges do not depend on the system
        for (const Case& c : cases)
            EXPECT_EQ(IsLeadByte(c.language, c.byte), c.lead)
                << std::hex << c.language << " " << int(c.byte) << " system " << std::dec << system;
    }
}

TEST(LeadByteRules, FullIdentifiersUseTheSystemTestOfTheirCodePage) {
    SystemCodePageGuard guard;
    nls::SetSystemCodePage(1252);
    // A Japanese LCID is cut as on a Japanese system (932), whatever the configured page.
    EXPECT_TRUE(IsLeadByte(0x0411, 0x82));
    EXPECT_FALSE(IsLeadByte(0x0411, 0xA0));
    EXPECT_TRUE(IsLeadByte(0x0412, 0x81)); // 949
    EXPECT_TRUE(IsLeadByte(0x0804, 0x81)); // 936: wider than the fixed 0x0004 range
    EXPECT_FALSE(IsLeadByte(0x0004, 0x81));
    EXPECT_TRUE(IsLeadByte(0x0404, 0xA4)); // 950
    // The low byte alone can't choose the page: 0x0404, 0x0C04 and 0x0804 all end in 0x04, yet the
    // first two map to 950 and the last to 936.
    EXPECT_EQ(SystemLeadByteCodePage(0x0411), 932u);
    EXPECT_EQ(SystemLeadByteCodePage(0x0404), 950u);
    EXPECT_EQ(SystemLeadByteCodePage(0x0C04), 950u);
    EXPECT_EQ(SystemLeadByteCodePage(0x0804), 936u);
    EXPECT_EQ(SystemLeadByteCodePage(0x0412), 949u);
    // Other languages follow the configured system code page.
    EXPECT_FALSE(IsLeadByte(0x0409, 0x82));
    EXPECT_FALSE(IsLeadByte(0, 0x82));
    // The same language and byte that gave false under 1252 now give true, which shows that the
    // answer is looked up on each call and follows the page set last.
    nls::SetSystemCodePage(932);
    EXPECT_TRUE(IsLeadByte(0x0409, 0x82));
    EXPECT_EQ(SystemLeadByteCodePage(0x0409), 932u);
}

TEST(CodePageString, CharacterModeCountsCharacters) {
    CCodePageString s = Japanese(kMixed, true);
    EXPECT_TRUE(s.CountsCharacters());
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.CountCharacters(), 3);
    EXPECT_EQ(s.GetAt(1).GetText(), "\x82\xA0");
    EXPECT_TRUE(s.GetAt(1).GetCharacterMode());
    EXPECT_EQ(s.GetAt(1).GetLanguage(), 0x0011);
    EXPECT_EQ(s.GetAt(2).GetText(), "b");
    // A negative index is raised to the first character, while an index past the end gives an
    // empty text.
    EXPECT_EQ(s.GetAt(-4).GetText(), "a");
    EXPECT_EQ(s.GetAt(3).GetText(), "");
    EXPECT_EQ(s.Find("b"), 2);
    EXPECT_EQ(s.Find("\xA0"), -1); // never matches on a second byte
    EXPECT_EQ(s.FindOneOf("xb"), 2);
    EXPECT_EQ(s.FindOneOf("\x82\xA0"), 1);
    EXPECT_EQ(s.Left(2).GetText(), "a\x82\xA0");
    EXPECT_EQ(s.Left(9).GetText(), kMixed);
    // The literal is split because a hex escape takes every hex digit that follows: written
    // together, the letter b would become part of \xA0.
    EXPECT_EQ(s.Right(2).GetText(), "\x82\xA0"
                                    "b");
    EXPECT_EQ(s.Right(7).GetText(), kMixed);
    EXPECT_EQ(s.Mid(1).GetText(), "\x82\xA0"
                                  "b");
    EXPECT_EQ(s.Mid(3).GetText(), "");
    EXPECT_EQ(s.Mid(1, 1).GetText(), "\x82\xA0");
    // The start is raised from -1 to 0 but the count stays 2, so the result is the letter and the
    // whole pair, not the letter alone.
    EXPECT_EQ(s.Mid(-1, 2).GetText(), "a\x82\xA0");
    EXPECT_EQ(s.Mid(0, 0).GetText(), "");
}

TEST(CodePageString, ModeOffCountsBytesButKeepsCharactersWhole) {
    CCodePageString s = Japanese(kMixed, false);
    EXPECT_FALSE(s.CountsCharacters());
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_EQ(s.CountCharacters(), 3);
    EXPECT_EQ(s.Find("b"), 3);
    EXPECT_EQ(s.Find("\xA0"), -1);
    EXPECT_EQ(s.FindOneOf("b"), 3);
    EXPECT_EQ(s.GetAt(1).GetText(), "\x82\xA0");
    EXPECT_EQ(s.GetAt(2).GetText(), ""); // the second byte of a character
    EXPECT_FALSE(s.GetAt(1).GetCharacterMode());
    // Two bytes would end between the halves of the pair, so the cut is widened to three bytes.
    EXPECT_EQ(s.Left(2).GetText(), "a\x82\xA0");
    EXPECT_EQ(s.Left(1).GetText(), "a");
    // Only the end of a cut is widened. Right and Mid start exactly at the byte asked for, here
    // the second half of the pair, and so return 0xA0 without its lead byte.
    EXPECT_EQ(s.Right(2).GetText(), "\xA0"
                                    "b");
    EXPECT_EQ(s.Mid(2).GetText(), "\xA0"
                                  "b");
    EXPECT_EQ(s.Mid(1, 2).GetText(), "\x82\xA0");
}

TEST(CodePageString, FindOneOfComparesDoubleByteCharactersAsPairs) {
    // The set holds the pair 0x82 0xA0; the text holds 0x82 0xA1 and then 0xA0 as a one-byte
    // character: neither may match it.
    CCodePageString s = Japanese(std::string("\x82\xA1\xA0z"), true);
    EXPECT_EQ(s.FindOneOf("\x82\xA0"), -1);
    EXPECT_EQ(s.FindOneOf("\x82\xA1"), 0);
    EXPECT_EQ(s.FindOneOf("\xA0"), 1);
    // The set is cut into characters too: it holds z and one pair. If the 0xA0 in that pair
    // counted by itself, the answer would be 1, the lone 0xA0 in the text.
    EXPECT_EQ(s.FindOneOf("z\x82\xA0"), 2);

    // SplitCharacters sends the pairs to the first argument and the one-byte characters to the
    // second, each in text order, so the letters on both sides of the pair end up adjacent as
    // "ab".
    CCodePageString dbl("", 0x0011);
    std::string sgl;
    Japanese(kMixed, false).SplitCharacters(dbl, sgl);
    EXPECT_EQ(dbl.GetText(), "\x82\xA0");
    EXPECT_EQ(sgl, "ab");
}

TEST(CodePageString, EmptyCasesGiveMinusOne) {
    for (int language : {0, 0x0409, 0x0011}) {
        for (bool mode : {false, true}) {
            CCodePageString s("abc", language);
            s.SetCharacterMode(mode);
            EXPECT_EQ(s.Find(""), -1);
            EXPECT_EQ(s.FindOneOf(""), -1);
            CCodePageString e("", language);
            e.SetCharacterMode(mode);
            EXPECT_EQ(e.Find("a"), -1);
            EXPECT_EQ(e.FindOneOf("a"), -1);
            EXPECT_EQ(e.GetFirstByte(), 0);
            EXPECT_EQ(e.GetLength(), 0);
        }
    }
}

TEST(CodePageString, SingleByteLanguagesWorkOnBytes) {
    SystemCodePageGuard guard;
    // Languages 0 and 0x0409 follow the configured page. Under 932 the byte 0x82 would be a lead
    // byte for them, so the page is fixed to 1252 here.
    nls::SetSystemCodePage(1252);
    for (int language : {0, 0x0409}) {
        CCodePageString s(kMixed, language);
        s.SetCharacterMode(true); // has no effect on a single-byte language
        EXPECT_FALSE(s.CountsCharacters());
        EXPECT_EQ(s.GetLength(), 4);
        EXPECT_EQ(s.Find("\xA0"), 2);
        EXPECT_EQ(s.FindOneOf("\xA0"
                              "b"),
                  2);
        EXPECT_EQ(s.GetAt(2).GetText(), "\xA0");
        EXPECT_EQ(s.Left(2).GetText(), "a\x82");
        EXPECT_EQ(s.Left(-1).GetText(), "");
        EXPECT_EQ(s.Right(1).GetText(), "b");
        EXPECT_EQ(s.Mid(1, 2).GetText(), "\x82\xA0");
        EXPECT_EQ(s.Mid(7).GetText(), "");
        EXPECT_EQ(s.Mid(2, 99).GetText(), "\xA0"
                                          "b");
        // The mode was switched on for s, but a part cut from a single-byte text comes back with
        // it off.
        EXPECT_FALSE(s.Left(2).GetCharacterMode());
        EXPECT_EQ(s.GetFirstByte(), 0x61);
    }
}

TEST(CodePageString, CopyConcatenationAndAppend) {
    CCodePageString a = Japanese("ab", true);
    // The two operands differ in language, so the checks below can tell which one the result takes
    // it from: the left one.
    CCodePageString b("\x82\xA0", 0x0409);
    b.SetCharacterMode(true);

    CCodePageString copy = a;
    EXPECT_EQ(copy.GetLanguage(), 0x0011);
    EXPECT_TRUE(copy.GetCharacterMode());

    CCodePageString sum = a + b;
    EXPECT_EQ(sum.GetText(), "ab\x82\xA0");
    EXPECT_EQ(sum.GetLanguage(), 0x0011);
    // Both operands have character mode on, yet the sum has it off. Appending with += keeps the
    // mode of the left side, as the checks below show.
    EXPECT_FALSE(sum.GetCharacterMode());

    CCodePageString appended = (a += b);
    EXPECT_EQ(a.GetText(), "ab\x82\xA0");
    EXPECT_EQ(a.GetLanguage(), 0x0011);
    EXPECT_TRUE(appended.GetCharacterMode());
    EXPECT_EQ(appended.GetLength(), 3);
    a += std::string("c");
    EXPECT_EQ(a.GetText(), "ab\x82\xA0"
                           "c");

    // SetText replaces the bytes only; language and mode stay as they were.
    a.SetText("xyz");
    EXPECT_EQ(a.GetLanguage(), 0x0011);
    EXPECT_TRUE(a.GetCharacterMode());
}

TEST(CodePageString, LeadByteAtTheEndIsOneCharacter) {
    // The text ends on a lead byte with nothing after it. It counts as a character of one byte,
    // and no cut may reach for a second byte beyond the end.
    CCodePageString s = Japanese("a\x82", true);
    EXPECT_EQ(s.CountCharacters(), 2);
    EXPECT_EQ(s.GetAt(1).GetText(), "\x82");
    EXPECT_EQ(s.Left(5).GetText(), "a\x82");
    CCodePageString off = Japanese("a\x82", false);
    EXPECT_EQ(off.GetAt(1).GetText(), "\x82");
    EXPECT_EQ(off.Left(2).GetText(), "a\x82");
}

TEST(Flags, TestSetAddClear) {
    CFlags f(0x09);
    EXPECT_TRUE(f.Test(Translated));
    EXPECT_TRUE(f.Test(0x09));
    // Test wants every bit asked for: 0x03 includes 0x02, which 0x09 lacks. Asking for 0 is a
    // separate case, true only when no bit is set.
    EXPECT_FALSE(f.Test(0x03));
    EXPECT_FALSE(f.Test(0));

    CFlags empty(0);
    EXPECT_TRUE(empty.Test(0));
    EXPECT_FALSE(empty.Test(Translated));

    CFlags all(0x3F);
    all.Clear(0);
    EXPECT_EQ(all.GetBits(), 0x3Fu);
    // Zero means different things here: Clear(0) above changed nothing, while Add(0) empties the
    // set, as Set(0) does further down.
    EXPECT_EQ(&all.Add(0), &all);
    EXPECT_EQ(all.GetBits(), 0u);

    CFlags g;
    EXPECT_EQ(g.Set(Leveraged), 0x10u);
    EXPECT_EQ(g.Add(Translated).GetBits(), 0x11u);
    // Clearing a bit that isn't set is harmless: 0x11 loses 0x10 and keeps 0x01.
    g.Clear(Leveraged | Locked);
    EXPECT_EQ(g.GetBits(), 0x01u);
    g.Set(0);
    EXPECT_TRUE(g.Test(0));

    CFlags h(Locked);
    h |= CFlags(Finalized);
    EXPECT_EQ(h.GetBits(), 0x0Cu);
    CFlags copy(h);
    EXPECT_EQ(copy, h);
    copy.SetBits(Untranslated);
    EXPECT_TRUE(copy.Test(Untranslated));
    EXPECT_FALSE(copy.Test(Locked));
    h = copy;
    EXPECT_EQ(h.GetBits(), 0x20u);
}

// The model's texts change storage at 16 bytes: every length around that edge keeps its bytes and its
// closing zero through copy, move and reuse of the buffer.
TEST(CompactText, LengthsAroundTheInPlaceLimit) {
    for (std::size_t length : {0u, 1u, 14u, 15u, 16u, 17u, 200u}) {
        SCOPED_TRACE(length);
        std::string withZero(length, 'a');
        if (length > 2) withZero[1] = '\0'; // an embedded zero is a byte like any other
        CCompactText text(withZero);
        ASSERT_EQ(text.size(), length);
        // The comparison goes by size, since a read up to the first zero would stop after one byte
        // in the longer texts.
        EXPECT_EQ(std::string(text.data(), text.size()), withZero);
        EXPECT_EQ(text.c_str()[length], '\0');
        CCompactText copy(text);
        EXPECT_EQ(copy, text);
        CCompactText moved(std::move(copy));
        EXPECT_EQ(moved, withZero);
        // A moved-from compact text is empty by contract, which is more than the standard promises
        // for std::string.
        EXPECT_TRUE(copy.empty());
        moved = "xy"; // a shorter text reuses the room
        EXPECT_EQ(moved, "xy");
        EXPECT_EQ(moved.c_str()[2], '\0');
        moved = text;
        EXPECT_EQ(moved.view(), std::string_view(withZero));
    }
}

// Appending or assigning a text's own bytes, across the growth of its buffer.
TEST(CompactText, OwnBytesAsSource) {
    CCompactText text("0123456789");
    // Ten bytes become twenty and cross the 16-byte edge, so the source lies in the very storage
    // the text is leaving and must be copied before that is given up.
    text.append(text.view());
    EXPECT_EQ(text, "01234567890123456789");
    text.append(text.data() + 5, 10);
    EXPECT_EQ(text, "012345678901234567895678901234");
    // Source bytes 10 to 24 overlap target bytes 0 to 14, so the copy has to cope with overlapping
    // ranges.
    text.assign(text.data() + 10, 15);
    EXPECT_EQ(text, "012345678956789");
    text.assign(text.data() + 1, 3);
    EXPECT_EQ(text, "123");
    text.clear();
    EXPECT_TRUE(text.empty());
    EXPECT_GE(text.capacity(), 30u); // the buffer stays for the next text
}

// Code written for `const std::string&` reads the model's texts unchanged.
TEST(CompactText, ReadsAsAStdString) {
    const CCompactText text("Open &File...");
    const std::string& bound = text;
    EXPECT_EQ(bound, "Open &File...");
    EXPECT_TRUE(text == "Open &File..." && "Open &File..." == text && text == bound && bound == text);
    EXPECT_TRUE(text < std::string("Open &G") && text != "Open");
    EXPECT_EQ(text.find('&'), 5u);
    EXPECT_EQ(text.substr(6, 4), "File");
    EXPECT_EQ("[" + text + "]", "[Open &File...]");
    EXPECT_EQ(text + text, "Open &File...Open &File...");
    const bool none = false;
    // Mostly a compile-time check: the conditional operator needs a common type for a compact text
    // and a literal.
    EXPECT_EQ(none ? text : "", "");
    std::string joined = "Menu: ";
    joined += text;
    EXPECT_EQ(joined, "Menu: Open &File...");
    EXPECT_EQ(std::string(text.begin(), text.end()), bound);
}
