#pragma once
// The 22 screen areas whose colours the editor changes: the text shown in
// the Selected Area panel and where the area's attribute byte sits in the
// configuration file. The colours 123 ships with are its built-in scheme.

#include <array>
#include <cstdint>
#include <string_view>

constexpr int AreaCount = 22;
constexpr int AreaLabelLength = 29;

struct ScreenArea {
    std::string_view label;
    std::uint16_t attributeOffset;
};

constexpr std::array<ScreenArea, AreaCount> AreaTable{{
    {"       Worksheet Frame       ", 377},
    {"  Frame Col/Row Indicators   ", 378},
    {"        Cell Pointer         ", 379},
    {"    Protected Neg Values     ", 382},
    {"    Protected Pos Values     ", 383},
    {"     Protected 0 Values      ", 387},
    {"       Protected Text        ", 381},
    {"  UnProtected Text & Values  ", 385},
    {"    Blank Worksheet Space    ", 386},
    {"   Cell Pointer Un-Expand    ", 384},
    {"  Error Message Box Border   ", 388},
    {"  Help & Error Message Text  ", 390},
    {" Help Box Border & Highlight ", 389},
    {"         Help Topics         ", 391},
    {"    Settings Screen Main     ", 393},
    {"  Settings Screen Highlight  ", 394},
    {" Settings Screen Key Letters ", 395},
    {"Set Screen Key Letter Hilite ", 396},
    {"  Setting Screen Sub-Menus   ", 397},
    {"Set Scr Sub-Menu Key Letters ", 398},
    {" Settings Screens Title Line ", 399},
    {"    Text in Menu Shadows     ", 392},
}};

static_assert([] {
    for (const ScreenArea& area : AreaTable)
        if (area.label.size() != AreaLabelLength) return false;
    return true;
}(), "every label fills the 29-column label slot");
