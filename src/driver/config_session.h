#pragma once
// The configuration's start and save as every command that changes it runs
// them: load the colours, make sure the backup exists (with termination
// signals held back around the copy), and at the end write the changed
// colours back. Each step gives the text the caller prints when the run
// cannot go on; the caller alone prints it and ends the run.

#include <string_view>

#include "config/area_colors.h"
#include "config/config_file.h"

struct ConfigStart {
    bool ready = false;           // the colours are loaded and a backup exists
    std::string_view statusLine;  // whether the backup was there or made now
    std::string_view exitText;    // when not ready: why, as printed at exit
};

// Loads `colors` from `config` and makes sure of the backup. No file is
// left open afterwards. A termination signal during the copy removes the
// partial copy and then ends the process as that signal would.
ConfigStart startConfiguration(ConfigFile& config, AreaColors& colors);

// Writes `colors` into `config`; gives the exit text of a failure, or an
// empty text when the colours are saved.
std::string_view saveConfiguration(const ConfigFile& config, const AreaColors& colors);
