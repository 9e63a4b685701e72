#pragma once
// What the terminal shows set against the screen wanted: which cells need
// writing (those that would look different, a blank's text colour counting
// only under a showing cursor), the runs of them that one erase, one repeat
// or one row of glyphs writes, and the stretches in one pair of colours
// that the writer takes one at a time.

#include <cstdint>
#include <vector>

#include "screen/screen_image.h"
#include "screen/terminal/terminal_codes.h"

// Light grey on black: the colours of every clear and of the notice.
constexpr int ClearedText = 7;
constexpr int ClearedBack = 0;

// One update: the screen wanted, on a terminal `terminalColumns` wide.
struct UpdateTarget {
    const ScreenImage& screen;
    int terminalColumns;
};

// Cells `from` to `to` of `row`, both included, that need writing, with no
// more than a few between them that do not.
struct Stretch {
    int row, from, to;
    int back;  // the colours its cells share
    int text;  // -1: blanks only, any will do
    bool blink;
};

class ScreenChanges {
public:
    // Blanks left by a clear or an erase have a text colour of the
    // terminal's choosing; it never matches a wanted one where that counts.
    static constexpr std::uint8_t ErasedText = 0xFF;

    explicit ScreenChanges(const TerminalCodes& codes);

    // The cell under a showing cursor shows its text colour too (many
    // terminals draw the cursor in it), so there a blank is compared whole.
    static bool textShowsAt(const UpdateTarget& target, int row, int column);
    bool needsWriting(const UpdateTarget& target, int row, int column) const;
    // The column after the run of cells from `column` that look alike and
    // need writing: one glyph in one pair of colours, or blanks on one
    // background. The cursor's cell and a bottom right cell that scrolls
    // stand alone.
    int runEnd(const UpdateTarget& target, int row, int column) const;
    // Whether every cell from `column` to the end of the row is a blank on
    // one background that an erase to the line's end can give.
    bool restCanBeErased(const UpdateTarget& target, int row, int column) const;
    // In screen order.
    std::vector<Stretch> stretches(const UpdateTarget& target) const;

    // The cells [from, to) of `row` now show the wanted glyph and
    // background, with `foreground` as their text colour.
    void noteWritten(const UpdateTarget& target, int row, int from, int to, std::uint8_t foreground, bool blink);
    // Every cell shows a blank left by a clear on `background`.
    void noteCleared(int background);
    // Nothing is known of what the terminal shows: every cell is written.
    void forget();

private:
    bool alike(const Cell& shown, const Cell& wanted, bool textShows) const;
    bool sameColors(const Cell& a, const Cell& b) const;

    const TerminalCodes* codes_;
    ScreenImage shown_{};
};
