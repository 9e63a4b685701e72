#pragma once
// File names on a case-sensitive file system. Files that came from DOS are
// usually spelled "123.CNF"; the editor finds the configuration in whatever
// letter case it has and names the backup to match it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/file_system.h"

constexpr std::string_view ConfigFileName = "123.cnf";
constexpr std::string_view BackupFileName = "123_cnf.bk1";

bool sameNameIgnoringCase(std::string_view left, std::string_view right);

// The names in the current directory that spell `wanted` in any letter case,
// with the exact lower-case spelling first when it is there.
std::vector<std::string> caseVariants(FileSystem& files, std::string_view wanted);

// The configuration's name as it exists here, if any spelling of it does.
std::optional<std::string> findConfigName(FileSystem& files);

// "123.CNF" gives "123_CNF.BK1", "123.cnf" gives "123_cnf.bk1".
std::string backupNameFor(std::string_view configName);
