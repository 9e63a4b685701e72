#pragma once
// The device behind the text screen: where the screen model is shown and
// input comes from. Showing and reading are separate steps; the text
// screen presents its model before every read, so what the user answers is
// always what is on view.

#include <string_view>

#include "screen/input_event.h"
#include "screen/screen_image.h"

class ScreenDevice {
public:
    virtual ~ScreenDevice() = default;
    // Takes over the display; false when it cannot.
    virtual bool open() = 0;
    // Gives the display back as it was before `open`.
    virtual void close() = 0;
    // Shows `screen` as it now stands.
    virtual void present(const ScreenImage& screen) = 0;
    // Waits for the next input: one event for each key, whole. With a
    // `timeoutMs` of 0 or more, a wait that long with no input ends with a
    // time-out event; -1 waits as long as it takes.
    virtual InputEvent nextEvent(int timeoutMs) = 0;
    // A question being asked on the screen, which the device repeats
    // wherever the screen itself cannot be seen; empty when none is asked.
    virtual void setNoticeQuestion(std::string_view question) = 0;
    // Whether the display shows the bright colours only as bold forms of
    // the first eight, so the colours on view are approximate; known once
    // the display is taken over.
    virtual bool showsBrightAsBold() const { return false; }
};
