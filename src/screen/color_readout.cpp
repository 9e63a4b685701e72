/*
 * Builds a colour pair's description from the names of the colours as shown and writes it in the
 * readout's own colours.
 */
#include "screen/color_readout.h"

#include "config/color_names.h"

std::string colorReadout(int textColor, int backColor) {
    std::string readout(ColorNames[shownTextColor(textColor)]);
    readout += " on ";
    readout += ColorNames[shownBackColor(backColor)];
    // The fixed width lets a short readout blank out a longer one; text beyond it is cut.
    readout.resize(ColorReadoutRegion.width, ' ');
    return readout;
}

void drawColorReadout(TextScreen& screen, const AreaColors& colors, int area) {
    screen.setPosition(ColorReadoutRegion.row, ColorReadoutRegion.column);
    screen.setTextColor(ReadoutTextColor);
    screen.setBackColor(ReadoutBackColor);
    screen.writeText(colorReadout(colors[area].foreground, colors[area].background));
}
