#pragma once
// The real terminal behind the text screen: owns the display and the key
// input, and the terminal's modes: raw input without echo, the alternate
// screen, mouse reporting, and what a crash writes to give them back.
// Terminfo serves the control strings and termios the modes; nothing keeps
// a copy of the terminal's screen, so memory does not grow with its size.
// Signals that arrive while input is awaited are acted on here when they
// only concern the terminal (suspend, resume, resize) and handed on as end
// requests when they ask the run to end; the process itself is never ended
// here.

#include <termios.h>

#include <string>
#include <string_view>

#include "screen/screen_device.h"
#include "screen/screen_image.h"
#include "screen/terminal/display.h"
#include "screen/terminal/key_input.h"
#include "screen/terminal/terminal_write.h"

class Terminal final : public ScreenDevice {
public:
    // `noticeText` gives the lines shown while the terminal is too small.
    explicit Terminal(SizeNoticeText noticeText);
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() override;

    // Takes over the terminal: alternate screen, no echo, cursor hidden,
    // mouse reporting on where the terminal has it.
    bool open() override;
    // Gives the terminal back exactly as it was, the signal handling too;
    // safe to call twice.
    void close() override;

    void present(const ScreenImage& screen) override;
    // Waits for a key press or mouse action. Ctrl-C, SIGTERM, SIGQUIT and
    // SIGHUP, and the terminal going away, come back as end requests; Ctrl-Z
    // gives the terminal back, suspends, and takes it over again on resume.
    // The time limit holds across the signals acted on meanwhile.
    InputEvent nextEvent(int timeoutMs) override;
    void setNoticeQuestion(std::string_view question) override { display_.setNoticeQuestion(question); }
    // Where terminfo gives eight colours, which show the bright half as bold.
    bool showsBrightAsBold() const override;

private:
    // Acts on the signals recorded during a wait; gives an end request when
    // one of them asks the run to end.
    bool actOnSignals(InputEvent& end);
    void suspend();
    void resize();
    void takeOver();
    void giveBack();
    void setProgramModes();
    void readSize();
    void setMouseReporting(bool on);
    void prepareCrashRestore();
    void send(std::string_view bytes);
    // The run is ending: what the terminal does not take at once is dropped.
    void endOutputWaits();

    bool active_ = false;
    bool shownOnce_ = false;
    bool mouseReporting_ = false;
    termios shellModes_{};  // the modes found, given back at the end
    bool haveModes_ = false;
    int rows_ = ScreenRows;
    int columns_ = ScreenColumns;
    TerminalOutput output_;
    Display display_;
    KeyInput input_;
};
