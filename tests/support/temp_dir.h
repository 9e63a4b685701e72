#pragma once
// A fresh folder for one test, made the current directory for its lifetime,
// with small helpers for the files in it.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

Bytes readFile(const std::string& name);
void writeFile(const std::string& name, const Bytes& bytes, mode_t mode = 0644);
bool fileExists(const std::string& name);
std::vector<std::string> directoryNames(const std::string& folder = ".");
// The whitespace-separated numbers a program logged to `path`.
std::vector<int> loggedValues(const std::string& path);
// Bytes 0 to count-1 from a fixed pseudo-random sequence.
Bytes arbitraryBytes(std::size_t count, std::uint32_t seed = 1);
// `bytes` with the 22 colour bytes of a configuration at the areas' defaults.
Bytes withDefaultColors(Bytes bytes);
// Runs `body` in a child process as an unprivileged user; gives false when
// privileges cannot be dropped (the caller then skips).
bool runUnprivileged(const std::string& folder, void (*body)(), int& exitStatus);
