#pragma once
// File names on a case-sensitive file system. Files that came from DOS are
// usually spelled "123.CNF"; the editor finds the configuration in whatever
// letter case it has and names the backup to match it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_store.h"

constexpr std::string_view ConfigFileName = "123.cnf";
// How messages spell the configuration when no spelling of it exists.
constexpr std::string_view ShownConfigFileName = "123.CNF";

bool sameNameIgnoringCase(std::string_view left, std::string_view right);

// The names of a folder's files, `present`, that spell `wanted` in any
// letter case, with the exact spelling first when it is there.
std::vector<std::string> caseVariants(const std::vector<std::string>& present, std::string_view wanted);

// The configuration's name as it exists among `present`, if any spelling of it does.
std::optional<std::string> findConfigName(const std::vector<std::string>& present);

// The backup's name for a configuration of any name: the last dot becomes an
// underscore, then ".BK1", or ".bk1" when the name has no upper-case letter.
// "123.CNF" gives "123_CNF.BK1", "123.cnf" gives "123_cnf.bk1", "colours"
// gives "colours.bk1".
std::string backupNameFor(std::string_view configName);

// The names among a folder's `present` that can be the backup of
// `configName`: its backup's name exactly, and that name in another letter
// case where no other file there has a backup of that name in any letter
// case (so in a folder with "123.CNF", "123_CNF.BK1" and "123.cnf", the
// second is the first one's backup, never the third one's). The exact
// spelling comes first.
std::vector<std::string> backupNamesOf(const std::vector<std::string>& present, std::string_view configName);

// The backup as it exists among `present`, if it does; the spelling the
// backup step looks at first.
std::optional<std::string> findBackupName(const std::vector<std::string>& present, std::string_view configName);

// Which configuration a run uses and how its messages spell it: `fileName`
// has no folder in it; `shownFolder` is the folder as the user gave it (""
// or ending in "/"), which is also the path its store reaches it by.
struct ConfigTarget {
    std::string fileName;  // empty: 123.CNF in any letter case
    std::string shownFolder;
};

// The name that messages give the configuration found (or not) here.
std::string shownConfigName(const ConfigTarget& target, const std::optional<std::string>& found);

// The configuration a run uses: its name in its folder, and the
// configuration and backup as messages name them.
struct ConfigNames {
    std::string file;
    std::string backupFile;  // the backup's own name in its folder
    std::string backupFolder;  // that folder as messages show it
    std::string shownConfig;
    std::string shownBackup;
};

ConfigNames nameConfiguration(ConfigStore& store, const ConfigTarget& target);
