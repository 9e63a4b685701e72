#pragma once
// The miniature spreadsheet screen: every positioned text of it, each
// belonging to one of the 22 areas and painted in that area's colours.
// Together they cover rows 5 to 22, columns 1 to 45, each cell exactly once.
// Texts are code page 437 bytes: ┌ 0xDA, ┐ 0xBF, └ 0xC0, ┘ 0xD9, ─ 0xC4,
// │ 0xB3. A row of 0 means "no position": the text continues where the
// area's previous text left the position.
//
// Area 9, Cell Pointer Un-Expand, has no piece here: its colour shows only
// in the label of the Selected Area panel while it is selected, no click on
// the miniature selects it (PgUp and PgDn do), and a change to it repaints
// nothing of the miniature.

#include <string_view>

struct PreviewElement {
    int area;
    int row;     // 0: no position
    int column;  // 0: no position
    std::string_view text;
};

#define PM_L "\xC4"
#define PM_L3 PM_L PM_L PM_L
#define PM_L6 PM_L3 PM_L3
#define PM_L8 PM_L6 PM_L PM_L
#define PM_L19 PM_L8 PM_L8 PM_L3
#define PM_L24 PM_L8 PM_L8 PM_L8
#define PM_V "\xB3"

// In area order and, within an area, in drawing order.
constexpr PreviewElement PreviewElements[] = {
    {0, 5, 1, "    "},
    {0, 5, 14, "    B        C        D        E"},
    {0, 7, 1, "2   \n"},
    {0, 0, 0, "3   \n"},
    {0, 0, 0, "4   \n"},
    {0, 0, 0, "5   \n"},
    {0, 0, 0, "6   \n"},
    {0, 0, 0, "7   \n"},
    {0, 0, 0, "8   \n"},
    {0, 0, 0, "9   \n"},
    {0, 0, 0, "10  \n"},
    {0, 0, 0, "11  \n"},
    {0, 0, 0, "12  \n"},
    {0, 0, 0, "13  \n"},
    {0, 0, 0, "14  \n"},
    {0, 0, 0, "15  \n"},
    {0, 0, 0, "16  \n"},
    {0, 0, 0, "17  \n"},
    {1, 5, 5, "    A    "},
    {1, 6, 1, "1   "},
    {2, 6, 5, "Pointer  "},
    {3, 8, 29, " -123 "},
    {4, 8, 24, " 123 "},
    {5, 8, 35, "   0 "},
    {6, 6, 24, " POS   NEG  ZERO"},
    {6, 7, 5, "Unprotected Value >"},
    {6, 8, 5, "Protected Value   >"},
    {6, 9, 5, "Protected Text     "},
    {7, 7, 24, "-123  -123    0 "},
    {7, 9, 24, "Unprotected Text"},
    {8, 6, 14, "          "},
    {8, 6, 40, "      "},
    {8, 7, 40, "      "},
    {8, 8, 40, "      "},
    {8, 9, 40, "      "},
    {8, 10, 5, "                                         "},
    {8, 16, 5, "               "},
    {8, 22, 5, "               "},
    {10, 11, 5, "    Error      "},
    {10, 12, 5, " "},
    {10, 12, 19, " "},
    {10, 13, 5, " "},
    {10, 13, 19, " "},
    {10, 14, 5, " "},
    {10, 14, 19, " "},
    {10, 15, 5, "               "},
    {11, 12, 6, "             "},
    {11, 13, 6, " Error Text  "},
    {11, 14, 6, "             "},
    {11, 18, 6, " Help Text   "},
    {11, 19, 6, " "},
    {11, 19, 17, "  "},
    {11, 20, 6, " "},
    {11, 20, 17, "  "},
    {12, 17, 5, "    Help       "},
    {12, 18, 5, " "},
    {12, 18, 19, " "},
    {12, 19, 5, " "},
    {12, 19, 19, " "},
    {12, 20, 5, " "},
    {12, 20, 19, " "},
    {12, 21, 5, "               "},
    {12, 19, 7, "Hlp Hilite"},
    {13, 20, 7, "Help Topic"},
    {14, 11, 20, "\xDA" PM_L6},
    {14, 11, 37, PM_L8 "\xBF"},
    {14, 12, 20, PM_V "                        " PM_V},
    {14, 13, 20, PM_V "    "},
    {14, 13, 42, "   " PM_V},
    {14, 14, 20, PM_V "                        " PM_V},
    {14, 15, 20, PM_V "   " PM_L PM_L},
    {14, 15, 27, "ecalculation" PM_L3 "   " PM_V},
    {14, 16, 20, PM_V " "},
    {14, 16, 43, "  " PM_V},
    {14, 17, 20, PM_V " "},
    {14, 17, 45, PM_V},
    {14, 18, 20, PM_V " "},
    {14, 18, 45, PM_V},
    {14, 19, 20, PM_V " "},
    {14, 19, 45, PM_V},
    {14, 20, 20, PM_V " "},
    {14, 20, 45, PM_V},
    {14, 21, 20, PM_V "   "},
    {14, 21, 45, PM_V},
    {14, 22, 20, "\xC0" PM_L24 "\xD9"},
    {15, 13, 25, "[ ] "},
    {15, 13, 30, "rotection on"},
    {15, 19, 27, "[]"},
    {15, 19, 30, "ate"},
    {16, 15, 26, "R"},
    {17, 13, 29, "P"},
    {17, 19, 29, "D"},
    {18, 16, 22, "\xDA"},
    {18, 16, 42, "\xBF"},
    {18, 17, 22, PM_V "                   " PM_V},
    {18, 18, 22, PM_V "    "},
    {18, 18, 28, "ormat         " PM_V},
    {18, 19, 22, PM_V "    "},
    {18, 19, 33, "         " PM_V},
    {18, 20, 22, "\xC0" PM_L19 "\xD9"},
    {19, 18, 27, "F"},
    {20, 11, 27, " Settings "},
    {20, 16, 23, " Settings Sub-Menu "},
    {21, 17, 43, "  "},
    {21, 18, 43, "  "},
    {21, 19, 43, "  "},
    {21, 20, 43, "  "},
    {21, 21, 24, " Text in Shadow      "},
};

constexpr int PreviewElementCount = sizeof(PreviewElements) / sizeof(PreviewElements[0]);
static_assert(PreviewElementCount == 108);

#undef PM_L
#undef PM_L3
#undef PM_L6
#undef PM_L8
#undef PM_L19
#undef PM_L24
#undef PM_V
