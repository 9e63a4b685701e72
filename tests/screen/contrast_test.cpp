#include "screen/contrast.h"

#include <gtest/gtest.h>

// Figures worked out by hand from the palette's sRGB values.
TEST(Contrast, RatiosOfPairsWorkedOutByHand) {
    struct Case {
        int text, background;
        double ratio;
    };
    constexpr Case cases[] = {
        {15, 0, 21.0},   // white on black
        {0, 15, 21.0},   // black on white: the order does not matter
        {14, 7, 2.18},   // yellow on light grey
        {1, 1, 1.0},     // blue on blue
        {7, 1, 5.72},    // light grey on blue
        {0, 3, 7.33},    // black on cyan
    };
    for (const Case& c : cases)
        EXPECT_NEAR(contrastRatio(c.text, c.background), c.ratio, 0.01) << c.text << " on " << c.background;
}
