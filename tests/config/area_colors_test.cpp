#include "config/area_colors.h"

#include <gtest/gtest.h>

TEST(SplitAttribute, ReadsTheBitsAsThePcTextHardwareDoes) {
    struct Case {
        std::uint8_t attribute;
        ColorPair pair;
    };
    const Case cases[] = {
        {0x00, {0, 0, false}}, {0x07, {7, 0, false}},  {0x70, {0, 7, false}},  {0x7F, {15, 7, false}},
        {0x80, {0, 0, true}},  {0x87, {7, 0, true}},   {0x9F, {15, 1, true}},  {0xF1, {1, 7, true}},
        {0xFF, {15, 7, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitAttribute(c.attribute), c.pair) << "byte " << int(c.attribute);
}

// Every byte: the split gives it back, and each arrow either stays at its
// bound or changes only its own colour and is undone by its opposite.
TEST(EditOperations, EveryByteComesBackAfterAnArrowAndItsOpposite) {
    using Edit = void (*)(AreaColors&, int);
    struct Arrow {
        const char* name;
        Edit edit, opposite;
        int bits;   // the bits of the byte it may change
        int atBound;  // the value of those bits where it does nothing
    };
    const Arrow arrows[] = {
        {"Up", foregroundUp, foregroundDown, 0x0F, 0x0F},
        {"Down", foregroundDown, foregroundUp, 0x0F, 0x00},
        {"Right", backgroundUp, backgroundDown, 0x70, 0x70},
        {"Left", backgroundDown, backgroundUp, 0x70, 0x00},
    };
    for (int byte = 0; byte < 256; ++byte) {
        AreaColors colors{};
        setAreaAttribute(colors, 4, static_cast<std::uint8_t>(byte));
        ASSERT_EQ(areaAttribute(colors, 4), byte);
        for (const Arrow& arrow : arrows) {
            AreaColors edited = colors;
            arrow.edit(edited, 4);
            const int after = areaAttribute(edited, 4);
            EXPECT_EQ(after & ~arrow.bits, byte & ~arrow.bits) << arrow.name << " on " << byte;
            if ((byte & arrow.bits) == arrow.atBound) {
                EXPECT_EQ(after, byte) << arrow.name << " at its bound on " << byte;
                continue;
            }
            EXPECT_NE(after, byte) << arrow.name << " on " << byte;
            arrow.opposite(edited, 4);
            EXPECT_EQ(areaAttribute(edited, 4), byte) << arrow.name << " and back on " << byte;
        }
    }
}

TEST(EditOperations, AreaDefaultResetsOneAreaAndGlobalDefaultAll) {
    AreaColors colors{};
    for (int area = 0; area < AreaCount; ++area) setAreaAttribute(colors, area, 0xDB);
    areaDefault(colors, 3);
    EXPECT_EQ(areaPair(colors, 3), (ColorPair{4, 7, false})) << "a default never blinks";
    for (int area = 0; area < AreaCount; ++area) {
        if (area == 3) continue;
        EXPECT_EQ(areaAttribute(colors, area), 0xDB) << area;
    }

    globalDefault(colors);
    const std::uint8_t expectedBytes[AreaCount] = {0x30, 0x17, 0x30, 0x74, 0x70, 0x70, 0x70, 0x71,
                                                   0x70, 0x70, 0x47, 0x70, 0x17, 0x74, 0x30, 0x17,
                                                   0x3E, 0x1E, 0x70, 0x7E, 0x07, 0x08};
    for (int area = 0; area < AreaCount; ++area)
        EXPECT_EQ(areaAttribute(colors, area), expectedBytes[area]) << area;
}

TEST(AreaTable, OffsetsCoverTheColourBlockButByte380) {
    std::array<int, 23> uses{};
    for (const ScreenArea& area : AreaTable) {
        ASSERT_GE(area.attributeOffset, 377);
        ASSERT_LE(area.attributeOffset, 399);
        ++uses[area.attributeOffset - 377];
    }
    for (int offset = 377; offset <= 399; ++offset) EXPECT_EQ(uses[offset - 377], offset == 380 ? 0 : 1) << offset;
}
