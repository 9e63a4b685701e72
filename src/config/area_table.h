#pragma once
// The 22 screen areas whose colours the editor changes: the text shown in
// the Selected Area panel, where the area's attribute byte sits in the
// configuration file, and the colours the spreadsheet ships with.

#include <array>
#include <cstdint>
#include <string_view>

constexpr int AreaCount = 22;
constexpr int AreaLabelLength = 29;

struct ScreenArea {
    std::string_view label;
    std::uint16_t attributeOffset;
    std::int8_t defaultForeground;
    std::int8_t defaultBackground;
};

constexpr std::array<ScreenArea, AreaCount> AreaTable{{
    {"       Worksheet Frame       ", 377, 0, 3},
    {"  Frame Col/Row Indicators   ", 378, 7, 1},
    {"        Cell Pointer         ", 379, 0, 3},
    {"    Protected Neg Values     ", 382, 4, 7},
    {"    Protected Pos Values     ", 383, 0, 7},
    {"     Protected 0 Values      ", 387, 0, 7},
    {"       Protected Text        ", 381, 0, 7},
    {"  UnProtected Text & Values  ", 385, 1, 7},
    {"    Blank Worksheet Space    ", 386, 0, 7},
    {"   Cell Pointer Un-Expand    ", 384, 0, 7},
    {"  Error Message Box Border   ", 388, 7, 4},
    {"  Help & Error Message Text  ", 390, 0, 7},
    {" Help Box Border & Highlight ", 389, 7, 1},
    {"         Help Topics         ", 391, 4, 7},
    {"    Settings Screen Main     ", 393, 0, 3},
    {"  Settings Screen Highlight  ", 394, 7, 1},
    {" Settings Screen Key Letters ", 395, 14, 3},
    {"Set Screen Key Letter Hilite ", 396, 14, 1},
    {"  Setting Screen Sub-Menus   ", 397, 0, 7},
    {"Set Scr Sub-Menu Key Letters ", 398, 14, 7},
    {" Settings Screens Title Line ", 399, 7, 0},
    {"    Text in Menu Shadows     ", 392, 8, 0},
}};

static_assert([] {
    for (const ScreenArea& area : AreaTable)
        if (area.label.size() != AreaLabelLength) return false;
    return true;
}(), "every label fills the 29-column label slot");

// The attribute byte of an area at its defaults: background in bits 4 to 6,
// text colour in bits 0 to 3.
constexpr std::uint8_t defaultAttribute(int area) {
    const ScreenArea& row = AreaTable[area];
    return static_cast<std::uint8_t>(((row.defaultBackground * 16) + row.defaultForeground) & 0xFF);
}
