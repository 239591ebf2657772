#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/arena.h"
#include "platform/core/outputtexts.h"

namespace {

// Texts of every kind a run's cells hold: empty, short, of many blocks' worth in all, and one larger
// than the arena's largest block.
std::vector<std::string> SampleTexts(char seed, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(std::string(std::size_t(i % 97), char(seed + i % 23)) + std::to_string(i));
    texts.push_back({});
    texts.push_back(std::string(CArena::kLargestBlock + 5, seed));
    return texts;
}

void ExpectTexts(const COutputTexts& kept, const std::vector<std::string>& texts) {
    ASSERT_EQ(kept.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(kept[i], texts[i]) << "text " << i;
}

} // namespace

// The texts read back as they were given through growth, moves and appends, and a text set anew
// replaces only its own place; the texts moved from are left empty and take new texts again.
TEST(OutputTexts, TextsReadBackThroughMovesAppendsAndChanges) {
    const std::vector<std::string> first = SampleTexts('a', 40000), second = SampleTexts('K', 30000);
    COutputTexts a, b;
    for (const std::string& text : first)
        a.push_back(text);
    for (const std::string& text : second)
        b.push_back(text);
    ExpectTexts(a, first);

    COutputTexts moved(std::move(a));
    EXPECT_TRUE(a.empty());
    a.push_back("again");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], "again");

    moved.Append(std::move(b));
    EXPECT_TRUE(b.empty());
    std::vector<std::string> both = first;
    both.insert(both.end(), second.begin(), second.end());
    ExpectTexts(moved, both);

    // Set and push_back after an append write into the arenas that came along too.
    moved.Set(3, "Translated");
    both[3] = "Translated";
    moved.push_back("last");
    both.push_back("last");
    ExpectTexts(moved, both);

    COutputTexts into;
    into.Append(std::move(moved));
    ExpectTexts(into, both);
    into = COutputTexts{"x", "", "yz"};
    ExpectTexts(into, {"x", "", "yz"});
}
