#include "driver/config_session.h"

#include <cerrno>

#include "driver/outcome_messages.h"
#include "system/process_signals.h"

namespace {

// The copy runs with termination signals held back and stops as soon as
// one is waiting; releasing the hold then lets it act. A signal that is
// ignored is dropped at the release and the copy is simply made again.
BackupOutcome backUpUnlessTerminated(const ConfigFile& config) {
    for (;;) {
        const SignalHold hold;
        const BackupOutcome outcome = ensureBackup(config, terminationPending);
        if (outcome != BackupOutcome::cancelled) return outcome;
    }
}

}  // namespace

ConfigStep loadConfiguration(ConfigFile& config, AreaColors& colors, const ConfigNames& names) {
    const LoadResult loaded = config.loadColors(colors);
    if (loaded != LoadResult::loaded)
        return {false, loadErrorText(loaded, names.shownConfig, config.failureReason())};
    return {true, {}};
}

ConfigStep backUpConfiguration(ConfigFile& config, const ConfigNames& names, BackupOutcome& outcome) {
    // A failed copy leaves the system's reason for its last failed step.
    errno = 0;
    outcome = backUpUnlessTerminated(config);
    const int reason = errno;
    config.closeStartUpFile();
    if (backupIsSafe(outcome)) return {true, {}};
    return {false, backupErrorText(outcome, names.shownConfig, names.shownBackup, reason)};
}

ConfigStep startConfiguration(ConfigFile& config, AreaColors& colors, const ConfigNames& names,
                              BackupOutcome& outcome) {
    const ConfigStep loaded = loadConfiguration(config, colors, names);
    if (!loaded.ready) return loaded;
    return backUpConfiguration(config, names, outcome);
}

std::string saveConfiguration(const ConfigFile& config, const AreaColors& colors, const ConfigNames& names) {
    const SaveResult saved = config.saveColors(colors);
    return saveErrorText(saved, names.shownConfig, names.shownBackup, config.failureReason());
}
