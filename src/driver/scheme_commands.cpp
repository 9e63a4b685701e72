/*
 * Runs the scheme commands on a configuration reached through a ConfigStore, with 0 for success
 * and 1 after an error has been printed. Export, dry run and picture read the colours through
 * configColors, while the import keeps one ConfigFile through load, comparison, backup and save,
 * in that order. Dry run and import both compare through withScheme and changes, so they count
 * alike.
 */
#include "driver/scheme_commands.h"

#include <algorithm>

#include "config/color_changes.h"
#include "config/config_file.h"
#include "driver/config_session.h"
#include "driver/outcome_messages.h"
#include "screen/contrast.h"
#include "screen/contrast_readout.h"
#include "screen/cp437_text.h"
#include "screen/editor_screen.h"
#include "screen/text_screen.h"

namespace {

// A screen that is only drawn, never shown or read from: for a picture of it.
class PictureDevice final : public ScreenDevice {
public:
    // Succeeds without touching a terminal, so a picture can be drawn where there is none.
    bool open() override { return true; }
    void close() override {}
    void present(const ScreenImage&) override {}
    InputEvent nextEvent(int) override { return InputEvent::endBy(0); }
    void setNoticeQuestion(std::string_view) override {}
};

// The colour block of the configuration `names` gives, read without write
// access, or nothing after its error has gone to `error`.
std::optional<AreaColors> configColors(ConfigStore& store, const ConfigNames& names, const PrintOutput& error) {
    // The file is read by names.file, but messages give names.shownConfig. Callers need print
    // nothing more when this returns no value.
    AreaColors colors{};
    const LoadOutcome read = readColorBlock(store, names.file, colors);
    if (read.result != LoadResult::loaded) {
        error(loadErrorText(read, names.shownConfig));
        return std::nullopt;
    }
    return colors;
}

// Each area's contrast, as the editor's readout gives it: "2.2:1 low".
AreaComments contrastComments(const AreaColors& colors) {
    // Comments are indexed by area just as the colours are, so exportScheme can pair the two.
    AreaComments comments;
    for (int area = 0; area < AreaCount; ++area)
        comments[area] = contrastFigures(contrastRatio(colors[area].foreground, colors[area].background));
    return comments;
}

}  // namespace

int exportColors(ConfigStore& store, const ConfigTarget& target, const PrintOutput& out, const PrintOutput& error) {
    // The temporary names live until configColors returns, and the colours come back by value, so
    // nothing here refers to them afterwards.
    const std::optional<AreaColors> colors = configColors(store, nameConfiguration(store, target), error);
    if (!colors) return 1;
    out(exportScheme(*colors, contrastComments(*colors)));
    return 0;
}

int listSchemes(const std::vector<UserScheme>& userSchemes, const PrintOutput& out) {
    // Schemes that cannot be used do not affect the status, which is 0 in every case.
    out(builtinSchemeList() + userSchemeList(userSchemes));
    return 0;
}

int dryRunColors(ConfigStore& store, const ConfigTarget& target, const SchemeSource& scheme, const PrintOutput& out,
                 const PrintOutput& error) {
    const ConfigNames names = nameConfiguration(store, target);
    const std::optional<AreaColors> configured = configColors(store, names, error);
    if (!configured) return 1;
    // Compares the configuration with itself after the scheme is laid over it, so an area set to
    // the colours it already has is not reported.
    const std::vector<ColorChange> changed = changes(*configured, withScheme(*configured, scheme.attributes));
    std::string report;
    for (const ColorChange& change : changed)
        report += dryRunChangeLine(schemeAreaName(change.area), attributeText(change.before), attributeText(change.after));
    // The lines and the count go out in one call. With no changes the report is empty and only the
    // count text, with 0, is printed.
    out(report + dryRunCountText(scheme.appliedName, static_cast<int>(changed.size()), names.shownConfig));
    return 0;
}

int importColors(ConfigStore& store, const ConfigTarget& target, const SchemeSource& scheme, const PrintOutput& out,
                 const PrintOutput& error) {
    const ConfigNames names = nameConfiguration(store, target);
    ConfigFile config(store, names.file);
    AreaColors colors{};
    const ConfigStep loaded = loadConfiguration(config, colors, names);
    if (!loaded.ready) {
        error(loaded.exitText);
        return 1;
    }

    const AreaColors applied = withScheme(colors, scheme.attributes);
    // Counted before `colors` is overwritten on the next line; afterwards the two sets would be
    // equal and the count 0.
    const int changed = static_cast<int>(changes(colors, applied).size());
    colors = applied;
    // A scheme that changes nothing writes nothing, not even the backup.
    if (changed == 0) {
        // This path skips both the backup and the save, so it does its own close before reporting.
        config.closeStartUpFile();
        out(importChangedText(scheme.appliedName, changed, names.shownConfig));
        return 0;
    }

    BackupOutcome backup = BackupOutcome::failed;
    const ConfigStep backedUp = backUpConfiguration(config, names, backup);
    // Without a usable backup the import stops here, before the configuration is written.
    if (!backedUp.ready) {
        error(backedUp.exitText);
        return 1;
    }
    // Printed before the save, so the user hears of a new backup even when the save then fails.
    // The text is empty if the backup was there already.
    out(importBackupLine(backup, names.shownBackup));
    // An empty string means the save succeeded; any other is the error to print.
    const std::string failure = saveConfiguration(config, colors, names);
    if (!failure.empty()) {
        error(failure);
        return 1;
    }
    out(importChangedText(scheme.appliedName, changed, names.shownConfig));
    return 0;
}

std::optional<SchemeScreen> schemeScreen(ConfigStore& store, const ConfigTarget& target,
                                         const std::optional<SchemeSource>& scheme, const PrintOutput& error,
                                         Vision vision) {
    AreaColors colors{};
    // False without a scheme or when even one area is unset. When true, the configuration is never
    // read, so the picture can be made even where there is none.
    const bool setsEveryArea =
        scheme && std::all_of(scheme->attributes.begin(), scheme->attributes.end(),
                              [](const std::optional<Attribute>& set) { return set.has_value(); });
    std::string statusLine;
    // The areas a scheme leaves out are shown in the configuration's colours.
    if (!setsEveryArea) {
        const ConfigNames names = nameConfiguration(store, target);
        const std::optional<AreaColors> configured = configColors(store, names, error);
        if (!configured) return std::nullopt;
        colors = *configured;
        statusLine = shownConfigStatusLine(names.shownConfig);
    }
    if (scheme) {
        colors = withScheme(colors, scheme->attributes);
        // Replaces the configuration's status line, even where the configuration supplied some of
        // the colours.
        statusLine = shownSchemeStatusLine(scheme->appliedName);
    }
    statusLine += shownVisionSuffix(vision);
    PictureDevice device;
    TextScreen screen(device);
    screen.setVision(vision);
    // Only the drawn line is converted to CP437 and cut; the returned title keeps the full UTF-8
    // text.
    drawEditorScreen(screen, colors, cp437FromUtf8(statusLine), 0);  // cut to the status line's room there
    // SchemeScreen holds its image by value, so it outlives the local screen and device.
    return SchemeScreen{screen.image(), statusLine};
}
