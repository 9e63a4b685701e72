/*
 * Composes the screen from the other drawing modules, in an order that matters: drawFrame clears
 * the screen and so must come first, and the selection is drawn over the finished miniature.
 */
#include "screen/editor_screen.h"

#include "screen/color_readout.h"
#include "screen/contrast_readout.h"
#include "screen/frame.h"
#include "screen/preview.h"

void drawSelection(TextScreen& screen, const AreaColors& colors, int selectedArea) {
    drawAreaLabel(screen, colors, selectedArea);
    drawColorReadout(screen, colors, selectedArea);
    drawContrastReadout(screen, colors, selectedArea);
    drawArea(screen, colors, selectedArea);
}

void drawEditorScreen(TextScreen& screen, const AreaColors& colors, std::string_view statusLine, int selectedArea) {
    drawFrame(screen, statusLine);
    drawPreview(screen, colors);
    drawSelection(screen, colors, selectedArea);
}
