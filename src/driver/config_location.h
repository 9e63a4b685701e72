#pragma once
// Where the configuration named on the command line lives. A FOLDER means
// the 123.CNF in it, in any letter case; anything else is the FILE itself,
// whatever its name. The configuration's folder is kept as the user typed
// it, which is both the path the run reaches its files by (the current
// directory never changes) and how messages name it.

#include <optional>
#include <string>
#include <vector>

#include "config/config_names.h"
#include "system/file_system.h"

struct ConfigLocation {
    std::optional<ConfigTarget> target;  // empty when its folder cannot be reached
    std::string failedName;              // the configuration as messages name it then
    // When the folder holds 123.CNF in more than one letter case, which
    // one is meant is not guessed: these are all of them, as messages name
    // them, and `target` is empty.
    std::vector<std::string> ambiguousNames;
    int failureReason = 0;  // when its folder cannot be reached: the system's error number, or 0
};

// Whether the argument is a folder (or ends in "/", as a folder's name
// may), a file whose name ends in ".CNF" in any letter case, as a
// configuration's does, or a name that leads to nothing at all (which the
// open then reports).
bool namesConfiguration(FileSystem& files, const std::string& argument);

// Whether the argument, which nothing has as its name, is meant as a
// FOLDER: it ends in "/", or its name does not end in ".CNF" and is not
// `forced` to be a FILE.
bool namesMissingFolder(FileSystem& files, const std::string& argument, bool forced);

// Where the configuration named by `argument` (none: the current folder's)
// is, and that its folder can be reached.
ConfigLocation locateConfig(FileSystem& files, const std::optional<std::string>& argument);
