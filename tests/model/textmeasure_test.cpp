/*
 * Checks text measuring with metrics simple enough to work out by hand: line breaks, word wrap,
 * the run context's choice of measurer and the cache in front of a slower one. The cache test
 * relies on a measurer that counts the calls reaching it. A last test covers define evaluation
 * through a fake evaluator.
 */
#include <gtest/gtest.h>

#include "model/defineeval.h"
#include "model/engines.h"
#include "model/runcontext.h"
#include "model/textmeasure.h"
#include "tests/support/fakes.h"

namespace {

TEST(TextMeasure, FixedMetricsSingleAndMultiLine) {
    CFixedTextMeasurer m(6, 13);
    CFontSpec font;
    EXPECT_EQ(m.TextExtent(font, u"abcd"), 24);
    // As a single line the CR LF adds no width: four characters of 6 give 24, and the height stays
    // 13.
    CTextSize one = m.MeasureText(font, u"ab\r\ncd", true, 0);
    EXPECT_EQ(one.cx, 24);
    EXPECT_EQ(one.cy, 13);
    // The widest line counts, "cdef" with 4 * 6 = 24, and two lines of 13 give 26.
    CTextSize two = m.MeasureText(font, u"ab\r\ncdef", false, 0);
    EXPECT_EQ(two.cx, 24);
    EXPECT_EQ(two.cy, 26);
    // Lone CR and lone LF each end a line.
    EXPECT_EQ(m.MeasureText(font, u"a\rb\nc", false, 0).cy, 39);
}

TEST(TextMeasure, WordWrapBreaksBetweenWords) {
    CFixedTextMeasurer m(10, 10);
    CFontSpec font;
    // "aaa bb cccc" in 60 px: "aaa bb" (60) / "cccc" (40)
    CTextSize s = m.MeasureText(font, u"aaa bb cccc", false, 60);
    EXPECT_EQ(s.cx, 60);
    EXPECT_EQ(s.cy, 20);
    // A word wider than the width stands alone and exceeds it.
    s = m.MeasureText(font, u"a bbbbbbbb c", false, 50);
    // Three lines, "a", "bbbbbbbb" and "c": the widest is 8 * 10 = 80 although 50 was allowed.
    EXPECT_EQ(s.cx, 80);
    EXPECT_EQ(s.cy, 30);
}

TEST(TextMeasure, TheContextsMeasurerIsUsedElseFixedMetrics) {
    CFixedTextMeasurer wide(20, 30);
    CFontSpec font;
    EXPECT_EQ(CRunContext({.measurer = &wide}).Measurer().TextHeight(font), 30);
    EXPECT_EQ(CRunContext().Measurer().TextHeight(font), 13);
}

// Answers from the font's point size, and counts what it was asked.
class CCountingMeasurer : public CFixedTextMeasurer {
public:
    // Weight, italic, face and character set don't change the result, so only the counters can
    // show whether the cache keeps such fonts apart.
    int TextExtent(const CFontSpec& font, const std::u16string& text) override {
        ++extents;
        return font.pointSize * static_cast<int>(text.size());
    }
    int TextHeight(const CFontSpec& font) override {
        ++heights;
        return font.pointSize + 5;
    }
    int extents = 0;
    int heights = 0;
};

TEST(TextMeasure, CacheAsksOncePerFontAndText) {
    CCountingMeasurer counting;
    CCachedTextMeasurer cache(counting);
    const CFontSpec small{"MS Sans Serif", 8};
    // Each variant differs from small in one field, so a cache key lacking that field would lower
    // the count of extents.
    CFontSpec bold = small, italic = small, big = small, otherFace = small, otherCharset = small;
    bold.weight = 700;
    italic.italic = true;
    big.pointSize = 10;
    otherFace.face = "Tahoma";
    otherCharset.charset = 128;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(cache.TextExtent(small, u"OK"), 16);
        EXPECT_EQ(cache.TextExtent(small, u"Cancel"), 48);
        EXPECT_EQ(cache.TextExtent(big, u"OK"), 20);
        EXPECT_EQ(cache.TextHeight(small), 13);
        EXPECT_EQ(cache.TextHeight(big), 15);
        for (const CFontSpec* font : {&bold, &italic, &otherFace, &otherCharset})
            cache.TextExtent(*font, u"OK");
    }
    // Three pairs checked by value plus four font variants make 7; rounds two and three add none.
    EXPECT_EQ(counting.extents, 7);
    // One call each for the point sizes 8 and 10.
    EXPECT_EQ(counting.heights, 2);
    // Wrapping measures through the cache too.
    EXPECT_EQ(cache.MeasureText(small, u"OK Cancel", false, 50).cy, 26);
}

TEST(Engines, DefineEvaluationUsesTheGivenEvaluator) {
    // Answers 7 to any expression, so the test depends on what is passed in and not on real
    // arithmetic.
    struct Fake : IDefineEvaluator {
        bool Evaluate(const std::string& expression, const CDefineMap&, CExprValue& v,
                      std::string&) override {
            seen = expression;
            v.kind = CExprValue::Integer;
            v.number = 7;
            return true;
        }
        std::string seen;
    } fake;
    const CDefineMap defines{{"NAME", "1 + 6"}};
    EXPECT_EQ(EvaluateDefineText(CAppRun(), fake, "NAME", defines), "7");
    // The evaluator receives the text defined for NAME, not the name itself.
    EXPECT_EQ(fake.seen, "1 + 6");
}

} // namespace
