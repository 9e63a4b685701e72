#pragma once
// A real terminal for the end-to-end tests: a private tmux server with one
// 80 x 25 pane running a command, keys typed into it, and the screen read
// back with the colours of every cell. The server's socket is in a folder
// of its own, so no test reaches a tmux server of the user's, and the
// pane's shell is /bin/sh whatever $SHELL or the login shell is.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Marks a captured colour given as red, green and blue rather than by index.
constexpr int DirectColorFlag = 1 << 24;

struct CapturedCell {
    std::string glyph = " ";  // UTF-8
    int foreground = -1;      // -1: the terminal's default; a palette index; or DirectColorFlag | 0xRRGGBB
    int background = -1;
    bool bold = false;
    bool blink = false;
    // A cell past the last one written in its row, left by a clear or an
    // erase: tmux reports neither its glyph (a blank) nor its colours.
    bool erased = false;
    // Drawn in the terminal's alternate character set (the glyph is the
    // byte that was sent for it).
    bool alternate = false;
};

struct CapturedScreen {
    std::vector<std::vector<CapturedCell>> rows;
    // The text of a row, glyphs only, trailing blanks kept.
    std::string text(int row) const;
    const CapturedCell& at(int row, int column) const { return rows.at(row - 1).at(column - 1); }
    // Whether any row contains `needle`.
    bool contains(const std::string& needle) const;
};

// Rows shorter than `columns` are filled up with erased cells.
CapturedScreen parseCapture(const std::string& captured, int columns);

class TmuxSession {
public:
    // Runs `command` with /bin/sh in `folder`. The shell stays after the
    // command ends and prints "<<rc=N>>" with its exit status.
    TmuxSession(const std::string& folder, const std::string& command, int columns = 80, int rows = 25);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Keys by tmux's names ("Up", "F4", "M-d", "C-c", "Escape", "y").
    void sendKeys(const std::vector<std::string>& keys);
    // Raw bytes, as a terminal would send them.
    void sendBytes(const std::string& bytes);
    void resize(int columns, int rows);
    CapturedScreen capture() const;
    // A tmux format such as "#{alternate_on}" evaluated for the pane.
    std::string display(const std::string& format) const;
    // Sends `signal` to the command: the one child of the pane's shell,
    // checked to run `binary`. Gives the empty string, or why nothing was
    // signalled (the command has ended, never started, or runs another
    // program).
    std::string signalCommand(int signal, const std::string& binary) const;

    // Polls the screen until `ready` holds or `timeout` passes.
    bool waitFor(const std::function<bool(const CapturedScreen&)>& ready,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool waitForText(const std::string& needle,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Waits for the command to end and gives its exit status, or -1.
    int waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    std::string tmux(const std::string& arguments) const;

    std::string socket_;
    int columns_;
};

// The standard output of a /bin/sh command line.
std::string commandOutput(const std::string& command);

// Single quotes for /bin/sh.
std::string shellQuote(const std::string& text);
