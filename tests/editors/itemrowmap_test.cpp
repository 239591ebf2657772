// The map from an item's number to the grid row that shows it, for numbers close together (a table) and
// far apart (hashed).
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "editors/itemrowmap.h"
#include "model/resourcekey.h"
#include "model/stringtable.h"
#include "platform/treegrid/sfttree.h"

TEST(ItemRowMap, FindsTheRowOfEveryNumberNearOrFarApart) {
    struct Case {
        const char* name;
        std::vector<int> numbers; // one row each, in row order
    };
    const Case cases[] = {
        {"near", {3, 1, 7, 2}},
        {"far", {3, 1, 7, 50'000'000}},
        {"twice", {5, 6, 5}}, // a number on two rows names the later one
    };
    for (const Case& c : cases) {
        CSftTree grid;
        std::deque<CStringTableString> entries;
        std::deque<RowObject> objects;
        for (int number : c.numbers) {
            CStringTableString& entry = entries.emplace_back(0, CTextPiece(), CTextPiece());
            entry.SetNumber(number);
            objects.emplace_back(static_cast<CResourceObject*>(&entry));
            grid.SetRowData(grid.AddRow(), &objects.back());
        }
        // A row without an object has no number.
        grid.AddRow();
        CItemRowMap map;
        map.Rebuild(grid);
        EXPECT_FALSE(map.IsEmpty()) << c.name;
        for (int row = 0; row < int(c.numbers.size()); ++row) {
            const CResourceKey key(0, c.numbers[std::size_t(row)], TypeStringTable);
            const int last =
                int(std::find(c.numbers.rbegin(), c.numbers.rend(), key.KeyItem).base() - c.numbers.begin()) -
                1;
            EXPECT_EQ(map.Find(&key), last) << c.name << " " << key.KeyItem;
        }
        for (int missing : {0, 4, 8, 49'999'999, 50'000'001, -1}) {
            const CResourceKey key(0, missing, TypeStringTable);
            EXPECT_EQ(map.Find(&key), -1) << c.name << " " << missing;
        }
        EXPECT_EQ(map.Find(nullptr), -1);
        map.Clear();
        EXPECT_TRUE(map.IsEmpty());
        const CResourceKey first(0, c.numbers.front(), TypeStringTable);
        EXPECT_EQ(map.Find(&first), -1) << c.name;
    }
}
