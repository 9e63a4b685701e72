#pragma once
// The texts of the fixed frame, in drawing order. The texts are code page
// 437 bytes: ▄ 0xDC, █ 0xDB, ▀ 0xDF, ┌ 0xDA, ┐ 0xBF, └ 0xC0, ┘ 0xD9,
// ├ 0xC3, ┤ 0xB4, ─ 0xC4, │ 0xB3, and the triangles ◄ 0x11, ► 0x10,
// ▲ 0x1E, ▼ 0x1F.

#include <string_view>

#include "screen/screen_image.h"

struct FrameText {
    int row;
    int column;
    int textColor;  // -1: the colour set by an earlier text stays in force
    std::string_view text;
};

constexpr int FrameBackColor = 0;
constexpr int StatusRow = 3;
constexpr int StatusColumn = 25;
constexpr int StatusWidth = ScreenColumns - StatusColumn + 1;  // to the row's end
constexpr int StatusTextColor = 7;
constexpr int TitleRow = 1;
constexpr int TitleColumn = 21;
constexpr int TitleTextColor = 4;
constexpr int TitleBackColor = 7;
constexpr std::string_view TitleText = " Text Mode Palettemaster for 123 v 2.3 ";

#define PM_LOWER7 "\xDC\xDC\xDC\xDC\xDC\xDC\xDC"
#define PM_UPPER7 "\xDF\xDF\xDF\xDF\xDF\xDF\xDF"
#define PM_LINE7 "\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
#define PM_LINE29 PM_LINE7 PM_LINE7 PM_LINE7 PM_LINE7 "\xC4"
#define PM_BLANK29 "                             "

// After the status line: caption, panel, legend box, then the key names
// over the spaces of the legend rows.
constexpr FrameText FrameTexts[] = {
    {5, 58, 7, "Selected Area"},
    {6, 49, 8, PM_LOWER7 PM_LOWER7 PM_LOWER7 PM_LOWER7 "\xDC\xDC\xDC"},
    {7, 49, -1, "\xDB" PM_BLANK29 "\xDB"},
    {8, 49, -1, PM_UPPER7 PM_UPPER7 PM_UPPER7 PM_UPPER7 "\xDF\xDF\xDF"},
    {9, 49, 3, "\xDA" PM_LINE29 "\xBF"},
    {10, 49, -1, "\xB3" "           = Select Area     " "\xB3"},
    {11, 49, -1, "\xB3" PM_BLANK29 "\xB3"},
    {12, 49, -1, "\xB3" "     = Change Background     " "\xB3"},
    {13, 49, -1, "\xB3" PM_BLANK29 "\xB3"},
    {14, 49, -1, "\xB3" "     = Change Foreground     " "\xB3"},
    {15, 49, -1, "\xB3" PM_BLANK29 "\xB3"},
    {16, 49, -1, "\xB3" "      = 123 Area Default     " "\xB3"},
    {17, 49, -1, "\xB3" PM_BLANK29 "\xB3"},
    {18, 49, -1, "\xB3" "      = 123 Global Default   " "\xB3"},
    {19, 49, -1, "\xC3" PM_LINE29 "\xB4"},
    {20, 49, -1, "\xB3" PM_BLANK29 "\xB3"},
    {21, 49, -1, "\xC0" PM_LINE29 "\xD9"},
    {10, 51, 14, "PgUp/PgDn"},
    {12, 51, -1, "\x11 \x10"},
    {14, 51, -1, "\x1E \x1F"},
    {16, 51, -1, "AltD"},
    {18, 51, -1, "AltG"},
    {20, 51, 12, "Esc = Quit"},
    {20, 64, 10, "F4 = Save/Quit"},
};

#undef PM_LOWER7
#undef PM_UPPER7
#undef PM_LINE7
#undef PM_LINE29
#undef PM_BLANK29
