#include "driver/scheme_commands.h"

#include <fcntl.h>

#include <cerrno>

#include "config/config_file.h"
#include "driver/config_session.h"
#include "driver/outcome_messages.h"
#include "screen/contrast.h"
#include "screen/contrast_readout.h"

namespace {

// Reads the colour block for an export without asking for write access, so
// that a configuration on a read-only disk or share can be exported too.
// On failure `reason` is the system's error number, or 0 for none.
LoadResult readAttributes(FileSystem& files, const std::string& name, AttributeBytes& attributes, int& reason) {
    FileDescriptor file(files, files.open(name, O_RDONLY | O_NONBLOCK));
    struct stat status {};
    reason = 0;
    if (!file.valid() || files.fstat(file.get(), status) != 0) {
        reason = errno;
        return LoadResult::cannotOpen;
    }
    if (!S_ISREG(status.st_mode)) return LoadResult::cannotOpen;
    ConfigImage image{};
    const ssize_t got = readConfigImage(files, file.get(), image);
    if (got < 0) {
        reason = errno;
        return LoadResult::cannotRead;
    }
    if (static_cast<std::size_t>(got) < image.size()) return LoadResult::tooShort;
    attributes = imageAttributes(image);
    return LoadResult::loaded;
}

AttributeBytes attributesOf(const AreaColors& colors) {
    AttributeBytes attributes{};
    for (int area = 0; area < AreaCount; ++area)
        attributes[area] = areaAttribute(colors, area);
    return attributes;
}

// Each area's contrast, as the editor's readout gives it: "2.2:1 low".
AreaComments contrastComments(const AttributeBytes& attributes) {
    AreaComments comments;
    for (int area = 0; area < AreaCount; ++area) {
        const ColorPair pair = splitAttribute(attributes[area]);
        const double ratio = contrastRatio(pair.foreground, pair.background);
        comments[area] = contrastRatioText(ratio);
        if (const std::string_view warning = contrastWarning(ratio); !warning.empty())
            comments[area] += " " + std::string(warning);
    }
    return comments;
}

}  // namespace

int exportColors(FileSystem& files, const ConfigTarget& target, const PrintOutput& out, const PrintOutput& error) {
    const ConfigNames names = nameConfiguration(files, target);
    AttributeBytes attributes{};
    int reason = 0;
    const LoadResult read = readAttributes(files, names.file, attributes, reason);
    if (read != LoadResult::loaded) {
        error(loadErrorText(read, names.shownConfig, reason));
        return 1;
    }
    out(exportScheme(attributes, contrastComments(attributes)));
    return 0;
}

int importColors(FileSystem& files, const ConfigTarget& target, const SchemeAttributes& scheme,
                 const PrintOutput& out, const PrintOutput& error) {
    const ConfigNames names = nameConfiguration(files, target);
    ConfigFile config(files, names.file);
    AreaColors colors{};
    const ConfigStep loaded = loadConfiguration(config, colors, names);
    if (!loaded.ready) {
        error(loaded.exitText);
        return 1;
    }

    const AttributeBytes before = attributesOf(colors);
    int changed = 0;
    for (int area = 0; area < AreaCount; ++area) {
        if (!scheme[area] || *scheme[area] == before[area]) continue;
        setAreaAttribute(colors, area, *scheme[area]);
        ++changed;
    }
    // A scheme that changes nothing writes nothing, not even the backup.
    if (changed == 0) {
        config.closeStartUpFile();
        out(importChangedText(changed, names.shownConfig));
        return 0;
    }

    BackupOutcome backup = BackupOutcome::failed;
    const ConfigStep backedUp = backUpConfiguration(config, names, backup);
    if (!backedUp.ready) {
        error(backedUp.exitText);
        return 1;
    }
    const std::string failure = saveConfiguration(config, colors, names);
    if (!failure.empty()) {
        error(failure);
        return 1;
    }
    out(importChangedText(changed, names.shownConfig));
    return 0;
}
