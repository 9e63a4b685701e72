#pragma once
// The colour scheme commands of the command line, run without a terminal on
// the configuration that `target` names in the current directory. Each
// prints its result through `out`, its error through `error`, and gives the
// exit status.

#include <optional>
#include <string>
#include <vector>

#include "config/color_scheme.h"
#include "config/config_names.h"
#include "config/config_store.h"
#include "driver/editor.h"
#include "driver/scheme_source.h"
#include "driver/user_schemes.h"
#include "screen/color_vision.h"
#include "screen/screen_image.h"

// Writes the scheme of the configuration; touches no file.
int exportColors(ConfigStore& store, const ConfigTarget& target, const PrintOutput& out, const PrintOutput& error);

// Prints the built-in schemes, then the user's, one a line: the name, then
// its description, or for one of the user's that cannot be used, why.
int listSchemes(const std::vector<UserScheme>& userSchemes, const PrintOutput& out);

// Applies a scheme that has already been read in full: makes sure of the
// backup as the editor does, then saves the changed colours as the editor
// does, or writes nothing when no colour changes.
int importColors(ConfigStore& store, const ConfigTarget& target, const SchemeSource& scheme, const PrintOutput& out,
                 const PrintOutput& error);

// Prints each area the scheme would change, then how many; reads the
// configuration without write access and writes nothing.
int dryRunColors(ConfigStore& store, const ConfigTarget& target, const SchemeSource& scheme, const PrintOutput& out,
                 const PrintOutput& error);

// The editor's first screen painted in the scheme, or with none in the
// configuration's colours; the configuration is read, without write access,
// only for the areas the scheme leaves out; to be seen with `vision`, which
// the status line names unless it is normal. Nothing, after
// printing why, when it cannot be read.
struct SchemeScreen {
    ScreenImage image;
    std::string title;  // what the status line says: the scheme or the configuration, and the vision
};
std::optional<SchemeScreen> schemeScreen(ConfigStore& store, const ConfigTarget& target,
                                         const std::optional<SchemeSource>& scheme, const PrintOutput& error,
                                         Vision vision = Vision::normal);
