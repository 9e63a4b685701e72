#include "driver/config_session.h"

#include "config/backup.h"
#include "driver/messages.h"
#include "driver/process_signals.h"

namespace {

std::string_view loadErrorText(LoadResult result) {
    switch (result) {
    case LoadResult::tooShort: return TooShortError;
    case LoadResult::cannotRead: return ReadError;
    case LoadResult::cannotOpen:
    case LoadResult::loaded: break;
    }
    return StartOpenError;
}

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

ConfigStart startConfiguration(ConfigFile& config, AreaColors& colors) {
    const LoadResult loaded = config.loadColors(colors);
    if (loaded != LoadResult::loaded) return {false, BackupExistsStatus, loadErrorText(loaded)};

    const BackupOutcome outcome = backUpUnlessTerminated(config);
    config.closeStartUpFile();
    switch (outcome) {
    case BackupOutcome::existed: return {true, BackupExistsStatus, {}};
    case BackupOutcome::created: return {true, BackupCreatedStatus, {}};
    case BackupOutcome::failed:
    case BackupOutcome::cancelled: break;
    }
    return {false, BackupExistsStatus, BackupError};
}

std::string_view saveConfiguration(const ConfigFile& config, const AreaColors& colors) {
    switch (config.saveColors(colors)) {
    case SaveResult::saved: return {};
    case SaveResult::cannotOpen: return SaveOpenError;
    case SaveResult::replaced: return ReplacedError;
    case SaveResult::tooShort: return TooShortError;
    case SaveResult::cannotRead: return ReadError;
    case SaveResult::cannotWrite: break;
    }
    return WriteError;
}
