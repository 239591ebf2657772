#include "project/heapreserve.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A small piece of work is left alone; a large one keeps every object it allocates while memory is
// advised ahead of it (and the advice is taken back at its end).
TEST(HeapReserveTest, SmallWorkTakesNoBlockAndLargeWorkKeepsItsObjects) {
    {
        CHeapReserve reserve(3.0);
        reserve.Advance(0, 1000);
        reserve.Advance(500, 1000);
        EXPECT_EQ(reserve.GetBlocks(), 0);
    }
    constexpr int kSteps = 40;
    constexpr int kPerStep = 1000;
    constexpr std::size_t kLength = 380;
    std::vector<std::unique_ptr<std::string>> objects;
    {
        CHeapReserve reserve{double(kLength)};
        for (int step = 0; step < kSteps; ++step) {
            reserve.Advance(std::size_t(step * kPerStep), std::size_t(kSteps * kPerStep));
            for (int i = 0; i < kPerStep; ++i)
                objects.push_back(std::make_unique<std::string>(kLength, char('a' + (step + i) % 26)));
        }
        EXPECT_LE(reserve.GetBlocks(), 2);
    }
    for (int step = 0; step < kSteps; ++step)
        for (int i = 0; i < kPerStep; ++i)
            ASSERT_EQ(*objects[std::size_t(step * kPerStep + i)],
                      std::string(kLength, char('a' + (step + i) % 26)));
}
