/*
 * Walks the folder's entries once, asks stat about each, and keeps the names that lead to regular
 * files.
 */
#include "system/folder_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

std::optional<std::vector<std::string>> regularFilesIn(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return std::nullopt;
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    std::vector<std::string> names;
    // readdir gives null at the end and on an error alike, so errno is cleared before each call,
    // also of what a failed stat left.
    for (errno = 0; const dirent* entry = ::readdir(listing); errno = 0) {
        const std::string name = entry->d_name;
        struct stat status {};
        if (::stat((prefix + name).c_str(), &status) == 0 && S_ISREG(status.st_mode)) names.push_back(name);
    }
    const int reason = errno;
    ::closedir(listing);
    if (reason != 0) {
        errno = reason;
        return std::nullopt;
    }
    return names;
}
