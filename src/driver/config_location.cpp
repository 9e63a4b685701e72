#include "driver/config_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string withSlash(const std::string& folder) { return folder.ends_with('/') ? folder : folder + "/"; }

// Called right after the step that failed, whose error number it keeps.
ConfigLocation failed(std::string name) { return ConfigLocation{std::nullopt, std::move(name), {}, errno}; }

// 123.CNF in the folder just entered, unless it is there in more than one
// letter case.
ConfigLocation inFolder(const ConfigTarget& target) {
    const std::vector<std::string> variants = caseVariants(systemFileSystem(), ConfigFileName);
    if (variants.size() < 2) return ConfigLocation{target, {}, {}};
    ConfigLocation ambiguous{std::nullopt, {}, {}};
    for (const std::string& name : variants) ambiguous.ambiguousNames.push_back(target.shownFolder + name);
    std::sort(ambiguous.ambiguousNames.begin(), ambiguous.ambiguousNames.end());
    return ambiguous;
}

}  // namespace

bool namesConfiguration(const std::string& argument) {
    if (isFolder(argument) || argument.ends_with('/')) return true;
    // A name that leads nowhere is no file to protect: the open error then
    // says what is wrong with it.
    struct stat status {};
    if (::stat(argument.c_str(), &status) != 0 && errno == ENOENT) return true;
    constexpr std::string_view Ending = ".cnf";
    return argument.size() >= Ending.size() &&
           sameNameIgnoringCase(std::string_view(argument).substr(argument.size() - Ending.size()), Ending);
}

ConfigLocation enterConfigLocation(const std::optional<std::string>& argument) {
    if (!argument) return inFolder(ConfigTarget{});
    const std::string& given = *argument;
    if (given.empty()) return ConfigLocation{std::nullopt, given, {}, ENOENT};

    if (isFolder(given)) {
        const ConfigTarget target{{}, withSlash(given)};
        if (::chdir(given.c_str()) != 0) return failed(target.shownFolder + std::string(ShownConfigFileName));
        return inFolder(target);
    }

    const std::size_t slash = given.rfind('/');
    if (slash == std::string::npos) return ConfigLocation{ConfigTarget{given, {}}, {}, {}};
    const ConfigTarget target{given.substr(slash + 1), given.substr(0, slash + 1)};
    const std::string folder = slash == 0 ? "/" : given.substr(0, slash);
    if (target.fileName.empty()) {
        // A name ending in "/" that is no folder: the system says why.
        struct stat status {};
        ::stat(given.c_str(), &status);
        return failed(given);
    }
    if (::chdir(folder.c_str()) != 0) return failed(given);
    return ConfigLocation{target, {}, {}};
}
