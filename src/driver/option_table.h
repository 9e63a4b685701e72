#pragma once
// The command line's options, one row each: the names the parser knows,
// the argument each takes, what --help says of it, and how shell completion
// goes on after it. The parser, the --help option list and the checks of
// the completion scripts and of the manual's option list all read this
// table, so a new option is one row here (and its effect in the parser, its
// words in the manual and its line in each completion script).

#include <string_view>

enum class Option {
    help,
    version,
    list,
    exportScheme,
    importScheme,
    set,
    dryRun,
    show,
    vision,
    html,
    image,
    partition,
    force,
    endOfOptions,
};

// What an option takes after its name.
enum class OptionArgument {
    none,
    value,         // a value of its own: "--import SCHEME" or "--import=SCHEME"
    operandScheme  // none of its own, but its first operand may be a SCHEME (--show)
};

// What shell completion offers after the option.
enum class OptionCompletion {
    nothing,       // the option is the whole command (--help): nothing more
    goesOn,        // more options, or the folder or file
    schemeOrFile,  // its value: a built-in scheme's name or a scheme file
    typedLine,     // its value: typed in full (a partition's number)
    schemeLine,    // its value: a scheme line, offered a part at a time (area, colours)
    schemeFirst,   // a built-in scheme's name, or else the folder or file
    visionKind,    // its value: the name of a kind of colour vision
    filesOnly,     // the folder or file, whatever its name
    diskImage,     // its value: a disk image file
};

struct OptionRow {
    Option option;
    std::string_view shortName;  // empty for none
    std::string_view longName;
    std::string_view argument;   // as --help and the manual name it
    OptionArgument takes;
    std::string_view help;  // what --help says; a line end goes on under its start
    OptionCompletion completion;
};

constexpr OptionRow OptionTable[] = {
    {Option::help, "-h", "--help", "", OptionArgument::none, "show this text and exit", OptionCompletion::nothing},
    {Option::version, "-V", "--version", "", OptionArgument::none, "show the version and exit",
     OptionCompletion::nothing},
    {Option::list, "", "--list", "", OptionArgument::none, "list the colour schemes, built-in and your own",
     OptionCompletion::nothing},
    {Option::exportScheme, "", "--export", "", OptionArgument::none, "write the colour scheme to standard output",
     OptionCompletion::goesOn},
    {Option::importScheme, "", "--import", "SCHEME", OptionArgument::value,
     "apply a colour scheme: the file SCHEME, - for standard\n"
     "input, or else the scheme of that name (--list)",
     OptionCompletion::schemeOrFile},
    {Option::set, "", "--set", "LINE", OptionArgument::value,
     "apply one scheme line, such as \"Cell Pointer = White on\n"
     "Red\"; may be repeated, and comes after --import",
     OptionCompletion::schemeLine},
    {Option::dryRun, "", "--dry-run", "", OptionArgument::none,
     "with --import or --set: list what would change, write\n"
     "nothing",
     OptionCompletion::goesOn},
    {Option::show, "", "--show", "[SCHEME]", OptionArgument::operandScheme,
     "print the editor's screen in SCHEME, or in the colours\n"
     "of the configuration, for the terminal in TERM",
     OptionCompletion::schemeFirst},
    {Option::vision, "", "--vision", "KIND", OptionArgument::value,
     "with --show: the screen as seen with protanopia,\n"
     "deuteranopia, tritanopia or achromatopsia",
     OptionCompletion::visionKind},
    {Option::html, "", "--html", "", OptionArgument::none, "with --show: an HTML page of the screen instead",
     OptionCompletion::goesOn},
    {Option::image, "", "--image", "IMAGE", OptionArgument::value,
     "FOLDER or FILE is a path inside the FAT disk image\n"
     "IMAGE; with neither, 123.CNF is looked for in it",
     OptionCompletion::diskImage},
    {Option::partition, "", "--partition", "N", OptionArgument::value, "with --image: use partition N of the image",
     OptionCompletion::typedLine},
    {Option::force, "", "--force", "", OptionArgument::none, "use a FILE whose name does not end in .CNF",
     OptionCompletion::goesOn},
    {Option::endOfOptions, "", "--", "", OptionArgument::none, "end of the options", OptionCompletion::filesOnly},
};

// The row whose name `argument` is, or that it starts as "--name=VALUE"
// for an option that takes a value; nullptr for none.
constexpr const OptionRow* optionNamed(std::string_view argument) {
    for (const OptionRow& row : OptionTable) {
        if (argument == row.longName || (!row.shortName.empty() && argument == row.shortName)) return &row;
        if (row.takes == OptionArgument::value && argument.size() > row.longName.size() &&
            argument.starts_with(row.longName) && argument[row.longName.size()] == '=')
            return &row;
    }
    return nullptr;
}
