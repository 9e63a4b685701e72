#pragma once
// The selected area's colours in words, under the miniature, so that colours
// that look alike (white and light grey) or a label whose text and background
// are equal can still be told apart.

#include <string>

#include "config/area_colors.h"
#include "screen/screen_layout.h"
#include "screen/text_screen.h"

constexpr int ReadoutTextColor = 7;
constexpr int ReadoutBackColor = 0;

// "<text colour> on <background colour>" for the colours as they show, padded
// with blanks to the readout's width.
std::string colorReadout(int textColor, int backColor);
// Writes the area's readout in light grey on black.
void drawColorReadout(TextScreen& screen, const AreaColors& colors, int area);
