#include <gtest/gtest.h>

#include <vector>

#include "model/bestmatch.h"

namespace {

std::vector<int> Start(int n, int m) {
    std::vector<int> a(n - m, -1);
    for (int c = 0; c < m; ++c)
        a.push_back(c);
    return a;
}

TEST(BestMatch, SinglePair) {
    CBestMatch bm;
    std::vector<int> a = Start(1, 1);
    EXPECT_FLOAT_EQ(bm.Solve({{2.5f}}, a, 1), 2.5f);
    EXPECT_EQ(a, std::vector<int>({0}));
}

TEST(BestMatch, SquareMatrixKnownOptimum) {
    // The diagonal costs 3+5+4 = 12; the optimum pairs row0-col1, row1-col2, row2-col0: 1+1+1 = 3.
    CCostMatrix cost = {{3, 1, 9}, {9, 5, 1}, {1, 9, 4}};
    CBestMatch bm;
    std::vector<int> a = Start(3, 3);
    EXPECT_FLOAT_EQ(bm.Solve(cost, a, 3), 3.0f);
    EXPECT_EQ(a, std::vector<int>({1, 2, 0}));
}

TEST(BestMatch, MoreRowsThanColumnsLeavesTheCostliestRowOut) {
    // Rows 0 and 2 fit the two columns cheaply; row 1 stays without partner.
    CCostMatrix cost = {{1, 8}, {2, 2}, {8, 1}};
    CBestMatch bm;
    std::vector<int> a = Start(3, 2);
    EXPECT_FLOAT_EQ(bm.Solve(cost, a, 3), 2.0f);
    EXPECT_EQ(a, std::vector<int>({0, -1, 1}));
}

TEST(BestMatch, FractionalTotalsAndTies) {
    CBestMatch bm;
    // 0.5 is returned as such.
    std::vector<int> a = Start(2, 2);
    EXPECT_FLOAT_EQ(bm.Solve({{0.25f, 3}, {3, 0.25f}}, a, 2), 0.5f);
    // 5.5 (second arrangement) beats 5.7 (first).
    a = Start(2, 2);
    EXPECT_FLOAT_EQ(bm.Solve({{2.85f, 2.75f}, {2.75f, 2.85f}}, a, 2), 5.5f);
    EXPECT_EQ(a, std::vector<int>({1, 0}));
    // Equal totals: the first arrangement in ascending order stays.
    a = Start(2, 2);
    EXPECT_FLOAT_EQ(bm.Solve({{1, 2}, {2, 1}}, a, 2), 2.0f);
    EXPECT_EQ(a, std::vector<int>({0, 1}));
}

TEST(BestMatch, CostsAtOrAboveTheSentinelStillGiveACompletePairing) {
    // Every total reaches 10,000,000: the cheapest arrangement is still chosen and reported.
    CCostMatrix cost = {{2e7f, 1e7f}, {1e7f, 3e7f}};
    CBestMatch bm;
    std::vector<int> a = Start(2, 2);
    EXPECT_FLOAT_EQ(bm.Solve(cost, a, 2), 2e7f);
    EXPECT_EQ(a, std::vector<int>({1, 0}));
    // All equal and huge: the starting arrangement is kept, never an unset one.
    CCostMatrix flat = {{1e8f, 1e8f}, {1e8f, 1e8f}, {1e8f, 1e8f}};
    a = Start(3, 2);
    EXPECT_FLOAT_EQ(bm.Solve(flat, a, 3), 2e8f);
    EXPECT_EQ(a, std::vector<int>({-1, 0, 1}));
}

TEST(BestMatch, NextArrangementVisitsEachDistinctArrangementOnce) {
    std::vector<int> a = {-1, -1, 0, 1};
    int count = 1;
    while (CBestMatch::NextArrangement(a, 4))
        ++count;
    EXPECT_EQ(count, 12); // 4!/2!
    EXPECT_EQ(a, std::vector<int>({1, 0, -1, -1}));
}

TEST(BestMatch, TenRowsUseSwapsAndUnpairedRowsAddNothing) {
    // 10 rows, 8 columns; row r costs |r - (c + 1)| for column c, so the diagonal shifted by one is
    // free and rows 0 and 9 stay without partner.
    const int n = 10, m = 8;
    CCostMatrix cost(n, std::vector<float>(m));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < m; ++c)
            cost[r][c] = float(r > c + 1 ? r - (c + 1) : (c + 1) - r);
    CBestMatch bm;
    std::vector<int> a = Start(n, m);
    float total = bm.Solve(cost, a, n);
    EXPECT_FLOAT_EQ(total, 0.0f);
    EXPECT_EQ(a[0], -1);
    EXPECT_EQ(a[9], -1);
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(a[r], r - 1);
}

} // namespace
