#pragma once
// The descriptors this process has open, read from /proc: where each leads
// and the flags it was opened with.

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

struct OpenDescriptor {
    int fd = -1;
    std::string target;  // the path it leads to, as the system names it
    unsigned long flags = 0;
    bool pathOnly() const { return (flags & O_PATH) != 0; }
};

inline std::vector<OpenDescriptor> openDescriptors() {
    std::vector<OpenDescriptor> open;
    for (const std::string& name : directoryNames("/proc/self/fd")) {
        if (name == "." || name == "..") continue;
        OpenDescriptor descriptor;
        descriptor.fd = std::stoi(name);
        char target[4096];
        const ssize_t length = ::readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target);
        if (length <= 0) continue;  // the listing's own descriptor, closed by now
        descriptor.target.assign(target, static_cast<std::size_t>(length));
        std::ifstream info("/proc/self/fdinfo/" + name);
        for (std::string line; std::getline(info, line);)
            if (line.starts_with("flags:")) descriptor.flags = std::stoul(line.substr(6), nullptr, 8);
        open.push_back(descriptor);
    }
    return open;
}

// The descriptors that lead to `path`.
inline std::vector<OpenDescriptor> descriptorsOf(const std::string& path) {
    std::vector<OpenDescriptor> found;
    for (const OpenDescriptor& descriptor : openDescriptors())
        if (descriptor.target == path) found.push_back(descriptor);
    return found;
}
