#pragma once
// The editor's screen as a whole: the fixed frame with its status line, the
// miniature in the areas' colours, and what follows the selected area (its
// label in its colours, the colour and contrast readouts, its pieces drawn
// last). The editor draws these parts as they change; a picture of the
// screen draws them all in the same order, so both show the same cells.

#include <string_view>

#include "config/area_colors.h"
#include "screen/text_screen.h"

// What follows the selection, drawn before every key is read.
void drawSelection(TextScreen& screen, const AreaColors& colors, int selectedArea);

// The editor's screen as it first shows, with `selectedArea` selected.
void drawEditorScreen(TextScreen& screen, const AreaColors& colors, std::string_view statusLine, int selectedArea);
