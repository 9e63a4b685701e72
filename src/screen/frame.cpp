/*
 * Paints the fixed texts from a table and keeps the status row replaceable on its own.
 */
#include "screen/frame.h"

#include <string>

#include "screen/frame_layout.h"

static_assert(TitleText.size() <= TitleRegion.width, "the title fits its region");

void drawFrame(TextScreen& screen, std::string_view statusLine) {
    screen.setBackColor(FrameBackColor);
    screen.setTextColor(7);
    screen.showCursor(false);
    screen.clearScreen();

    screen.setBackColor(TitleBackColor);
    screen.setTextColor(TitleTextColor);
    screen.setPosition(TitleRegion.row, TitleRegion.column);
    screen.writeText(TitleText);

    // Besides writing the row, this call ends the title's background colour; the loop below sets
    // none and relies on the one left here.
    drawStatusLine(screen, statusLine);

    for (const FrameText& text : FrameTexts) {
        // A text with -1 takes the colour of the one before it, so reordering the table can
        // recolour texts.
        if (text.textColor >= 0) screen.setTextColor(text.textColor);
        screen.setPosition(text.row, text.column);
        screen.writeText(text.text);
    }
}

void drawStatusLine(TextScreen& screen, std::string_view statusLine) {
    constexpr auto room = static_cast<std::size_t>(StatusRegion.width);
    // Longer text is cut to the region and shorter text padded, so nothing of the former line
    // remains.
    std::string line(statusLine.substr(0, room));
    line.resize(room, ' ');
    screen.setPosition(StatusRegion.row, StatusRegion.column);
    screen.setTextColor(StatusTextColor);
    screen.setBackColor(FrameBackColor);
    screen.writeText(line);
}
