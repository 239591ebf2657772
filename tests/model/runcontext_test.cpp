/*
 * Checks that a CRunContext made with nothing falls back to fixed text metrics, zero language ids,
 * no storage and counters of its own, while one given services hands out exactly those.
 */
#include "model/runcontext.h"

#include <gtest/gtest.h>

namespace {

struct CLanguages : CProjectInfo {
    LCID GetSourceLcid() const override { return 0x0409; }
    LCID GetTargetLcid() const override { return 0x0407; }
};

TEST(RunContext, AnEmptyContextMeasuresWithFixedMetricsAndCountsForItself) {
    CRunContext first;
    CRunContext second;
    EXPECT_EQ(first.Measurer().TextHeight(CFontSpec()), 13);
    EXPECT_EQ(first.SourceLcid(), 0u);
    EXPECT_EQ(first.TargetLcid(), 0u);
    EXPECT_EQ(first.Storage(), nullptr);
    const CResourceKey key(1, 0, TypeMenu);
    // Uses up the type's allowance: the first kShownPerType calls return true, and the one after
    // the loop returns false.
    for (int i = 0; i < CQaCounters::kShownPerType; ++i)
        EXPECT_TRUE(first.QaCounters().Count(&key));
    EXPECT_FALSE(first.QaCounters().Count(&key));
    // Two commands never share counters they were not given.
    EXPECT_EQ(second.QaCounters()[TypeMenu], 0);
}

TEST(RunContext, GivenServicesAreTheOnesReached) {
    CFixedTextMeasurer wide(20, 30);
    CQaCounters counters;
    CLanguages languages;
    CRunContext context(
        {.project = &languages, .measurer = &wide, .qaCounters = &counters, .sizeToContentTolerance = 3});
    // Addresses are compared, so a context that copied the measurer or counters would fail.
    EXPECT_EQ(&context.Measurer(), &wide);
    EXPECT_EQ(&context.QaCounters(), &counters);
    EXPECT_EQ(context.SourceLcid(), 0x0409u);
    EXPECT_EQ(context.TargetLcid(), 0x0407u);
    EXPECT_EQ(context.SizeToContentTolerance(), 3);
}

} // namespace
