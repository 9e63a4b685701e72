#include "e2e/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <thread>

PtyTerminal::PtyTerminal(const std::string& folder, const std::string& command) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    std::array<char, 256> name{};
    pid_ = forkpty(&master_, name.data(), nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        const std::string line = "exec " + command;
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    side_ = name.data();
}

PtyTerminal::~PtyTerminal() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

std::string PtyTerminal::readOnce(std::chrono::milliseconds wait) {
    if (master_ < 0) return {};
    pollfd watched{master_, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(wait.count())) <= 0) return {};
    char buffer[65536];
    const ssize_t length = read(master_, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

std::string PtyTerminal::readChange() {
    std::string got = readOnce(std::chrono::seconds(10));
    for (std::string more; !got.empty() && !(more = readOnce(std::chrono::milliseconds(50))).empty();) got += more;
    return got;
}

bool PtyTerminal::readUntil(const std::string& needle) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.find(needle) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        got += readOnce(std::chrono::milliseconds(50));
    if (got.find(needle) == std::string::npos) return false;
    while (!readOnce(std::chrono::milliseconds(50)).empty()) {
    }
    return true;
}

void PtyTerminal::type(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("write to the terminal");
}

int PtyTerminal::openSide() const { return open(side_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }

// A terminal with its output stopped has no room to write.
bool PtyTerminal::outputStopped() const {
    const int side = openSide();
    if (side < 0) return false;
    pollfd watched{side, POLLOUT, 0};
    const bool stopped = poll(&watched, 1, 0) == 0;
    close(side);
    return stopped;
}

long PtyTerminal::bytesRead() const {
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    std::string key;
    long value = -1;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

unsigned PtyTerminal::localModes() const {
    const int side = openSide();
    termios modes{};
    const bool known = side >= 0 && tcgetattr(side, &modes) == 0;
    if (side >= 0) close(side);
    return known ? modes.c_lflag : 0;
}

void PtyTerminal::hangUp() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

std::optional<int> PtyTerminal::waitForEnd(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        // Output goes on being read, so that only a stop holds the command up.
        if (master_ >= 0) readOnce(std::chrono::milliseconds(2));
        else std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
