#include "driver/scheme_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "driver/scheme_catalog.h"
#include "driver/messages.h"
#include "system/read_all.h"

namespace {

constexpr std::string_view StandardInput = "-";

std::string schemeFileError(const std::string& scheme, int reason) {
    if (reason == EISDIR) return schemeFolderError(scheme);
    if (reason == EFBIG) return schemeTooLargeError(scheme);
    return schemeReadError(scheme, reason);
}

// Whether something has the name (or may, where it cannot be looked at),
// and whether that is a folder.
enum class Named { nothing, folder, other };
Named whatIsNamed(FileSystem& files, const std::string& name) {
    struct stat status {};
    if (files.stat(name, status) != 0) return errno == ENOENT ? Named::nothing : Named::other;
    return S_ISDIR(status.st_mode) ? Named::folder : Named::other;
}

std::optional<SchemeAttributes> parsed(const std::string& text, const std::string& shownName,
                                       const PrintOutput& error, bool fromInput = false) {
    const SchemeParse parse = parseScheme(text);
    if (parse.problem != SchemeProblem::none) {
        error(schemeLineError(shownName, parse));
        return std::nullopt;
    }
    for (const std::optional<Attribute>& colors : parse.attributes)
        if (colors) return parse.attributes;
    error(fromInput ? std::string(InputSchemeEmptyError) : schemeEmptyError(shownName));
    return std::nullopt;
}

// The SCHEME's bytes and how summaries name it.
std::optional<SchemeSource> readScheme(FileSystem& files, const std::string& scheme, const PrintOutput& error) {
    if (scheme == StandardInput) {
        const std::optional<std::string> text = readAll(STDIN_FILENO, LargestScheme);
        if (!text) {
            error(standardInputReadError(errno));
            return std::nullopt;
        }
        const std::optional<SchemeAttributes> attributes = parsed(*text, std::string(StandardInputName), error, true);
        if (!attributes) return std::nullopt;
        return SchemeSource{*attributes, std::string(StandardInputName)};
    }
    // A file of the name is the scheme; a folder does not hide a scheme's name.
    const Named named = whatIsNamed(files, scheme);
    if (named != Named::other) {
        const std::vector<UserScheme> userSchemes = readUserSchemes(files, userSchemesFolder());
        const SchemeLookup lookup = findScheme(scheme, userSchemes);
        if (lookup.builtin != nullptr)
            return SchemeSource{everyArea(lookup.builtin->colors), builtinSchemeName(lookup.builtin->name)};
        if (lookup.user != nullptr) {
            if (lookup.user->problem != UserSchemeProblem::none) {
                error(userSchemeError(*lookup.user));
                return std::nullopt;
            }
            return SchemeSource{lookup.user->attributes, userSchemeName(lookup.user->name)};
        }
        if (named == Named::nothing) {
            error(unknownSchemeError(scheme, lookup.suggestion));
            return std::nullopt;
        }
    }
    const FileText read = readSchemeFile(files, scheme);
    if (!read.text) {
        error(schemeFileError(scheme, read.reason));
        return std::nullopt;
    }
    const std::optional<SchemeAttributes> attributes = parsed(*read.text, scheme, error);
    if (!attributes) return std::nullopt;
    return SchemeSource{*attributes, scheme};
}

// One --set line over what is set so far.
bool applySetting(const std::string& setting, SchemeAttributes& attributes, const PrintOutput& error) {
    const SchemeParse parse = parseScheme(setting);
    if (parse.problem != SchemeProblem::none) {
        error(setLineError(setting, parse));
        return false;
    }
    bool setsSome = false;
    for (int area = 0; area < AreaCount; ++area) {
        if (!parse.attributes[area]) continue;
        attributes[area] = parse.attributes[area];
        setsSome = true;
    }
    if (!setsSome) error(setNothingError(setting));
    return setsSome;
}

}  // namespace

// The whole scheme file, or nothing when it cannot be read or is too large,
// with the reason (EISDIR for a folder, EFBIG for too large). It is opened
// and read as any reader does, waiting for a FIFO's writer to come and for
// a pipe's writer to finish.
FileText readSchemeFile(FileSystem& files, const std::string& name) {
    FileDescriptor file(files, files.open(name, O_RDONLY));
    if (!file.valid()) return {std::nullopt, errno};
    struct stat status {};
    if (files.fstat(file.get(), status) == 0 && S_ISDIR(status.st_mode)) return {std::nullopt, EISDIR};
    FileText read;
    read.text = readAll(file.get(), LargestScheme);
    if (!read.text) read.reason = errno;
    return read;
}

std::optional<SchemeSource> readSchemeSource(FileSystem& files, const std::optional<std::string>& scheme,
                                             const std::vector<std::string>& settings, const PrintOutput& error) {
    std::optional<SchemeSource> source = scheme ? readScheme(files, *scheme, error) : SchemeSource{};
    if (!source) return std::nullopt;
    for (const std::string& setting : settings)
        if (!applySetting(setting, source->attributes, error)) return std::nullopt;
    source->appliedName = appliedName(source->appliedName, !settings.empty());
    return source;
}

bool namesScheme(FileSystem& files, const std::string& name) {
    if (name == StandardInput) return true;
    struct stat status {};
    // A name that nothing has is read as a scheme's, so that a mistyped one
    // is told apart from the built-in names.
    if (files.stat(name, status) != 0) return errno == ENOENT;
    if (!S_ISREG(status.st_mode)) return false;
    const FileText read = readSchemeFile(files, name);
    if (!read.text) return false;
    const SchemeParse parse = parseScheme(*read.text);
    if (parse.problem != SchemeProblem::none) return false;
    for (const std::optional<Attribute>& colors : parse.attributes)
        if (colors) return true;
    return false;
}
