#pragma once
// The terminal's control strings as plain bytes, read once: those that take
// a count or a place are worked out beforehand for every count and place on
// the screen, so that what writes to the terminal is plain code over data
// and is tested without a terminal.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_image.h"
#include "screen/terminal/glyph_forms.h"

// A capability that takes a count, for every count from 0 up: entry n is
// its bytes for n, empty where the terminal has none.
using CountedCodes = std::vector<std::string>;

// The bytes of `codes` for `count`; empty where they have none.
inline std::string_view countedCode(const CountedCodes& codes, int count) {
    if (count < 0 || static_cast<std::size_t>(count) >= codes.size()) return {};
    return codes[static_cast<std::size_t>(count)];
}

// The terminal's repeat of a glyph of one byte: the glyph goes between
// `before` and `after`.
struct RepeatCode {
    std::string before;
    std::string after;
};

// Every string but the cells' addresses may be empty where the terminal
// has no such capability; the writer then does without it.
struct TerminalCodes {
    std::string resetAttributes;  // every attribute and colour back to normal
    std::string bold;
    std::string blink;  // empty when the terminal cannot blink: cells then show steady
    std::array<std::string, 16> textColor;  // sets VGA text colour n
    std::array<std::string, 8> backColor;   // sets VGA background colour n
    bool brightIsBold = false;  // 8 colours: text colours 8 to 15 are 0 to 7 in bold
    std::string clearScreen;    // clears and puts the cursor at the top left
    // Clearing and erasing leave blanks in the current background, so what
    // they leave is known (otherwise it is in the terminal's own colours).
    bool erasesInColor = false;
    std::string eraseToLineEnd;  // from the cursor, which stays
    CountedCodes eraseCells;     // n cells from the cursor, which stays
    // A glyph written n times, where the terminal repeats it that often.
    std::vector<std::optional<RepeatCode>> repeat;
    std::string hideCursor;
    std::string showCursor;
    // The cursor to each cell of the screen, row by row from the top left.
    std::vector<std::string> cellAddress;
    CountedCodes moveRight;
    CountedCodes moveLeft;
    CountedCodes moveUp;
    CountedCodes moveDown;
    CountedCodes moveToColumn;  // to column n, from 0
    std::string carriageReturn;
    std::string lineFeed;  // one row down; only ever sent after a carriage return
    // Auto margins: a glyph in the last column moves the cursor to the next
    // row; with the deferred wrap only when the next glyph comes. Where the
    // wrap is not deferred the bottom right cell scrolls the terminal unless
    // the auto margin strings switch that off around it.
    bool autoWrap = false;
    bool wrapDeferred = false;
    std::string autoMarginOff;
    std::string autoMarginOn;
    std::array<GlyphForm, 256> glyphs = utf8GlyphForms();
    std::string alternateOn;     // the glyphs marked alternate are meant in this set
    std::string alternateOff;
    std::string alternateSetUp;  // makes the alternate set usable; sent before the first frame
};

// The bytes that put the cursor on (`row`, `column`) of the screen, from 1.
inline const std::string& cellAddress(const TerminalCodes& codes, int row, int column) {
    return codes.cellAddress[static_cast<std::size_t>((row - 1) * ScreenColumns + (column - 1))];
}

// Whether `cell` shows as a blank, whose text colour shows nowhere.
inline bool showsBlank(const TerminalCodes& codes, const Cell& cell) {
    const GlyphForm& form = codes.glyphs[cell.glyph];
    return !form.alternate && form.bytes == " ";
}

// Whether `cell` shows blinking: only where the terminal can blink.
inline bool showsBlinking(const TerminalCodes& codes, const Cell& cell) { return cell.blink && !codes.blink.empty(); }

// Whether a glyph in the bottom right cell scrolls the terminal: with auto
// margins whose wrap is not deferred.
inline bool bottomRightScrolls(const TerminalCodes& codes) { return codes.autoWrap && !codes.wrapDeferred; }
