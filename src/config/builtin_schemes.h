#pragma once
// The colour schemes that come with the program, 123's own defaults first:
// each the colours of the 22 areas in the order of the area table, written
// as their attribute bytes (none blinking), a short name to ask for it by
// and a one-line description. The order here is the order they are listed
// in and stepped through.
//
// Apart from 123's defaults, which are what 123 itself ships, every scheme
// keeps each area's text readable on its background and tells apart the
// areas 123 shows side by side (the cell pointer and the cells, highlights
// and what they highlight, key letters and the menu text around them, the
// frame and the worksheet); the scheme table test holds them to that.

#include <array>
#include <cstdint>
#include <string_view>

#include "config/area_colors.h"
#include "config/area_table.h"
#include "config/color_scheme.h"

struct BuiltinScheme {
    std::string_view name;
    std::string_view description;
    AreaColors colors;
};

constexpr std::array<BuiltinScheme, 7> BuiltinSchemes{{
    // Area:             0     1     2     3     4     5     6     7     8     9    10
    //                  11    12    13    14    15    16    17    18    19    20    21
    {"123", "123's own default colours",
     colorsFromBytes({0x30, 0x17, 0x30, 0x74, 0x70, 0x70, 0x70, 0x71, 0x70, 0x70, 0x47,
                      0x70, 0x17, 0x74, 0x30, 0x17, 0x3E, 0x1E, 0x70, 0x7E, 0x07, 0x08})},
    {"high-contrast", "white and yellow on black and blue, every text at 7:1 or more",
     colorsFromBytes({0x1F, 0x30, 0x70, 0x0E, 0x0F, 0x0F, 0x0F, 0x0A, 0x0F, 0x70, 0x4F,
                      0x70, 0x1F, 0x30, 0x1F, 0x0F, 0x1E, 0x0E, 0x1F, 0x1E, 0x70, 0x07})},
    {"monochrome", "black, greys and white only",
     colorsFromBytes({0x70, 0x0F, 0x70, 0x0F, 0x07, 0x07, 0x07, 0x0F, 0x07, 0x70, 0x70,
                      0x07, 0x70, 0x0F, 0x07, 0x70, 0x0F, 0x0F, 0x07, 0x0F, 0x70, 0x08})},
    {"green-screen", "greens on black, as a green phosphor monitor",
     colorsFromBytes({0x20, 0x0A, 0x20, 0x0A, 0x02, 0x02, 0x02, 0x0A, 0x02, 0x20, 0x20,
                      0x02, 0x20, 0x0A, 0x02, 0x20, 0x0A, 0x0A, 0x02, 0x0A, 0x20, 0x02})},
    {"amber", "yellow on black with brown bars, as an amber monitor",
     colorsFromBytes({0x6E, 0x0E, 0x6E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x6E, 0x6E,
                      0x0E, 0x6E, 0x6E, 0x0E, 0x6E, 0x6E, 0x0E, 0x0E, 0x6E, 0x6E, 0x06})},
    {"paper", "dark text on light grey, as print on paper",
     colorsFromBytes({0x30, 0x71, 0x1F, 0x71, 0x70, 0x70, 0x70, 0x71, 0x70, 0x1F, 0x4F,
                      0x70, 0x30, 0x71, 0x70, 0x30, 0x71, 0x31, 0x70, 0x71, 0x1F, 0x08})},
    {"blue", "light text on blue, the classic look of DOS programs",
     colorsFromBytes({0x30, 0x1E, 0x70, 0x1E, 0x1F, 0x17, 0x1F, 0x1B, 0x17, 0x70, 0x4F,
                      0x70, 0x30, 0x71, 0x1F, 0x70, 0x1E, 0x71, 0x1F, 0x1E, 0x30, 0x08})},
}};

// 123's own defaults, which Alt+D and Alt+G bring back.
inline constexpr const BuiltinScheme& DefaultScheme = BuiltinSchemes[0];

// The built-in scheme of that name, if there is one.
constexpr const BuiltinScheme* findBuiltinScheme(std::string_view name) {
    for (const BuiltinScheme& scheme : BuiltinSchemes)
        if (scheme.name == name) return &scheme;
    return nullptr;
}
