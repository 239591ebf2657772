/*
 * Checks code page conversion, locale lookups and text file encodings through fixed examples,
 * round trips and random input. Wide and Narrow wrap the two conversion calls, so most conversion
 * tests read as one expression, and a refused conversion is reported with its page number. The
 * system code page is state shared by the whole process: the tests that change it save it first
 * and put it back last, and the test of the 1252 default depends on that. Locale tests compare the
 * table with what the lookups and enumerations derive from it. The last test takes UTF-16 through
 * UTF-8 and back in both byte orders.
 */
#include <gtest/gtest.h>

#include "platform/nls/nls.h"
#include "platform/nls/textencoding.h"

TEST(Nls, LeadBytesOfTheDoubleBytePages) {
    // The lead bytes of page 932 form two ranges, 0x81 to 0x9F and 0xE0 to 0xFC. 0xA0 lies in the
    // gap between them, and 0xFC and 0xFD stand on either side of the upper end.
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x82));
    EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA0));
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0xFC));
    EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xFD));
    // These three pages have one unbroken range, so its first and last byte and the neighbour on
    // each side are enough to pin it down.
    for (UINT cp : {936u, 949u, 950u}) {
        EXPECT_TRUE(IsDBCSLeadByteEx(cp, 0x81)) << cp;
        EXPECT_TRUE(IsDBCSLeadByteEx(cp, 0xFE)) << cp;
        EXPECT_FALSE(IsDBCSLeadByteEx(cp, 0xFF)) << cp;
        EXPECT_FALSE(IsDBCSLeadByteEx(cp, 0x80)) << cp;
    }
    // UTF-8 (65001) has characters of several bytes but no lead bytes in the double-byte sense, so
    // it answers like the single-byte pages.
    for (UINT cp : {1252u, 1251u, 437u, 65001u})
        for (int b = 0; b < 256; ++b)
            ASSERT_FALSE(IsDBCSLeadByteEx(cp, BYTE(b))) << cp << " " << b;
}

TEST(Nls, SystemCodePageIsASettingWithDefault1252) {
    const UINT saved = nls::GetSystemCodePage();
    EXPECT_EQ(saved, 1252u);
    EXPECT_FALSE(IsDBCSLeadByte(0x82));
    nls::SetSystemCodePage(932);
    // IsDBCSLeadByte takes no page and CP_ACP names none, so both must follow the setting at the
    // time of the call; under 1252 the same byte was no lead byte.
    EXPECT_TRUE(IsDBCSLeadByte(0x82));
    EXPECT_TRUE(IsDBCSLeadByteEx(CP_ACP, 0x82));
    EXPECT_EQ(nls::ResolveCodePage(CP_ACP), 932u);
    EXPECT_FALSE(nls::SetSystemCodePage(CP_ACP)); // the system page cannot be "the system page"
    EXPECT_FALSE(nls::SetSystemCodePage(12345));  // nor a page that cannot be converted
    // A refused page leaves the earlier setting in force.
    EXPECT_EQ(nls::GetSystemCodePage(), 932u);
    nls::SetSystemCodePage(saved);
}

#include <random>

#include "platform/nls/localetable.h"

namespace {

// A refused conversion fails the test but does not stop it; the caller then gets whatever the call
// left in out. A literal passed as bytes ends at its first NUL, so input with NULs has to come as
// a std::string.
std::u16string Wide(UINT cp, std::string_view bytes) {
    std::u16string out;
    EXPECT_TRUE(nls::MultiByteToWideChar(cp, MB_PRECOMPOSED, bytes, out)) << cp;
    return out;
}

// With usedDefault the caller also learns whether a character had to be replaced; without it the
// conversion runs the same way and the answer is dropped.
std::string Narrow(UINT cp, std::u16string_view text, bool* usedDefault = nullptr) {
    std::string out;
    EXPECT_TRUE(nls::WideCharToMultiByte(cp, 0, text, out, usedDefault)) << cp;
    return out;
}

} // namespace

TEST(NlsLocales, TableIsSortedAndHoldsTheBuiltInLanguages) {
    // Strictly ascending order also rules out a locale listed twice.
    auto all = nls::Locales();
    for (std::size_t i = 1; i < all.size(); ++i)
        ASSERT_LT(all[i - 1].lcid, all[i].lcid) << i;
    // The languages the language list offers by default.
    for (LCID id : {1052, 1025, 1026, 1027, 2052, 1028, 1029, 1030, 1043, 2067, 2057, 1033, 1035, 1036, 2060,
                    3084, 4108, 1031, 3079, 2055, 1032, 1037, 1038, 1039, 1040, 2064, 1041, 1042, 1044, 2068,
                    1045, 2070, 1046, 1048, 1049, 2074, 1050, 1051, 1034, 2058, 1053, 1054, 1055}) {
        EXPECT_TRUE(nls::IsValidLocale(id)) << id;
        EXPECT_NE(nls::GetLocaleAnsiCodePage(id), 0u) << id;
    }
    // Every primary language of the table has its sublanguage-1 locale, except where that does not
    // exist (Irish is 0x083C).
    for (const auto& e : all) {
        // The primary language is the low ten bits and the sublanguage sits above them: 2060 is
        // 0x080C, its primary language 0x0C, and with sublanguage 1 that makes 0x040C, French of
        // France.
        WORD primary = PRIMARYLANGID(e.lcid);
        if (primary == 0x3C) continue;
        EXPECT_NE(nls::FindLocaleEntry(MAKELANGID(primary, 1)), nullptr) << std::hex << e.lcid;
    }
}

TEST(NlsLocales, LookupsByIdentifier) {
    struct Case {
        LCID lcid;
        // 0 where the language has no ANSI page, as for Hindi.
        UINT ansi;
        const char* language;
        const char* iso639;
    } cases[] = {
        {1041, 932, "Japanese", "ja"},    {2052, 936, "Chinese", "zh"},     {1028, 950, "Chinese", "zh"},
        {1042, 949, "Korean", "ko"},      {1033, 1252, "English", "en"},    {1049, 1251, "Russian", "ru"},
        {1029, 1250, "Czech", "cs"},      {1032, 1253, "Greek", "el"},      {1055, 1254, "Turkish", "tr"},
        {1037, 1255, "Hebrew", "he"},     {1025, 1256, "Arabic", "ar"},     {1062, 1257, "Latvian", "lv"},
        {1054, 874, "Thai", "th"},        {1066, 1258, "Vietnamese", "vi"}, {0x0439, 0, "Hindi", "hi"},
        {0x0009, 1252, "English", "en"},  {0x0004, 936, "Chinese", "zh"},   {0x0011, 932, "Japanese", "ja"},
        {0x10411, 932, "Japanese", "ja"},
    };
    // The last four cases are not plain table identifiers: 0x0009, 0x0004 and 0x0011 are bare
    // primary languages that resolve to a default locale, and 0x10411 carries a sort identifier
    // above the low 16 bits, which the lookups disregard.
    for (const Case& c : cases) {
        EXPECT_EQ(nls::GetLocaleAnsiCodePage(c.lcid), c.ansi) << c.lcid;
        // LOCALE_USE_CP_ACP is a flag added to the information type and must not change which
        // value is chosen. The page comes back as decimal text, "0" for Hindi.
        EXPECT_EQ(nls::GetLocaleInfo(c.lcid, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_USE_CP_ACP),
                  std::to_string(c.ansi))
            << c.lcid;
        EXPECT_EQ(nls::GetLocaleInfo(c.lcid, LOCALE_SENGLANGUAGE), c.language) << c.lcid;
        EXPECT_EQ(nls::GetLocaleInfo(c.lcid, LOCALE_SISO639LANGNAME), c.iso639) << c.lcid;
    }
    EXPECT_EQ(nls::GetLocaleInfo(0x0409, LOCALE_SENGCOUNTRY), "United States");
    EXPECT_EQ(nls::GetLocaleInfo(0x0409, LOCALE_SLANGUAGE), "English (United States)");
    EXPECT_EQ(nls::GetLocaleInfo(0x0409, LOCALE_SNAME), "en-US");
    EXPECT_EQ(nls::GetLocaleInfo(0x0409, LOCALE_ILANGUAGE), "0409");
    EXPECT_EQ(nls::GetLocaleInfo(0x0409, LOCALE_IDEFAULTCODEPAGE), "437");
    // An unknown information type gives no value at all, which differs from an empty text.
    EXPECT_EQ(nls::GetLocaleInfo(0x0409, 0x7777), std::nullopt);
}

TEST(NlsLocales, ValidityAndUnknownIdentifiers) {
    EXPECT_TRUE(nls::IsValidLocale(0x0409));
    EXPECT_FALSE(nls::IsValidLocale(0x0009)); // a bare primary language is no locale of its own
    EXPECT_FALSE(nls::IsValidLocale(0));
    EXPECT_FALSE(nls::IsValidLocale(0x1234));
    // Validity is stricter than lookup: a sort identifier makes this one invalid, while the
    // lookups accept 0x10411.
    EXPECT_FALSE(nls::IsValidLocale(0x10409));
    EXPECT_TRUE(nls::IsValidLocale(LOCALE_SYSTEM_DEFAULT));
    EXPECT_TRUE(nls::IsValidLocale(LOCALE_INVARIANT));

    EXPECT_EQ(nls::GetLocaleInfo(0x1234, LOCALE_SENGLANGUAGE), std::nullopt);
    // 0 alone does not tell an unknown locale from a known one without an ANSI page; Hindi gives 0
    // as well.
    EXPECT_EQ(nls::GetLocaleAnsiCodePage(0x1234), 0u);
    EXPECT_EQ(nls::GetLocaleAnsiCodePage(0x00FF), 0u);
    EXPECT_EQ(nls::GetLocaleDisplayName(0x1234), "Unknown locale 0x1234");
    EXPECT_EQ(nls::GetLocaleDisplayName(0x0411), "Japanese (Japan)");

    const UINT saved = nls::GetSystemCodePage();
    nls::SetSystemCodePage(932);
    // The default locale is derived from the system page, so 932 makes it Japanese. Identifier 0
    // resolves to it too, although IsValidLocale refuses 0.
    EXPECT_EQ(nls::GetSystemDefaultLCID(), 0x0411u);
    EXPECT_EQ(nls::GetLocaleAnsiCodePage(LOCALE_SYSTEM_DEFAULT), 932u);
    EXPECT_EQ(nls::GetLocaleAnsiCodePage(0), 932u);
    nls::SetSystemCodePage(saved);
}

TEST(NlsLocales, EnumerationListsEveryLocale) {
    auto ids = nls::EnumSystemLocales();
    EXPECT_EQ(ids.size(), nls::Locales().size());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 0x0409u), ids.end());
    auto strings = nls::EnumSystemLocaleStrings();
    ASSERT_EQ(strings.size(), ids.size());
    // The strings are eight hexadecimal digits with leading zeros, hence base 16 when they are
    // read back below.
    EXPECT_NE(std::find(strings.begin(), strings.end(), "00000411"), strings.end());
    for (const auto& s : strings)
        EXPECT_TRUE(nls::IsValidLocale(std::stoul(s, nullptr, 16))) << s;
}

TEST(NlsConversion, DoubleByteCharactersConvertBothWays) {
    EXPECT_EQ(Wide(932, "\x82\xA0"), u"\u3042");
    EXPECT_EQ(Narrow(932, u"\u3042"), "\x82\xA0");
    EXPECT_EQ(Wide(932, "\x83\x5C"), u"\u30BD"); // a trail byte of 0x5C is no backslash
    EXPECT_EQ(Wide(936, "\xC4\xE3"), u"\u4F60");
    // The same character as in the line above, under other bytes: the page decides, not the bytes.
    EXPECT_EQ(Wide(950, "\xA7\x41"), u"\u4F60");
    EXPECT_EQ(Wide(949, "\xB0\xA1"), u"\uAC00");
    EXPECT_EQ(Narrow(949, u"\uAC00"), "\xB0\xA1");
    EXPECT_EQ(Wide(1251, "\xC0"), u"\u0410");
    EXPECT_EQ(Wide(1252, "\x80"), u"\u20AC");
    EXPECT_EQ(Narrow(1252, u"\u20AC"), "\x80");
}

TEST(NlsConversion, UndefinedBytesMapOneToOne) {
    // 1252 defines no character for 0x81. Giving it the code point of the same number keeps the
    // byte recoverable, where a default character would lose it.
    EXPECT_EQ(Wide(1252, "\x81"), u"\u0081");
    EXPECT_EQ(Narrow(1252, u"\u0081"), "\x81");
    EXPECT_EQ(Wide(932, "\xA0"), u"\uF8F0");
    // Every byte of the single-byte pages survives a round trip.
    std::string all;
    // Byte 0 is included; building the string by push_back keeps it from ending the text.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    for (UINT cp : {1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 874u, 437u, 850u}) {
        std::u16string w = Wide(cp, all);
        // One unit per byte, so no byte is dropped or joined with its neighbour.
        EXPECT_EQ(w.size(), 256u) << cp;
        EXPECT_EQ(Narrow(cp, w), all) << cp;
    }
    // Double-byte pages: lone bytes, a lead byte at the end and a lead byte before an undefined trail.
    for (UINT cp : {932u, 936u, 949u, 950u}) {
        for (int b = 0; b < 256; ++b) {
            std::string one(1, static_cast<char>(b));
            EXPECT_EQ(Narrow(cp, Wide(cp, one)), one) << cp << " " << b;
            // The letter in front puts a lead byte at the end of a longer text, where the
            // converter must not look for a trail byte beyond it.
            std::string tail = "a" + one;
            EXPECT_EQ(Narrow(cp, Wide(cp, tail)), tail) << cp << " " << b;
        }
        // 0x81 is a lead byte in all four pages and 0x10 is a trail byte in none of them, so the
        // pair forms no character, yet all three bytes must come back.
        const std::string badTrail("\x81\x10"
                                   "x",
                                   3);
        EXPECT_EQ(Narrow(cp, Wide(cp, badTrail)), badTrail) << cp;
    }
}

TEST(NlsConversion, RandomBytesNeverShrink) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (UINT cp : {932u, 936u, 949u, 950u, 1252u}) {
        for (int round = 0; round < 200; ++round) {
            std::string bytes(1 + rng() % 40, '\0');
            for (char& c : bytes)
                c = static_cast<char>(rng() % 256);
            std::u16string w = Wide(cp, bytes);
            ASSERT_FALSE(w.empty());
            std::string back = Narrow(cp, w);
            // The same bytes, except that a character the page defines twice comes back in its one
            // preferred form (of the same length).
            ASSERT_EQ(back.size(), bytes.size()) << cp;
            // Since back may differ from bytes, equality is checked one step later: both must
            // decode to the same text.
            ASSERT_EQ(Wide(cp, back), w) << cp;
        }
    }
}

TEST(NlsConversion, UnmappableCharactersAndUnknownPages) {
    bool usedDefault = false;
    EXPECT_EQ(Narrow(1252, u"a\u4E00b", &usedDefault), "a?b");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(Narrow(1252, u"x\U0001F600y"), "x?y"); // one character, one default character
    // usedDefault is still true from the first call, so this shows that a conversion without
    // replacements writes false.
    Narrow(1252, u"plain", &usedDefault);
    EXPECT_FALSE(usedDefault);

    // Both outputs start filled, to show that a refused page empties them and leaves no stale
    // text.
    std::u16string w = u"kept";
    EXPECT_FALSE(nls::MultiByteToWideChar(12345, 0, "abc", w));
    EXPECT_TRUE(w.empty());
    std::string n = "kept";
    EXPECT_FALSE(nls::WideCharToMultiByte(12345, 0, u"abc", n));
    EXPECT_TRUE(n.empty());
    EXPECT_FALSE(nls::IsValidCodePage(12345));
    EXPECT_FALSE(nls::IsValidCodePage(1200));
    EXPECT_TRUE(nls::IsValidCodePage(932));
    EXPECT_FALSE(nls::ToWide(12345, "abc"));
}

TEST(NlsConversion, SystemCodePageAndUtf8) {
    const UINT saved = nls::GetSystemCodePage();
    EXPECT_EQ(Wide(CP_ACP, "\xE9"), u"\u00E9");
    nls::SetSystemCodePage(1251);
    EXPECT_EQ(Wide(CP_ACP, "\xE9"), u"\u0439");
    // CP_OEMCP follows the system page as well: under 1251 it stands for 866, where 0x80 is the
    // first Cyrillic capital.
    EXPECT_EQ(Wide(CP_OEMCP, "\x80"), u"\u0410"); // 866
    nls::SetSystemCodePage(saved);

    EXPECT_EQ(Wide(CP_UTF8, "\xE3\x81\x82"), u"\u3042");
    EXPECT_EQ(Narrow(CP_UTF8, u"\u3042"), "\xE3\x81\x82");
    // Each undecodable byte gives one U+FFFD: one for 0xFF, two for the cut sequence E3 81. The
    // literal is split because b is a hexadecimal digit and would otherwise join the escape.
    EXPECT_EQ(nls::Utf8ToUtf16("a\xFF"
                               "b\xE3\x81"),
              u"a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(nls::Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // A run of ASCII before and after other characters.
    EXPECT_EQ(nls::Utf16ToUtf8(u"ab\u00E9c\U0001F600d"), "ab\xC3\xA9"
                                                         "c\xF0\x9F\x98\x80"
                                                         "d");
    EXPECT_EQ(Narrow(932, u"ab\u3042c"), "ab\x82\xA0"
                                         "c");
    EXPECT_EQ(nls::ToUtf8(932, "\x82\xA0"), "\xE3\x81\x82");
    EXPECT_EQ(nls::FromUtf8(932, "\xE3\x81\x82"), "\x82\xA0");
}

// A UTF-16 file read as UTF-8 and written back is the file byte for byte, in either byte order: pairs,
// lone surrogates (either half, also at the end), an odd last byte; its byte-order mark becomes the
// UTF-8 one.
TEST(TextEncoding, Utf16ComesBackByteForByte) {
    // The explicit lengths keep the NUL bytes. After the mark come A, U+00E4, the pair D83D DE00,
    // a lone D800, x, a lone DC00, a lone D83D at the end of the units, and one odd byte.
    const std::string le = std::string("\xFF\xFE", 2) + std::string("A\0\xE4\0\x3D\xD8\x00\xDE", 8) +
                           std::string("\x00\xD8x\0\x00\xDC\x3D\xD8", 8) + "z";
    EXPECT_EQ(nls::DetectTextEncoding(le), nls::TextEncoding::Utf16LE);
    const std::string utf8 = nls::DecodeUtf16(le, nls::TextEncoding::Utf16LE);
    // Ten bytes are 3 for the mark, 1 for A, 2 for U+00E4 and 4 for the pair. The comparison stops
    // before the lone surrogates; for those only the way back is checked.
    EXPECT_EQ(utf8.substr(0, 10), "\xEF\xBB\xBF"
                                  "A\xC3\xA4\xF0\x9F\x98\x80");
    EXPECT_EQ(nls::EncodeUtf16(utf8, nls::TextEncoding::Utf16LE), le);
    std::string be;
    // Of the 19 bytes the loop swaps nine pairs and leaves the odd last one, which is added
    // unswapped.
    for (std::size_t i = 0; i + 1 < le.size(); i += 2)
        be += std::string{le[i + 1], le[i]};
    be += "z";
    EXPECT_EQ(nls::DetectTextEncoding(be), nls::TextEncoding::Utf16BE);
    // Both byte orders give the same UTF-8, so the text does not record the order and EncodeUtf16
    // has to be told.
    EXPECT_EQ(nls::DecodeUtf16(be, nls::TextEncoding::Utf16BE), utf8);
    EXPECT_EQ(nls::EncodeUtf16(utf8, nls::TextEncoding::Utf16BE), be);
    EXPECT_EQ(nls::DetectTextEncoding("\xEF\xBB\xBFtext"), nls::TextEncoding::Bytes);
}
