#include "config/area_colors.h"

#include <gtest/gtest.h>

#include <functional>

TEST(SplitAttribute, ReadsTheByteAsSignedWithTruncatingDivision) {
    struct Case {
        std::uint8_t attribute;
        int foreground, background;
    };
    const Case cases[] = {
        {0x00, 0, 0},   {0x07, 7, 0},   {0x10, 0, 1},   {0x70, 0, 7},  {0x7F, 15, 7},
        {0x1F, 15, 1},  {0x80, 0, -8},  {0x87, -9, -7}, {0x9F, -1, -6}, {0xF0, 0, -1},
        {0xF1, -15, 0}, {0xFF, -1, 0},
    };
    for (const Case& c : cases) {
        const ColorPair pair = splitAttribute(c.attribute);
        EXPECT_EQ(pair.foreground, c.foreground) << "byte " << int(c.attribute);
        EXPECT_EQ(pair.background, c.background) << "byte " << int(c.attribute);
    }
}

TEST(SplitAttribute, CombiningTheSplitGivesEveryByteBack) {
    for (int byte = 0; byte < 256; ++byte) {
        const ColorPair pair = splitAttribute(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(combineAttribute(pair.foreground, pair.background), byte);
        EXPECT_GE(pair.foreground, -15);
        EXPECT_LE(pair.foreground, 15);
        EXPECT_GE(pair.background, -8);
        EXPECT_LE(pair.background, 7);
    }
}

TEST(EditOperations, StepWithinSignedBoundsAndDoNothingAtThem) {
    using Edit = std::function<void(AreaColors&, int)>;
    struct Case {
        const char* name;
        Edit edit;
        bool onForeground;
        int before, after;
    };
    const Case cases[] = {
        {"foregroundUp at 15", foregroundUp, true, 15, 15},
        {"foregroundUp from 14", foregroundUp, true, 14, 15},
        {"foregroundUp from -1", foregroundUp, true, -1, 0},
        {"foregroundUp from -15", foregroundUp, true, -15, -14},
        {"foregroundDown at 0", foregroundDown, true, 0, 0},
        {"foregroundDown from 1", foregroundDown, true, 1, 0},
        {"foregroundDown at -1", foregroundDown, true, -1, -1},
        {"backgroundUp at 7", backgroundUp, false, 7, 7},
        {"backgroundUp from 6", backgroundUp, false, 6, 7},
        {"backgroundUp from -6", backgroundUp, false, -6, -5},
        {"backgroundDown at 0", backgroundDown, false, 0, 0},
        {"backgroundDown from 7", backgroundDown, false, 7, 6},
        {"backgroundDown at -8", backgroundDown, false, -8, -8},
    };
    for (const Case& c : cases) {
        AreaColors colors{};
        colors.foreground.fill(3);
        colors.background.fill(3);
        auto& edited = c.onForeground ? colors.foreground : colors.background;
        edited[5] = static_cast<std::int8_t>(c.before);
        AreaColors expected = colors;
        (c.onForeground ? expected.foreground : expected.background)[5] = static_cast<std::int8_t>(c.after);
        c.edit(colors, 5);
        EXPECT_EQ(colors.foreground, expected.foreground) << c.name;
        EXPECT_EQ(colors.background, expected.background) << c.name;
    }
}

TEST(EditOperations, ARaisedTopBitByteDoesNotComeBackAsThePair) {
    AreaColors colors{};
    const ColorPair read = splitAttribute(0x9F);
    colors.foreground[0] = read.foreground;
    colors.background[0] = read.background;
    for (int i = 0; i < 20; ++i) backgroundUp(colors, 0);
    EXPECT_EQ(colors.background[0], 7);
    EXPECT_EQ(combineAttribute(colors.foreground[0], colors.background[0]), 0x6F);
    EXPECT_EQ(splitAttribute(0x6F), (ColorPair{15, 6}));
}

TEST(EditOperations, AreaDefaultResetsOneAreaAndGlobalDefaultAll) {
    AreaColors colors{};
    colors.foreground.fill(-3);
    colors.background.fill(-2);
    areaDefault(colors, 3);
    EXPECT_EQ(colors.foreground[3], 4);
    EXPECT_EQ(colors.background[3], 7);
    for (int area = 0; area < AreaCount; ++area) {
        if (area == 3) continue;
        EXPECT_EQ(colors.foreground[area], -3) << area;
    }

    globalDefault(colors);
    const std::uint8_t expectedBytes[AreaCount] = {0x30, 0x17, 0x30, 0x74, 0x70, 0x70, 0x70, 0x71,
                                                   0x70, 0x70, 0x47, 0x70, 0x17, 0x74, 0x30, 0x17,
                                                   0x3E, 0x1E, 0x70, 0x7E, 0x07, 0x08};
    for (int area = 0; area < AreaCount; ++area)
        EXPECT_EQ(combineAttribute(colors.foreground[area], colors.background[area]), expectedBytes[area])
            << area;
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
