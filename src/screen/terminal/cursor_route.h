#pragma once
// How the cursor gets from where it is to a cell of the screen by the
// shortest of the ways the terminal's capabilities offer: a cursor address,
// a relative move, a carriage return with line feeds, or writing the cells
// in between again; and where it stands after glyphs, by the terminal's
// rules for the last column.

#include <functional>
#include <optional>
#include <string>

#include "screen/terminal/terminal_codes.h"

// Where the cursor is. After a glyph in the last column of a terminal whose
// wrap is deferred, only a glyph can follow: it lands at the start of the
// next row.
enum class CursorPlace { unknown, known, pastRowEnd };

struct Cursor {
    CursorPlace place = CursorPlace::unknown;
    int row = 0;  // from 1
    int column = 0;
};

// A cursor motion: its bytes, and the cells [from, to) of `row` that it
// writes again on the way.
struct Motion {
    std::string bytes;
    int row = 0;
    int from = 0;
    int to = 0;
};

// The bytes that write the cells [from, to) of `row` again as they are
// wanted, with nothing else changed; none where a cell needs other colours.
using CellRewrite = std::function<std::optional<std::string>(int row, int from, int to)>;

class CursorRoutes {
public:
    explicit CursorRoutes(const TerminalCodes& codes) : codes_(&codes) {}

    // The cheapest way from `from` to (`row`, `column`). With `glyphNext` a
    // glyph is written next, which after the last column of a row lands at
    // the start of the next by itself.
    Motion route(Cursor from, int row, int column, bool glyphNext, const CellRewrite& rewrite) const;
    // Where the cursor is after glyphs up to `lastColumn` of `row`, on a
    // terminal `terminalColumns` wide.
    Cursor afterGlyphs(int row, int lastColumn, int terminalColumns) const;

private:
    std::optional<Motion> horizontal(int row, int from, int to, const CellRewrite& rewrite) const;

    const TerminalCodes* codes_;
};
