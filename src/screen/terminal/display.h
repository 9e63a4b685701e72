#pragma once
// Showing the screen model on the terminal set up from terminfo: the VGA
// colours at the terminal's depth, code page 437 bytes in their Unicode
// shapes, only what changed since the last frame, and a notice while the
// terminal is too small. Keeps its own copy of what it was last asked to
// show, so it can repaint after a suspension or a resize without asking
// anyone.
//
// The frames are written by our own writer, one write per frame, from the
// terminfo strings alone. It keeps one copy of the 80 x 25 cells the
// terminal shows and the colours it was left in, and writes only the
// change; no copy of the whole terminal is kept, whatever its size.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/color_vision.h"
#include "screen/screen_image.h"
#include "screen/terminal/color_map.h"
#include "screen/terminal/terminal_codes.h"
#include "screen/terminal/terminal_write.h"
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

// The colour strings of `codes` for the terminal set up for terminfo, at
// `depth`, painting the VGA colours in those of `palette`.
void setColorCodes(TerminalCodes& codes, ColorDepth depth, const Palette& palette);

// The control strings of the terminal set up for terminfo, at `depth`,
// painting the VGA colours in those of `palette`.
TerminalCodes readTerminalCodes(ColorDepth depth, const Palette& palette = VgaPalette);

// The cursor address of the first cell of each of the top `rows` rows of
// the terminal set up for terminfo.
std::vector<std::string> lineStarts(int rows);

// The colour depth the editor uses on the terminal that terminfo is set up
// for.
ColorDepth terminalColorDepth();

class Display {
public:
    explicit Display(SizeNoticeText noticeText) : noticeText_(std::move(noticeText)) {}

    // Chooses the colour depth and reads the terminal's control strings,
    // for a terminal of `height` rows by `width` columns that `output`
    // writes to; called once terminfo is set up.
    void start(TerminalOutput& output, int height, int width);
    // The terminal's size has changed.
    void resize(int height, int width);
    // Leaves the terminal's attributes normal and the cursor showing; called
    // before the terminal is given back.
    void release();

    // Shows `screen`, or the size notice while the terminal is too small;
    // false when the frame was cut short (a request to end came while the
    // terminal took no output) or the terminal is gone.
    bool present(const ScreenImage& screen);
    // Shows the last screen again in full, as after a suspension or resize.
    bool repaint();

    // The question the notice shows while the terminal is too small; empty
    // when none is asked.
    void setNoticeQuestion(std::string_view question);

    bool fits() const;

private:
    bool writeOut(const std::string& bytes);
    void showVision(Vision vision);

    struct ColorStrings {
        std::array<std::string, 16> text;
        std::array<std::string, 8> back;
    };

    TerminalOutput* output_ = nullptr;
    TerminalCodes codes_;  // the writer's, in the colours of the view on show
    std::array<ColorStrings, VisionKinds.size()> visionColors_{};  // each view's, in the order of VisionKinds
    Vision vision_ = Vision::normal;
    std::unique_ptr<UpdateWriter> writer_;
    ScreenImage wanted_{};  // what the editor last asked to show
    SizeNoticeText noticeText_;
    std::string noticeQuestion_;
    std::vector<std::string> noticeLineStarts_;  // while the notice shows
    int rows_ = ScreenRows;
    int columns_ = ScreenColumns;
};
