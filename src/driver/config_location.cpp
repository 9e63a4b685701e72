#include "driver/config_location.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

bool isFolder(FileSystem& files, const std::string& path) {
    struct stat status {};
    return files.stat(path, status) == 0 && S_ISDIR(status.st_mode);
}

bool endsInCnf(std::string_view name) {
    constexpr std::string_view Ending = ".cnf";
    return name.size() >= Ending.size() && sameNameIgnoringCase(name.substr(name.size() - Ending.size()), Ending);
}

std::string withSlash(const std::string& folder) { return folder.ends_with('/') ? folder : folder + "/"; }

ConfigLocation failed(std::string name, int reason) { return ConfigLocation{std::nullopt, std::move(name), {}, reason}; }

// Whether the names in `folder` (ending in "/") can be reached, as entering
// the folder would need; 0, or the system's error number.
int reachReason(FileSystem& files, const std::string& folder) {
    FileDescriptor reached(files, files.open(folder + ".", O_PATH | O_DIRECTORY));
    return reached.valid() ? 0 : errno;
}

// 123.CNF in the folder, unless it is there in more than one letter case.
ConfigLocation inFolder(FileSystem& files, const ConfigTarget& target) {
    const std::vector<std::string> variants = caseVariants(files.listDirectory(target.shownFolder), ConfigFileName);
    if (variants.size() < 2) return ConfigLocation{target, {}, {}};
    ConfigLocation ambiguous{std::nullopt, {}, {}};
    for (const std::string& name : variants) ambiguous.ambiguousNames.push_back(target.shownFolder + name);
    std::sort(ambiguous.ambiguousNames.begin(), ambiguous.ambiguousNames.end());
    return ambiguous;
}

}  // namespace

bool namesConfiguration(FileSystem& files, const std::string& argument) {
    if (isFolder(files, argument) || argument.ends_with('/')) return true;
    // A name that leads nowhere is no file to protect: the open error then
    // says what is wrong with it.
    struct stat status {};
    if (files.stat(argument, status) != 0 && errno == ENOENT) return true;
    return endsInCnf(argument);
}

bool namesMissingFolder(FileSystem& files, const std::string& argument, bool forced) {
    struct stat status {};
    if (argument.empty() || files.stat(argument, status) == 0 || errno != ENOENT) return false;
    return argument.ends_with('/') || (!forced && !endsInCnf(argument));
}

ConfigLocation locateConfig(FileSystem& files, const std::optional<std::string>& argument) {
    if (!argument) return inFolder(files, ConfigTarget{});
    const std::string& given = *argument;
    if (given.empty()) return ConfigLocation{std::nullopt, given, {}, ENOENT};

    if (isFolder(files, given)) {
        const ConfigTarget target{{}, withSlash(given)};
        if (const int reason = reachReason(files, target.shownFolder))
            return failed(target.shownFolder + std::string(ShownConfigFileName), reason);
        return inFolder(files, target);
    }

    const std::size_t slash = given.rfind('/');
    if (slash == std::string::npos) return ConfigLocation{ConfigTarget{given, {}}, {}, {}};
    const ConfigTarget target{given.substr(slash + 1), given.substr(0, slash + 1)};
    if (target.fileName.empty()) {
        // A name ending in "/" that is no folder: the system says why.
        struct stat status {};
        return failed(given, files.stat(given, status) != 0 ? errno : ENOTDIR);
    }
    if (const int reason = reachReason(files, target.shownFolder)) return failed(given, reason);
    return ConfigLocation{target, {}, {}};
}
