// Dialog units to pixels and back, at the scales the dialog editor uses (102 % across, 103 % down).
#include <gtest/gtest.h>

#include "model/textfit.h"

// Half away from zero both ways: at 1.53 pixels per unit an x of -3 is -4.59 pixels, shown as -5 and
// stored back as -3 (adding the half and truncating gave -4 and then -2).
TEST(DialogUnits, NegativeValuesRoundLikePositiveOnes) {
    struct Case {
        int value, base, zoom, divisor, expected;
    } scale[] = {
        {-3, 6, 102, 4, -5}, {3, 6, 102, 4, 5}, {-17, 6, 100, 4, -26}, // -25.5
        {17, 6, 100, 4, 26}, {0, 6, 102, 4, 0}, {-1, 13, 103, 8, -2},  // -1.67
    };
    for (const Case& c : scale)
        EXPECT_EQ(ScaleDialogUnits(c.value, c.base, c.zoom, c.divisor), c.expected) << c.value;
    Case unscale[] = {{-5, 6, 102, 4, -3}, {-4, 6, 102, 4, -3}, {5, 6, 102, 4, 3}, {-2, 13, 103, 8, -1}};
    for (const Case& c : unscale)
        EXPECT_EQ(UnscaleDialogUnits(c.value, c.base, c.zoom, c.divisor), c.expected) << c.value;
}

// Every value survives the way to pixels and back, for every base unit of at least one pixel per
// dialog unit.
TEST(DialogUnits, ValuesComeBackFromPixels) {
    int failures = 0;
    for (int base = 4; base <= 19; ++base)
        for (int v = -999; v <= 999; ++v)
            if (UnscaleDialogUnits(ScaleDialogUnits(v, base, 102, 4), base, 102, 4) != v && ++failures < 5)
                ADD_FAILURE() << "horizontal base " << base << " value " << v;
    for (int base = 8; base <= 39; ++base)
        for (int v = -999; v <= 999; ++v)
            if (UnscaleDialogUnits(ScaleDialogUnits(v, base, 103, 8), base, 103, 8) != v && ++failures < 5)
                ADD_FAILURE() << "vertical base " << base << " value " << v;
    EXPECT_EQ(failures, 0);
}
