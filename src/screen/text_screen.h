#pragma once
// The text screen and keyboard services everything draws and reads through:
// an 80 x 25 colour text screen with a text position and current colours,
// kept as a model that the device presents whenever input is awaited.

#include <string_view>

#include "screen/input_event.h"
#include "screen/screen_device.h"
#include "screen/screen_image.h"

class TextScreen {
public:
    explicit TextScreen(ScreenDevice& device) : device_(device) {}

    void setPosition(int row, int column);
    // One column per byte; a byte in column 80, or byte 0x0A, moves the
    // position to column 1 of the next row, and below row 25 the screen
    // scrolls up one row.
    void writeText(std::string_view text);
    // 0 to 15, the number's low four bits, and whether the text blinks:
    // every drawing sets its text colour, so blinking never outlasts the
    // drawing that asked for it.
    void setTextColor(int color, bool blink = false);
    // 0 to 7; the number's low three bits.
    void setBackColor(int color);
    int getTextColor() const { return textColor_; }
    int getBackColor() const { return backColor_; }
    void showCursor(bool on);
    // The colours shown as seen with `vision`, until set otherwise.
    void setVision(Vision vision) { image_.vision = vision; }
    // Every cell blank in the current colours; position and cursor at (1, 1).
    void clearScreen();
    // Presents the screen, then waits for the next input: a key press, a
    // mouse action or a request to end the run; or, after `timeoutMs` (0 or
    // more) with no input, a time-out.
    InputEvent readEvent(int timeoutMs = -1);
    // Shows the model as it now stands without waiting for anything.
    void present() { device_.present(image_); }
    // A question being asked, repeated by the device where the screen
    // cannot be seen; empty when the answer has come.
    void setNoticeQuestion(std::string_view question) { device_.setNoticeQuestion(question); }
    // Takes over the display, and gives it back.
    bool open() { return device_.open(); }
    void close() { device_.close(); }
    // Whether the bright colours show only as bold (see ScreenDevice).
    bool showsBrightAsBold() const { return device_.showsBrightAsBold(); }

    const ScreenImage& image() const { return image_; }

private:
    void nextRow();
    void scrollUp();
    Cell blankCell() const;

    ScreenDevice& device_;
    ScreenImage image_{};
    int row_ = 1;
    int column_ = 1;
    int textColor_ = 7;
    int backColor_ = 0;
    bool blink_ = false;
};

// How a colour number given to the screen shows.
int shownTextColor(int color);
int shownBackColor(int color);
