#pragma once
// The worksheet preview and the label of the selected area, painted in the
// areas' current colours.

#include "config/area_colors.h"
#include "screen/text_screen.h"

// Paints one area's pieces of the miniature in that area's colours; area 9
// has none, so for it nothing is painted.
void drawArea(TextScreen& screen, const AreaColors& colors, int area);
// The colours that mark an area in the miniature for a moment: its text
// and background swapped; where the swap would leave the background as it
// is (the text is the background's colour or its bright form), its text on
// the opposite background instead. Never blinking.
Attribute markedColors(Attribute colors);
// Paints one area's pieces in the colours that mark it.
void drawMarkedArea(TextScreen& screen, const AreaColors& colors, int area);
// Whether the area has a piece in the miniature: all but area 9.
bool hasPiece(int area);
// Paints every area's pieces, area 0 first.
void drawPreview(TextScreen& screen, const AreaColors& colors);
// Writes the area's label into the Selected Area panel in its colours.
void drawAreaLabel(TextScreen& screen, const AreaColors& colors, int area);
