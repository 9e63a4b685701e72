#pragma once
// Turns screen models into the bytes a terminal needs to show them: only the
// cells that look different from what the terminal already shows, each run
// of them reached and written by the shortest of the ways the terminal's
// capabilities offer, and only the colour changes the cells need. The
// terminal's colours and cursor are remembered from one update to the next
// instead of being reset after each, which is where most of the bytes of a
// small change would go. Plain code: the control strings come in as
// `TerminalCodes`, so it is tested without a terminal.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_image.h"
#include "screen/terminal/glyph_forms.h"

// The terminal's control strings. Every one but `moveTo` may be empty (or
// an empty function) where the terminal has no such capability; the writer
// then does without it.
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
    std::string eraseToLineEnd;                       // from the cursor, which stays
    std::function<std::string(int count)> eraseCells;  // from the cursor, which stays
    // The glyph written `count` times, or empty where it cannot be repeated.
    std::function<std::string(std::string_view glyph, int count)> repeat;
    std::string hideCursor;
    std::string showCursor;
    std::function<std::string(int row, int column)> moveTo;  // from 0, 0 at the top left
    std::function<std::string(int distance)> moveRight;
    std::function<std::string(int distance)> moveLeft;
    std::function<std::string(int distance)> moveUp;
    std::function<std::string(int distance)> moveDown;
    std::function<std::string(int column)> moveToColumn;  // from 0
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

class UpdateWriter {
public:
    explicit UpdateWriter(TerminalCodes codes);

    // The bytes that change what the terminal shows into `screen`, on a
    // terminal `terminalColumns` wide (the columns right of the screen keep
    // the colours they were cleared in).
    std::string update(const ScreenImage& screen, int terminalColumns = ScreenColumns);
    // The bytes that show `texts` line by line from the top left of a terminal of
    // `height` x `width`, every other cell blank, in light grey on black.
    std::string notice(const std::vector<std::string>& texts, int height, int width);
    // The bytes that leave the terminal's attributes normal and the cursor
    // showing, for giving the terminal back.
    std::string release();
    // After someone else has written to the terminal: the next update
    // assumes nothing about it and writes every cell.
    void forget();

private:
    struct Colors {
        int text = -1;  // -1: not known
        int back = -1;
        bool bold = false;
        bool blink = false;
        friend bool operator==(const Colors&, const Colors&) = default;
    };
    // Where the cursor is. After a glyph in the last column of a terminal
    // whose wrap is deferred, only a glyph can follow: it lands at the start
    // of the next row.
    enum class Place { unknown, known, pastRowEnd };
    struct Cursor {
        Place place = Place::unknown;
        int row = 0;  // from 1
        int column = 0;
    };
    // Everything the writer knows about the terminal.
    struct State {
        ScreenImage shown{};
        Colors colors{};
        int alternate = -1;  // the alternate character set on (1), off (0), not known (-1)
        Cursor cursor{};
        int cursorVisible = -1;  // -1: not known
        bool cleared = false;    // cleared since the writer last knew nothing
    };
    // What one update is working on.
    struct Target {
        const ScreenImage& screen;
        int terminalColumns;
    };

    bool blank(const Cell& cell) const;
    bool blinks(const Cell& cell) const;
    bool exactAt(const Target& target, int row, int column) const;
    bool alike(const Cell& shown, const Cell& wanted, bool exact) const;
    bool needsWriting(const Target& target, int row, int column) const;
    bool canWriteWithoutColorChange(const Cell& wanted, bool exact) const;
    Colors colorsOf(const Cell& cell) const;
    Colors colorsFor(const Cell& cell, bool exact) const;
    int shownForeground() const;
    bool resetLeavesAlternate() const;
    bool bottomRightScrolls() const;

    Colors runColors(const Target& target, int row, int column, int end) const;
    void setColors(std::string& out, Colors wanted);
    void applyColors(std::string& out, Colors& colors, int& alternate, Colors wanted) const;
    void setAlternate(std::string& out, bool on);
    void setCursorVisible(std::string& out, bool visible);

    // A cursor motion: its bytes, and the cells [from, to) of `row` that it
    // writes again on the way.
    struct Motion {
        std::string bytes;
        int row = 0;
        int from = 0;
        int to = 0;
    };
    std::optional<Motion> rewritten(const Target& target, int row, int from, int to) const;
    std::optional<Motion> horizontal(const Target& target, int row, int from, int to) const;
    Motion route(const Target& target, Cursor from, int row, int column, bool glyphNext) const;
    void moveCursor(std::string& out, const Target& target, int row, int column, bool glyphNext);
    void noteWritten(const Target& target, int row, int from, int to, std::uint8_t foreground, bool blink);

    // Cells `from` to `to` of `row`, both included.
    struct Segment {
        int row, from, to;
        int back;  // the colours its cells share
        int text;  // -1: blanks only, any will do
        bool blink;
    };
    int colorChangesFor(const Segment& segment) const;
    bool sameColors(const Cell& a, const Cell& b) const;
    std::vector<Segment> segments(const Target& target) const;
    std::size_t entryCost(const Target& target, int row, int column) const;
    void writeChanges(std::string& out, const Target& target);
    void writeRow(std::string& out, const Target& target, int row, int fromColumn, int toColumn, bool mayEraseLine);
    int runEnd(const Target& target, int row, int column) const;
    bool restCanBeErased(const Target& target, int row, int column) const;
    void eraseRest(std::string& out, const Target& target, int row, int column);
    int writeRun(std::string& out, const Target& target, int row, int column);
    void putCell(std::string& out, const Target& target, int row, int column);
    void afterGlyphs(const Target& target, int row, int lastColumn);

    void clearAll(std::string& out);
    void forgetShown();

    TerminalCodes codes_;
    State state_{};
};
