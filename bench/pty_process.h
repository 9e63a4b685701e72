#pragma once
// A program running in a pseudo-terminal of its own, 80 x 25 unless asked
// otherwise, with every byte it writes timestamped as it arrives.

#include <sys/types.h>

#include <chrono>
#include <string>

using Clock = std::chrono::steady_clock;

class PtyProcess {
public:
    PtyProcess(const std::string& program, const std::string& folder, int rows = 25, int columns = 80);
    ~PtyProcess();

    Clock::time_point started() const { return started_; }
    pid_t pid() const { return pid_; }

    // Reads until the program has been quiet for `quiet`; gives the bytes
    // and the arrival time of the last one.
    struct Burst {
        std::string bytes;
        Clock::time_point last;
    };
    Burst readBurst(std::chrono::milliseconds quiet, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Reads until `needle` has arrived and the output has gone quiet.
    Burst readUntil(const std::string& needle, std::chrono::milliseconds quiet);
    void send(const std::string& bytes);
    // Nanoseconds the program has spent on a CPU so far.
    long long cpuNanoseconds() const;
    // Waits for the end; gives the peak resident memory in KiB.
    long peakMemoryKiB();

private:
    pid_t pid_ = -1;
    int master_ = -1;
    Clock::time_point started_;
};
