// The heap readied for a large pass: taken only for large passes and one at a time, and the small
// objects made while it stands come out of its room.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/heapreservation.h"

namespace {

constexpr std::size_t kLargePass = std::size_t(64) << 20;

} // namespace

TEST(HeapReservation, ReadiesTheHeapForOneLargePassAtATime) {
    {
        const CHeapReservation small(CHeapReservation::kMinBytes - 1);
        EXPECT_FALSE(small.IsActive());
        const CHeapReservation tooLarge(CHeapReservation::kMaxBytes + 1);
        EXPECT_FALSE(tooLarge.IsActive());
    }
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // The heap's free memory before the room is taken (what earlier allocations left).
    const std::size_t freeBefore = mallinfo2().fordblks;
    const CHeapReservation heap(kLargePass);
    ASSERT_TRUE(heap.IsActive());
#else
    const CHeapReservation heap(kLargePass);
    if (!heap.IsActive()) GTEST_SKIP() << "this C library's heap is not readied";
    const std::size_t freeBefore = 0;
#endif
    EXPECT_EQ(static_cast<std::size_t>(heap.End() - heap.Begin()), kLargePass);
    const CHeapReservation second(kLargePass);
    EXPECT_FALSE(second.IsActive());

    // Ten megabytes of small objects, as a parse makes them: each comes out of the room, or out of the
    // free memory the heap already held.
    std::vector<std::unique_ptr<char[]>> objects;
    constexpr std::size_t kObjects = 40000, kObjectBytes = 256;
    std::size_t outsideBytes = 0;
    for (std::size_t i = 0; i < kObjects; ++i) {
        objects.push_back(std::make_unique<char[]>(kObjectBytes));
        const char* at = objects.back().get();
        if (at < heap.Begin() || at >= heap.End()) outsideBytes += kObjectBytes;
    }
    if (freeBefore != 0) {
        // (and the few blocks of each size a thread keeps back when freed, which the count leaves out)
        constexpr std::size_t kThreadCacheBlocks = 7;
        EXPECT_LE(outsideBytes, freeBefore + kThreadCacheBlocks * kObjectBytes);
    }
    EXPECT_LT(outsideBytes, kObjects * kObjectBytes);
}

TEST(HeapReservation, AnEndedReservationLetsTheNextOneStand) {
    { const CHeapReservation first(kLargePass); }
    const CHeapReservation next(kLargePass);
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(next.IsActive());
#endif
}
