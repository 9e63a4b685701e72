#pragma once
// Signals for the processes a test started, and for no other. The suite
// runs as root on machines that do other work, where kill(-1) would end
// nearly every process and kill(0) the test's own group: so a signal goes
// only to a pid above 1 that is checked to be the child of the process that
// started it and to run the program meant, and the check and the signal
// hold the same process (a process descriptor, not a number that may be
// taken again in between). Where a check fails nothing is sent, and the
// caller gets a sentence that says why.

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace checked_signal_detail {

inline std::string procPath(pid_t pid, const char* entry) { return "/proc/" + std::to_string(pid) + "/" + entry; }

// A descriptor of the process `pid`, which names that process until it is
// closed whatever number the kernel gives out meanwhile; -1 where the
// kernel has none (the number alone is used then).
class ProcessHandle {
public:
    explicit ProcessHandle(pid_t pid) : pid_(pid) {
#ifdef SYS_pidfd_open
        fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        if (fd_ < 0 && errno != ENOSYS) gone_ = true;
#endif
    }
    ~ProcessHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    bool gone() const { return gone_; }
    int send(int signal) const {
#ifdef SYS_pidfd_send_signal
        if (fd_ >= 0) return static_cast<int>(::syscall(SYS_pidfd_send_signal, fd_, signal, nullptr, 0));
#endif
        return ::kill(pid_, signal);
    }

private:
    pid_t pid_;
    int fd_ = -1;
    bool gone_ = false;
};

}  // namespace checked_signal_detail

// The parent of `pid` as the kernel reports it, or -1 where there is no
// such process.
inline pid_t parentOf(pid_t pid) {
    std::ifstream stat(checked_signal_detail::procPath(pid, "stat"));
    std::string line;
    std::getline(stat, line);
    // The command name stands in parentheses and may hold either; the
    // state and the parent follow the last closing one.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return -1;
    std::istringstream rest(line.substr(nameEnd + 1));
    char state = 0;
    pid_t parent = -1;
    rest >> state >> parent;
    return rest ? parent : -1;
}

// Whether `pid` runs the program in the file `binary`: the same file,
// whatever path either is named by.
inline bool runsBinary(pid_t pid, const std::string& binary) {
    struct stat running {};
    struct stat wanted {};
    return ::stat(checked_signal_detail::procPath(pid, "exe").c_str(), &running) == 0 &&
           ::stat(binary.c_str(), &wanted) == 0 && running.st_dev == wanted.st_dev && running.st_ino == wanted.st_ino;
}

// The children of `parent` that run `binary`, found in /proc.
inline std::vector<pid_t> childrenRunning(pid_t parent, const std::string& binary) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (parentOf(pid) == parent && runsBinary(pid, binary)) found.push_back(pid);
    }
    return found;
}

// Why `pid` is not to be signalled by a test that expects it to be a child
// of `parent` running `binary`; empty when it may be.
inline std::string whyNotToSignal(pid_t pid, pid_t parent, const std::string& binary) {
    const std::string named = "pid " + std::to_string(pid);
    if (pid <= 1) return named + " stands for no single process that a test started";
    if (parent <= 1) return named + ": its expected parent, pid " + std::to_string(parent) + ", is no process a test knows";
    const pid_t actual = parentOf(pid);
    if (actual < 0) return named + " is no running process";
    if (actual != parent)
        return named + " is a child of pid " + std::to_string(actual) + ", not of pid " + std::to_string(parent);
    if (!runsBinary(pid, binary)) return named + " does not run " + binary;
    return {};
}

// Sends `signal` to `pid` once it is checked to be a child of `parent`
// running `binary`; gives the empty string, or why nothing was signalled.
inline std::string signalChecked(pid_t pid, int signal, pid_t parent, const std::string& binary) {
    const checked_signal_detail::ProcessHandle handle(pid > 1 ? pid : 0);
    std::string refusal = whyNotToSignal(pid, parent, binary);
    if (refusal.empty() && handle.gone()) refusal = "pid " + std::to_string(pid) + " ended before it was checked";
    if (!refusal.empty()) return refusal + ": nothing was signalled";
    if (handle.send(signal) != 0)
        return "pid " + std::to_string(pid) + " was not signalled: " + std::strerror(errno);
    return {};
}

// Ends a child that this process forked and has not yet waited for, waits
// for it and gives its wait status (-1: there was no such child). The
// wait's own answer proves the child is this process's and still unreaped,
// so no other process can carry its number; for any other pid (0, -1, 1, a
// child already reaped) nothing is sent. `pid` is cleared.
inline int endOwnChild(pid_t& pid) {
    const pid_t child = pid;
    pid = -1;
    if (child <= 1) return -1;
    int status = 0;
    const pid_t waited = ::waitpid(child, &status, WNOHANG);
    if (waited == child) return status;
    if (waited != 0) return -1;
    ::kill(child, SIGKILL);
    return ::waitpid(child, &status, 0) == child ? status : -1;
}
