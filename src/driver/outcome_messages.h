#pragma once
// The texts for the outcomes of the configuration steps, shared by the
// editor and the command-line import so that both say the same thing about
// the same file.

#include <string>

#include "config/config_store.h"
#include "config/config_file.h"
#include "driver/messages.h"

inline std::string loadErrorText(const LoadOutcome& outcome, const std::string& config) {
    switch (outcome.result) {
    case LoadResult::tooShort: return tooShortError(config);
    case LoadResult::cannotRead: return readError(config, outcome.reason);
    case LoadResult::cannotOpen:
    case LoadResult::loaded: break;
    }
    return startOpenError(config, outcome.reason);
}

// The status line for a backup the run can go on with.
inline std::string backupStatusText(BackupOutcome outcome, const std::string& backup) {
    switch (outcome) {
    case BackupOutcome::created: return backupCreatedStatus(backup);
    case BackupOutcome::replacedEmpty: return backupReplacedStatus(backup, true);
    case BackupOutcome::replacedShort: return backupReplacedStatus(backup, false);
    default: break;
    }
    return backupExistsStatus(backup);
}

// What --import and --set say before their summary when they made the
// backup; nothing when it was there already.
inline std::string importBackupLine(BackupOutcome outcome, const std::string& backup) {
    switch (outcome) {
    case BackupOutcome::created:
    case BackupOutcome::replacedEmpty:
    case BackupOutcome::replacedShort: return backupStatusText(outcome, backup) + "\n";
    default: break;
    }
    return {};
}

// Why the run cannot go on with the backup.
inline std::string backupErrorText(const BackupResult& result, const std::string& config, const std::string& backup) {
    if (result.outcome == BackupOutcome::changedMeanwhile) return changedWhileCopiedError(config, backup);
    if (result.outcome == BackupOutcome::nameTaken && result.holder != NameHolder::unreadable)
        return backupNameTakenError(backup, result.holder);
    return backupError(backup, result.reason);
}

// Empty when the save succeeded.
inline std::string saveErrorText(const SaveOutcome& outcome, const std::string& config, const std::string& backup) {
    const int reason = outcome.reason;
    switch (outcome.result) {
    case SaveResult::saved: break;
    case SaveResult::cannotOpen: return saveOpenError(config, reason);
    case SaveResult::replaced: return replacedError(config);
    case SaveResult::tooShort: return tooShortError(config);
    case SaveResult::changedDuringSave: return changedDuringSaveError(config, backup);
    case SaveResult::cannotRead: return readError(config, reason);
    case SaveResult::cannotWrite: return writeError(config, backup, reason);
    }
    return {};
}
