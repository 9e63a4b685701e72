#include "driver/scheme_commands.h"

#include "config/backup.h"
#include "config/config_file.h"
#include "driver/outcome_messages.h"

namespace {

struct LoadedConfig {
    std::string name;   // as opened here
    std::string shown;  // as messages name it
    ConfigImage image{};
    AreaColors colors{};
    LoadResult result = LoadResult::cannotOpen;
};

LoadedConfig loadConfig(FileSystem& files, const ConfigTarget& target) {
    LoadedConfig config;
    const std::optional<std::string> found =
        target.fileName.empty() ? findConfigName(files) : std::optional(target.fileName);
    config.name = found.value_or(std::string(ConfigFileName));
    config.shown = shownConfigName(target, found);
    config.result = loadColors(files, config.name, config.image, config.colors);
    return config;
}

AttributeBytes attributesOf(const AreaColors& colors) {
    AttributeBytes attributes{};
    for (int area = 0; area < AreaCount; ++area)
        attributes[area] = combineAttribute(colors.foreground[area], colors.background[area]);
    return attributes;
}

std::string changedText(int changed, const std::string& config) {
    if (changed == 0) return "No areas changed in " + config + "; nothing written\n";
    return std::to_string(changed) + (changed == 1 ? " area" : " areas") + " changed in " + config + "\n";
}

}  // namespace

int exportColors(FileSystem& files, const ConfigTarget& target, const PrintOutput& out, const PrintOutput& error) {
    const LoadedConfig config = loadConfig(files, target);
    if (config.result != LoadResult::loaded) {
        error(loadErrorText(config.result, config.shown));
        return 1;
    }
    out(exportScheme(attributesOf(config.colors)));
    return 0;
}

int importColors(FileSystem& files, const ConfigTarget& target, const SchemeAttributes& scheme,
                 const PrintOutput& out, const PrintOutput& error) {
    LoadedConfig config = loadConfig(files, target);
    if (config.result != LoadResult::loaded) {
        error(loadErrorText(config.result, config.shown));
        return 1;
    }

    const BackupOutcome backup = ensureBackup(files, config.name);
    const std::string shownBackup =
        target.shownFolder + findBackupName(files, config.name).value_or(backupNameFor(config.name));
    if (backup == BackupOutcome::failed) {
        error(backupError(shownBackup));
        return 1;
    }

    const AttributeBytes before = attributesOf(config.colors);
    int changed = 0;
    for (int area = 0; area < AreaCount; ++area) {
        if (!scheme[area] || *scheme[area] == before[area]) continue;
        const ColorPair pair = splitAttribute(*scheme[area]);
        config.colors.foreground[area] = pair.foreground;
        config.colors.background[area] = pair.background;
        ++changed;
    }
    if (changed > 0) {
        const SaveResult saved = saveColors(files, config.name, config.image, config.colors);
        if (saved != SaveResult::saved) {
            error(saveErrorText(saved, config.shown, shownBackup) + (saved == SaveResult::cannotOpen ? "\n" : ""));
            return 1;
        }
    }
    out(changedText(changed, config.shown));
    return 0;
}
