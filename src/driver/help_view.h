#pragma once
// The help that F1 opens over the miniature: every key of the key table and
// the mouse, each with what it does, and what the status line said at
// start-up (the backup made or found, the terminal's colours), which later
// status lines have taken the place of.

#include <string>
#include <vector>

#include "screen/text_screen.h"

// Draws the help box over the miniature; `startUpNotes` are what the
// status line said at start-up, one a line.
void drawHelp(TextScreen& screen, const std::vector<std::string>& startUpNotes);
