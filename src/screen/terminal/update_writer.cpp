#include "screen/terminal/update_writer.h"

#include <algorithm>

#include "system/utf8.h"

namespace {

// Light grey on black: the colours of the notice and of every clear.
constexpr int NoticeText = 7;
constexpr int NoticeBack = 0;

// What the writer records for cells it cannot vouch for: a background no
// cell ever has, so every such cell is written.
constexpr std::uint8_t UnknownColor = 0xFE;
constexpr Cell UnknownCell{0, UnknownColor, UnknownColor};
// Blanks left by a clear or an erase have a text colour of the terminal's
// choosing; it never matches a wanted one where that one counts.
constexpr std::uint8_t ErasedText = 0xFF;

constexpr int LastColumn = ScreenColumns;

// Where `piece` ends in an ECMA-48 attribute sequence (ESC [ parameters m),
// the index of its ESC; npos otherwise.
std::size_t trailingSgrStart(std::string_view piece) {
    const std::size_t start = piece.rfind("\x1b[");
    if (start == std::string_view::npos || piece.back() != 'm') return std::string_view::npos;
    for (std::size_t i = start + 2; i + 1 < piece.size(); ++i) {
        const char c = piece[i];
        if ((c < '0' || c > '9') && c != ';' && c != ':') return std::string_view::npos;
    }
    return start;
}

// Appends one attribute string, joining it to the attribute sequence just
// before it where both are plain ECMA-48 ones: "ESC[31m" and "ESC[44m" go
// as "ESC[31;44m". `open` is where that sequence starts in `out`.
void appendAttribute(std::string& out, std::string_view piece, std::size_t& open) {
    if (piece.empty()) return;
    const std::size_t sgr = trailingSgrStart(piece);
    if (sgr == 0 && open != std::string::npos) {
        const std::string_view parameters = piece.substr(2, piece.size() - 3);
        out.pop_back();
        if (out.size() == open + 2) out += '0';  // an empty list means 0
        out += ';';
        out += parameters.empty() ? std::string_view("0") : parameters;
        out += 'm';
        return;
    }
    out += piece;
    open = sgr == std::string_view::npos ? std::string::npos : out.size() - (piece.size() - sgr);
}

// A move of `distance` by `move`, if the terminal has one.
std::optional<std::string> moved(const std::function<std::string(int)>& move, int distance) {
    if (!move) return std::nullopt;
    std::string bytes = move(distance);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::string repeated(std::string_view bytes, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += bytes;
    return text;
}

}  // namespace

UpdateWriter::UpdateWriter(TerminalCodes codes) : codes_(std::move(codes)) { forgetShown(); }

bool UpdateWriter::blank(const Cell& cell) const {
    const GlyphForm& form = codes_.glyphs[cell.glyph];
    return !form.alternate && form.bytes == " ";
}

// Whether `cell` shows blinking: only where the terminal can blink.
bool UpdateWriter::blinks(const Cell& cell) const { return cell.blink && !codes_.blink.empty(); }

// The cell under a showing cursor shows its text colour too (many
// terminals draw the cursor in it), so there a blank is compared whole.
bool UpdateWriter::exactAt(const Target& target, int row, int column) const {
    return target.screen.cursorVisible && target.screen.cursorRow == row && target.screen.cursorColumn == column;
}

bool UpdateWriter::alike(const Cell& shown, const Cell& wanted, bool exact) const {
    if (shown.background != wanted.background || codes_.glyphs[shown.glyph] != codes_.glyphs[wanted.glyph])
        return false;
    return (shown.foreground == wanted.foreground && blinks(shown) == blinks(wanted)) || (!exact && blank(wanted));
}

bool UpdateWriter::needsWriting(const Target& target, int row, int column) const {
    return !alike(state_.shown.at(row, column), target.screen.at(row, column), exactAt(target, row, column));
}

UpdateWriter::Colors UpdateWriter::colorsOf(const Cell& cell) const {
    if (codes_.brightIsBold) return {cell.foreground & 7, cell.background, cell.foreground >= 8, blinks(cell)};
    return {cell.foreground, cell.background, false, blinks(cell)};
}

// The colours to write `cell` in: a blank keeps the text colour (and
// blinking) in force.
UpdateWriter::Colors UpdateWriter::colorsFor(const Cell& cell, bool exact) const {
    Colors colors = colorsOf(cell);
    if (!exact && blank(cell) && state_.colors.text >= 0) {
        colors.text = state_.colors.text;
        colors.bold = state_.colors.bold;
        colors.blink = state_.colors.blink;
    }
    return colors;
}

bool UpdateWriter::canWriteWithoutColorChange(const Cell& wanted, bool exact) const {
    if (state_.colors.text < 0 || colorsFor(wanted, exact) != state_.colors) return false;
    const bool alternate = codes_.glyphs[wanted.glyph].alternate;
    if (codes_.alternateOn.empty()) return !alternate;
    return state_.alternate == static_cast<int>(alternate);
}

int UpdateWriter::shownForeground() const {
    return codes_.brightIsBold ? state_.colors.text + (state_.colors.bold ? 8 : 0) : state_.colors.text;
}

// Whether the attribute reset holds the switch out of the alternate set.
bool UpdateWriter::resetLeavesAlternate() const {
    return !codes_.alternateOff.empty() && codes_.resetAttributes.find(codes_.alternateOff) != std::string::npos;
}

// Whether a glyph in the bottom right cell scrolls the terminal: with auto
// margins whose wrap is not deferred.
bool UpdateWriter::bottomRightScrolls() const { return codes_.autoWrap && !codes_.wrapDeferred; }

void UpdateWriter::setColors(std::string& out, Colors wanted) {
    applyColors(out, state_.colors, state_.alternate, wanted);
}

// Sets `wanted` on a terminal whose colours are `colors` and whose
// alternate set is `alternate`, and notes what it leaves.
void UpdateWriter::applyColors(std::string& out, Colors& colors, int& alternate, Colors wanted) const {
    if (colors == wanted) return;
    std::size_t open = std::string::npos;
    // Bold and blinking can only be switched off with everything else.
    if (colors.text < 0 || (colors.bold && !wanted.bold) || (colors.blink && !wanted.blink)) {
        appendAttribute(out, codes_.resetAttributes, open);
        colors = Colors{};
        // The reset usually leaves the alternate set too.
        const bool leavesAlternate = resetLeavesAlternate();
        if (alternate == 1 || !leavesAlternate) alternate = leavesAlternate ? 0 : -1;
    }
    if (wanted.bold && !colors.bold) appendAttribute(out, codes_.bold, open);
    if (wanted.blink && !colors.blink) appendAttribute(out, codes_.blink, open);
    if (wanted.text != colors.text) appendAttribute(out, codes_.textColor[wanted.text], open);
    if (wanted.back != colors.back) appendAttribute(out, codes_.backColor[wanted.back], open);
    colors = wanted;
}

// The colours to write the cells from `column` to `end` - 1 in: a run of
// blanks takes the text colour of the glyph right after it on the same
// background, so that one change serves both.
UpdateWriter::Colors UpdateWriter::runColors(const Target& target, int row, int column, int end) const {
    const Cell& first = target.screen.at(row, column);
    const bool exact = exactAt(target, row, column);
    if (exact || !blank(first) || end > LastColumn || !needsWriting(target, row, end)) return colorsFor(first, exact);
    const Cell& next = target.screen.at(row, end);
    if (blank(next) || next.background != first.background) return colorsFor(first, exact);
    return colorsOf(next);
}

void UpdateWriter::setAlternate(std::string& out, bool on) {
    if (codes_.alternateOn.empty() || state_.alternate == static_cast<int>(on)) return;
    out += on ? codes_.alternateOn : codes_.alternateOff;
    state_.alternate = on;
}

void UpdateWriter::setCursorVisible(std::string& out, bool visible) {
    if (state_.cursorVisible == static_cast<int>(visible)) return;
    out += visible ? codes_.showCursor : codes_.hideCursor;
    state_.cursorVisible = visible;
}

// The cells [from, to) of `row` written again in the colours in force, as a
// way of moving right over them; not when one needs other colours.
std::optional<UpdateWriter::Motion> UpdateWriter::rewritten(const Target& target, int row, int from, int to) const {
    Motion motion{{}, row, from, to};
    for (int column = from; column < to; ++column) {
        const Cell& wanted = target.screen.at(row, column);
        if (!canWriteWithoutColorChange(wanted, exactAt(target, row, column))) return std::nullopt;
        motion.bytes += codes_.glyphs[wanted.glyph].bytes;
    }
    return motion;
}

std::optional<UpdateWriter::Motion> UpdateWriter::horizontal(const Target& target, int row, int from, int to) const {
    if (from == to) return Motion{};
    std::optional<Motion> best;
    const auto consider = [&best](std::optional<Motion> candidate) {
        if (candidate && (!best || candidate->bytes.size() < best->bytes.size())) best = std::move(candidate);
    };
    const auto plain = [](std::optional<std::string> bytes) -> std::optional<Motion> {
        if (!bytes) return std::nullopt;
        return Motion{std::move(*bytes)};
    };
    if (to > from) {
        consider(plain(moved(codes_.moveRight, to - from)));
        // Only worth working out while it can still be the shortest.
        if (!best || static_cast<std::size_t>(to - from) < best->bytes.size()) consider(rewritten(target, row, from, to));
    } else {
        consider(plain(moved(codes_.moveLeft, from - to)));
    }
    consider(plain(moved(codes_.moveToColumn, to - 1)));
    return best;
}

// The cheapest way from `from` to (`row`, `column`): a cursor address, a
// relative move, a carriage return with line feeds, or writing the cells
// in between again. With `glyphNext` a glyph is written next, which after
// the last column of a row lands at the start of the next by itself.
UpdateWriter::Motion UpdateWriter::route(const Target& target, Cursor from, int row, int column, bool glyphNext) const {
    if (from.place == Place::known && from.row == row && from.column == column) return {};
    if (from.place == Place::pastRowEnd && glyphNext && row == from.row + 1 && column == 1) return {};
    Motion best{codes_.moveTo(row - 1, column - 1)};
    const auto consider = [&best](std::string prefix, std::optional<Motion> rest) {
        if (!rest || prefix.size() + rest->bytes.size() >= best.bytes.size()) return;
        rest->bytes.insert(0, prefix);
        best = std::move(*rest);
    };
    if (from.place == Place::pastRowEnd && row == from.row + 1 && column > 1) {
        consider("", rewritten(target, row, 1, column));
    } else if (from.place == Place::known) {
        if (row == from.row) consider("", horizontal(target, row, from.column, column));
        if (!codes_.carriageReturn.empty()) {
            if (row == from.row) consider(codes_.carriageReturn, horizontal(target, row, 1, column));
            if (row > from.row && !codes_.lineFeed.empty())
                consider(codes_.carriageReturn + repeated(codes_.lineFeed, row - from.row),
                         horizontal(target, row, 1, column));
        }
        if (row > from.row)
            if (const auto down = moved(codes_.moveDown, row - from.row))
                consider(*down, horizontal(target, row, from.column, column));
        if (row < from.row)
            if (const auto up = moved(codes_.moveUp, from.row - row))
                consider(*up, horizontal(target, row, from.column, column));
    }
    return best;
}

void UpdateWriter::moveCursor(std::string& out, const Target& target, int row, int column, bool glyphNext) {
    Motion motion = route(target, state_.cursor, row, column, glyphNext);
    if (motion.bytes.empty()) return;
    out += motion.bytes;
    noteWritten(target, motion.row, motion.from, motion.to, static_cast<std::uint8_t>(shownForeground()), state_.colors.blink);
    state_.cursor = {Place::known, row, column};
}

// The cells [from, to) of `row` now show the wanted glyph and background,
// with `foreground` as their text colour.
void UpdateWriter::noteWritten(const Target& target, int row, int from, int to, std::uint8_t foreground,
                               bool blink) {
    for (int column = from; column < to; ++column) {
        const Cell& wanted = target.screen.at(row, column);
        state_.shown.at(row, column) = Cell{wanted.glyph, foreground, wanted.background, blink};
    }
}

// Where the cursor is after glyphs up to `lastColumn` of `row`.
void UpdateWriter::afterGlyphs(const Target& target, int row, int lastColumn) {
    if (lastColumn < LastColumn || target.terminalColumns > ScreenColumns) {
        state_.cursor = {Place::known, row, lastColumn + 1};
    } else if (!codes_.autoWrap || row == ScreenRows) {
        state_.cursor = {};
    } else if (codes_.wrapDeferred) {
        state_.cursor = {Place::pastRowEnd, row, LastColumn};
    } else {
        state_.cursor = {Place::known, row + 1, 1};
    }
}

void UpdateWriter::putCell(std::string& out, const Target& target, int row, int column) {
    const Cell& wanted = target.screen.at(row, column);
    const bool scrolls = row == ScreenRows && column == LastColumn && bottomRightScrolls();
    if (scrolls && codes_.autoMarginOff.empty()) return;  // cannot be written safely
    moveCursor(out, target, row, column, true);
    setColors(out, runColors(target, row, column, column + 1));
    setAlternate(out, codes_.glyphs[wanted.glyph].alternate);
    if (scrolls) out += codes_.autoMarginOff;
    out += codes_.glyphs[wanted.glyph].bytes;
    if (scrolls) out += codes_.autoMarginOn;
    noteWritten(target, row, column, column + 1, static_cast<std::uint8_t>(shownForeground()), state_.colors.blink);
    if (scrolls)
        state_.cursor = {};
    else
        afterGlyphs(target, row, column);
}

// The column after the run of cells from `column` that look alike and
// need writing: one glyph in one pair of colours, or blanks on one
// background. The cursor's cell and a bottom right cell that scrolls stand
// alone.
int UpdateWriter::runEnd(const Target& target, int row, int column) const {
    const ScreenImage& screen = target.screen;
    const Cell& first = screen.at(row, column);
    const int runLimit = row == ScreenRows && bottomRightScrolls() ? LastColumn - 1 : LastColumn;
    if (exactAt(target, row, column) || column > runLimit) return column + 1;
    const bool isBlank = blank(first);
    int end = column + 1;
    for (; end <= runLimit && !exactAt(target, row, end); ++end) {
        const Cell& next = screen.at(row, end);
        const bool same = isBlank ? blank(next) && next.background == first.background
                                  : codes_.glyphs[next.glyph] == codes_.glyphs[first.glyph] &&
                                        next.foreground == first.foreground && next.background == first.background &&
                                        blinks(next) == blinks(first);
        if (!same) break;
    }
    while (end > column + 1 && !needsWriting(target, row, end - 1)) --end;
    return end;
}

// Writes the run of cells from `column` that look alike, as one erase, one
// repeat or the glyphs one by one, whichever is shortest; gives the column
// after it.
int UpdateWriter::writeRun(std::string& out, const Target& target, int row, int column) {
    const int end = runEnd(target, row, column);
    const int count = end - column;
    if (count == 1) {
        putCell(out, target, row, column);
        return end;
    }

    const Cell& first = target.screen.at(row, column);
    const GlyphForm& form = codes_.glyphs[first.glyph];
    const Cursor before = state_.cursor;
    const bool wrapsHere = before.place == Place::pastRowEnd && row == before.row + 1 && column == 1;
    moveCursor(out, target, row, column, true);
    setColors(out, runColors(target, row, column, end));
    setAlternate(out, form.alternate);
    const std::string plain = repeated(form.bytes, count);

    // An erase leaves the cursor at the start of the run, glyphs after it:
    // what reaching the next cell to write costs from there counts too.
    const std::optional<std::string> erase =
        blank(first) && !wrapsHere && codes_.erasesInColor ? moved(codes_.eraseCells, count) : std::nullopt;
    if (erase) {
        int next = end;
        while (next <= LastColumn && !needsWriting(target, row, next)) ++next;
        std::size_t viaErase = erase->size(), viaGlyphs = plain.size();
        if (next <= LastColumn) {
            viaErase += route(target, {Place::known, row, column}, row, next, true).bytes.size();
            viaGlyphs += route(target, {Place::known, row, end}, row, next, true).bytes.size();
        }
        if (viaErase < viaGlyphs) {
            out += *erase;
            noteWritten(target, row, column, end, ErasedText, false);
            return end;
        }
    }
    std::string glyphs = plain;
    if (codes_.repeat) {
        std::string repeat = codes_.repeat(form.bytes, count);
        if (!repeat.empty() && repeat.size() < glyphs.size()) glyphs = std::move(repeat);
    }
    out += glyphs;
    noteWritten(target, row, column, end, static_cast<std::uint8_t>(shownForeground()), state_.colors.blink);
    afterGlyphs(target, row, end - 1);
    return end;
}

// Whether every cell from `column` to the end of the row is a blank on one
// background that an erase to the line's end can give: the terminal's
// columns right of the screen are cleared in black, so on a wider terminal
// only black is erased that far.
bool UpdateWriter::restCanBeErased(const Target& target, int row, int column) const {
    if (codes_.eraseToLineEnd.empty() || !codes_.erasesInColor) return false;
    const int background = target.screen.at(row, column).background;
    if (target.terminalColumns > ScreenColumns && background != NoticeBack) return false;
    for (int rest = column; rest <= LastColumn; ++rest) {
        const Cell& cell = target.screen.at(row, rest);
        if (!blank(cell) || cell.background != background || exactAt(target, row, rest)) return false;
    }
    return true;
}

void UpdateWriter::eraseRest(std::string& out, const Target& target, int row, int column) {
    moveCursor(out, target, row, column, false);
    setColors(out, colorsFor(target.screen.at(row, column), false));
    out += codes_.eraseToLineEnd;
    noteWritten(target, row, column, LastColumn + 1, ErasedText, false);
}

// Writes the cells of `row` from `fromColumn` to `toColumn` that need
// writing. Where the rest of the row is blank, erasing it to the end is
// tried against writing it, and the shorter kept.
void UpdateWriter::writeRow(std::string& out, const Target& target, int row, int fromColumn, int toColumn,
                            bool mayEraseLine) {
    for (int column = fromColumn; column <= toColumn;) {
        if (!needsWriting(target, row, column)) {
            ++column;
            continue;
        }
        if (mayEraseLine && restCanBeErased(target, row, column)) {
            const State before = state_;
            std::string viaErase;
            eraseRest(viaErase, target, row, column);
            const State erased = state_;
            state_ = before;
            std::string viaWriting;
            writeRow(viaWriting, target, row, column, toColumn, false);
            if (viaErase.size() < viaWriting.size()) {
                state_ = erased;
                out += viaErase;
            } else {
                out += viaWriting;
            }
            return;
        }
        column = writeRun(out, target, row, column);
    }
}

// Whether `a` and `b` can be written in the same colours: the same
// background, and the same text colour unless one is a blank.
bool UpdateWriter::sameColors(const Cell& a, const Cell& b) const {
    return a.background == b.background &&
           ((a.foreground == b.foreground && blinks(a) == blinks(b)) || blank(a) || blank(b));
}

// The stretches of rows that need writing, each in one pair of colours:
// cells that need it, with no more than a few between them that do not.
std::vector<UpdateWriter::Segment> UpdateWriter::segments(const Target& target) const {
    constexpr int LongestGap = 4;
    std::vector<Segment> found;
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= LastColumn; ++column) {
            if (!needsWriting(target, row, column)) continue;
            Segment segment{row, column, column, 0, -1, false};
            Cell colors = target.screen.at(row, column);
            for (int next = column + 1; next <= LastColumn && next - segment.to <= LongestGap; ++next) {
                if (!needsWriting(target, row, next)) continue;
                const Cell& cell = target.screen.at(row, next);
                if (!sameColors(colors, cell)) break;
                if (blank(colors)) colors = cell;
                segment.to = next;
            }
            segment.back = colors.background;
            segment.text = blank(colors) ? -1 : colors.foreground;
            segment.blink = blinks(colors);
            found.push_back(segment);
            column = segment.to;
        }
    return found;
}

// What starting on the cell at `column` costs from where the writer
// stands: the motion there and the change of colours and character set.
std::size_t UpdateWriter::entryCost(const Target& target, int row, int column) const {
    std::string bytes = route(target, state_.cursor, row, column, true).bytes;
    Colors colors = state_.colors;
    int alternate = state_.alternate;
    applyColors(bytes, colors, alternate, runColors(target, row, column, runEnd(target, row, column)));
    const bool wantsAlternate = codes_.glyphs[target.screen.at(row, column).glyph].alternate;
    if (!codes_.alternateOn.empty() && alternate != static_cast<int>(wantsAlternate))
        bytes += wantsAlternate ? codes_.alternateOn : codes_.alternateOff;
    return bytes.size();
}

// How many of the colours in force a stretch needs changed: 0, 1 (the
// text colour or the background) or 2.
int UpdateWriter::colorChangesFor(const Segment& segment) const {
    if (state_.colors.text < 0) return 2;
    const Colors colors = colorsOf(Cell{'x', static_cast<std::uint8_t>(std::max(segment.text, 0)),
                                        static_cast<std::uint8_t>(segment.back), segment.blink});
    const bool sameText = segment.text < 0 || (colors.text == state_.colors.text && colors.bold == state_.colors.bold &&
                                               colors.blink == state_.colors.blink);
    return (colors.back == state_.colors.back ? 0 : 1) + (sameText ? 0 : 1);
}

// Writes every stretch that needs writing, each time the one that is
// cheapest to start on next: the next on the screen from the cursor, or one
// of the nearest that the colours in force serve, or serve but for one of
// the two (a colour change costs more than most motions). Among equals the
// next on the screen goes first.
void UpdateWriter::writeChanges(std::string& out, const Target& target) {
    constexpr int Alternatives = 3;
    std::vector<Segment> pending = segments(target);
    while (!pending.empty()) {
        const Cursor& cursor = state_.cursor;
        const auto reached = [&](const Segment& segment) {
            if (cursor.place == Place::unknown) return true;
            const int row = cursor.place == Place::pastRowEnd ? cursor.row + 1 : cursor.row;
            const int column = cursor.place == Place::pastRowEnd ? 1 : cursor.column;
            return segment.row > row || (segment.row == row && segment.from >= column);
        };
        // In screen order from the cursor on, round to the top.
        std::size_t start = 0;
        while (start < pending.size() && !reached(pending[start])) ++start;
        std::vector<std::size_t> candidates{start % pending.size()};
        int takenByChanges[2] = {0, 0};  // candidates taken that need no colour change, one change
        for (std::size_t step = 1; step < pending.size(); ++step) {
            const std::size_t index = (start + step) % pending.size();
            const int changes = colorChangesFor(pending[index]);
            if (changes < 2 && takenByChanges[changes] < Alternatives) {
                candidates.push_back(index);
                ++takenByChanges[changes];
            }
            if (takenByChanges[0] == Alternatives && takenByChanges[1] == Alternatives) break;
        }
        std::size_t best = candidates.front(), bestCost = std::string::npos;
        for (const std::size_t index : candidates) {
            const Segment& segment = pending[index];
            int column = segment.from;
            while (column <= segment.to && !needsWriting(target, segment.row, column)) ++column;
            if (column > segment.to) continue;  // erased with a stretch before it
            const std::size_t cost = entryCost(target, segment.row, column);
            if (cost < bestCost) {
                best = index;
                bestCost = cost;
            }
        }
        const Segment chosen = pending[best];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(best));
        writeRow(out, target, chosen.row, chosen.from, chosen.to, true);
    }
}

void UpdateWriter::forgetShown() { state_.shown.cells.fill(UnknownCell); }

// Clears in light grey on black, so that whatever the terminal shows beyond
// the 80 x 25 cells goes too. Where the clear leaves that background, the
// blanks it leaves are known and need not be written.
void UpdateWriter::clearAll(std::string& out) {
    setColors(out, colorsOf(Cell{' ', NoticeText, NoticeBack}));
    if (!codes_.alternateOn.empty()) out += codes_.alternateSetUp;
    forgetShown();
    state_.cursor = {};
    if (codes_.clearScreen.empty()) return;
    out += codes_.clearScreen;
    state_.cursor = {Place::known, 1, 1};
    if (codes_.erasesInColor) state_.shown.cells.fill(Cell{' ', ErasedText, NoticeBack});
}

std::string UpdateWriter::update(const ScreenImage& screen, int terminalColumns) {
    const Target target{screen, terminalColumns};
    std::string out;
    if (!screen.cursorVisible) setCursorVisible(out, false);
    if (!state_.cleared) {
        clearAll(out);
        state_.cleared = true;
    }
    writeChanges(out, target);
    if (screen.cursorVisible) {
        moveCursor(out, target, screen.cursorRow, screen.cursorColumn, false);
        setCursorVisible(out, true);
    }
    return out;
}

std::string UpdateWriter::notice(const std::vector<std::string>& texts, int height, int width) {
    std::string out;
    setCursorVisible(out, false);
    setColors(out, colorsOf(Cell{' ', NoticeText, NoticeBack}));
    setAlternate(out, false);
    const bool lastCellScrolls = bottomRightScrolls();
    for (int row = 1; row <= height; ++row) {
        out += codes_.moveTo(row - 1, 0);
        const std::string_view line =
            static_cast<std::size_t>(row) <= texts.size() ? std::string_view(texts[row - 1]) : std::string_view();
        std::size_t at = 0;
        for (int column = 1; column <= width; ++column) {
            const bool lastCell = row == height && column == width;
            if (lastCell && lastCellScrolls) break;
            if (at < line.size()) {
                const std::size_t length = std::max<std::size_t>(1, utf8SequenceLength(static_cast<unsigned char>(line[at])));
                out.append(line.substr(at, length));
                at += length;
            } else {
                out += ' ';
            }
        }
    }
    state_.cursor = {};
    state_.cleared = false;  // the screen comes back whole when it fits again
    return out;
}

std::string UpdateWriter::release() {
    std::string out = codes_.resetAttributes;
    state_.colors = Colors{};
    if (!codes_.alternateOn.empty() && state_.alternate != 0 && !resetLeavesAlternate()) out += codes_.alternateOff;
    state_.alternate = 0;
    setCursorVisible(out, true);
    return out;
}

void UpdateWriter::forget() {
    state_ = State{};
    forgetShown();
}
