#pragma once
// Showing the screen model on the terminal that curses has started: the VGA
// colours as colour pairs, code page 437 bytes in their Unicode shapes, only
// what changed since the last frame, and a notice while the terminal is too
// small. Keeps its own copy of what it was last asked to show, so it can
// repaint after a suspension or a resize without asking anyone.

#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_image.h"
#include "screen/terminal/color_map.h"

// The notice shown while the terminal is smaller than the screen, line by
// line from the top, for a terminal of `terminalRows` x `terminalColumns`; a `question`
// being asked meanwhile is shown under it.
std::vector<std::string> sizeNoticeLines(int terminalRows, int terminalColumns, std::string_view question);

class Display {
public:
    // Chooses the colour depth and defines the colour pairs; called once
    // curses has started.
    void start();

    // Shows `screen`, or the size notice while the terminal is too small.
    void present(const ScreenImage& screen);
    // Shows the last screen again in full, as after a suspension or resize.
    void repaint();

    // The question the notice shows while the terminal is too small; empty
    // when none is asked.
    void setNoticeQuestion(std::string_view question);

    bool fits() const;
    ColorDepth depth() const { return depth_; }

private:
    void presentCells();
    void presentSizeNotice();
    void definePairs();
    short pairFor(const Cell& cell) const;

    ColorDepth depth_ = ColorDepth::eight;
    bool forceRepaint_ = true;
    ScreenImage wanted_{};  // what the editor last asked to show
    ScreenImage shown_{};   // what the terminal holds
    std::string noticeQuestion_;
};
