#include "driver/config_session.h"

#include "driver/outcome_messages.h"
#include "system/process_signals.h"

namespace {

// The copy runs with termination signals held back and stops as soon as
// one is waiting; releasing the hold then lets it act. A signal that is
// ignored is dropped at the release and the copy is simply made again.
BackupResult backUpUnlessTerminated(const ConfigFile& config) {
    for (;;) {
        const SignalHold hold;
        const BackupResult result = config.ensureBackup(terminationPending);
        if (result.outcome != BackupOutcome::cancelled) return result;
    }
}

}  // namespace

ConfigStep loadConfiguration(ConfigFile& config, AreaColors& colors, const ConfigNames& names) {
    const LoadOutcome loaded = config.loadColors(colors);
    if (loaded.result != LoadResult::loaded) return {false, loadErrorText(loaded, names.shownConfig)};
    return {true, {}};
}

ConfigStep backUpConfiguration(ConfigFile& config, const ConfigNames& names, BackupOutcome& outcome) {
    const BackupResult result = backUpUnlessTerminated(config);
    outcome = result.outcome;
    config.closeStartUpFile();
    if (backupIsSafe(outcome)) return {true, {}};
    return {false, backupErrorText(result, names.shownConfig, names.shownBackup)};
}

ConfigStep startConfiguration(ConfigFile& config, AreaColors& colors, const ConfigNames& names,
                              BackupOutcome& outcome) {
    const ConfigStep loaded = loadConfiguration(config, colors, names);
    if (!loaded.ready) return loaded;
    return backUpConfiguration(config, names, outcome);
}

std::string saveConfiguration(const ConfigFile& config, const AreaColors& colors, const ConfigNames& names) {
    return saveErrorText(config.saveColors(colors), names.shownConfig, names.shownBackup);
}
