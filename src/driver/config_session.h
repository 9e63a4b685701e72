#pragma once
// The configuration's start and save as every command that changes it runs
// them, once its name is settled: load the colours, make sure the backup
// exists (with termination signals held back around the copy), and at the
// end write the changed colours back. Each step gives the text the caller prints when the
// run cannot go on, naming the files as the user knows them; the caller
// alone prints it and ends the run.

#include <optional>
#include <string>

#include "config/area_colors.h"
#include "config/config_file.h"
#include "config/config_names.h"
#include "config/config_store.h"

struct ConfigStep {
    bool ready = false;
    std::string exitText;  // when not ready: why, as printed at exit
};

// Loads `colors`; on success the file stays open for the backup.
ConfigStep loadConfiguration(ConfigFile& config, AreaColors& colors, const ConfigNames& names);

// Makes sure of the backup, copied from the file the load opened, and
// closes that file. Termination signals are held back during the copy; one
// that arrives stops it, the partial copy is removed, and the signal then
// acts as it would have: at start-up, before the terminal installs its
// handlers, that ends the process. An ignored one just has the copy made
// again.
ConfigStep backUpConfiguration(ConfigFile& config, const ConfigNames& names, BackupOutcome& outcome);

// Both of the above, as the editor starts: the colours loaded and the
// backup made sure of, or the text that ends the run.
ConfigStep startConfiguration(ConfigFile& config, AreaColors& colors, const ConfigNames& names,
                              BackupOutcome& outcome);

// Writes `colors` into `config`; gives the exit text of a failure, or an
// empty text when the colours are saved.
std::string saveConfiguration(const ConfigFile& config, const AreaColors& colors, const ConfigNames& names);
