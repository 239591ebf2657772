#include "model/bestmatch.h"

#include <algorithm>

namespace {

// Costs of single precision summed in extended precision.
long double TotalCost(const CCostMatrix& cost, const std::vector<int>& assignment, int n) {
    long double sum = 0;
    for (int row = 0; row < n; ++row)
        if (assignment[row] >= 0) sum += cost[row][assignment[row]];
    return sum;
}

} // namespace

float CBestMatch::Solve(const CCostMatrix& cost, std::vector<int>& assignment, int n) {
    if (n <= 0) return 0.0f;
    return n > MaxEnumeratedRows ? SolveBySwaps(cost, assignment, n)
                                 : SolveByPermutations(cost, assignment, n);
}

float CBestMatch::SolveByPermutations(const CCostMatrix& cost, std::vector<int>& assignment, int n) {
    // The first arrangement is the best one until a strictly cheaper one is met, so the result is
    // always a complete pairing, however large the costs are.
    std::vector<int> current(assignment.begin(), assignment.begin() + n);
    std::vector<int> best = current;
    float bestCost = static_cast<float>(TotalCost(cost, current, n));
    while (NextArrangement(current, n)) {
        long double sum = TotalCost(cost, current, n);
        if (sum < bestCost) {
            bestCost = static_cast<float>(sum);
            best = current;
        }
    }
    std::copy(best.begin(), best.end(), assignment.begin());
    return bestCost;
}

float CBestMatch::SolveBySwaps(const CCostMatrix& cost, std::vector<int>& assignment, int n) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (int a = 0; a < n; ++a) {
            for (int b = a + 1; b < n; ++b) {
                const int ca = assignment[a];
                const int cb = assignment[b];
                bool exchange = false;
                if (ca < 0 && cb < 0)
                    exchange = false;
                else if (ca < 0)
                    exchange = cost[a][cb] < cost[b][cb];
                else if (cb < 0)
                    exchange = cost[a][ca] > cost[b][ca];
                else
                    exchange = cost[a][cb] + cost[b][ca] < cost[a][ca] + cost[b][cb];
                if (exchange) {
                    std::swap(assignment[a], assignment[b]);
                    changed = true;
                }
            }
        }
    }
    return static_cast<float>(TotalCost(cost, assignment, n));
}

bool CBestMatch::NextArrangement(std::vector<int>& entries, int n) {
    int i = n - 2;
    while (i >= 0 && !(entries[i] < entries[i + 1]))
        --i;
    if (i < 0) return false;
    // The smallest value of the tail greater than entries[i] takes its place; the rest follows sorted.
    int pick = -1;
    for (int j = i + 1; j < n; ++j)
        if (entries[j] > entries[i] && (pick < 0 || entries[j] < entries[pick])) pick = j;
    std::swap(entries[i], entries[pick]);
    std::sort(entries.begin() + i + 1, entries.begin() + n);
    return true;
}
