#pragma once
// The user's own colour schemes: the files of the schemes folder in the
// user's data folder, each named by its file name. They come after the
// built-in schemes, which keep their names: a file with a built-in
// scheme's name is listed with that as its error, as is one that cannot be
// read or read as a scheme.

#include <string>
#include <string_view>
#include <vector>

#include "config/color_scheme.h"
#include "system/file_system.h"

enum class UserSchemeProblem {
    none,
    unreadable,   // the system's reason in `reason`
    tooLarge,     // larger than any scheme
    badLine,      // the first line at fault in `parse`
    namesNoArea,  // empty, or only comments
    builtinName,  // a built-in scheme has its name, in some letter case
};

struct UserScheme {
    std::string name;         // the file's name
    std::string file;         // the folder and the name, as messages give it
    std::string description;  // its first comment line, or empty
    SchemeAttributes attributes{};
    UserSchemeProblem problem = UserSchemeProblem::none;
    int reason = 0;
    SchemeParse parse;
};

// The schemes folder, ending in "/": "palettemaster/schemes/" in
// `dataHome` (XDG_DATA_HOME) where that is an absolute path, else in
// `home`'s ".local/share"; empty when neither is an absolute path (a
// relative one would name a different folder wherever the program runs).
// Either may be null, for a variable that is not set.
std::string userSchemesFolder(const char* dataHome, const char* home);

// The schemes folder of this user, from the environment.
std::string userSchemesFolder();

// Each scheme in `folder`, in the order of their names in any letter case;
// none when `folder` is empty or does not exist. Hidden files (".name")
// and editors' backups ("name~") are no schemes.
std::vector<UserScheme> readUserSchemes(FileSystem& files, const std::string& folder);

// The first comment line of a scheme's text that says something, without
// its "#" and the blanks around it; empty when there is none before the
// first setting.
std::string schemeDescription(std::string_view text);
