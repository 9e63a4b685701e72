#pragma once
// The fixed parts of the editor's screen, painted once at start-up: the
// title, the backup status line, the Selected Area panel and the key legend.

#include <string_view>

#include "screen/text_screen.h"

// Clears to light grey on black, hides the cursor and paints the frame with
// `statusLine` on row 3. Leaves text colour 10 on background 0 in force.
void drawFrame(TextScreen& screen, std::string_view statusLine);

// Writes `statusLine` on row 3 in place of the one shown, blanks after it.
void drawStatusLine(TextScreen& screen, std::string_view statusLine);
