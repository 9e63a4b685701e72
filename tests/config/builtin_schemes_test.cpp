#include "config/builtin_schemes.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/color_vision.h"
#include "screen/contrast.h"
#include "screen/contrast_readout.h"
#include "screen/vga_palette.h"

namespace {

// Area numbers of the area table, for the rules below.
enum Area {
    frame = 0,
    indicators = 1,
    cellPointer = 2,
    unprotected = 7,
    blankSpace = 8,
    helpText = 11,
    helpHighlight = 12,
    helpTopics = 13,
    settingsMain = 14,
    settingsHighlight = 15,
    settingsKeyLetters = 16,
    highlightKeyLetters = 17,
    subMenus = 18,
    subMenuKeyLetters = 19,
    menuShadows = 21,
};

// The worksheet's cells: protected values and text, unprotected entries and
// the blank space around them.
constexpr int WorksheetCells[] = {3, 4, 5, 6, unprotected, blankSpace};

// Two palette colours look different side by side when they lie at least
// half a channel's range apart: of the 16, only red and brown come closer.
bool lookDifferent(int first, int second) {
    const Rgb& a = VgaPalette[first];
    const Rgb& b = VgaPalette[second];
    const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
    return red * red + green * green + blue * blue >= 128 * 128;
}

// How two areas shown side by side must differ. A bar (the cell pointer, a
// highlight, the frame) also covers blank cells, where only its background
// shows; letters among other text may differ in text colour alone.
enum class Apart { byBackground, byTextOrBackground };

struct Neighbours {
    int area, beside;
    Apart apart;
};

std::vector<Neighbours> sideBySide() {
    std::vector<Neighbours> pairs;
    for (const int cell : WorksheetCells) {
        pairs.push_back({cellPointer, cell, Apart::byBackground});
        pairs.push_back({frame, cell, Apart::byBackground});
    }
    const Neighbours others[] = {
        {indicators, frame, Apart::byBackground},
        {settingsHighlight, settingsMain, Apart::byBackground},
        {settingsHighlight, subMenus, Apart::byBackground},
        {helpHighlight, helpText, Apart::byBackground},
        {helpTopics, helpText, Apart::byTextOrBackground},
        {settingsKeyLetters, settingsMain, Apart::byTextOrBackground},
        {subMenuKeyLetters, subMenus, Apart::byTextOrBackground},
        {highlightKeyLetters, settingsHighlight, Apart::byTextOrBackground},
    };
    pairs.insert(pairs.end(), std::begin(others), std::end(others));
    return pairs;
}

bool toldApart(Attribute first, Attribute second, Apart apart) {
    if (lookDifferent(first.background, second.background)) return true;
    return apart == Apart::byTextOrBackground && lookDifferent(first.foreground, second.foreground);
}

bool bytesToldApart(std::uint8_t first, std::uint8_t second, Apart apart) {
    return toldApart(Attribute::fromByte(first), Attribute::fromByte(second), apart);
}

// 123's own defaults are what 123 ships, and are kept as they are although
// several of them fail these rules (Yellow on Light Grey is 2.2:1).
bool heldToTheRules(const BuiltinScheme& scheme) { return scheme.name != DefaultScheme.name; }

}  // namespace

TEST(BuiltinSchemes, NamesDescriptionsAndBytesAreUsable) {
    std::set<std::string_view> names;
    for (const BuiltinScheme& scheme : BuiltinSchemes) {
        EXPECT_TRUE(names.insert(scheme.name).second) << scheme.name << " twice";
        // A name is typed on the command line: lower case, digits and hyphens.
        EXPECT_FALSE(scheme.name.empty());
        EXPECT_TRUE(std::all_of(scheme.name.begin(), scheme.name.end(),
                                [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }))
            << scheme.name;
        EXPECT_FALSE(scheme.description.empty()) << scheme.name;
        EXPECT_LE(scheme.name.size() + scheme.description.size(), 76u) << scheme.name << ": one line of --list";
        for (int area = 0; area < AreaCount; ++area) {
            // No blinking; and a byte left out of a row would be black on black.
            EXPECT_FALSE(scheme.colors[area].blink) << scheme.name << " area " << area;
            EXPECT_NE(scheme.colors[area].byte(), 0) << scheme.name << " area " << area;
        }
        EXPECT_EQ(findBuiltinScheme(scheme.name), &scheme);
    }
    EXPECT_GE(BuiltinSchemes.size(), 7u);
    EXPECT_EQ(BuiltinSchemes.front().name, "123") << "123's defaults come first";
    EXPECT_EQ(findBuiltinScheme("amber.txt"), nullptr);
    EXPECT_EQ(findBuiltinScheme(""), nullptr);
}

TEST(BuiltinSchemes, EveryAreaIsReadableAndOnlyShadowsAreDim) {
    for (const BuiltinScheme& scheme : BuiltinSchemes) {
        if (!heldToTheRules(scheme)) continue;
        const double readable = scheme.name == "high-contrast" ? 7.0 : 4.5;
        for (int area = 0; area < AreaCount; ++area) {
            const Attribute colors = scheme.colors[area];
            const double ratio = contrastRatio(colors.foreground, colors.background);
            EXPECT_GE(ratio, area == menuShadows ? 2.0 : readable)
                << scheme.name << ": " << AreaTable[area].label << " is " << ratio << ":1";
        }
    }
}

// Every built-in's lowest contrast, the menu shadows apart, as people with
// each dichromacy see it, from the colours the published simulation gives;
// high-contrast keeps every text at 4.5:1 or more to all of them.
TEST(BuiltinSchemes, TheLowestContrastSeenWithEachDichromacy) {
    struct Lowest {
        std::string_view scheme;
        const char* protanopia;
        const char* deuteranopia;
        const char* tritanopia;
    };
    const Lowest table[] = {
        {"123", "2.0:1", "2.1:1", "2.1:1"},          {"high-contrast", "8.1:1", "6.5:1", "6.7:1"},
        {"monochrome", "9.0:1", "9.0:1", "9.0:1"},   {"green-screen", "7.3:1", "6.4:1", "6.8:1"},
        {"amber", "5.5:1", "4.3:1", "4.7:1"},        {"paper", "3.7:1", "3.7:1", "3.8:1"},
        {"blue", "4.2:1", "4.9:1", "4.4:1"},
    };
    ASSERT_EQ(std::size(table), BuiltinSchemes.size());
    for (const Lowest& row : table) {
        const BuiltinScheme* scheme = findBuiltinScheme(row.scheme);
        ASSERT_NE(scheme, nullptr) << row.scheme;
        const std::pair<Vision, const char*> expected[] = {
            {Vision::protanopia, row.protanopia}, {Vision::deuteranopia, row.deuteranopia},
            {Vision::tritanopia, row.tritanopia}};
        for (const auto& [vision, figure] : expected) {
            double lowest = 21;
            for (int area = 0; area < AreaCount; ++area) {
                if (area == menuShadows) continue;
                const Attribute colors = scheme->colors[area];
                const double ratio = contrastRatio(colors.foreground, colors.background, vision);
                lowest = std::min(lowest, ratio);
                if (scheme->name == "high-contrast") {
                    EXPECT_GE(ratio, 4.5) << AreaTable[area].label << " with " << visionKind(vision).name;
                }
            }
            EXPECT_EQ(contrastRatioText(lowest), figure) << row.scheme << " with " << visionKind(vision).name;
        }
    }
}

TEST(BuiltinSchemes, AreasShownSideBySideAreToldApart) {
    for (const BuiltinScheme& scheme : BuiltinSchemes) {
        if (!heldToTheRules(scheme)) continue;
        for (const Neighbours& pair : sideBySide())
            EXPECT_TRUE(toldApart(scheme.colors[pair.area], scheme.colors[pair.beside], pair.apart))
                << scheme.name << ": " << AreaTable[pair.area].label << " beside " << AreaTable[pair.beside].label;
    }
}

TEST(BuiltinSchemes, SchemesOfFewColoursUseOnlyThose) {
    struct Family {
        std::string_view scheme;
        std::set<int> colors;
    };
    const Family families[] = {
        {"monochrome", {0, 7, 8, 15}},  // black, the greys, white
        {"green-screen", {0, 2, 10}},   // black and the greens
        {"amber", {0, 6, 14}},          // black, brown and yellow
    };
    for (const Family& family : families) {
        const BuiltinScheme* scheme = findBuiltinScheme(family.scheme);
        ASSERT_NE(scheme, nullptr) << family.scheme;
        for (int area = 0; area < AreaCount; ++area) {
            const Attribute colors = scheme->colors[area];
            EXPECT_TRUE(family.colors.count(colors.foreground) && family.colors.count(colors.background))
                << family.scheme << " area " << area;
        }
    }
}

TEST(BuiltinSchemes, TheRuleOfTellingApartRefusesWhatLooksAlike) {
    // The rule itself: equal colours, and red beside brown, do not count.
    EXPECT_FALSE(bytesToldApart(0x70, 0x70, Apart::byTextOrBackground));
    EXPECT_FALSE(bytesToldApart(0x4F, 0x6F, Apart::byBackground));
    EXPECT_FALSE(bytesToldApart(0x1E, 0x1F, Apart::byBackground)) << "a bar needs its own background";
    EXPECT_TRUE(bytesToldApart(0x1E, 0x1F, Apart::byTextOrBackground));
    EXPECT_TRUE(bytesToldApart(0x07, 0x17, Apart::byBackground)) << "black and blue";
}
