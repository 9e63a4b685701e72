#pragma once
// The colour scheme commands of the command line, run without a terminal on
// the configuration that `target` names in the current directory. Each
// prints its result through `out`, its error through `error`, and gives the
// exit status.

#include <string>

#include "config/color_scheme.h"
#include "config/config_names.h"
#include "system/file_system.h"
#include "driver/editor.h"

// Writes the scheme of the configuration; touches no file.
int exportColors(FileSystem& files, const ConfigTarget& target, const PrintOutput& out, const PrintOutput& error);

// Applies a scheme that has already been read in full: makes sure of the
// backup as the editor does, then saves the changed colours as the editor
// does, or writes nothing when no colour changes.
int importColors(FileSystem& files, const ConfigTarget& target, const SchemeAttributes& scheme,
                 const PrintOutput& out, const PrintOutput& error);
