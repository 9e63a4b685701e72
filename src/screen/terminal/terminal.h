#pragma once
// The real terminal behind the text screen: owns the display and the key
// input, and the terminal's modes: curses started and stopped, raw input,
// the alternate screen, the cursor and mouse reporting. Signals that arrive
// while input is awaited are acted on here when they only concern the
// terminal (suspend, resume, resize) and handed on as end requests when
// they ask the run to end; the process itself is never ended here.

#include <string_view>

#include "screen/screen_device.h"
#include "screen/screen_image.h"
#include "screen/terminal/display.h"
#include "screen/terminal/key_input.h"

enum class TerminalProblem { none, notATerminal, unknownType, noColors };

class Terminal final : public ScreenDevice {
public:
    // `noticeText` gives the lines shown while the terminal is too small.
    explicit Terminal(SizeNoticeText noticeText);
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() override;

    // Tells, without sending anything, whether the program can run here.
    static TerminalProblem check();

    // Takes over the terminal: alternate screen, no echo, cursor hidden,
    // mouse reporting on where the terminal has it.
    bool open() override;
    // Gives the terminal back exactly as it was; safe to call twice.
    void close() override;

    void present(const ScreenImage& screen) override;
    // Waits for a key value or mouse action. Ctrl-C, SIGTERM, SIGQUIT and
    // SIGHUP, and the terminal going away, come back as end requests; Ctrl-Z
    // gives the terminal back, suspends, and takes it over again on resume.
    InputEvent nextEvent() override;
    void setNoticeQuestion(std::string_view question) override { display_.setNoticeQuestion(question); }

private:
    // Acts on the signals recorded during a wait; gives an end request when
    // one of them asks the run to end.
    bool actOnSignals(InputEvent& end);
    void suspend();
    void resize();
    void setMouseReporting(bool on);
    void prepareCrashRestore();

    void* curses_ = nullptr;  // the curses screen, while active
    bool active_ = false;
    bool shownOnce_ = false;
    bool mouseReporting_ = false;
    Display display_;
    KeyInput input_;
};
