// The heap readied for a large pass: taken only for large passes and one at a time, and the small
// objects made while it stands come out of its room.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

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
    const CHeapReservation heap(kLargePass);
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    ASSERT_TRUE(heap.IsActive());
#else
    if (!heap.IsActive()) GTEST_SKIP() << "this C library's heap is not readied";
#endif
    EXPECT_GE(static_cast<std::size_t>(heap.End() - heap.Begin()), kLargePass - (std::size_t(4) << 20));
    const CHeapReservation second(kLargePass);
    EXPECT_FALSE(second.IsActive());

    // Ten megabytes of small objects, as a parse makes them.
    std::vector<std::unique_ptr<char[]>> objects;
    constexpr int kObjects = 40000;
    int inRoom = 0;
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(std::make_unique<char[]>(256));
        const char* at = objects.back().get();
        if (at >= heap.Begin() && at < heap.End()) ++inRoom;
    }
    EXPECT_GE(inRoom, kObjects * 9 / 10);
}

TEST(HeapReservation, AnEndedReservationLetsTheNextOneStand) {
    { const CHeapReservation first(kLargePass); }
    const CHeapReservation next(kLargePass);
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(next.IsActive());
#endif
}
