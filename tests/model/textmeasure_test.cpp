#include <gtest/gtest.h>

#include "model/defineeval.h"
#include "model/engines.h"
#include "model/runcontext.h"
#include "model/textmeasure.h"

namespace {

TEST(TextMeasure, FixedMetricsSingleAndMultiLine) {
    CFixedTextMeasurer m(6, 13);
    CFontSpec font;
    EXPECT_EQ(m.TextExtent(font, u"abcd"), 24);
    CTextSize one = m.MeasureText(font, u"ab\r\ncd", true, 0);
    EXPECT_EQ(one.cx, 24);
    EXPECT_EQ(one.cy, 13);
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
    EXPECT_EQ(s.cx, 80);
    EXPECT_EQ(s.cy, 30);
}

TEST(TextMeasure, TheContextsMeasurerIsUsedElseFixedMetrics) {
    CFixedTextMeasurer wide(20, 30);
    CFontSpec font;
    EXPECT_EQ(CRunContext({.measurer = &wide}).Measurer().TextHeight(font), 30);
    EXPECT_EQ(CRunContext().Measurer().TextHeight(font), 13);
}

TEST(Engines, DefineEvaluationUsesTheGivenEvaluator) {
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
    EXPECT_EQ(EvaluateDefineText(fake, "NAME", defines), "7");
    EXPECT_EQ(fake.seen, "1 + 6");
}

} // namespace
