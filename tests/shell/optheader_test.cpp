// The dithered header band of the settings pages.
#include <gtest/gtest.h>

#include <set>

#include "shell/optheader.h"

TEST(OptHeader, RampAndDithering) {
    const auto two = HeaderRamp(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], 0x83FF);
    EXPECT_EQ(two[1], 0xBBFF);

    const COptHeaderBitmap odd = CreateHeaderGradient(295, 10);
    EXPECT_EQ(odd.Width, 296); // one wider than an odd control
    EXPECT_EQ(odd.Pixels.size(), 296u * 10u);
    std::set<uint16_t> allowed;
    for (int k = 0; k < 9; ++k)
        allowed.insert(static_cast<uint16_t>((16 + k) * 0x421));
    for (uint16_t p : odd.Pixels)
        EXPECT_TRUE(allowed.count(p)) << std::hex << p;
    // Lighter to the right: the last column is brighter than the first on average.
    long left = 0, right = 0;
    for (int y = 0; y < odd.Height; ++y) {
        left += odd.Pixels[y * odd.Width] & 0x1F;
        right += odd.Pixels[y * odd.Width + odd.Width - 1] & 0x1F;
    }
    EXPECT_LT(left, right);

    // One row high: only the right neighbour takes the error. 0x83FF is level 0 (error 0x3FF, 7/16 of
    // it carried right); 0xBBFF is the last level but one.
    const COptHeaderBitmap row = CreateHeaderGradient(2, 1);
    ASSERT_EQ(row.Pixels.size(), 2u);
    EXPECT_EQ(row.Pixels[0], 16 * 0x421);
    EXPECT_EQ(row.Pixels[1], 24 * 0x421); // 0xBBFF + 0x1BF = 0xBDBE, above the last threshold
    EXPECT_TRUE(CreateHeaderGradient(0, 5).Pixels.empty());
    EXPECT_EQ(GrayToRgb555(128), 16 * 0x421);
}
