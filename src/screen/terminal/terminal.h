#pragma once
// The real terminal behind the text screen: shows the screen model in the
// alternate screen with the VGA colours and code page 437 shapes, and reads
// keys as a PC keyboard would give them. The only code that uses curses.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "screen/screen_device.h"
#include "screen/screen_image.h"
#include "screen/terminal/display.h"
#include "screen/terminal/key_decoder.h"

enum class TerminalProblem { none, notATerminal, unknownType, noColors };

class Terminal final : public ScreenDevice {
public:
    Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() override;

    // Tells, without sending anything, whether the program can run here.
    static TerminalProblem check();

    // Takes over the terminal: alternate screen, no echo, cursor hidden.
    bool open() override;
    // Gives the terminal back exactly as it was; safe to call twice.
    void close() override;

    // Presents `screen`, then waits for a key. Ctrl-C ends the program at
    // once (status 130), SIGTERM and SIGHUP end it by their signal, always
    // with the terminal given back first; Ctrl-Z suspends and resuming
    // repaints.
    int nextKey(const ScreenImage& screen) override;

private:
    // Acts on one recorded signal; false when none was left.
    bool handleSignal();
    void readMoreBytes(int timeoutMs);
    bool takeDecodedKey(bool complete);
    void loadTerminfoKeys();

    void* curses_ = nullptr;  // the curses screen, while active
    bool active_ = false;
    bool shownOnce_ = false;
    Display display_;
    KeyDecoder decoder_;
    std::string pendingBytes_;
    std::deque<std::uint8_t> pendingValues_;
};
