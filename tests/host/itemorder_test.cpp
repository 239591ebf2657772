// The item order's keys made from identifier bytes, and the order of many keys at once, against the
// plain compare of the texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "host/itemorder.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Texts of every kind the order tells apart: numbers (signed, padded, led by blanks, too long to read
// whole, zero), plain names, names with characters past 7 bits, the empty text and the group rows.
std::vector<std::string> MixedTexts() {
    return {"10",
            "9",
            "IDS_B",
            "-3",
            "+7 plus",
            "  12 blank",
            "007",
            "0",
            "",
            "IDS_A",
            "\xC3\x84rger",
            "123456789012345678901234567890",
            "12345678901234567890123 4",
            LoadResString(IDS_CONDITIONAL_RESOURCES),
            "ids_a",
            LoadResString(IDS_DEPENDENTS),
            "9",
            "IDS_B",
            "7",
            "\xC3\x84rger"};
}

} // namespace

TEST(ItemOrder, KeysOfIdentifierBytesSortAsKeysOfTheirTexts) {
    const CItemOrder order;
    const std::vector<std::string> texts = MixedTexts();
    for (const std::string& a : texts) {
        const CItemSortKey bytesKey = order.MakeKey(a), textKey = order.MakeKey(QString::fromStdString(a));
        EXPECT_EQ(bytesKey.rank, textKey.rank) << a;
        EXPECT_EQ(bytesKey.number, textKey.number) << a;
        for (const std::string& b : texts)
            EXPECT_EQ(Sign(CItemOrder::Compare(bytesKey, order.MakeKey(b))),
                      Sign(CItemOrder::Compare(textKey, order.MakeKey(QString::fromStdString(b)))))
                << a << " / " << b;
    }
}

TEST(ItemOrder, TheOrderOfManyKeysIsTheStableSortByTheirCompare) {
    const CItemOrder order;
    std::vector<CItemSortKey> keys;
    for (const std::string& text : MixedTexts())
        keys.push_back(order.MakeKey(QString::fromStdString(text)));
    std::vector<std::size_t> expected(keys.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](std::size_t a, std::size_t b) { return CItemOrder::Compare(keys[a], keys[b]) < 0; });
    EXPECT_EQ(ItemOrderOf(keys), expected);
    EXPECT_TRUE(ItemOrderOf({}).empty());
}

// Texts that sort by their numbers alone are put in order by those numbers, as by their keys: numbers
// close together (counted out), spread far apart (sorted), already in order, with repeats that keep
// their order; a text that sorts otherwise has no number of its own.
TEST(ItemOrder, NumbersGiveTheOrderOfTheirKeys) {
    const CItemOrder order;
    for (const std::string& text : MixedTexts()) {
        const CItemSortKey key = order.MakeKey(text);
        EXPECT_EQ(order.NumberKey(text), key.rank == 0 ? key.number : 0) << text;
    }
    const std::vector<std::vector<std::string>> cases = {
        {"7", "3", "-2", "3", "65535", "1", "7", "-2", "40000"},
        {"2000000000", "5", "-2000000000", "5", "12", "2000000000"},
        {"1", "1", "2", "30", "30", "400"},
        {"9"},
        {},
    };
    for (const std::vector<std::string>& texts : cases) {
        std::vector<CItemSortKey> keys;
        std::vector<long> numbers;
        for (const std::string& text : texts) {
            keys.push_back(order.MakeKey(text));
            numbers.push_back(order.NumberKey(text));
        }
        EXPECT_EQ(NumberOrderOf(numbers), ItemOrderOf(keys)) << testing::PrintToString(texts);
    }
}
