#include "screen/terminal/csi_parameters.h"

#include <gtest/gtest.h>

TEST(CsiParameters, ReadsNumbersUpToTheFirstByteOfAnotherKindOrOneNumberTooMany) {
    struct Case {
        const char* text;
        int most;
        std::array<int, 3> numbers;
        int count;
        std::size_t end;
    };
    const Case cases[] = {
        {"", 2, {0, 0, 0}, 1, 0},
        {"A", 2, {0, 0, 0}, 1, 0},
        {"14~", 2, {14, 0, 0}, 1, 2},
        {"1;5C", 2, {1, 5, 0}, 2, 3},
        {";5C", 2, {0, 5, 0}, 2, 2},           // a number left out reads as 0
        {"1;5;7~", 2, {1, 5, 0}, 2, 3},        // the third would be one too many
        {"0;12;7M", 3, {0, 12, 7}, 3, 6},
        {"0;1;2;3M", 3, {0, 1, 2}, 3, 5},
        {"0;1x;7M", 3, {0, 1, 0}, 2, 3},       // a stray byte ends the reading
        {"1;5:1A", 2, {1, 5, 0}, 2, 3},
        {"5", 1, {5, 0, 0}, 1, 1},
        {"99999999;2", 2, {LargestCsiParameter, 2, 0}, 2, 10},
        {"1;2;3;4", 9, {1, 2, 3}, 3, 5},       // never more than the numbers kept
    };
    for (const Case& c : cases) {
        const CsiParameters read = readCsiParameters(c.text, c.most);
        EXPECT_EQ(read.numbers, c.numbers) << c.text;
        EXPECT_EQ(read.count, c.count) << c.text;
        EXPECT_EQ(read.end, c.end) << c.text;
    }
}
