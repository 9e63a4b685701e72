/*
 * Checks that an attribute and its byte convert into each other both ways, and that steady()
 * clears nothing but the blink bit.
 */
#include "config/attribute.h"

#include <gtest/gtest.h>

TEST(Attribute, ReadsTheBitsAsThePcTextHardwareDoes) {
    struct Case {
        std::uint8_t byte;
        Attribute attribute;
    };
    // 0x9F is 1001 1111 in binary: the low four bits give foreground 15, the next three background
    // 1, the top bit blinking.
    const Case cases[] = {
        {0x00, {0, 0, false}}, {0x07, {7, 0, false}},  {0x70, {0, 7, false}},  {0x7F, {15, 7, false}},
        {0x80, {0, 0, true}},  {0x87, {7, 0, true}},   {0x9F, {15, 1, true}},  {0xF1, {1, 7, true}},
        {0xFF, {15, 7, true}}, {0x4E, {14, 4, false}}, {0xC8, {8, 4, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Attribute::fromByte(c.byte), c.attribute) << "byte " << int(c.byte);
        EXPECT_EQ(c.attribute.byte(), c.byte) << "byte " << int(c.byte);
    }
}

TEST(Attribute, SteadyDropsOnlyTheBlinking) {
    EXPECT_EQ(Attribute::fromByte(0x9F).steady().byte(), 0x1F);
    EXPECT_EQ(Attribute::fromByte(0x1F).steady().byte(), 0x1F);
}
