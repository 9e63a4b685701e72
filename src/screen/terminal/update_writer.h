#pragma once
// Turns screen models into the bytes a terminal needs to show them: only the
// cells that changed since the last update, with the cheapest cursor motion
// and only the colour changes the cells need. The terminal's colours and
// cursor are remembered from one update to the next instead of being reset
// after each, which is where most of the bytes of a small change would go.
// Plain code: the control strings come in as `TerminalCodes`, so it is
// tested without a terminal.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_image.h"

struct TerminalCodes {
    std::string resetAttributes;  // every attribute and colour back to normal
    std::string bold;
    std::string blink;  // empty when the terminal cannot blink: cells then show steady
    std::array<std::string, 16> textColor;  // sets VGA text colour n
    std::array<std::string, 8> backColor;   // sets VGA background colour n
    bool brightIsBold = false;  // 8 colours: text colours 8 to 15 are 0 to 7 in bold
    std::string clearScreen;  // may be empty; every cell is written anyway
    std::string hideCursor;
    std::string showCursor;
    std::function<std::string(int row, int column)> moveTo;  // from 0, 0 at the top left
    std::function<std::string(int distance)> moveRight;       // empty when there is none
    // The terminal scrolls when its bottom right cell is written; the auto
    // margin strings switch that off around it (empty when there are none).
    bool lastCellScrolls = false;
    std::string autoMarginOff;
    std::string autoMarginOn;
};

class UpdateWriter {
public:
    explicit UpdateWriter(TerminalCodes codes) : codes_(std::move(codes)) {}

    // The bytes that change what the terminal shows into `screen`.
    std::string update(const ScreenImage& screen);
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
        int text = -1;
        int back = -1;
        bool bold = false;
        bool blink = false;
        friend bool operator==(const Colors&, const Colors&) = default;
    };

    Colors colorsOf(const Cell& cell) const;
    void setColors(std::string& out, Colors wanted);
    void moveCursor(std::string& out, const ScreenImage& screen, int row, int column);
    void putGlyph(std::string& out, std::uint8_t glyph, int row, int column);
    void setCursorVisible(std::string& out, bool visible);
    void forgetCursor() { cursorRow_ = -1; }

    TerminalCodes codes_;
    ScreenImage shown_{};
    bool shownKnown_ = false;
    Colors colors_{};  // text -1: not known
    int cursorRow_ = -1;  // from 1; -1: not known
    int cursorColumn_ = -1;
    int cursorVisible_ = -1;  // -1: not known
};
