#pragma once
// Turns screen models into the bytes a terminal needs to show them: only the
// cells that look different from what the terminal already shows
// (`ScreenChanges`), each run of them reached by the shortest way
// (`CursorRoutes`), and only the colour changes the cells need
// (`ColorState`). The terminal's colours and cursor are remembered from one
// update to the next instead of being reset after each, which is where most
// of the bytes of a small change would go. Plain code over the terminal's
// strings (`TerminalCodes`), so it is tested without a terminal.

#include <optional>
#include <string>
#include <vector>

#include "screen/screen_image.h"
#include "screen/terminal/color_state.h"
#include "screen/terminal/cursor_route.h"
#include "screen/terminal/screen_changes.h"
#include "screen/terminal/terminal_codes.h"

class UpdateWriter {
public:
    explicit UpdateWriter(TerminalCodes codes);
    // Its parts keep the codes' place.
    UpdateWriter(const UpdateWriter&) = delete;
    UpdateWriter& operator=(const UpdateWriter&) = delete;

    // The bytes that change what the terminal shows into `screen`, on a
    // terminal `terminalColumns` wide (the columns right of the screen keep
    // the colours they were cleared in).
    std::string update(const ScreenImage& screen, int terminalColumns = ScreenColumns);
    // The bytes that show `texts` line by line from the top left of a
    // terminal `width` wide and as high as `lineStarts`, which hold the
    // cursor address of each row's first cell; every other cell blank, in
    // light grey on black.
    std::string notice(const std::vector<std::string>& texts, const std::vector<std::string>& lineStarts, int width);
    // The bytes that leave the terminal's attributes normal and the cursor
    // showing, for giving the terminal back.
    std::string release();
    // After someone else has written to the terminal: the next update
    // assumes nothing about it and writes every cell.
    void forget();

private:
    // Everything the writer knows about the terminal.
    struct State {
        ScreenChanges shown;
        ColorState colors;
        Cursor cursor{};
        int cursorVisible = -1;  // -1: not known
        bool cleared = false;    // cleared since the writer last knew nothing
    };
    State knowingNothing() const;

    TerminalColors runColors(const UpdateTarget& target, int row, int column, int end) const;
    std::optional<std::string> rewritten(const UpdateTarget& target, int row, int from, int to) const;
    Motion route(const UpdateTarget& target, Cursor from, int row, int column, bool glyphNext) const;
    void moveCursor(std::string& out, const UpdateTarget& target, int row, int column, bool glyphNext);
    void setCursorVisible(std::string& out, bool visible);
    void noteGlyphs(const UpdateTarget& target, int row, int from, int to);

    std::size_t entryCost(const UpdateTarget& target, int row, int column) const;
    void writeChanges(std::string& out, const UpdateTarget& target);
    void writeRow(std::string& out, const UpdateTarget& target, int row, int fromColumn, int toColumn,
                  bool mayEraseLine);
    void eraseRest(std::string& out, const UpdateTarget& target, int row, int column);
    std::optional<std::string> erasedRun(const UpdateTarget& target, int row, int column, int end) const;
    std::string glyphRun(const GlyphForm& form, int count) const;
    int writeRun(std::string& out, const UpdateTarget& target, int row, int column);
    void putCell(std::string& out, const UpdateTarget& target, int row, int column);
    void clearAll(std::string& out);

    TerminalCodes codes_;
    CursorRoutes routes_;
    State state_;
};
