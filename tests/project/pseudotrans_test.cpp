// The pseudo-translation engine: framing, filler, quotes and words; the accents as characters for
// single- and double-byte languages; the settings taken from the dialog and the affix provider.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/nls/nls.h"
#include "project/pseudokeptspans.h"
#include "project/pseudotrans.h"
#include "tests/support/fakes.h"
#include "tests/support/languages.h"
#include "tests/support/pseudotransrun.h"

namespace {

constexpr LCID kRussian = 0x0419;

const CPseudoAffix kLineNumber{PseudoAffixChoice::LineNumber, ""};
const CPseudoAffix kNone{PseudoAffixChoice::None, ""};
CPseudoAffix Other(const std::string& text) {
    return {PseudoAffixChoice::OtherText, text};
}

std::string Pseudo(CPseudoTrans& engine, const std::string& text, bool withLine = true,
                   LCID language = kEnglish) {
    CCodePageString s(text, language);
    engine.Translate(s, withLine);
    return s.GetText();
}

CPseudoTrans Engine(const CPseudoAffix& prefix, const CPseudoAffix& suffix, int expansion = 30) {
    CTestPseudoTrans engine;
    engine.prefix = prefix;
    engine.suffix = suffix;
    engine.expansion = expansion;
    engine.storeLanguage = kEnglish;
    return engine;
}

// Texts of letters without accent entries, so that the expected results are plain.
struct TranslateCase {
    const char* name;
    std::string text;
    CPseudoAffix prefix, suffix;
    int expansion;
    bool withLine;
    std::string expected;
    int words;
};

TEST(PseudoTrans, TranslateTable) {
    CTestApp app;
    const std::vector<TranslateCase> cases = {
        {"empty", "", kLineNumber, kLineNumber, 30, true, "", 0},
        {"one quote", "\"", kLineNumber, kLineNumber, 30, true, "\"", 0},
        {"two quotes", "\"\"", kLineNumber, kLineNumber, 30, true, "\"\"", 0},
        {"filler 0", "xkz", kNone, kNone, 30, true, "xkz0", 1},
        {"filler 10", "xkzxkz", kNone, kNone, 30, true, "xkzxkz10", 1},
        {"filler 210", "xk zxk zxk", kNone, kNone, 30, true, "xk zxk zxk210", 3},
        {"wrap after 9", std::string(40, 'x'), kNone, kNone, 30, true, std::string(40, 'x') + "109876543210",
         1},
        {"expansion 0", "xkz", kNone, kNone, 0, true, "xkz", 1},
        {"expansion 150", "xkz", kNone, kNone, 150, true, "xkz43210", 1},
        {"expansion past 150 held", "xkz", kNone, kNone, 1000, true, "xkz43210", 1},
        {"negative expansion held", "xkz", kNone, kNone, -50, true, "xkz", 1},
        {"line prefix long enough", "xkzxkzxkzx", kLineNumber, kNone, 30, true, "L397xkzxkzxkzx", 1},
        {"prefix longer than the text", "x", Other("<<<<"), kNone, 30, true, "<<<<x", 1},
        {"quoted keeps quotes outside", "\"xkz\"", kLineNumber, kLineNumber, 30, true, "\"L397xkzL397\"", 1},
        {"flag off: no line number", "xkz", kLineNumber, kLineNumber, 30, false, "xkz0", 1},
        {"flag off: other text stays", "xkz", Other("["), Other("]"), 30, false, "[xkz]", 1},
        {"none on both sides", "12 + 3", kNone, kNone, 30, true, "12 + 310", 2},
        // Filler digits after a numeric escape would change its value: they go in front of it.
        {"trailing hex escape", "xk\\x41", kNone, kNone, 30, true, "xk10\\x41", 1},
        {"trailing octal escape", "xkz\\101", kNone, kNone, 30, true, "xkz210\\101", 1},
        {"escaped backslash, then digits", "xk\\\\12", kNone, kNone, 30, true, "xk\\\\1210", 1},
    };
    for (const auto& c : cases) {
        CPseudoTrans engine = Engine(c.prefix, c.suffix, c.expansion);
        engine.currentLine = 397;
        EXPECT_EQ(Pseudo(engine, c.text, c.withLine), c.expected) << c.name;
        EXPECT_EQ(engine.wordTotal, c.words) << c.name;
    }
}

TEST(PseudoTrans, HugeLineNumberAndDefaults) {
    CTestApp app;
    CPseudoTrans engine = Engine(kLineNumber, kNone);
    engine.currentLine = INT_MAX;
    EXPECT_EQ(Pseudo(engine, "xkz"), "L2147483647xkz");
    CTestPseudoTrans fresh;
    EXPECT_EQ(fresh.expansion, 30);
    EXPECT_TRUE(fresh.createOutput);
    EXPECT_EQ(fresh.prefix.choice, PseudoAffixChoice::LineNumber);
    fresh.SetFromDialog({150, false});
    EXPECT_EQ(fresh.expansion, 150);
    EXPECT_FALSE(fresh.createOutput);
}

TEST(PseudoTrans, AffixesComeFromTheProvider) {
    struct Provider : IPseudoAffixProvider {
        CPseudoAffix GetPrefix() const override { return Other("["); }
        CPseudoAffix GetSuffix() const override { return kNone; }
    } provider;
    CTestPseudoTrans engine(&provider);
    EXPECT_EQ(engine.prefix.choice, PseudoAffixChoice::OtherText);
    EXPECT_EQ(engine.prefix.text, "[");
    EXPECT_EQ(engine.suffix.choice, PseudoAffixChoice::None);
}

TEST(PseudoTrans, FileNumbersIgnoreCase) {
    CTestPseudoTrans engine;
    EXPECT_EQ(engine.GetIdNumber("/src/a.rc"), 1);
    EXPECT_EQ(engine.GetIdNumber("/src/b.rc"), 2);
    EXPECT_EQ(engine.GetIdNumber("/SRC/A.RC"), 1);
    // Asked again for the name before, and for a new one after a name asked twice in a row.
    EXPECT_EQ(engine.GetIdNumber("/SRC/A.RC"), 1);
    EXPECT_EQ(engine.GetIdNumber("/src/b.rc"), 2);
    EXPECT_EQ(engine.GetIdNumber("/src/c.rc"), 3);
    EXPECT_EQ(engine.GetIdNumber("/src/A.rc"), 1);
}

// Windows-1252 texts for a Windows-1252 language: the result of a byte-wise substitution with the
// engine's generator, worked out by a separate implementation.
TEST(PseudoTrans, GoldenWindows1252) {
    CTestApp app;
    const std::vector<std::pair<std::string, std::string>> golden = {
        {"Open", "L397Op\xE9"
                 "nL397"},
        {"&File", "L397&F\xEC"
                  "l\xEA"
                  "L397"},
        {"Save As...", "L397S\xE5"
                       "ve As...L397"},
        {"Cancel", "L397\xC7\xE4\xF1\xE7\xEA"
                   "lL397"},
        {"Are you sure\x3F", "L397\xC4"
                             "re \xFF\xF3"
                             "u s\xFB"
                             "r\xE9\x3F"
                             "L397"},
        {"Don't show again!", "L397\xD0\xF3"
                              "n't sh\xF2"
                              "w \xE2"
                              "g\xE3"
                              "i\xF1\xA1"
                              "L397"},
        {"Yellow Numbers", "L397\x9F\xE8"
                           "ll\xF3"
                           "w \xD1\xF9"
                           "mbersL397"},
        {"Dialog Box", "L397Di\xE5"
                       "l\xF2"
                       "g BoxL397"},
        {"\"Quoted text\"", "\"L397Qu\xF4"
                            "t\xEB"
                            "d textL397\""},
        {"Gr\xF6\xDF"
         "e \xE4"
         "ndern",
         "L397Gr\xF6\xDF\xE9 \xE4"
         "nd\xE8"
         "r\xF1"
         "L397"},
    };
    for (const auto& [source, expected] : golden) {
        CPseudoTrans engine = Engine(kLineNumber, kLineNumber);
        engine.currentLine = 397;
        EXPECT_EQ(Pseudo(engine, source), expected) << source;
        // The same text gives the same accents every time.
        EXPECT_EQ(Pseudo(engine, source), expected) << source;
    }
}

// Results for a Japanese or Russian target are texts of that code page: decoded and encoded again they
// come back unchanged, and a Shift-JIS source keeps its characters.
TEST(PseudoTrans, DoubleByteAndOtherCodePages) {
    CTestApp app;
    const std::vector<std::pair<std::string, LCID>> sources = {
        {"Open the file", kEnglish},
        {"Are you sure? Yes! Cancel", kEnglish},
        {"Gr\xF6\xDF"
         "e \xE4"
         "ndern",
         kEnglish},
        {"\x95\x5C\x8E\xA6(&V)", kJapanese},                         // a trail byte 0x5C, no escape
        {"\x83t\x83@\x83\x43\x83\x8B(&F)", kJapanese},               // trail bytes that are ASCII letters
        {"\xCE\xF2\xEA\xF0\xFB\xF2\xFC \xF4\xE0\xE9\xEB", kRussian}, // Cyrillic in 1251
        {"\xFF\xFE\x81", kJapanese},                                 // bytes the code page leaves undefined
    };
    for (LCID target : {kJapanese, kRussian}) {
        const unsigned cp = target == kJapanese ? 932 : 1251;
        for (const auto& [text, language] : sources) {
            CPseudoTrans engine = Engine(kLineNumber, kLineNumber);
            engine.storeLanguage = target;
            CCodePageString s(text, language);
            engine.Translate(s, true);
            EXPECT_EQ(s.GetLanguage(), target);
            const auto wide = nls::ToWide(cp, s.GetText());
            ASSERT_TRUE(wide);
            EXPECT_EQ(nls::FromWide(cp, *wide).value_or(""), s.GetText()) << text << " for " << target;
        }
    }
    // A Japanese source translated for Japanese: its characters stand unchanged after the prefix.
    for (const std::string source : {"\x95\x5C\x8E\xA6(&V)", "\x83t\x83@\x83\x43\x83\x8B(&F)"}) {
        CPseudoTrans engine = Engine(kNone, kNone);
        engine.storeLanguage = kJapanese;
        EXPECT_EQ(Pseudo(engine, source, true, kJapanese).substr(0, source.size()), source);
    }
}

// Each letter becomes one of its variants as the target's code page holds it, or stays plain where the
// page cannot hold the variant chosen: decoded, the result has one table character per letter.
TEST(PseudoTrans, VariantsAsTheTargetHoldsThem) {
    CTestApp app;
    const std::string text = "aeiouAEIOUyYcCnNdDB?!";
    for (const auto& [target, cp] : {std::pair{kJapanese, 932u}, std::pair{kRussian, 1251u}}) {
        CPseudoTrans engine = Engine(kNone, kNone, 0);
        engine.storeLanguage = target;
        const std::string result = Pseudo(engine, text);
        // Every lead byte of Shift-JIS has its trail byte (0x40 to 0xFC, not 0x7F).
        for (std::size_t i = 0; cp == 932 && i < result.size(); ++i) {
            if (!IsDBCSLeadByteEx(cp, static_cast<BYTE>(result[i]))) continue;
            ASSERT_LT(i + 1, result.size()) << "a lead byte at the end";
            const auto trail = static_cast<unsigned char>(result[++i]);
            EXPECT_TRUE(trail >= 0x40 && trail <= 0xFC && trail != 0x7F) << "byte " << i;
        }
        const auto decoded = nls::ToWide(cp, result);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->size(), text.size()) << cp;
        for (std::size_t i = 0; i < text.size(); ++i) {
            std::u16string allowed;
            for (unsigned char v : CPseudoTrans::GetAccentVariants(static_cast<unsigned char>(text[i])))
                allowed += nls::ToWide(1252, std::string(1, static_cast<char>(v))).value_or(u"");
            EXPECT_NE(allowed.find((*decoded)[i]), std::u16string::npos) << cp << " letter " << text[i];
        }
    }
}

// Escape sequences, doubled quotes and markers and format directives come through as they were:
// between them every letter is accented, and filler digits never stand right after one that ends the
// text (they would become part of "\\x41" or "%1", or follow a line break).
TEST(PseudoTrans, EscapesAndFormatsStayWhole) {
    CTestApp app;
    struct KeptCase {
        std::string text;
        std::vector<std::string> kept;
    };
    const std::vector<KeptCase> cases = {
        {"Line one\\nLine two\\n", {"\\n", "\\n"}},
        {"Tab\\there\\a and \\\\ and \\\"quoted\\\"", {"\\t", "\\a", "\\\\", "\\\"", "\\\""}},
        {"Say \"\"hi\"\" and Ann && Bob, &File", {"\"\"", "\"\"", "&&"}},
        {"Octal \\101\\0 and hex \\xaBcd end", {"\\101", "\\0", "\\xaBcd"}},
        {"Name %s, size %-10.3f, count %d of %I64u (100%%)", {"%s", "%-10.3f", "%d", "%I64u", "%%"}},
        {"Insert %1!d! and %2, then %n%10d", {"%1!d!", "%2", "%n", "%10d"}},
        {"Ends in a hex escape \\x41", {"\\x41"}},
        {"Ends in an insert %1", {"%1"}},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> found;
        for (const CKeptSpan& span : FindKeptSpans(c.text, 1252))
            found.push_back(c.text.substr(span.begin, span.end - span.begin));
        EXPECT_EQ(found, c.kept);

        CPseudoTrans engine = Engine(Other("["), Other("]"));
        const std::string result = Pseudo(engine, c.text);
        // The kept parts in order, the letters around them accented, the filler before a kept end.
        std::size_t at = 0;
        for (const std::string& kept : c.kept) {
            const std::size_t where = result.find(kept, at);
            ASSERT_NE(where, std::string::npos) << result;
            at = where + kept.size();
        }
        EXPECT_NE(result, "[" + c.text + "]");
        EXPECT_EQ(result.back(), ']');
        const std::string& last = c.kept.back();
        if (c.text.size() >= last.size() &&
            c.text.compare(c.text.size() - last.size(), last.size(), last) == 0) {
            EXPECT_EQ(result.substr(result.size() - 1 - last.size()), last + "]") << result;
        }
        // No accent lands right after a backslash or inside a format.
        for (std::size_t i = 0; i + 1 < result.size(); ++i) {
            if (result[i] == '\\') {
                EXPECT_LT(static_cast<unsigned char>(result[i + 1]), 0x80) << result;
            }
        }
    }
    // A backslash that is a Shift-JIS trail byte starts no escape: the letter after it is accented.
    const std::string japanese = "\x95\x5Cn";
    EXPECT_TRUE(FindKeptSpans(japanese, 932).empty());
    EXPECT_EQ(FindKeptSpans(japanese, 1252), (std::vector<CKeptSpan>{{1, 3}}));
}

} // namespace
