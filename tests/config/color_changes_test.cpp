/*
 * Runs changes() on the default colours and an edited copy, then compares the records it returns
 * with ones built from the same two colour sets.
 */
#include "config/color_changes.h"

#include <gtest/gtest.h>

#include "config/builtin_schemes.h"

// Each case edits the defaults by bytes and names the areas that must be
// reported, with what they were and became.
TEST(ColorChanges, NamesExactlyTheAreasThatDifferInTableOrder) {
    struct Edit {
        int area;
        std::uint8_t byte;
    };
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        std::vector<int> changedAreas;
    };
    const AreaColors defaults = DefaultScheme.colors;
    // The fourth case edits area 21 before area 0 yet expects {0, 21}, so the order of the result
    // cannot come from the order of the edits. The second case writes back the byte already there,
    // which must count as no change.
    const Case cases[] = {
        {"nothing edited", {}, {}},
        {"an area set to the colours it has", {{4, defaults[4].byte()}}, {}},
        {"blinking alone", {{13, static_cast<std::uint8_t>(defaults[13].byte() | 0x80)}}, {13}},
        {"the first and the last area", {{21, 0x1E}, {0, 0x4F}}, {0, 21}},
        {"text colour alone, background alone", {{2, 0x3F}, {3, 0x14}}, {2, 3}},
    };
    for (const Case& c : cases) {
        AreaColors after = defaults;
        for (const Edit& edit : c.edits) after[edit.area] = Attribute::fromByte(edit.byte);
        std::vector<ColorChange> expected;
        for (const int area : c.changedAreas) expected.push_back({area, defaults[area], after[area]});
        EXPECT_EQ(changes(defaults, after), expected) << c.name;
    }
}
