#include "screen/terminal/update_writer.h"

#include <algorithm>

#include "system/utf8.h"

namespace {

std::string repeated(std::string_view bytes, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += bytes;
    return text;
}

}  // namespace

UpdateWriter::UpdateWriter(TerminalCodes codes) : codes_(std::move(codes)), routes_(codes_), state_(knowingNothing()) {}

UpdateWriter::State UpdateWriter::knowingNothing() const { return State{ScreenChanges(codes_), ColorState(codes_)}; }

// The colours to write the cells from `column` to `end` - 1 in: a run of
// blanks takes the text colour of the glyph right after it on the same
// background, so that one change serves both.
TerminalColors UpdateWriter::runColors(const UpdateTarget& target, int row, int column, int end) const {
    const Cell& first = target.screen.at(row, column);
    const bool textShows = ScreenChanges::textShowsAt(target, row, column);
    if (textShows || !showsBlank(codes_, first) || end > ScreenColumns || !state_.shown.needsWriting(target, row, end))
        return state_.colors.colorsFor(first, textShows);
    const Cell& next = target.screen.at(row, end);
    if (showsBlank(codes_, next) || next.background != first.background)
        return state_.colors.colorsFor(first, textShows);
    return state_.colors.colorsOf(next);
}

// The cells [from, to) of `row` written again in the colours in force, as a
// way of moving right over them; not when one needs other colours.
std::optional<std::string> UpdateWriter::rewritten(const UpdateTarget& target, int row, int from, int to) const {
    std::string bytes;
    for (int column = from; column < to; ++column) {
        const Cell& wanted = target.screen.at(row, column);
        if (!state_.colors.serves(wanted, ScreenChanges::textShowsAt(target, row, column))) return std::nullopt;
        bytes += codes_.glyphs[wanted.glyph].bytes;
    }
    return bytes;
}

Motion UpdateWriter::route(const UpdateTarget& target, Cursor from, int row, int column, bool glyphNext) const {
    return routes_.route(from, row, column, glyphNext,
                         [&](int onRow, int fromColumn, int toColumn) { return rewritten(target, onRow, fromColumn, toColumn); });
}

void UpdateWriter::moveCursor(std::string& out, const UpdateTarget& target, int row, int column, bool glyphNext) {
    const Motion motion = route(target, state_.cursor, row, column, glyphNext);
    if (motion.bytes.empty()) return;
    out += motion.bytes;
    noteGlyphs(target, motion.row, motion.from, motion.to);
    state_.cursor = {CursorPlace::known, row, column};
}

void UpdateWriter::setCursorVisible(std::string& out, bool visible) {
    if (state_.cursorVisible == static_cast<int>(visible)) return;
    out += visible ? codes_.showCursor : codes_.hideCursor;
    state_.cursorVisible = visible;
}

// The cells [from, to) of `row` now show their glyphs in the colours in force.
void UpdateWriter::noteGlyphs(const UpdateTarget& target, int row, int from, int to) {
    state_.shown.noteWritten(target, row, from, to, static_cast<std::uint8_t>(state_.colors.shownForeground()),
                             state_.colors.blinking());
}

void UpdateWriter::putCell(std::string& out, const UpdateTarget& target, int row, int column) {
    const Cell& wanted = target.screen.at(row, column);
    const bool scrolls = row == ScreenRows && column == ScreenColumns && bottomRightScrolls(codes_);
    if (scrolls && codes_.autoMarginOff.empty()) return;  // cannot be written safely
    moveCursor(out, target, row, column, true);
    state_.colors.set(out, runColors(target, row, column, column + 1));
    state_.colors.setAlternate(out, codes_.glyphs[wanted.glyph].alternate);
    if (scrolls) out += codes_.autoMarginOff;
    out += codes_.glyphs[wanted.glyph].bytes;
    if (scrolls) out += codes_.autoMarginOn;
    noteGlyphs(target, row, column, column + 1);
    state_.cursor = scrolls ? Cursor{} : routes_.afterGlyphs(row, column, target.terminalColumns);
}

// The erase of the blanks from `column` to `end` - 1, with the cursor on the
// first, where it comes out shorter than writing them one by one: it leaves the cursor
// at the start of the run, glyphs after it, so what reaching the next cell
// to write costs from there counts too.
std::optional<std::string> UpdateWriter::erasedRun(const UpdateTarget& target, int row, int column, int end) const {
    const std::string_view erase = countedCode(codes_.eraseCells, end - column);
    if (erase.empty()) return std::nullopt;
    int next = end;
    while (next <= ScreenColumns && !state_.shown.needsWriting(target, row, next)) ++next;
    std::size_t viaErase = erase.size();
    std::size_t viaGlyphs = codes_.glyphs[target.screen.at(row, column).glyph].bytes.size() *
                            static_cast<std::size_t>(end - column);
    if (next <= ScreenColumns) {
        viaErase += route(target, {CursorPlace::known, row, column}, row, next, true).bytes.size();
        viaGlyphs += route(target, {CursorPlace::known, row, end}, row, next, true).bytes.size();
    }
    if (viaErase >= viaGlyphs) return std::nullopt;
    return std::string(erase);
}

// The glyph `count` times: repeated by the terminal where that is shorter.
// Terminals differ on repeating a glyph of several bytes (some ignore it),
// so only single bytes are repeated.
std::string UpdateWriter::glyphRun(const GlyphForm& form, int count) const {
    std::string glyphs = repeated(form.bytes, count);
    if (form.bytes.size() != 1 || count < 0 || static_cast<std::size_t>(count) >= codes_.repeat.size()) return glyphs;
    const std::optional<RepeatCode>& repeat = codes_.repeat[static_cast<std::size_t>(count)];
    if (!repeat) return glyphs;
    std::string viaRepeat = repeat->before + form.bytes + repeat->after;
    return viaRepeat.size() < glyphs.size() ? viaRepeat : glyphs;
}

// Writes the run of cells from `column` that look alike, as one erase, one
// repeat or the glyphs one by one, whichever is shortest; gives the column
// after it.
int UpdateWriter::writeRun(std::string& out, const UpdateTarget& target, int row, int column) {
    const int end = state_.shown.runEnd(target, row, column);
    if (end - column == 1) {
        putCell(out, target, row, column);
        return end;
    }

    const Cell& first = target.screen.at(row, column);
    const GlyphForm& form = codes_.glyphs[first.glyph];
    const Cursor before = state_.cursor;
    const bool wrapsHere = before.place == CursorPlace::pastRowEnd && row == before.row + 1 && column == 1;
    moveCursor(out, target, row, column, true);
    state_.colors.set(out, runColors(target, row, column, end));
    state_.colors.setAlternate(out, form.alternate);

    if (showsBlank(codes_, first) && !wrapsHere && codes_.erasesInColor)
        if (const std::optional<std::string> erase = erasedRun(target, row, column, end)) {
            out += *erase;
            state_.shown.noteWritten(target, row, column, end, ScreenChanges::ErasedText, false);
            return end;
        }
    out += glyphRun(form, end - column);
    noteGlyphs(target, row, column, end);
    state_.cursor = routes_.afterGlyphs(row, end - 1, target.terminalColumns);
    return end;
}

void UpdateWriter::eraseRest(std::string& out, const UpdateTarget& target, int row, int column) {
    moveCursor(out, target, row, column, false);
    state_.colors.set(out, state_.colors.colorsFor(target.screen.at(row, column), false));
    out += codes_.eraseToLineEnd;
    state_.shown.noteWritten(target, row, column, ScreenColumns + 1, ScreenChanges::ErasedText, false);
}

// Writes the cells of `row` from `fromColumn` to `toColumn` that need
// writing. Where the rest of the row is blank, erasing it to the end is
// tried against writing it, and the shorter kept.
void UpdateWriter::writeRow(std::string& out, const UpdateTarget& target, int row, int fromColumn, int toColumn,
                            bool mayEraseLine) {
    for (int column = fromColumn; column <= toColumn;) {
        if (!state_.shown.needsWriting(target, row, column)) {
            ++column;
            continue;
        }
        if (mayEraseLine && state_.shown.restCanBeErased(target, row, column)) {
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

// What starting on the cell at `column` costs from where the writer
// stands: the motion there and the change of colours and character set.
std::size_t UpdateWriter::entryCost(const UpdateTarget& target, int row, int column) const {
    std::string bytes = route(target, state_.cursor, row, column, true).bytes;
    ColorState colors = state_.colors;
    colors.set(bytes, runColors(target, row, column, state_.shown.runEnd(target, row, column)));
    colors.setAlternate(bytes, codes_.glyphs[target.screen.at(row, column).glyph].alternate);
    return bytes.size();
}

// Writes every stretch that needs writing, each time the one that is
// cheapest to start on next: the next on the screen from the cursor, or one
// of the nearest that the colours in force serve, or serve but for one of
// the two (a colour change costs more than most motions). Among equals the
// next on the screen goes first.
void UpdateWriter::writeChanges(std::string& out, const UpdateTarget& target) {
    constexpr int Alternatives = 3;
    std::vector<Stretch> pending = state_.shown.stretches(target);
    while (!pending.empty()) {
        const Cursor& cursor = state_.cursor;
        const auto reached = [&](const Stretch& stretch) {
            if (cursor.place == CursorPlace::unknown) return true;
            const int row = cursor.place == CursorPlace::pastRowEnd ? cursor.row + 1 : cursor.row;
            const int column = cursor.place == CursorPlace::pastRowEnd ? 1 : cursor.column;
            return stretch.row > row || (stretch.row == row && stretch.from >= column);
        };
        // In screen order from the cursor on, round to the top.
        std::size_t start = 0;
        while (start < pending.size() && !reached(pending[start])) ++start;
        std::vector<std::size_t> candidates{start % pending.size()};
        int takenByChanges[2] = {0, 0};  // candidates taken that need no colour change, one change
        for (std::size_t step = 1; step < pending.size(); ++step) {
            const std::size_t index = (start + step) % pending.size();
            const Stretch& stretch = pending[index];
            const int changes = state_.colors.changesFor(stretch.text, stretch.back, stretch.blink);
            if (changes < 2 && takenByChanges[changes] < Alternatives) {
                candidates.push_back(index);
                ++takenByChanges[changes];
            }
            if (takenByChanges[0] == Alternatives && takenByChanges[1] == Alternatives) break;
        }
        std::size_t best = candidates.front(), bestCost = std::string::npos;
        for (const std::size_t index : candidates) {
            const Stretch& stretch = pending[index];
            int column = stretch.from;
            while (column <= stretch.to && !state_.shown.needsWriting(target, stretch.row, column)) ++column;
            if (column > stretch.to) continue;  // erased with a stretch before it
            const std::size_t cost = entryCost(target, stretch.row, column);
            if (cost < bestCost) {
                best = index;
                bestCost = cost;
            }
        }
        const Stretch chosen = pending[best];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(best));
        writeRow(out, target, chosen.row, chosen.from, chosen.to, true);
    }
}

// Clears in light grey on black, so that whatever the terminal shows beyond
// the 80 x 25 cells goes too. Where the clear leaves that background, the
// blanks it leaves are known and need not be written.
void UpdateWriter::clearAll(std::string& out) {
    state_.colors.set(out, state_.colors.colorsOf(Cell{' ', ClearedText, ClearedBack}));
    if (!codes_.alternateOn.empty()) out += codes_.alternateSetUp;
    state_.shown.forget();
    state_.cursor = {};
    if (codes_.clearScreen.empty()) return;
    out += codes_.clearScreen;
    state_.cursor = {CursorPlace::known, 1, 1};
    if (codes_.erasesInColor) state_.shown.noteCleared(ClearedBack);
}

std::string UpdateWriter::update(const ScreenImage& screen, int terminalColumns) {
    const UpdateTarget target{screen, terminalColumns};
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

std::string UpdateWriter::notice(const std::vector<std::string>& texts, const std::vector<std::string>& lineStarts,
                                 int width) {
    std::string out;
    setCursorVisible(out, false);
    state_.colors.set(out, state_.colors.colorsOf(Cell{' ', ClearedText, ClearedBack}));
    state_.colors.setAlternate(out, false);
    const bool lastCellScrolls = bottomRightScrolls(codes_);
    const std::size_t height = lineStarts.size();
    for (std::size_t row = 0; row < height; ++row) {
        out += lineStarts[row];
        const std::string_view line = row < texts.size() ? std::string_view(texts[row]) : std::string_view();
        std::size_t at = 0;
        for (int column = 1; column <= width; ++column) {
            const bool lastCell = row + 1 == height && column == width;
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
    std::string out;
    state_.colors.release(out);
    setCursorVisible(out, true);
    return out;
}

void UpdateWriter::forget() { state_ = knowingNothing(); }
