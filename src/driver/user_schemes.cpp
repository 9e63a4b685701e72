/*
 * Locates the user's schemes folder and reads each scheme file in it into a UserScheme. A file
 * that fails is kept with its problem, so that a listing can say why, and its `attributes` stay
 * unset. readUserSchemes filters and sorts the names before any file is opened. The description is
 * found separately from parseScheme, by a scan of the same text.
 */
#include "driver/user_schemes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "config/ascii_case.h"
#include "config/builtin_schemes.h"
#include "config/config_names.h"
#include "driver/scheme_source.h"
#include "system/folder_files.h"

namespace {

constexpr std::string_view SchemesUnderDataHome = "palettemaster/schemes/";
constexpr std::string_view DataHomeUnderHome = ".local/share/";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// A null pointer and an empty string both count as not absolute.
bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// "/data" and "/data/" both give "/data/", so names can simply be appended.
std::string withSlash(std::string folder) { return folder.ends_with('/') ? folder : folder + "/"; }

bool isScheme(std::string_view name) { return !name.starts_with('.') && !name.ends_with('~'); }

bool hasBuiltinName(std::string_view name) {
    return std::any_of(BuiltinSchemes.begin(), BuiltinSchemes.end(),
                       [name](const BuiltinScheme& builtin) { return sameNameIgnoringCase(builtin.name, name); });
}

bool namesSomeArea(const SchemeAttributes& attributes) {
    return std::any_of(attributes.begin(), attributes.end(),
                       [](const std::optional<Attribute>& colors) { return colors.has_value(); });
}

std::string lowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = lowerAscii(c);
    return lower;
}

// The checks run in a fixed order and the first that fails sets the problem.
UserScheme readUserScheme(FileSystem& files, const std::string& folder, const std::string& name) {
    UserScheme scheme;
    scheme.name = name;
    scheme.file = folder + name;
    // Comes first, so a file with a built-in scheme's name is never opened and has no description.
    if (hasBuiltinName(name)) {
        scheme.problem = UserSchemeProblem::builtinName;
        return scheme;
    }
    const FileText read = readSchemeFile(files, scheme.file);
    const std::optional<std::string>& text = read.text;
    if (!text) {
        scheme.reason = read.reason;
        scheme.problem = scheme.reason == EFBIG ? UserSchemeProblem::tooLarge : UserSchemeProblem::unreadable;
        return scheme;
    }
    // Taken before the parse result is judged, so a file with a bad line still has its
    // description.
    scheme.description = schemeDescription(*text);
    scheme.parse = parseScheme(*text);
    if (scheme.parse.problem != SchemeProblem::none)
        scheme.problem = UserSchemeProblem::badLine;
    else if (!namesSomeArea(scheme.parse.attributes))
        scheme.problem = UserSchemeProblem::namesNoArea;
    else
        scheme.attributes = scheme.parse.attributes;
    return scheme;
}

}  // namespace

std::string userSchemesFolder(const char* dataHome, const char* home) {
    // A relative or unset `dataHome` falls through to `home`: null and "/home/me" give
    // "/home/me/.local/share/palettemaster/schemes/".
    if (isAbsolute(dataHome)) return withSlash(dataHome) + std::string(SchemesUnderDataHome);
    if (isAbsolute(home)) return withSlash(home) + std::string(DataHomeUnderHome) + std::string(SchemesUnderDataHome);
    return {};
}

std::string userSchemesFolder() { return userSchemesFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::vector<UserScheme> readUserSchemes(FileSystem& files, const std::string& folder) {
    if (folder.empty()) return {};
    std::optional<std::vector<std::string>> names = regularFilesIn(folder);
    // A folder that cannot be listed counts as one without schemes; no error is reported.
    if (!names) return {};
    std::erase_if(*names, [](const std::string& name) { return !isScheme(name); });
    // Names equal but for letter case are ordered by their exact bytes, "Dusk" before "dusk", so
    // the result does not depend on the order the folder gives.
    std::sort(names->begin(), names->end(), [](const std::string& left, const std::string& right) {
        const std::string lowerLeft = lowerName(left), lowerRight = lowerName(right);
        return lowerLeft != lowerRight ? lowerLeft < lowerRight : left < right;
    });
    std::vector<UserScheme> schemes;
    for (const std::string& name : *names) schemes.push_back(readUserScheme(files, folder, name));
    return schemes;
}

std::string schemeDescription(std::string_view text) {
    constexpr std::string_view Blanks = " \t\r";
    while (!text.empty()) {
        // Without a final newline, find gives npos, which min cuts to the text's length.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The same cut is needed for the step past the newline: for "# a", end is 3 and 3 bytes
        // are removed, not 4, which leaves the text empty and ends the loop.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.starts_with(ByteOrderMark)) line.remove_prefix(ByteOrderMark.size());
        const std::size_t start = line.find_first_not_of(Blanks);
        if (start == std::string_view::npos) continue;
        // The first line that is neither blank nor a comment ends the search, so comments below a
        // setting are not used.
        if (line[start] != '#') return {};
        line.remove_prefix(start + 1);
        const std::size_t first = line.find_first_not_of(Blanks);
        // A bare "#" says nothing, so the next line is tried.
        if (first == std::string_view::npos) continue;
        // Trims both ends: in "  Warm tones \r", first is 2 and the last non-blank is 11, so 10
        // characters are kept. A non-blank is known to exist here, so the second search cannot
        // fail.
        return std::string(line.substr(first, line.find_last_not_of(Blanks) - first + 1));
    }
    return {};
}
