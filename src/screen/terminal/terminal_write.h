#pragma once
// Writing to the terminal without ever blocking with the signals held
// back: while the terminal takes no output (a reader that stalls, output
// stopped with Ctrl-S), the wait for it lets the handled signals through,
// as the wait for keys does, so a request to end acts at once instead of
// when the output drains. The flags of a file description that the shell
// shares are never changed.

#include <string_view>

enum class OutputWrite { done, endRequested, failed };

class TerminalOutput {
public:
    TerminalOutput() = default;
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;
    ~TerminalOutput() { close(); }

    // Writes to the terminal that `fd` leads to through a file description
    // of its own that never blocks, where the terminal can be opened again
    // by name; otherwise through `fd` itself, blocking, with the handled
    // signals let through during each write to cut it short.
    void open(int fd);
    void close();

    // Writes all of `bytes`, waiting for the terminal to take them until a
    // signal that asks the run to end arrives (then the rest is dropped) or
    // the terminal is gone. Once `stopWaiting` was called it waits no more:
    // what the terminal takes at once goes, the rest is dropped.
    OutputWrite write(std::string_view bytes);
    void stopWaiting() { waiting_ = false; }
    // Whether a write since `open` was cut short by a request to end.
    bool cutShort() const { return cutShort_; }
    // Drops what was written and the terminal has not taken yet.
    void discardUntaken();

    // The descriptor written to; -1 while closed.
    int fd() const { return fd_; }

private:
    OutputWrite writeOwn(std::string_view bytes);
    OutputWrite writeShared(std::string_view bytes);
    OutputWrite writeSome(std::string_view& bytes);
    OutputWrite writeWhatIsTakenNow(std::string_view bytes);

    int fd_ = -1;
    bool ownDescriptor_ = false;
    bool waiting_ = true;
    bool cutShort_ = false;
};
