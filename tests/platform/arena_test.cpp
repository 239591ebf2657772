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

// Bytes written as soon as they are handed out, while the arena grows through several blocks and readies
// the pages ahead of each request: every byte keeps what was written.
TEST(Arena, BytesWrittenAsHandedOutStayWhileTheArenaGrows) {
    CArena arena;
    struct Made {
        unsigned char* p;
        std::size_t size;
    };
    std::vector<Made> made;
    std::size_t total = 0;
    const std::size_t sizes[] = {184, 65, 400, 19, 56, 4096 * 3 + 5};
    for (std::size_t i = 0; total < CArena::kReadyAheadFrom * 20; ++i) {
        const std::size_t size = sizes[i % std::size(sizes)];
        auto* p = static_cast<unsigned char*>(arena.Allocate(size, 8));
        std::memset(p, static_cast<unsigned char>(made.size() * 7 + 1), size);
        made.push_back({p, size});
        total += size;
    }
    EXPECT_GT(arena.GetReservedBytes(), CArena::kReadyAheadFrom * 20);
    for (std::size_t n = 0; n < made.size(); ++n) {
        const unsigned char fill = static_cast<unsigned char>(n * 7 + 1);
        for (std::size_t i = 0; i < made[n].size; ++i)
            if (made[n].p[i] != fill) {
                ADD_FAILURE() << "request " << n << " of " << made[n].size << " bytes was overwritten";
                break;
            }
    }
}

// Arenas that go while their pages ahead are being readied, one after another.
TEST(Arena, GoesWhileItsPagesAheadAreReadied) {
    for (int round = 0; round < 20; ++round) {
        CArena arena;
        std::size_t total = 0;
        while (total < CArena::kReadyAheadFrom * 2) {
            auto* p = static_cast<char*>(arena.Allocate(1000, 8));
            p[0] = p[999] = char(round);
            total += 1000;
        }
        EXPECT_TRUE(arena.Owns(arena.Allocate(1, 1)));
    }
}
