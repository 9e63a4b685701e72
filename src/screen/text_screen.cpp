/*
 * Drawing changes only a model of the screen in memory, and the device sees it when readEvent or
 * present hands it over. Text, clearing and scrolling take their colours from blankCell, so
 * colours must be set before the drawing they are meant for.
 */
#include "screen/text_screen.h"

#include <algorithm>

int shownTextColor(int color) { return color & 15; }

// Backgrounds have no bright half: 12 shows as 4.
int shownBackColor(int color) { return color & 7; }

Cell TextScreen::blankCell() const {
    return Cell{' ', static_cast<std::uint8_t>(shownTextColor(textColor_)),
                static_cast<std::uint8_t>(shownBackColor(backColor_)), blink_};
}

void TextScreen::setPosition(int row, int column) {
    row_ = std::clamp(row, 1, ScreenRows);
    column_ = std::clamp(column, 1, ScreenColumns);
    image_.cursorRow = row_;
    image_.cursorColumn = column_;
}

void TextScreen::writeText(std::string_view text) {
    const Cell colors = blankCell();
    for (const char byte : text) {
        if (byte == '\n') {
            nextRow();
            continue;
        }
        Cell& cell = image_.at(row_, column_);
        cell = colors;
        cell.glyph = static_cast<std::uint8_t>(byte);
        // The byte is stored before the position moves, so one written at row 25, column 80
        // scrolls up to row 24 and leaves the position at row 25, column 1.
        if (column_ == ScreenColumns)
            nextRow();
        else
            ++column_;
    }
    image_.cursorRow = row_;
    image_.cursorColumn = column_;
}

void TextScreen::nextRow() {
    column_ = 1;
    if (row_ == ScreenRows)
        scrollUp();
    else
        ++row_;
}

void TextScreen::scrollUp() {
    // The ranges overlap; copying forwards works because the destination starts before the source.
    std::copy(image_.cells.begin() + ScreenColumns, image_.cells.end(), image_.cells.begin());
    const Cell blank = blankCell();
    std::fill(image_.cells.end() - ScreenColumns, image_.cells.end(), blank);
}

void TextScreen::setTextColor(int color, bool blink) {
    textColor_ = color;
    blink_ = blink;
}

void TextScreen::setBackColor(int color) { backColor_ = color; }

void TextScreen::showCursor(bool on) { image_.cursorVisible = on; }

void TextScreen::clearScreen() {
    const Cell blank = blankCell();
    image_.cells.fill(blank);
    setPosition(1, 1);
}

InputEvent TextScreen::readEvent(int timeoutMs) {
    device_.present(image_);
    return device_.nextEvent(timeoutMs);
}
