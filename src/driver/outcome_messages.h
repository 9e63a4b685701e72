#pragma once
// The texts for the outcomes of the configuration steps, shared by the
// editor and the command-line import so that both say the same thing about
// the same file.

#include <string>

#include "config/backup.h"
#include "config/config_file.h"
#include "driver/messages.h"

inline std::string loadErrorText(LoadResult result, const std::string& config) {
    switch (result) {
    case LoadResult::tooShort: return tooShortError(config);
    case LoadResult::cannotRead: return readError(config);
    case LoadResult::cannotOpen:
    case LoadResult::loaded: break;
    }
    return startOpenError(config);
}

// Empty when the save succeeded.
inline std::string saveErrorText(SaveResult result, const std::string& config, const std::string& backup) {
    switch (result) {
    case SaveResult::saved: break;
    case SaveResult::cannotOpen: return saveOpenError(config);
    case SaveResult::replaced: return replacedError(config);
    case SaveResult::tooShort: return tooShortError(config);
    case SaveResult::cannotRead: return readError(config);
    case SaveResult::cannotWrite: return writeError(config, backup);
    }
    return {};
}
