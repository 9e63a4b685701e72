/*
 * Remembers how each cell was last left on the terminal and compares that with the screen wanted,
 * so that what already looks right need not be sent again. The queries leave this record alone:
 * stretches finds where to write, runEnd and restCanBeErased how far one step can reach. Only
 * noteWritten, noteCleared and forget change it, so they must match what was really sent, or later
 * comparisons go wrong.
 */
#include "screen/terminal/screen_changes.h"

namespace {

// What is recorded for cells that cannot be vouched for: a background no
// cell ever has, so every such cell is written.
constexpr std::uint8_t UnknownColor = 0xFE;
constexpr Cell UnknownCell{0, UnknownColor, UnknownColor};

}  // namespace

// Keeps only a pointer, so the codes must outlive this object.
ScreenChanges::ScreenChanges(const TerminalCodes& codes) : codes_(&codes) { forget(); }

bool ScreenChanges::textShowsAt(const UpdateTarget& target, int row, int column) {
    return target.screen.cursorVisible && target.screen.cursorRow == row && target.screen.cursorColumn == column;
}

bool ScreenChanges::alike(const Cell& shown, const Cell& wanted, bool textShows) const {
    // Compares what the terminal is sent, so two bytes with the same form count as one glyph.
    if (shown.background != wanted.background || codes_->glyphs[shown.glyph] != codes_->glyphs[wanted.glyph])
        return false;
    return (shown.foreground == wanted.foreground &&
            showsBlinking(*codes_, shown) == showsBlinking(*codes_, wanted)) ||
           (!textShows && showsBlank(*codes_, wanted));
}

bool ScreenChanges::needsWriting(const UpdateTarget& target, int row, int column) const {
    return !alike(shown_.at(row, column), target.screen.at(row, column), textShowsAt(target, row, column));
}

// A run may take in cells that are already right, but does not end in them: with only columns 5 to
// 9 alike, and 5 and 7 needing writing, the scan stops at 10 and is trimmed to 8. The first cell
// is not tested for need.
int ScreenChanges::runEnd(const UpdateTarget& target, int row, int column) const {
    const ScreenImage& screen = target.screen;
    const Cell& first = screen.at(row, column);
    const int runLimit = row == ScreenRows && bottomRightScrolls(*codes_) ? ScreenColumns - 1 : ScreenColumns;
    if (textShowsAt(target, row, column) || column > runLimit) return column + 1;
    const bool isBlank = showsBlank(*codes_, first);
    int end = column + 1;
    for (; end <= runLimit && !textShowsAt(target, row, end); ++end) {
        const Cell& next = screen.at(row, end);
        const bool same = isBlank ? showsBlank(*codes_, next) && next.background == first.background
                                  : codes_->glyphs[next.glyph] == codes_->glyphs[first.glyph] &&
                                        next.foreground == first.foreground && next.background == first.background &&
                                        showsBlinking(*codes_, next) == showsBlinking(*codes_, first);
        if (!same) break;
    }
    while (end > column + 1 && !needsWriting(target, row, end - 1)) --end;
    return end;
}

// The terminal's columns right of the screen are cleared in the clear's
// background, so on a wider terminal only that is erased that far.
bool ScreenChanges::restCanBeErased(const UpdateTarget& target, int row, int column) const {
    if (codes_->eraseToLineEnd.empty() || !codes_->erasesInColor) return false;
    const int background = target.screen.at(row, column).background;
    if (target.terminalColumns > ScreenColumns && background != ClearedBack) return false;
    for (int rest = column; rest <= ScreenColumns; ++rest) {
        const Cell& cell = target.screen.at(row, rest);
        // An erase leaves the text colour to the terminal, so a showing cursor in this part rules
        // it out.
        if (!showsBlank(*codes_, cell) || cell.background != background || textShowsAt(target, row, rest))
            return false;
    }
    return true;
}

// Whether `a` and `b` can be written in the same colours: the same
// background, and the same text colour unless one is a blank.
bool ScreenChanges::sameColors(const Cell& a, const Cell& b) const {
    return a.background == b.background &&
           ((a.foreground == b.foreground && showsBlinking(*codes_, a) == showsBlinking(*codes_, b)) ||
            showsBlank(*codes_, a) || showsBlank(*codes_, b));
}

std::vector<Stretch> ScreenChanges::stretches(const UpdateTarget& target) const {
    constexpr int LongestGap = 4;
    std::vector<Stretch> found;
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            if (!needsWriting(target, row, column)) continue;
            Stretch stretch{row, column, column, 0, -1, false};
            Cell colors = target.screen.at(row, column);
            // The gap counts from the last cell taken in: after column 10 the next may be at 14 at
            // the latest, with three cells between.
            for (int next = column + 1; next <= ScreenColumns && next - stretch.to <= LongestGap; ++next) {
                if (!needsWriting(target, row, next)) continue;
                const Cell& cell = target.screen.at(row, next);
                if (!sameColors(colors, cell)) break;
                // The first cell that shows a text colour sets it for the stretch; otherwise a
                // leading blank would let cells of different text colours join.
                if (showsBlank(*codes_, colors)) colors = cell;
                stretch.to = next;
            }
            stretch.back = colors.background;
            stretch.text = showsBlank(*codes_, colors) ? -1 : colors.foreground;
            stretch.blink = showsBlinking(*codes_, colors);
            found.push_back(stretch);
            column = stretch.to;
        }
    return found;
}

// Here `to` is left out, while a Stretch includes its own. The text colour recorded is the one
// sent, since a blank's may differ from the wanted one and counts once the cursor shows there.
void ScreenChanges::noteWritten(const UpdateTarget& target, int row, int from, int to, std::uint8_t foreground,
                                bool blink) {
    for (int column = from; column < to; ++column) {
        const Cell& wanted = target.screen.at(row, column);
        shown_.at(row, column) = Cell{wanted.glyph, foreground, wanted.background, blink};
    }
}

// With ErasedText, a cleared blank passes as right until the cursor shows on it.
void ScreenChanges::noteCleared(int background) {
    shown_.cells.fill(Cell{' ', ErasedText, static_cast<std::uint8_t>(background)});
}

void ScreenChanges::forget() { shown_.cells.fill(UnknownCell); }
