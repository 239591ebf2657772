#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/hashslots.h"

// Keys whose hashes fall on few slots (so that they probe past each other), added across several
// growths of the table: each is found again under its own number, and a key never added finds a free
// slot, however full the table was when it grew.
TEST(HashSlots, EveryEntryIsFoundAgainAcrossGrowthAndCollisions) {
    std::vector<std::string> keys;
    CHashSlots slots;
    auto find = [&](const std::string& key, std::uint32_t hash) -> CHashSlots::Slot& {
        return slots.Find(hash, [&](std::uint32_t entry) { return keys[entry] == key; });
    };
    auto hashOf = [](int i) { return std::uint32_t(i % 7) * 64; }; // seven slots of every table size
    for (int i = 0; i < 1000; ++i) {
        slots.Reserve(keys.size() + 1);
        const std::string key = "key" + std::to_string(i);
        CHashSlots::Slot& slot = find(key, hashOf(i));
        ASSERT_TRUE(slot.IsFree()) << key;
        slot = {hashOf(i), std::uint32_t(keys.size())};
        keys.push_back(key);
    }
    for (int i = 0; i < 1000; ++i) {
        const CHashSlots::Slot& slot = find("key" + std::to_string(i), hashOf(i));
        ASSERT_FALSE(slot.IsFree()) << i;
        EXPECT_EQ(keys[slot.entry], "key" + std::to_string(i));
    }
    EXPECT_TRUE(find("absent", hashOf(3)).IsFree());
}
