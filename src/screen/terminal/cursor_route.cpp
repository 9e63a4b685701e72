/*
 * Finds a short way to a cell by building candidate byte strings and keeping the one with the
 * fewest bytes. route begins with the absolute address, which works from an unknown position, and
 * lets the other ways compete against it. From a known position these join a prefix, which may be
 * empty, to what horizontal finds along the target row. afterGlyphs gives the position that a
 * later route can start from.
 */
#include "screen/terminal/cursor_route.h"

#include <string_view>

namespace {

// A motion over `bytes`, if there are any.
std::optional<Motion> plainMotion(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    return Motion{std::string(bytes)};
}

std::string repeated(std::string_view bytes, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += bytes;
    return text;
}

std::optional<Motion> rewriting(const CellRewrite& rewrite, int row, int from, int to) {
    std::optional<std::string> bytes = rewrite(row, from, to);
    if (!bytes) return std::nullopt;
    return Motion{std::move(*bytes), row, from, to};
}

}  // namespace

std::optional<Motion> CursorRoutes::horizontal(int row, int from, int to, const CellRewrite& rewrite) const {
    if (from == to) return Motion{};
    std::optional<Motion> best;
    const auto consider = [&best](std::optional<Motion> candidate) {
        // On a tie the earlier candidate stays, so a counted move right wins over rewriting cells
        // of equal length.
        if (candidate && (!best || candidate->bytes.size() < best->bytes.size())) best = std::move(candidate);
    };
    if (to > from) {
        consider(plainMotion(countedCode(codes_->moveRight, to - from)));
        // Only worth working out while it can still be the shortest.
        if (!best || static_cast<std::size_t>(to - from) < best->bytes.size())
            consider(rewriting(rewrite, row, from, to));
    } else {
        consider(plainMotion(countedCode(codes_->moveLeft, from - to)));
    }
    // The table counts columns from 0, so column 1 is entry 0.
    consider(plainMotion(countedCode(codes_->moveToColumn, to - 1)));
    return best;
}

Motion CursorRoutes::route(Cursor from, int row, int column, bool glyphNext, const CellRewrite& rewrite) const {
    if (from.place == CursorPlace::known && from.row == row && from.column == column) return {};
    // The pending wrap carries the next glyph there without any bytes; with no glyph to follow,
    // the cursor has to be moved.
    if (from.place == CursorPlace::pastRowEnd && glyphNext && row == from.row + 1 && column == 1) return {};
    Motion best{cellAddress(*codes_, row, column)};
    const auto consider = [&best](std::string prefix, std::optional<Motion> rest) {
        if (!rest || prefix.size() + rest->bytes.size() >= best.bytes.size()) return;
        rest->bytes.insert(0, prefix);
        best = std::move(*rest);
    };
    // The first rewritten glyph sets off the wrap: for column 4, cells 1 to 3 are written again.
    if (from.place == CursorPlace::pastRowEnd && row == from.row + 1 && column > 1) {
        consider("", rewriting(rewrite, row, 1, column));
    } else if (from.place == CursorPlace::known) {
        if (row == from.row) consider("", horizontal(row, from.column, column, rewrite));
        // The return makes column 1 the start: from row 5, column 70 to row 7, column 3 takes a
        // return, two line feeds and the way from 1 to 3.
        if (!codes_->carriageReturn.empty()) {
            if (row == from.row) consider(codes_->carriageReturn, horizontal(row, 1, column, rewrite));
            if (row > from.row && !codes_->lineFeed.empty())
                consider(codes_->carriageReturn + repeated(codes_->lineFeed, row - from.row),
                         horizontal(row, 1, column, rewrite));
        }
        if (row > from.row)
            if (const auto down = plainMotion(countedCode(codes_->moveDown, row - from.row)))
                consider(down->bytes, horizontal(row, from.column, column, rewrite));
        if (row < from.row)
            if (const auto up = plainMotion(countedCode(codes_->moveUp, from.row - row)))
                consider(up->bytes, horizontal(row, from.column, column, rewrite));
    }
    return best;
}

Cursor CursorRoutes::afterGlyphs(int row, int lastColumn, int terminalColumns) const {
    if (lastColumn < ScreenColumns || terminalColumns > ScreenColumns) return {CursorPlace::known, row, lastColumn + 1};
    // Unknown here makes the next route use the absolute address.
    if (!codes_->autoWrap || row == ScreenRows) return {};
    if (codes_->wrapDeferred) return {CursorPlace::pastRowEnd, row, ScreenColumns};
    return {CursorPlace::known, row + 1, 1};
}
