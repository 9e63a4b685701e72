#pragma once
// Which file a name or a descriptor led to: the same device and inode is
// the same file, whatever name or link reached it.

#include <sys/stat.h>
#include <sys/types.h>

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

inline FileIdentity identityOf(const struct stat& status) { return {status.st_dev, status.st_ino}; }
