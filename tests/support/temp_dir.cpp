/*
 * Gives tests a throwaway current folder and helpers for the files in it. The TempDir constructor
 * changes the working directory of the whole process, so relative names resolve there while it
 * lives, and nested ones must end in reverse order. A separate helper forks to run a body without
 * root's rights and hands back its exit status.
 */
#include "support/temp_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "config/area_table.h"
#include "config/builtin_schemes.h"
#include "config/config_image.h"

TempDir::TempDir() {
    char buffer[4096];
    previous_ = getcwd(buffer, sizeof buffer) ? buffer : "/";
    std::string pattern = (std::filesystem::temp_directory_path() / "palettemaster-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
    if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir");
}

TempDir::~TempDir() {
    if (chdir(previous_.c_str()) != 0) return;
    std::error_code ignored;
    // A test may have taken the owner's rights away; without them remove_all could not list or
    // empty the folder.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

Bytes readFile(const std::string& name) {
    Bytes bytes;
    const int fd = ::open(name.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot read " + name);
    std::uint8_t chunk[4096];
    ssize_t got;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    ::close(fd);
    return bytes;
}

// The mode given to open is cut by the umask and ignored for an existing file, so the closing
// chmod sets it exactly.
void writeFile(const std::string& name, const Bytes& bytes, mode_t mode) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0) throw std::runtime_error("cannot write " + name);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("short write " + name);
    ::close(fd);
    ::chmod(name.c_str(), mode);
}

bool fileExists(const std::string& name) {
    struct stat status {};
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    return ::lstat(name.c_str(), &status) == 0;
}

std::vector<std::string> directoryNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

Bytes arbitraryBytes(std::size_t count, std::uint32_t seed) {
    Bytes bytes(count);
    // Seed 0 starts from 1, since xorshift cannot leave a state of zero.
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::uint8_t& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<std::uint8_t>(state);
    }
    return bytes;
}

Bytes withDefaultColors(Bytes bytes) {
    if (bytes.size() < ConfigImageSize) throw std::length_error("shorter than a configuration");
    placeColors(bytes, DefaultScheme.colors);
    return bytes;
}

bool runUnprivileged(const std::string& folder, void (*body)(), int& exitStatus) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return false;
    const bool root = geteuid() == 0;
    // The folder must be reachable and writable for the unprivileged user.
    if (root) ::chmod(folder.c_str(), 0777);
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. Status
        // 254 is reserved for this failure, so a body must not exit with it.
        if (root && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) std::_Exit(254);
        body();
        // _Exit skips static destructors, so the child does not clean up what the parent still
        // uses.
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives 255, and the call still returns true.
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    return exitStatus != 254;
}

std::vector<int> loggedValues(const std::string& path) {
    std::ifstream log(path);
    std::vector<int> values;
    int value;
    while (log >> value) values.push_back(value);
    return values;
}
