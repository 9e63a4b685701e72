/*
 * Matches file names without regard to ASCII letter case and derives the backup's name from the
 * configuration's. Each search filters a folder listing into an ordered list whose front is the
 * preferred spelling. `nameConfiguration` ties this together: it settles the configuration's name
 * first, because the store's backup place and then the backup's name depend on it.
 */
#include "config/config_names.h"

#include <algorithm>

#include "config/ascii_case.h"

bool sameNameIgnoringCase(std::string_view left, std::string_view right) {
    // Equal lengths must be established first, as `std::equal` is given no end for `right`.
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

std::vector<std::string> caseVariants(const std::vector<std::string>& present, std::string_view wanted) {
    std::vector<std::string> variants;
    for (const std::string& name : present)
        if (sameNameIgnoringCase(name, wanted)) variants.push_back(name);
    // Exact spelling first, then the others in a stable order.
    std::sort(variants.begin(), variants.end(), [wanted](const std::string& a, const std::string& b) {
        // For "123.cnf" the order can be "123.cnf", "123.CNF", "123.Cnf": after the exact match,
        // upper case sorts before lower case.
        const bool aExact = a == wanted;
        const bool bExact = b == wanted;
        if (aExact != bExact) return aExact;
        return a < b;
    });
    return variants;
}

std::optional<std::string> findConfigName(const std::vector<std::string>& present) {
    std::vector<std::string> variants = caseVariants(present, ConfigFileName);
    if (variants.empty()) return std::nullopt;
    return variants.front();
}

std::string backupNameFor(std::string_view configName) {
    std::string name(configName);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name[dot] = '_';
    // Tested before the suffix is added, so only the configuration's own letters decide; digits
    // count as not upper case.
    const bool upper = std::any_of(name.begin(), name.end(), isUpperAscii);
    name += upper ? ".BK1" : ".bk1";
    return name;
}

std::vector<std::string> backupNamesOf(const std::vector<std::string>& present, std::string_view configName) {
    const std::string exact = backupNameFor(configName);
    // Compares derived names, so files that are not case variants can still compete: "123.CNF" and
    // "123_cnf" both lead to a spelling of "123_cnf.bk1".
    const auto ownedElsewhere = [&](const std::string& backup) {
        return std::any_of(present.begin(), present.end(), [&](const std::string& other) {
            return other != configName && sameNameIgnoringCase(backupNameFor(other), backup);
        });
    };
    std::vector<std::string> names = caseVariants(present, exact);
    // The exact spelling stays even when another file's backup name also matches it.
    std::erase_if(names, [&](const std::string& name) { return name != exact && ownedElsewhere(name); });
    return names;
}

std::optional<std::string> findBackupName(const std::vector<std::string>& present, std::string_view configName) {
    std::vector<std::string> variants = backupNamesOf(present, configName);
    if (variants.empty()) return std::nullopt;
    return variants.front();
}

std::string shownConfigName(const ConfigTarget& target, const std::optional<std::string>& found) {
    if (!target.fileName.empty()) return target.shownFolder + target.fileName;
    return target.shownFolder + found.value_or(std::string(ShownConfigFileName));
}

ConfigNames nameConfiguration(ConfigStore& store, const ConfigTarget& target) {
    const std::vector<std::string> present = store.folderNames();
    // A file name given by the target is used as it stands, without looking for it in the listing.
    const std::optional<std::string> found =
        target.fileName.empty() ? findConfigName(present) : std::optional(target.fileName);
    ConfigNames names;
    names.file = found.value_or(std::string(ConfigFileName));
    const BackupLocation backup = store.backupPlace(names.file, target.shownFolder);
    // Built from `namedFrom` rather than `names.file`, since a store may name the backup after
    // something else.
    names.backupFile = findBackupName(backup.present, backup.namedFrom).value_or(backupNameFor(backup.namedFrom));
    names.shownConfig = shownConfigName(target, found);
    names.backupFolder = backup.shownFolder;
    names.shownBackup = backup.shownFolder + names.backupFile;
    return names;
}
