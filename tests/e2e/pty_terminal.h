#pragma once
// A command run in a pseudo-terminal of the test's own, as its session
// leader, for what tmux cannot do: a terminal that takes no output for a
// while, a hang-up the command itself receives, a wait status with the
// signal that ended it, the flags of the file description that the command
// shares with the test, a command that cannot open its terminal by name.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

// Who runs the command: the test's own user, or user nobody, for whom the
// terminal, made by the test as root, cannot be opened again by its name (as
// after `su`).
enum class PtyUser { own, unprivileged };

class PtyTerminal {
public:
    // Runs `command` with /bin/sh -c in `folder` (the shell `exec`s it, so
    // the process is the command itself) on an 80 x 25 terminal.
    PtyTerminal(const std::string& folder, const std::string& command, PtyUser user = PtyUser::own);
    // Whether a command can be run as user nobody here (the test runs as
    // root and there is such a user).
    static bool unprivilegedRunPossible();
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Sends `signal` to the command, checked to be this terminal's child
    // running `binary`; gives the empty string, or why nothing was sent.
    std::string signal(int signal, const std::string& binary) const;
    // Reads the output until it holds `needle` and then goes quiet for a
    // moment; false if it did not come within 10 s.
    bool readUntil(const std::string& needle);
    // Waits up to 10 s for output, then reads it until it goes quiet.
    std::string readChange();
    // Bytes typed into the terminal.
    void type(const std::string& bytes);
    // Whether the terminal's output is stopped (Ctrl-S with flow control on).
    bool outputStopped() const;
    // Bytes the command has read from any file so far.
    long bytesRead() const;
    // The terminal's local modes (ICANON, ECHO, ...) as they stand.
    unsigned localModes() const;
    // The file status flags (O_NONBLOCK, ...) of the description that the
    // command was given as its standard input, output and error; the test
    // holds it too, so they can be read after the command has ended.
    int sharedFlags() const;
    // How many descriptors the command holds on its terminal besides its
    // standard input, output and error: descriptions it opened by name.
    int ownDescriptions() const;
    // Gives the terminal a new size, which signals the command (SIGWINCH).
    void resize(int rows, int columns);
    // Reads whatever output is there, without waiting; whether there was any.
    bool readWaiting();
    // Closes the terminal: the command's session is hung up.
    void hangUp();
    // The wait status once the command has ended, or nothing within `wait`.
    std::optional<int> waitForEnd(std::chrono::milliseconds wait);

private:
    int openSide() const;
    std::string readOnce(std::chrono::milliseconds wait);

    pid_t pid_ = -1;
    int master_ = -1;
    int shared_ = -1;  // the command's side, as the command was given it
    std::string side_;  // the terminal's own name, as the command sees it
};
