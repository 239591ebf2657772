#pragma once
// The cheapest one-to-one pairing of the rows and the columns of a cost matrix (n rows, m <= n
// columns). The dialog operations pair the controls of one kind and identifier in two versions of a
// dialog with it. Up to 9 rows every arrangement is tried; above that pairwise swaps find a local
// optimum.
#include <vector>

// cost[row][column]; every row has the same number of columns.
using CCostMatrix = std::vector<std::vector<float>>;

class CBestMatch {
public:
    // `assignment` holds one entry per row: the paired column or -1. The caller fills it with n - m
    // entries -1 followed by 0, 1, ..., m-1; on return it holds the chosen pairing. Returns the total
    // cost: the sum of cost[row][assignment[row]] over the rows with a partner.
    float Solve(const CCostMatrix& cost, std::vector<int>& assignment, int n);

    // Every distinct arrangement of the entries; ties keep the one met first in ascending order.
    float SolveByPermutations(const CCostMatrix& cost, std::vector<int>& assignment, int n);
    // Passes of pairwise exchanges until a pass changes nothing.
    float SolveBySwaps(const CCostMatrix& cost, std::vector<int>& assignment, int n);
    // The next arrangement in ascending lexicographic order; false after the last one.
    static bool NextArrangement(std::vector<int>& entries, int n);

    // Enumeration is used up to this many rows.
    static constexpr int MaxEnumeratedRows = 9;
};
