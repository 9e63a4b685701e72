#pragma once
// The texts of the fixed frame, in drawing order. The texts are code page
// 437 bytes: ▄ 0xDC, █ 0xDB, ▀ 0xDF, ┌ 0xDA, ┐ 0xBF, └ 0xC0, ┘ 0xD9,
// ├ 0xC3, ┤ 0xB4, ─ 0xC4, │ 0xB3, and the triangles ◄ 0x11, ► 0x10,
// ▲ 0x1E, ▼ 0x1F.

#include <string_view>

#include "screen/screen_layout.h"

struct FrameText {
    int row;
    int column;
    int textColor;  // -1: the colour set by an earlier text stays in force
    std::string_view text;
};

constexpr int FrameBackColor = 0;
constexpr int StatusTextColor = 7;
constexpr int TitleTextColor = 4;
constexpr int TitleBackColor = 7;
// PALETTEMASTER_VERSION is the build's one version, "2.3".
constexpr std::string_view TitleText = " Text Mode Palettemaster for 123 v " PALETTEMASTER_VERSION " ";

#define PM_LOWER7 "\xDC\xDC\xDC\xDC\xDC\xDC\xDC"
#define PM_UPPER7 "\xDF\xDF\xDF\xDF\xDF\xDF\xDF"
#define PM_LINE7 "\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
#define PM_LINE29 PM_LINE7 PM_LINE7 PM_LINE7 PM_LINE7 "\xC4"
#define PM_BLANK29 "                             "

// After the status line: the panel's caption and box, the legend box, then
// the key names over the spaces of the legend rows.
constexpr FrameText FrameTexts[] = {
    {SelectedAreaPanel.row, SelectedAreaPanel.column + 9, 7, "Selected Area"},
    {SelectedAreaPanel.row + 1, SelectedAreaPanel.column, 8, PM_LOWER7 PM_LOWER7 PM_LOWER7 PM_LOWER7 "\xDC\xDC\xDC"},
    {SelectedAreaPanel.row + 2, SelectedAreaPanel.column, -1, "\xDB" PM_BLANK29 "\xDB"},
    {SelectedAreaPanel.row + 3, SelectedAreaPanel.column, -1, PM_UPPER7 PM_UPPER7 PM_UPPER7 PM_UPPER7 "\xDF\xDF\xDF"},
    {KeyLegendRegion.row, KeyLegendRegion.column, 3, "\xDA" PM_LINE29 "\xBF"},
    {KeyLegendRegion.row + 1, KeyLegendRegion.column, -1, "\xB3" "           = Select Area     " "\xB3"},
    {KeyLegendRegion.row + 2, KeyLegendRegion.column, -1, "\xB3" "     = Change Background     " "\xB3"},
    {KeyLegendRegion.row + 3, KeyLegendRegion.column, -1, "\xB3" "     = Change Foreground     " "\xB3"},
    {KeyLegendRegion.row + 4, KeyLegendRegion.column, -1, "\xB3" "      = 123 Area Default     " "\xB3"},
    {KeyLegendRegion.row + 5, KeyLegendRegion.column, -1, "\xB3" "      = 123 Global Default   " "\xB3"},
    {KeyLegendRegion.row + 6, KeyLegendRegion.column, -1, "\xB3" "    = Next Scheme            " "\xB3"},
    {KeyLegendRegion.row + 7, KeyLegendRegion.column, -1, "\xB3" "          = Previous Scheme  " "\xB3"},
    {KeyLegendRegion.row + 8, KeyLegendRegion.column, -1, "\xB3" "   = Undo          = Redo    " "\xB3"},
    {KeyLegendRegion.row + 9, KeyLegendRegion.column, -1, "\xB3" "    = Help: Keys and Mouse   " "\xB3"},
    {KeyLegendRegion.row + 10, KeyLegendRegion.column, -1, "\xC3" PM_LINE29 "\xB4"},
    {KeyLegendRegion.row + 11, KeyLegendRegion.column, -1, "\xB3" PM_BLANK29 "\xB3"},
    {KeyLegendRegion.row + 12, KeyLegendRegion.column, -1, "\xC0" PM_LINE29 "\xD9"},
    {KeyLegendRegion.row + 1, KeyLegendRegion.column + 2, 14, "PgUp/PgDn"},
    {KeyLegendRegion.row + 2, KeyLegendRegion.column + 2, -1, "\x11 \x10"},
    {KeyLegendRegion.row + 3, KeyLegendRegion.column + 2, -1, "\x1E \x1F"},
    {KeyLegendRegion.row + 4, KeyLegendRegion.column + 2, -1, "AltD"},
    {KeyLegendRegion.row + 5, KeyLegendRegion.column + 2, -1, "AltG"},
    {KeyLegendRegion.row + 6, KeyLegendRegion.column + 2, -1, "F2"},
    {KeyLegendRegion.row + 7, KeyLegendRegion.column + 2, -1, "Shift+F2"},
    {KeyLegendRegion.row + 8, KeyLegendRegion.column + 2, -1, "U"},
    {KeyLegendRegion.row + 8, KeyLegendRegion.column + 13, -1, "Ctrl+R"},
    {KeyLegendRegion.row + 9, KeyLegendRegion.column + 2, -1, "F1"},
    {KeyLegendRegion.row + 11, KeyLegendRegion.column + 2, 12, "Esc = Quit"},
    {KeyLegendRegion.row + 11, KeyLegendRegion.column + 15, 10, "F4 = Save/Quit"},
};

#undef PM_LOWER7
#undef PM_UPPER7
#undef PM_LINE7
#undef PM_LINE29
#undef PM_BLANK29
