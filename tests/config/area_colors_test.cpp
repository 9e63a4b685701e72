/*
 * Checks the colour edits and the area table through the attribute bytes they yield. The arrows
 * are tried on every byte value, the defaults against fixed bytes, and the table's offsets by
 * counting how often each is used.
 */
#include "config/area_colors.h"

#include <gtest/gtest.h>

// Every byte: each arrow either stays at its bound or changes only its own
// colour and is undone by its opposite.
TEST(EditOperations, EveryByteComesBackAfterAnArrowAndItsOpposite) {
    using Edit = void (*)(AreaColors&, int);
    struct Arrow {
        const char* name;
        Edit edit, opposite;
        int bits;   // the bits of the byte it may change
        // For Up, 0x1F is at the bound, as its low four bits are 0x0F; 0x1E is not and must
        // change.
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
        colors[4] = Attribute::fromByte(static_cast<std::uint8_t>(byte));
        for (const Arrow& arrow : arrows) {
            // A fresh copy for each arrow, so that one arrow's edit never feeds the next.
            AreaColors edited = colors;
            arrow.edit(edited, 4);
            const int after = edited[4].byte();
            EXPECT_EQ(after & ~arrow.bits, byte & ~arrow.bits) << arrow.name << " on " << byte;
            if ((byte & arrow.bits) == arrow.atBound) {
                EXPECT_EQ(after, byte) << arrow.name << " at its bound on " << byte;
                // The opposite is not tried here: it would move away from the bound, not back to
                // the start.
                continue;
            }
            EXPECT_NE(after, byte) << arrow.name << " on " << byte;
            arrow.opposite(edited, 4);
            EXPECT_EQ(edited[4].byte(), byte) << arrow.name << " and back on " << byte;
        }
    }
}

TEST(EditOperations, AreaDefaultResetsOneAreaAndGlobalDefaultAll) {
    AreaColors colors{};
    // 0xDB has the top bit set and differs from all the default bytes below, so a reset area
    // cannot pass for an untouched one.
    colors.fill(Attribute::fromByte(0xDB));
    areaDefault(colors, 3);
    EXPECT_EQ(colors[3], (Attribute{4, 7, false})) << "a default never blinks";
    for (int area = 0; area < AreaCount; ++area) {
        if (area == 3) continue;
        EXPECT_EQ(colors[area].byte(), 0xDB) << area;
    }

    globalDefault(colors);
    const std::uint8_t expectedBytes[AreaCount] = {0x30, 0x17, 0x30, 0x74, 0x70, 0x70, 0x70, 0x71,
                                                   0x70, 0x70, 0x47, 0x70, 0x17, 0x74, 0x30, 0x17,
                                                   0x3E, 0x1E, 0x70, 0x7E, 0x07, 0x08};
    for (int area = 0; area < AreaCount; ++area)
        EXPECT_EQ(colors[area].byte(), expectedBytes[area]) << area;
}

TEST(AreaTable, OffsetsCoverTheColourBlockButByte380) {
    // One counter for each offset from 377 to 399. The assertions in the loop come before the
    // increment, since an offset outside that range would index past the array.
    std::array<int, 23> uses{};
    for (const ScreenArea& area : AreaTable) {
        ASSERT_GE(area.attributeOffset, 377);
        ASSERT_LE(area.attributeOffset, 399);
        ++uses[area.attributeOffset - 377];
    }
    // Each count must be exactly 1, so two areas sharing an offset fail as surely as a gap; 380,
    // at index 3, must stay at 0.
    for (int offset = 377; offset <= 399; ++offset) EXPECT_EQ(uses[offset - 377], offset == 380 ? 0 : 1) << offset;
}
