/*
 * Runs a program on a pseudo-terminal and measures it from the parent, which keeps the master end
 * and the child's process number. Reading a burst, waiting for a text and waiting for the end all
 * go through one poll loop that stamps arrivals. CPU time must be asked for before peakMemoryKiB,
 * which reaps the child.
 */
#include "pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "support/checked_signal.h"

PtyProcess::PtyProcess(const std::string& program, const std::string& folder, int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        // The screen in UTF-8, whatever the machine's locale.
        setenv("LANG", "C.UTF-8", 1);
        // Either of these would override LANG.
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

PtyProcess::~PtyProcess() {
    endOwnChild(pid_);
    if (master_ >= 0) close(master_);
}

PtyProcess::Burst PtyProcess::readBurst(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    Burst burst{{}, Clock::now()};
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // The limit holds only until the first bytes; after that each read starts a new quiet
        // period, so with 40 ms of quiet and output every 30 ms the burst goes on past the limit.
        const auto wait = burst.bytes.empty() ? deadline - Clock::now() : std::chrono::nanoseconds(quiet);
        if (wait <= std::chrono::nanoseconds(0)) return burst;
        pollfd watched{master_, POLLIN, 0};
        // The cast drops fractions, so 0.4 ms left would poll for 0 ms; the extra one rounds up.
        const int ready = poll(&watched, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) + 1);
        if (ready <= 0) return burst;
        char buffer[65536];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) return burst;
        burst.bytes.append(buffer, static_cast<std::size_t>(got));
        burst.last = Clock::now();
    }
}

PtyProcess::Burst PtyProcess::readUntil(const std::string& needle, std::chrono::milliseconds quiet) {
    Burst total{{}, Clock::now()};
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // Searched in the whole total, as the text may be split between two bursts; on a timeout the
    // total comes back without it.
    while (total.bytes.find(needle) == std::string::npos && Clock::now() < deadline) {
        Burst burst = readBurst(quiet, std::chrono::seconds(1));
        if (burst.bytes.empty()) continue;
        total.bytes += burst.bytes;
        total.last = burst.last;
    }
    return total;
}

void PtyProcess::send(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("write to pty");
}

long long PtyProcess::cpuNanoseconds() const {
    std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
    long long onCpu = -1;
    schedstat >> onCpu;
    return onCpu;
}

long PtyProcess::peakMemoryKiB() {
    int status = 0;
    rusage usage{};
    // Keep draining output so the program never blocks on a full pty.
    for (;;) {
        const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
        if (done == pid_) break;
        readBurst(std::chrono::milliseconds(5), std::chrono::milliseconds(20));
    }
    // Once wait4 has reaped the child, the system may give its number to another process, so it is
    // forgotten.
    pid_ = -1;
    return usage.ru_maxrss;
}
