#pragma once
// A screen device that answers reads from a script and remembers the screen
// as it stood at each read. When the script runs out it answers Esc and y,
// which ends any editor run. A time-out in the script stands for time
// passing with no input: it is given as it comes, whatever time limit the
// read had, so that a script reads the same with or without one.

#include <deque>
#include <string>
#include <vector>

#include "screen/screen_device.h"

class ScriptedDevice : public ScreenDevice {
public:
    // `brightAsBold`: the device stands for a terminal of eight colours.
    explicit ScriptedDevice(std::vector<InputEvent> events = {}, bool opens = true, bool brightAsBold = false)
        : events_(events.begin(), events.end()), opens_(opens), brightAsBold_(brightAsBold) {}

    bool open() override {
        ++opened;
        return opens_;
    }
    void close() override {
        ++closed;
        shownAtClose = presented;
    }
    void present(const ScreenImage& screen) override {
        presented = screen;
        ++presentCount;
    }
    InputEvent nextEvent(int timeoutMs) override {
        timeLimits.push_back(timeoutMs);
        shown.push_back(presented);
        questions.push_back(question);
        if (events_.empty()) {
            exhausted = true;
            events_ = {InputEvent::key(keyPress(Key::escape)), InputEvent::key(characterKey('y'))};
        }
        const InputEvent event = events_.front();
        events_.pop_front();
        return event;
    }
    void setNoticeQuestion(std::string_view text) override { question = text; }
    bool showsBrightAsBold() const override { return brightAsBold_; }

    std::vector<ScreenImage> shown;       // the screen presented before each read
    std::vector<std::string> questions;   // the notice question in force at each read
    std::vector<int> timeLimits;          // the time limit of each read, -1 for none
    ScreenImage presented{};
    ScreenImage shownAtClose{};  // what was on view when the display was given back
    std::string question;
    int presentCount = 0;
    int opened = 0;
    int closed = 0;
    bool exhausted = false;

private:
    std::deque<InputEvent> events_;
    bool opens_ = true;
    bool brightAsBold_ = false;
};
