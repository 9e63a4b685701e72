#pragma once
// Showing the screen model on the terminal that curses has started: the VGA
// colours at the terminal's depth, code page 437 bytes in their Unicode
// shapes, only what changed since the last frame, and a notice while the
// terminal is too small. Keeps its own copy of what it was last asked to
// show, so it can repaint after a suspension or a resize without asking
// anyone.
//
// The frames are written by our own writer, one write per frame, and curses
// serves only the terminfo strings, the terminal modes and the keys' table.
// Curses' refresh compares every frame with its own copy of the screen
// again and resets the attributes after each frame, so a one-cell change
// costs several times its bytes; our writer keeps one copy of what the
// terminal shows and the colours it was left in, and writes only the change.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/screen_image.h"
#include "screen/terminal/color_map.h"
#include "screen/terminal/update_writer.h"

// The lines of the notice shown while the terminal is smaller than the
// screen, from the top, for a terminal of `terminalRows` x `terminalColumns`,
// with the `question` being asked meanwhile (empty when none is). The
// program's driver, which holds every text the user reads, hands them down.
using SizeNoticeText =
    std::function<std::vector<std::string>(int terminalRows, int terminalColumns, std::string_view question)>;

// The notice cut to a terminal of `terminalRows`: on one too short for all
// of it, the last lines stay, as what to press, or the question, matters
// most.
std::vector<std::string> fittedNotice(std::vector<std::string> notice, int terminalRows);

class Display {
public:
    explicit Display(SizeNoticeText noticeText) : noticeText_(std::move(noticeText)) {}

    // Chooses the colour depth and reads the terminal's control strings;
    // called once curses has started.
    void start();
    // Leaves the terminal's attributes normal and the cursor showing; called
    // before curses gives the terminal back.
    void release();

    // Shows `screen`, or the size notice while the terminal is too small.
    void present(const ScreenImage& screen);
    // Shows the last screen again in full, as after a suspension or resize.
    void repaint();

    // The question the notice shows while the terminal is too small; empty
    // when none is asked.
    void setNoticeQuestion(std::string_view question);

    bool fits() const;

private:
    ColorDepth depth_ = ColorDepth::eight;
    std::unique_ptr<UpdateWriter> writer_;
    ScreenImage wanted_{};  // what the editor last asked to show
    SizeNoticeText noticeText_;
    std::string noticeQuestion_;
};
