#pragma once
// What the command line asks for: palettemaster [OPTION] [FOLDER | FILE].
// Options come before or after the operand, "--" ends them, and a help or
// version option takes effect where it stands, as in the usual Unix tools.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/color_vision.h"

enum class Action {
    edit,           // the editor on the configuration
    help,           // the usage text on standard output
    version,        // "palettemaster <version>"
    listSchemes,    // the built-in schemes, one a line
    exportScheme,   // the colour scheme on standard output
    importScheme,   // a scheme and --set lines applied to the configuration
    showScheme,     // the screen painted in a scheme, on standard output
    usageError,     // an unknown option, a missing argument or too many operands
};

// What is wrong with a command line that is a usage error; `argument` in
// CommandLine is the argument at fault.
enum class UsageProblem {
    none,
    unknownOption,   // the option
    missingValue,    // the option that needs a value (--import, --set)
    multiLineValue,  // the option that takes one line (--set), given a line end
    twoModes,        // the option that asks for a second mode; modeOption the first
    repeatedOption,  // an option that may be given once (--import), given again
    dryRunAlone,     // --dry-run without --import or --set
    unknownVision,   // the KIND of --vision that names no kind
    visionAlone,     // --vision without --show
    htmlAlone,       // --html without --show
    extraOperand,    // the first operand too many
    badPartition,    // --partition with no number from 1 on; the value
    partitionAlone,  // --partition without --image
};

struct CommandLine {
    Action action = Action::edit;
    std::optional<std::string> scheme;  // --import SCHEME, or the SCHEME of --show
    std::vector<std::string> settings;  // each --set line, in the order given
    bool dryRun = false;                // --dry-run: report what would change
    std::optional<std::string> target;  // the FOLDER or FILE, if given
    // --show with one operand: it is the SCHEME or the FOLDER | FILE, as
    // what it names tells; held in `target` until then.
    bool targetMayBeScheme = false;
    bool force = false;  // --force: a FILE whatever its name
    // --image IMAGE: the FOLDER or FILE is a path inside this disk image.
    std::optional<std::string> image;
    int partition = 0;  // --partition N: which of the image's partitions; 0 when not given
    std::optional<Vision> vision;  // --vision KIND, for --show
    bool html = false;             // --html: --show writes an HTML page
    UsageProblem problem = UsageProblem::none;  // for usageError
    std::string argument;                       // the argument at fault
    std::string modeOption;                     // the option that set the mode first
};

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);
