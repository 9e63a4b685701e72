#include "driver/scheme_commands.h"

#include <fcntl.h>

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

// The configuration's name here and as messages give it.
void nameConfig(FileSystem& files, const ConfigTarget& target, std::string& name, std::string& shown) {
    const std::optional<std::string> found =
        target.fileName.empty() ? findConfigName(files) : std::optional(target.fileName);
    name = found.value_or(std::string(ConfigFileName));
    shown = shownConfigName(target, found);
}

LoadedConfig loadConfig(FileSystem& files, const ConfigTarget& target) {
    LoadedConfig config;
    nameConfig(files, target, config.name, config.shown);
    config.result = loadColors(files, config.name, config.image, config.colors);
    return config;
}

// Reads the colour block for an export without asking for write access, so
// that a configuration on a read-only disk or share can be exported too.
LoadResult readAttributes(FileSystem& files, const std::string& name, AttributeBytes& attributes) {
    FileDescriptor file(files, files.open(name, O_RDONLY | O_NONBLOCK));
    struct stat status {};
    if (!file.valid() || files.fstat(file.get(), status) != 0 || !S_ISREG(status.st_mode))
        return LoadResult::cannotOpen;
    ConfigImage image{};
    std::size_t done = 0;
    while (done < image.size()) {
        const ssize_t got = files.read(file.get(), image.data() + done, image.size() - done);
        if (got < 0) return LoadResult::cannotRead;
        if (got == 0) return LoadResult::tooShort;
        done += static_cast<std::size_t>(got);
    }
    for (int area = 0; area < AreaCount; ++area) attributes[area] = image[AreaTable[area].attributeOffset];
    return LoadResult::loaded;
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
    std::string name, shown;
    nameConfig(files, target, name, shown);
    AttributeBytes attributes{};
    const LoadResult read = readAttributes(files, name, attributes);
    if (read != LoadResult::loaded) {
        error(loadErrorText(read, shown));
        return 1;
    }
    out(exportScheme(attributes));
    return 0;
}

int importColors(FileSystem& files, const ConfigTarget& target, const SchemeAttributes& scheme,
                 const PrintOutput& out, const PrintOutput& error) {
    LoadedConfig config = loadConfig(files, target);
    if (config.result != LoadResult::loaded) {
        error(loadErrorText(config.result, config.shown));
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
    // A scheme that changes nothing writes nothing, not even the backup.
    if (changed == 0) {
        out(changedText(changed, config.shown));
        return 0;
    }

    const BackupOutcome backup = ensureBackup(files, config.name);
    const std::string shownBackup =
        target.shownFolder + findBackupName(files, config.name).value_or(backupNameFor(config.name));
    if (backup == BackupOutcome::failed) {
        error(backupError(shownBackup));
        return 1;
    }
    const SaveResult saved = saveColors(files, config.name, config.image, config.colors);
    if (saved != SaveResult::saved) {
        // The editor's save error has no line end of its own; here it ends a line.
        error(saveErrorText(saved, config.shown, shownBackup) + (saved == SaveResult::cannotOpen ? "\n" : ""));
        return 1;
    }
    out(changedText(changed, config.shown));
    return 0;
}
