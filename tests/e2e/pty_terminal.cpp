/*
 * Starts a shell command on a new pseudo-terminal and lets a test type, read, resize, hang up and
 * inspect it from outside. The parent keeps both ends: the master carries input and output, and
 * the command's side stays open so that its flags can be read. Reading goes through one
 * poll-and-read step, and what one call consumes no later call sees. State is taken from /proc by
 * process id or from the terminal opened afresh by name. Calls that use the process id belong
 * before waitForEnd has reported the end, because that reaps the child and forgets the id.
 */
#include "e2e/pty_terminal.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/checked_signal.h"

namespace {

// Turns the forked child into user nobody, without the test's groups.
bool becomeUnprivileged() {
    // The order matters: groups and group id are changed while the process is still root, since
    // after setuid it would no longer have the right to.
    const passwd* nobody = getpwnam("nobody");
    return nobody != nullptr && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 &&
           setuid(nobody->pw_uid) == 0;
}

}  // namespace

bool PtyTerminal::unprivilegedRunPossible() { return geteuid() == 0 && getpwnam("nobody") != nullptr; }

PtyTerminal::PtyTerminal(const std::string& folder, const std::string& command, PtyUser user) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    std::array<char, 256> name{};
    if (openpty(&master_, &shared_, name.data(), nullptr, &size) != 0) throw std::runtime_error("openpty");
    // Programs the test starts later must not inherit the master, or closing it in hangUp would
    // not be the last close and no hang-up would follow.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        ::close(master_);
        // A session of its own with the terminal as its controlling one, and
        // the same description as standard input, output and error.
        if (login_tty(shared_) != 0) _exit(127);
        if (user == PtyUser::unprivileged && !becomeUnprivileged()) _exit(126);
        // This runs after the change of user, so an unprivileged command needs a folder that
        // nobody can enter.
        if (chdir(folder.c_str()) != 0) _exit(127);
        // Because exec replaces the shell, pid_ is the command's own id. The command must begin
        // with a program; variables can be set through env.
        const std::string line = "exec " + command;
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    fcntl(shared_, F_SETFD, FD_CLOEXEC);
    side_ = name.data();
}

PtyTerminal::~PtyTerminal() {
    endOwnChild(pid_);
    if (master_ >= 0) close(master_);
    if (shared_ >= 0) close(shared_);
}

std::string PtyTerminal::signal(int signal, const std::string& binary) const {
    return signalChecked(pid_, signal, getpid(), binary);
}

// An empty result can mean silence, a closed terminal or an error alike. One call gives at most
// 65536 bytes.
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
    // Output comes in pieces, so reading goes on until 50 ms pass without any; if the first wait
    // gave nothing, the loop does not start.
    for (std::string more; !got.empty() && !(more = readOnce(std::chrono::milliseconds(50))).empty();) got += more;
    return got;
}

bool PtyTerminal::readUntil(const std::string& needle) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The search covers all the text gathered, as a needle can be split over two reads, "Sel" and
    // then "ected".
    while (got.find(needle) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        got += readOnce(std::chrono::milliseconds(50));
    if (got.find(needle) == std::string::npos) return false;
    // The rest of the output is dropped, so that a following readChange reports only what comes
    // later.
    while (!readOnce(std::chrono::milliseconds(50)).empty()) {
    }
    return true;
}

void PtyTerminal::type(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("write to the terminal");
}

// O_NOCTTY keeps the terminal from becoming the test's own controlling one. The new description
// has its own flags, so O_NONBLOCK here does not show in sharedFlags.
int PtyTerminal::openSide() const { return open(side_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }

// A terminal with its output stopped has no room to write.
bool PtyTerminal::outputStopped() const {
    const int side = openSide();
    if (side < 0) return false;
    pollfd watched{side, POLLOUT, 0};
    // With no waiting time, 0 means there is no room for output at this moment; an error counts as
    // not stopped.
    const bool stopped = poll(&watched, 1, 0) == 0;
    close(side);
    return stopped;
}

long PtyTerminal::bytesRead() const {
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    std::string key;
    long value = -1;
    // The file holds pairs such as "rchar: 4096", which gives 4096. If it cannot be read, the
    // result is -1.
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

unsigned PtyTerminal::localModes() const {
    const int side = openSide();
    termios modes{};
    const bool known = side >= 0 && tcgetattr(side, &modes) == 0;
    if (side >= 0) close(side);
    // 0 also stands for modes that could not be read.
    return known ? modes.c_lflag : 0;
}

// Status flags belong to the description, which fork shares, so a change the command makes on its
// standard input shows here.
int PtyTerminal::sharedFlags() const { return fcntl(shared_, F_GETFL); }

int PtyTerminal::ownDescriptions() const {
    const std::string folder = "/proc/" + std::to_string(pid_) + "/fd";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const int number = std::stoi(entry.path().filename().string());
        std::error_code error;
        // A descriptor can be closed between the listing and this look; the error then gives an
        // empty path, which does not match.
        if (number > 2 && std::filesystem::read_symlink(entry.path(), error) == side_) ++count;
    }
    return count;
}

void PtyTerminal::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
}

bool PtyTerminal::readWaiting() { return !readOnce(std::chrono::milliseconds(0)).empty(); }

// The command's side stays open, so sharedFlags still works afterwards, while reads give nothing
// and type throws.
void PtyTerminal::hangUp() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

// The end is checked before the deadline, so a wait of 0 still looks once. Output read meanwhile
// is dropped; a test that needs it must read it first.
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
