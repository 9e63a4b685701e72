#include "screen/terminal/update_writer.h"

#include <algorithm>

#include "screen/cp437.h"
#include "system/utf8.h"

namespace {

// Light grey on black: the colours of the notice and of every clear.
constexpr int NoticeText = 7;
constexpr int NoticeBack = 0;

}  // namespace

UpdateWriter::Colors UpdateWriter::colorsOf(const Cell& cell) const {
    const bool blink = cell.blink && !codes_.blink.empty();
    if (codes_.brightIsBold) return {cell.foreground & 7, cell.background, cell.foreground >= 8, blink};
    return {cell.foreground, cell.background, false, blink};
}

void UpdateWriter::setColors(std::string& out, Colors wanted) {
    if (colors_ == wanted) return;
    // Bold and blink can only be switched off with everything else.
    if (colors_.text < 0 || (colors_.bold && !wanted.bold) || (colors_.blink && !wanted.blink)) {
        out += codes_.resetAttributes;
        colors_ = Colors{};
    }
    if (wanted.bold && !colors_.bold) out += codes_.bold;
    if (wanted.blink && !colors_.blink) out += codes_.blink;
    if (wanted.text != colors_.text) out += codes_.textColor[wanted.text];
    if (wanted.back != colors_.back) out += codes_.backColor[wanted.back];
    colors_ = wanted;
}

// Moves to a changed cell by whichever costs fewest bytes: an absolute move,
// a move to the right, or writing the unchanged cells in between again when
// they are in the colours already set.
void UpdateWriter::moveCursor(std::string& out, const ScreenImage& screen, int row, int column) {
    if (cursorRow_ == row && cursorColumn_ == column) return;
    std::string best = codes_.moveTo(row - 1, column - 1);
    if (cursorRow_ == row && cursorColumn_ < column) {
        if (codes_.moveRight) {
            std::string right = codes_.moveRight(column - cursorColumn_);
            if (!right.empty() && right.size() < best.size()) best = std::move(right);
        }
        std::string again;
        for (int between = cursorColumn_; between < column && again.size() < best.size(); ++between) {
            const Cell& cell = screen.at(row, between);
            if (colorsOf(cell) != colors_) {
                again.clear();
                break;
            }
            appendUtf8(again, Cp437Glyphs[cell.glyph]);
        }
        if (!again.empty() && again.size() < best.size()) best = std::move(again);
    }
    out += best;
    cursorRow_ = row;
    cursorColumn_ = column;
}

void UpdateWriter::putGlyph(std::string& out, std::uint8_t glyph, int row, int column) {
    const bool lastCell = row == ScreenRows && column == ScreenColumns;
    if (lastCell && codes_.lastCellScrolls && codes_.autoMarginOff.empty()) return;  // cannot be written safely
    if (lastCell && codes_.lastCellScrolls) out += codes_.autoMarginOff;
    appendUtf8(out, Cp437Glyphs[glyph]);
    if (lastCell && codes_.lastCellScrolls) out += codes_.autoMarginOn;
    // After the last column the cursor's place differs between terminals.
    if (column == ScreenColumns)
        forgetCursor();
    else
        ++cursorColumn_;
}

void UpdateWriter::setCursorVisible(std::string& out, bool visible) {
    if (cursorVisible_ == static_cast<int>(visible)) return;
    out += visible ? codes_.showCursor : codes_.hideCursor;
    cursorVisible_ = visible;
}

std::string UpdateWriter::update(const ScreenImage& screen) {
    std::string out;
    if (!screen.cursorVisible) setCursorVisible(out, false);
    if (!shownKnown_) {
        // Whatever the terminal shows beyond the 80 x 25 cells goes too,
        // cleared in light grey on black where the terminal clears in the
        // current colours.
        setColors(out, colorsOf(Cell{' ', NoticeText, NoticeBack}));
        out += codes_.clearScreen;
        forgetCursor();
    }
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            const Cell& cell = screen.at(row, column);
            if (shownKnown_ && cell == shown_.at(row, column)) continue;
            moveCursor(out, screen, row, column);
            setColors(out, colorsOf(cell));
            putGlyph(out, cell.glyph, row, column);
        }
    shown_ = screen;
    shownKnown_ = true;
    if (screen.cursorVisible) {
        moveCursor(out, screen, screen.cursorRow, screen.cursorColumn);
        setCursorVisible(out, true);
    }
    return out;
}

std::string UpdateWriter::notice(const std::vector<std::string>& texts, int height, int width) {
    std::string out;
    setCursorVisible(out, false);
    setColors(out, colorsOf(Cell{' ', NoticeText, NoticeBack}));
    for (int row = 1; row <= height; ++row) {
        out += codes_.moveTo(row - 1, 0);
        const std::string_view line =
            static_cast<std::size_t>(row) <= texts.size() ? std::string_view(texts[row - 1]) : std::string_view();
        std::size_t at = 0;
        for (int column = 1; column <= width; ++column) {
            const bool lastCell = row == height && column == width;
            if (lastCell && codes_.lastCellScrolls) break;
            if (at < line.size()) {
                const std::size_t length = std::max<std::size_t>(1, utf8SequenceLength(static_cast<unsigned char>(line[at])));
                out.append(line.substr(at, length));
                at += length;
            } else {
                out += ' ';
            }
        }
    }
    forgetCursor();
    shownKnown_ = false;  // the screen comes back whole when it fits again
    return out;
}

std::string UpdateWriter::release() {
    std::string out = codes_.resetAttributes;
    colors_ = Colors{};
    setCursorVisible(out, true);
    return out;
}

void UpdateWriter::forget() {
    shownKnown_ = false;
    colors_ = Colors{};
    forgetCursor();
    cursorVisible_ = -1;
}
