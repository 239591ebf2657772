#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/arena.h"

namespace {

struct Request {
    std::size_t size;
    std::size_t alignment;
};

} // namespace

// Requests of every alignment, small and larger than any block, each handed its own bytes: filling
// every one with its own pattern leaves every other as it was, across the arena's block boundaries.
TEST(Arena, EveryRequestGetsItsOwnAlignedBytes) {
    const Request kinds[] = {{1, 1}, {24, 8}, {56, 8}, {184, 8}, {3, 2}, {64, 64}, {4096, 4096}, {7, 4}};
    const std::size_t larger = CArena::kLargestBlock + 1000;
    CArena arena;
    struct Made {
        unsigned char* p;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Made> made;
    for (int round = 0; round < 6000; ++round) {
        for (const Request& r : kinds) {
            auto* p = static_cast<unsigned char*>(arena.Allocate(r.size, r.alignment));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % r.alignment, 0u) << r.size << " " << r.alignment;
            made.push_back({p, r.size, static_cast<unsigned char>(made.size())});
        }
        if (round == 3000) {
            auto* p = static_cast<unsigned char*>(arena.Allocate(larger, 16));
            made.push_back({p, larger, 0xA5});
        }
    }
    for (const Made& m : made)
        std::memset(m.p, m.fill, m.size);
    for (const Made& m : made) {
        EXPECT_TRUE(arena.Owns(m.p));
        EXPECT_TRUE(arena.Owns(m.p + m.size - 1));
        for (std::size_t i = 0; i < m.size; ++i)
            if (m.p[i] != m.fill) {
                ADD_FAILURE() << "bytes of a request of " << m.size << " were overwritten";
                break;
            }
    }
    EXPECT_GE(arena.GetReservedBytes(), larger);
    int local = 0;
    EXPECT_FALSE(arena.Owns(&local));
    EXPECT_FALSE(CArena().Owns(made.front().p));
}
