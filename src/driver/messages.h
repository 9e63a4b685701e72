#pragma once
// Every text the program prints. The sign-off goes to standard output and
// the error texts to standard error, after the terminal is given back; each
// is at most 64 characters unless a long file name or the system's reason
// makes it longer. The texts that name a file are functions of the names
// actually used, shown with `visibleName`; the few constants are those texts
// for the usual names where the program or its tests print them as they are.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "config/builtin_schemes.h"
#include "config/color_scheme.h"
#include "driver/command_line.h"
#include "driver/user_schemes.h"
#include "config/config_file.h"
#include "config/config_store.h"
#include "config/disk_image/image_fault.h"
#include "screen/color_vision.h"
#include "screen/screen_image.h"
#include "screen/screen_layout.h"
#include "system/utf8.h"

// A character that shows nothing or changes how the text around it reads:
// a byte order mark, the zero-width spaces and joiners, the marks that turn
// the direction of text, the soft hyphen.
constexpr bool isInvisibleFormat(char32_t c) {
    return c == 0xAD || c == 0xFEFF || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069);
}

// A name as a message prints it: a control character, a byte that is no
// UTF-8 or a character that shows nothing never reaches the terminal as
// itself but as a visible escape ("\033"), so a name cannot move the cursor,
// change the colours, or differ unseen from the name it is taken for.
inline std::string visibleName(std::string_view name) {
    std::string shown;
    const auto escaped = [&shown](std::string_view bytes) {
        for (const char byte : bytes) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(byte));
            shown += octal;
        }
    };
    for (std::size_t i = 0; i < name.size();) {
        const Utf8Character read = decodeUtf8(name.substr(i));
        const std::size_t length = read.status == Utf8Status::whole ? read.length : 1;
        const char32_t c = read.character;
        const bool control =
            read.status != Utf8Status::whole || c < 0x20 || (c >= 0x7F && c < 0xA0) || isInvisibleFormat(c);
        if (control)
            escaped(name.substr(i, length));
        else
            shown.append(name.substr(i, length));
        i += length;
    }
    return shown;
}

// ": Permission denied" for the system's error number, nothing for 0.
inline std::string reasonSuffix(int error) { return error == 0 ? std::string() : ": " + std::string(std::strerror(error)); }

constexpr std::string_view SignOffLine = "Palettemaster for 123 v " PALETTEMASTER_VERSION " finished\n";
constexpr std::string_view ReplacedError = "ERROR - 123.CNF was replaced while editing; nothing saved\n";
constexpr std::string_view ScreenError = "ERROR - can't start the terminal screen\n";
constexpr std::string_view TerminalGoneError = "ERROR - the terminal went away; nothing saved\n";

// After the sign-off, on a line of its own: what the run did to the file.
constexpr std::string_view NothingSavedLine = "Nothing saved\n";
constexpr std::string_view NoChangeLine = "No change to save\n";
// 123 reads its configuration when it starts, so that is when it shows
// what was saved.
constexpr std::string_view NextStartLine = "123 shows the new colours the next time it starts\n";
inline std::string areasSavedLine(int areas, std::string_view config) {
    return std::to_string(areas) + (areas == 1 ? " area" : " areas") + " saved in " + visibleName(config) + "\n" +
           std::string(NextStartLine);
}


// After a configuration that is not there: what the program is for and
// where it looks.
constexpr std::string_view NoConfigAdvice =
    "palettemaster edits the colours in 123.CNF, the configuration file of the\n"
    "spreadsheet 123: run it in 123's folder, or give it that folder, as in\n"
    "'palettemaster /dos/123'. More in 'palettemaster --help'.\n";
inline std::string openErrorLine(std::string_view config, int reason) {
    return "ERROR - can't open file " + visibleName(config) + reasonSuffix(reason) + "\n";
}
inline std::string startOpenError(std::string_view config, int reason = 0) {
    return openErrorLine(config, reason) + (reason == ENOENT ? std::string(NoConfigAdvice) : std::string());
}
// A FOLDER given on the command line that does not exist.
inline std::string noFolderError(std::string_view folder) {
    return "palettemaster: " + visibleName(folder) + ": there is no such folder\n" + std::string(NoConfigAdvice);
}
inline std::string backupError(std::string_view backup, int reason = 0) {
    return "ERROR creating backup file " + visibleName(backup) + reasonSuffix(reason) + "\n";
}
// Something that cannot be the backup has the backup's name.
inline std::string backupNameTakenError(std::string_view backup, NameHolder holder) {
    std::string what = "not a file";
    switch (holder) {
    case NameHolder::folder: what = "a folder"; break;
    case NameHolder::fifo: what = "a FIFO"; break;
    case NameHolder::device: what = "a device"; break;
    case NameHolder::socket: what = "a socket"; break;
    case NameHolder::danglingLink: what = "a dangling link"; break;
    case NameHolder::nothing:
    case NameHolder::unreadable: break;
    }
    return "ERROR creating backup file " + visibleName(backup) + ": it is " + what + "\n";
}
inline std::string saveOpenError(std::string_view config, int reason = 0) { return openErrorLine(config, reason); }
inline std::string tooShortError(std::string_view config) {
    return "ERROR - file " + visibleName(config) + " is shorter than " + std::to_string(ConfigImageSize) + " bytes\n";
}
inline const std::string TooShortError = tooShortError("123.CNF");
inline std::string readError(std::string_view config, int reason = 0) {
    return "ERROR - can't read file " + visibleName(config) + reasonSuffix(reason) + "\n";
}
inline std::string writeError(std::string_view config, std::string_view backup, int reason = 0) {
    return "ERROR writing file " + visibleName(config) + reasonSuffix(reason) + " - its backup is " +
           visibleName(backup) + "\n";
}
// Another program shortened the configuration while the save wrote it;
// nothing of what it left was taken away.
inline std::string changedDuringSaveError(std::string_view config, std::string_view backup) {
    return "ERROR - " + visibleName(config) + " changed while saving; its backup is " + visibleName(backup) + "\n";
}
inline std::string replacedError(std::string_view config) {
    return "ERROR - " + visibleName(config) + " was replaced while editing; nothing saved\n";
}
inline std::string backupExistsStatus(std::string_view backup) {
    return "Backup file " + std::string(backup) + " exists";
}
inline std::string backupCreatedStatus(std::string_view backup) {
    return "Backup file " + std::string(backup) + " created";
}
// A file under the backup's name that could be no copy of a configuration
// was replaced by one.
inline std::string backupReplacedStatus(std::string_view backup, bool wasEmpty) {
    return "Backup file " + std::string(backup) + (wasEmpty ? " was empty" : " was too short") + "; made anew";
}
// A folder holds the configuration in more than one letter case; standard
// error, before anything is touched.
inline std::string ambiguousConfigError(const std::vector<std::string>& names) {
    std::string listed;
    for (std::size_t i = 0; i < names.size(); ++i)
        listed += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + visibleName(names[i]);
    return "palettemaster: " + listed + " differ only in letter case; name the one to use as the argument\n";
}
// Another program rewrote the configuration during every copy tried.
inline std::string changedWhileCopiedError(std::string_view config, std::string_view backup) {
    return "ERROR - " + visibleName(config) + " changed while being copied to " + visibleName(backup) + "\n";
}

// A configuration inside a disk image, as messages name it: "DOS.IMG:123/123.CNF".
inline std::string imageConfigName(std::string_view image, std::string_view path) {
    return std::string(image) + ":" + std::string(path);
}

// The image is held by another program, as a running emulator holds its disk.
inline std::string imageBusyError(std::string_view image) {
    return "ERROR - " + visibleName(image) + " is in use by another program; close the emulator first\n";
}

// The command that makes a raw disk image of a container image, named as
// it is with "-raw.img" in place of its ending.
inline std::string rawImageCommand(std::string_view image) {
    std::string raw(image);
    const std::size_t slash = raw.rfind('/');
    const std::size_t dot = raw.rfind('.');
    if (dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1)) raw.resize(dot);
    return "qemu-img convert -O raw " + visibleName(image) + " " + visibleName(raw + "-raw.img");
}

// What is wrong with a disk image, to follow "can't use IMAGE: ".
inline std::string imageFaultWords(const ImageProblem& problem, std::string_view image) {
    const std::string value = std::to_string(problem.value);
    const std::string convert = ", not a raw disk; make one with: " + rawImageCommand(image);
    switch (problem.fault) {
    case ImageFault::none: break;
    case ImageFault::unreadable: return "it can't be read" + reasonSuffix(problem.reason);
    case ImageFault::unwritable: return "it can't be written" + reasonSuffix(problem.reason);
    case ImageFault::tooSmall: return "it is too small to be a disk image";
    case ImageFault::qcowImage: return "it is a QEMU copy-on-write image" + convert;
    case ImageFault::vhdDynamicImage: return "it is a dynamic VHD image" + convert;
    case ImageFault::vhdxImage: return "it is a VHDX image" + convert;
    case ImageFault::vmdkImage: return "it is a VMDK image" + convert;
    case ImageFault::vdiImage: return "it is a VDI image" + convert;
    case ImageFault::gptDisk: return "it has a GPT partition table; only MBR partition tables are read";
    case ImageFault::ntfsVolume: return "it holds an NTFS file system, not FAT";
    case ImageFault::exfatVolume: return "it holds an exFAT file system, not FAT12, FAT16 or FAT32";
    case ImageFault::unknownLayout: return "it holds neither a FAT file system nor a partition table";
    case ImageFault::noFatPartition: return "it has no FAT partition";
    case ImageFault::noSuchPartition: return "it has no partition " + value;
    case ImageFault::partitionNotFat: return "the partition holds no FAT file system (its type is " + value + ")";
    case ImageFault::partitionPastEnd: return "partition " + value + " goes on past the end of the image";
    case ImageFault::badExtendedChain: return "the links between its logical partitions loop or leave the disk";
    case ImageFault::noBootSignature: return "the boot sector has no boot signature";
    case ImageFault::badSectorSize: return "the boot sector gives a sector size of " + value;
    case ImageFault::badClusterSize: return "the boot sector gives " + value + " sectors a cluster";
    case ImageFault::noReservedSectors: return "the boot sector reserves no sectors";
    case ImageFault::badFatCount: return "the boot sector gives " + value + " FATs";
    case ImageFault::badMediaByte: return "the boot sector gives the media byte " + value;
    case ImageFault::noFatSize: return "the boot sector gives the FAT no size";
    case ImageFault::fatTooSmall: return "its FAT is too small for its clusters";
    case ImageFault::badSectorCount: return "the boot sector gives " + value + " sectors, which hold no data area";
    case ImageFault::badRootEntryCount: return "the boot sector gives " + value + " root folder entries";
    case ImageFault::badRootCluster: return "the root folder starts at cluster " + value + ", not on the disk";
    case ImageFault::volumeCutShort: return "it is cut short: its file system needs " + value + " bytes";
    case ImageFault::clusterOutOfRange: return "a chain leads to cluster " + value + ", not on the disk";
    case ImageFault::freeClusterInChain: return "a chain runs on from cluster " + value + " into a free cluster";
    case ImageFault::badClusterInChain: return "a chain runs on from cluster " + value + " into a bad cluster";
    case ImageFault::chainLoop: return "a chain loops back to cluster " + value;
    case ImageFault::chainShorterThanSize: return "a file's size goes on past its clusters";
    case ImageFault::directoryLoop: return "a folder contains itself";
    case ImageFault::crossLinked: return "a file's clusters hold its own folder";
    case ImageFault::directoryTooLarge: return "a folder is larger than a folder can be";
    case ImageFault::notFound:
    case ImageFault::badPath: return "No such file";
    case ImageFault::notAFile: return "Is a folder";
    case ImageFault::notAFolder: return "Not a folder";
    case ImageFault::changedSinceLoad: return "the file was changed meanwhile";
    case ImageFault::pastEndOfFile: return "a write past the end of the file";
    }
    return {};
}

// The image cannot be used as it is; nothing was written to it.
inline std::string imageFaultError(std::string_view image, const ImageProblem& problem) {
    return "ERROR - can't use " + visibleName(image) + ": " + imageFaultWords(problem, image) + "\n";
}
// The path in the image leads to no file.
inline std::string imagePathError(std::string_view config, const ImageProblem& problem) {
    return "ERROR - can't open file " + visibleName(config) + ": " + imageFaultWords(problem, "") + "\n";
}
// The file's directory entry or chain changed in the image since the load.
inline std::string imageChangedError(std::string_view config) {
    return "ERROR - " + visibleName(config) + " was changed in the image while editing; nothing saved\n";
}
// The search of the image found more than one configuration.
inline std::string severalInImageError(const std::vector<std::string>& names) {
    std::string listed;
    for (std::size_t i = 0; i < names.size(); ++i)
        listed += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + visibleName(names[i]);
    return "palettemaster: " + listed + " are all configurations; name the one to use as the argument\n";
}

constexpr std::string_view QuitPrompt = " OK to Lose Changes? Y/N ";
static_assert(QuitPrompt.size() == QuitQuestionRegion.width);

// Printed on standard error when the terminal cannot run the editor.
constexpr std::string_view NotATerminalError =
    "palettemaster: standard input and output must be a terminal\n";
constexpr std::string_view UnknownTerminalError =
    "palettemaster: the terminal type in TERM is unknown or cannot address the screen\n";
constexpr std::string_view NoColorsError = "palettemaster: this terminal cannot show colours\n";

static_assert(SignOffLine.size() <= 64 && ReplacedError.size() <= 64);

constexpr std::string_view VersionLine = "palettemaster " PALETTEMASTER_VERSION "\n";

// The lines shown while the terminal is smaller than the screen; the
// question being asked meanwhile stands in place of the hint, so the answer
// is given to what can be seen.
inline std::vector<std::string> sizeNoticeLines(int terminalRows, int terminalColumns, std::string_view question) {
    return {"Please enlarge the terminal to " + std::to_string(ScreenColumns) + " x " + std::to_string(ScreenRows),
            "It is " + std::to_string(terminalColumns) + " x " + std::to_string(terminalRows) + " now.", "",
            question.empty() ? std::string("Press Esc to leave.") : std::string(question)};
}

// How the summaries name what was applied: the SCHEME as typed, standard
// input, or a built-in scheme, and the --set lines after it.
constexpr std::string_view StandardInputName = "standard input";
constexpr std::string_view SetOptionName = "--set";
inline std::string builtinSchemeName(std::string_view name) { return std::string(name) + " (built in)"; }
inline std::string appliedName(std::string_view scheme, bool withSettings) {
    if (scheme.empty()) return std::string(SetOptionName);
    return std::string(scheme) + (withSettings ? " and " + std::string(SetOptionName) : "");
}

inline std::string areaCountText(int count) {
    return std::to_string(count) + (count == 1 ? " area" : " areas");
}

// What an import did, on standard output: "amber (built in): 17 areas
// changed in 123.CNF".
inline std::string importChangedText(std::string_view applied, int changed, std::string_view config) {
    if (changed == 0) return visibleName(applied) + ": no areas changed in " + visibleName(config) + "; nothing written\n";
    return visibleName(applied) + ": " + areaCountText(changed) + " changed in " + visibleName(config) + "\n";
}

// What a dry run would do: a line for each area, then the count.
inline std::string dryRunChangeLine(std::string_view area, std::string_view before, std::string_view after) {
    return std::string(area) + ": " + std::string(before) + " -> " + std::string(after) + "\n";
}
inline std::string dryRunCountText(std::string_view applied, int changed, std::string_view config) {
    return visibleName(applied) + ": " + (changed == 0 ? std::string("no areas") : areaCountText(changed)) +
           " would change in " + visibleName(config) + "; nothing written\n";
}

// A scheme file that could not be read: a folder, too large to be a
// scheme, or a read that failed with the system's `reason`.
inline std::string schemeFolderError(std::string_view scheme) {
    return "palettemaster: " + visibleName(scheme) + ": a folder, not a scheme file\n";
}
inline std::string schemeTooLargeError(std::string_view scheme) {
    return "palettemaster: " + visibleName(scheme) + ": larger than " + std::to_string(LargestScheme / 1024) +
           " KiB, too large to be a colour scheme\n";
}
inline std::string schemeReadError(std::string_view scheme, int reason = 0) {
    return "palettemaster: " + visibleName(scheme) + ": can't read the scheme" + reasonSuffix(reason) + "\n";
}

// A word or line quoted from what the user gave stops at this many
// characters, an ellipsis in place of the rest; every real one is shorter.
constexpr std::size_t QuotedTextLimit = 64;
constexpr std::string_view QuotedTextEllipsis = "...";

// `text` as a message quotes it: no more than QuotedTextLimit characters,
// cut between characters, and shown with `visibleName`.
inline std::string quotedText(std::string_view text) {
    std::size_t kept = 0;
    for (std::size_t characters = 0; kept < text.size() && characters < QuotedTextLimit; ++characters) {
        const Utf8Character read = decodeUtf8(text.substr(kept));
        kept += read.status == Utf8Status::whole ? read.length : 1;
    }
    if (kept == text.size()) return visibleName(text);
    return visibleName(text.substr(0, kept)) + std::string(QuotedTextEllipsis);
}

inline std::string inQuotes(std::string_view word) { return '"' + quotedText(word) + '"'; }

// What is wrong with a refused scheme line, quoting the word at fault and
// saying what would be right: unknown colour "Teal"; did you mean "Red"?
inline std::string schemeProblemText(const SchemeParse& parse) {
    const std::string suggestion = parse.suggestion.empty() ? "" : "; did you mean " + inQuotes(parse.suggestion) + "?";
    switch (parse.problem) {
    case SchemeProblem::none: break;
    case SchemeProblem::notText: return "not text (a NUL byte, or bytes that are not UTF-8 outside a comment)";
    case SchemeProblem::missingEquals:
        return "expected \"AREA = TEXT on BACKGROUND\", as in \"Worksheet Frame = Black on Cyan\"";
    case SchemeProblem::unknownArea: return "there is no area " + inQuotes(parse.word) + suggestion;
    case SchemeProblem::repeatedArea: return "a second line for " + inQuotes(parse.word);
    case SchemeProblem::unknownColor: return "there is no colour " + inQuotes(parse.word) + suggestion;
    case SchemeProblem::missingOn:
        return "expected \"TEXT on BACKGROUND\" after \"=\", as in \"Black on Cyan\"";
    case SchemeProblem::backgroundTooHigh:
        return "the background " + inQuotes(parse.word) + " is not one of the first eight colours, Black to Light Grey";
    }
    return {};
}

// colours.txt:4: unknown colour "Teal"
inline std::string schemeLineError(std::string_view scheme, const SchemeParse& parse) {
    return visibleName(scheme) + ":" + std::to_string(parse.line) + ": " + schemeProblemText(parse) + "\n";
}

// --list: each scheme's name, then its description; the user's own are
// marked as theirs, and one that cannot be used says why.
constexpr std::size_t ListedNameWidth = 15;
inline std::string schemeListLine(std::string_view name, std::string_view description) {
    std::string line = visibleName(name);
    line.resize(std::max<std::size_t>(line.size() + 1, ListedNameWidth), ' ');
    return line + std::string(description) + "\n";
}

inline std::string builtinSchemeList() {
    std::string list;
    for (const BuiltinScheme& scheme : BuiltinSchemes) list += schemeListLine(scheme.name, scheme.description);
    return list;
}

// Why one of the user's schemes cannot be used, after its name.
inline std::string userSchemeProblemText(const UserScheme& scheme) {
    switch (scheme.problem) {
    case UserSchemeProblem::none: break;
    case UserSchemeProblem::unreadable: return "can't be read" + reasonSuffix(scheme.reason);
    case UserSchemeProblem::tooLarge:
        return "larger than " + std::to_string(LargestScheme / 1024) + " KiB, too large to be a colour scheme";
    case UserSchemeProblem::badLine: return "line " + std::to_string(scheme.parse.line) + ": " + schemeProblemText(scheme.parse);
    case UserSchemeProblem::namesNoArea: return "names no area";
    case UserSchemeProblem::builtinName: return "a built-in scheme has this name; give the file another one";
    }
    return {};
}

constexpr std::string_view UserSchemeMark = "(yours)";
inline std::string userSchemeList(const std::vector<UserScheme>& schemes) {
    std::string list;
    for (const UserScheme& scheme : schemes) {
        std::string description(UserSchemeMark);
        if (scheme.problem != UserSchemeProblem::none)
            description += " error: " + userSchemeProblemText(scheme);
        else if (!scheme.description.empty())
            description += " " + quotedText(scheme.description);
        list += schemeListLine(scheme.name, description);
    }
    return list;
}

// How summaries name one of the user's schemes: "mine (yours)".
inline std::string userSchemeName(std::string_view name) { return std::string(name) + " " + std::string(UserSchemeMark); }

// One of the user's schemes asked for by name that cannot be used; the
// file is named so that it can be mended.
inline std::string userSchemeError(const UserScheme& scheme) {
    if (scheme.problem == UserSchemeProblem::badLine) return schemeLineError(scheme.file, scheme.parse);
    return "palettemaster: " + visibleName(scheme.file) + ": " + userSchemeProblemText(scheme) + "\n";
}

// A SCHEME that is neither a file nor a scheme's name, and the name that
// was likely meant.
inline std::string unknownSchemeError(std::string_view scheme, std::string_view suggestion = {}) {
    const std::string advice = suggestion.empty() ? std::string("; 'palettemaster --list' names the schemes")
                                                  : "; did you mean " + inQuotes(suggestion) + "?";
    return "palettemaster: " + quotedText(scheme) + ": no such file or scheme" + advice + "\n";
}

inline std::string standardInputReadError(int reason = 0) {
    if (reason == EFBIG)
        return "palettemaster: the scheme read from standard input is larger than " +
               std::to_string(LargestScheme / 1024) + " KiB, too large to be a colour scheme\n";
    return "palettemaster: can't read the scheme from standard input" + reasonSuffix(reason) + "\n";
}

// A --set line that is refused, or sets no area.
inline std::string setLineError(std::string_view setting, const SchemeParse& parse) {
    return "palettemaster: --set '" + quotedText(setting) + "': " + schemeProblemText(parse) + "\n";
}
constexpr std::string_view SetsNothingText = "sets no area";
// A scheme with no area in it is taken for a mistake (an empty file, or a
// pipe whose writer failed) rather than applied as a change of nothing.
inline std::string schemeEmptyError(std::string_view scheme) {
    return "palettemaster: " + visibleName(scheme) + ": the scheme names no area\n";
}
constexpr std::string_view InputSchemeEmptyError = "palettemaster: the scheme read from standard input names no area\n";
inline std::string setNothingError(std::string_view setting) {
    return "palettemaster: --set '" + quotedText(setting) + "': " + std::string(SetsNothingText) + "\n";
}

// The status line while F2 shows a built-in scheme, and while --show shows
// one or the colours of a configuration.
inline std::string schemeStatusLine(std::string_view scheme) {
    return "Scheme: " + std::string(scheme) + " (F2 for the next)";
}
// The status line as the edit goes on: how many areas differ from the
// file, and what the last key did where that needs saying.
inline std::string changedAreasNote(int areas) { return areaCountText(areas) + " changed, not saved"; }
constexpr std::string_view OwnColorsNote = "Your own colours again (F2 for the schemes)";
constexpr std::string_view GlobalDefaultNote = "All areas back to 123's defaults (U to undo)";
constexpr std::string_view AlreadyDefaultsNote = "All areas are at 123's defaults already";
inline std::string areaDefaultNote(std::string_view area, bool changed) {
    return std::string(area) + (changed ? " back to 123's default (U to undo)" : " is at 123's default already");
}
// Why an arrow could go no further: "Light Grey is the brightest background".
inline std::string brightestColorNote(std::string_view color, bool background) {
    return std::string(color) + " is the brightest " + (background ? "background" : "text colour");
}
inline std::string darkestColorNote(std::string_view color, bool background) {
    return std::string(color) + " is the darkest " + (background ? "background" : "text colour");
}
// A change undone or redone: "Undone: Cell Pointer back to Black on Cyan";
// where that is too long for the status line, more briefly, down to the
// area alone (its colours stand in the readout, as it is selected).
inline std::string steppedAreaNote(bool undone, std::string_view area, std::string_view colors) {
    const std::string done = (undone ? "Undone: " : "Redone: ") + std::string(area);
    const std::string forms[] = {done + (undone ? " back to " : " to ") + std::string(colors),
                                 done + ": " + std::string(colors)};
    for (const std::string& form : forms)
        if (form.size() <= static_cast<std::size_t>(StatusRegion.width)) return form;
    return done;
}
inline std::string steppedAreasNote(bool undone, int areas) {
    return (undone ? "Undone: " : "Redone: ") + areaCountText(areas) + (undone ? " back as they were" : " changed again");
}
constexpr std::string_view NothingToUndoNote = "Nothing to undo: these are the colours as loaded";
constexpr std::string_view NothingToRedoNote = "Nothing to redo";
// At start-up on a terminal of eight colours, which shows the bright half
// as bold.
constexpr std::string_view BrightAsBoldNote = "Bright colours show as bold here; miniature approximate";
// On the readout for an area that has no piece in the miniature.
constexpr std::string_view NotInMiniatureNote = "Not in the miniature";

// The help that F1 opens, over the miniature.
constexpr std::string_view HelpTitle = " Keys and mouse ";
constexpr std::string_view HelpClosing = " F1 or Esc: back to editing ";
constexpr std::string_view HelpStartUpCaption = "At start-up the status line said:";

inline std::string shownSchemeStatusLine(std::string_view applied) { return "Scheme: " + std::string(applied); }
inline std::string shownConfigStatusLine(std::string_view config) { return "Colours of " + std::string(config); }

// Which colours each deficiency confuses, after its name.
constexpr std::string_view visionConfusion(Vision vision) {
    switch (vision) {
    case Vision::protanopia:
    case Vision::deuteranopia: return "red-green";
    case Vision::tritanopia: return "blue-yellow";
    case Vision::achromatopsia: return "no colour";
    case Vision::normal: break;
    }
    return {};
}
// "deuteranopia (red-green)"
inline std::string visionDescription(Vision vision) {
    return std::string(visionKind(vision).name) + " (" + std::string(visionConfusion(vision)) + ")";
}
// Added to the status line of --show with a --vision other than normal.
inline std::string shownVisionSuffix(Vision vision) {
    if (vision == Vision::normal) return {};
    return ", as seen with " + visionDescription(vision);
}

// The status line while the screen is seen with `vision`.
inline std::string visionStatusLine(Vision vision) {
    return "As seen with " + visionDescription(vision) + "; V for the next";
}

inline std::string visionKindNames() {
    std::string names;
    for (const VisionKind& kind : VisionKinds) names += (names.empty() ? "" : ", ") + std::string(kind.name);
    return names;
}

// What an option given without its value needs.
inline std::string_view optionValueWanted(std::string_view option) {
    if (option == "--set") return " needs a LINE";
    if (option == "--vision") return " needs a KIND";
    if (option == "--image") return " needs an IMAGE";
    if (option == "--partition") return " needs a number";
    return " needs a SCHEME";
}

// A wrong command line, on standard error: what was wrong, then where to
// look.
// `modeOption` is the option already in force that `argument` cannot
// stand with.
inline std::string usageErrorText(UsageProblem problem, std::string_view argument, std::string_view modeOption) {
    std::string text = "palettemaster: ";
    switch (problem) {
    case UsageProblem::unknownOption: text += "unknown option '" + visibleName(argument) + "'"; break;
    case UsageProblem::missingValue:
        text += visibleName(argument);
        text += optionValueWanted(argument);
        break;
    case UsageProblem::multiLineValue: text += visibleName(argument) + " takes one LINE; its value holds a line end"; break;
    case UsageProblem::twoModes:
        text += visibleName(modeOption) + " and " + visibleName(argument) + " cannot be used together";
        break;
    case UsageProblem::repeatedOption: text += visibleName(argument) + " may be given only once"; break;
    case UsageProblem::dryRunAlone: text += "--dry-run needs --import or --set"; break;
    case UsageProblem::unknownVision:
        text += visibleName(argument) + " is no kind of colour vision (" + visionKindNames() + ")";
        break;
    case UsageProblem::visionAlone: text += "--vision needs --show"; break;
    case UsageProblem::htmlAlone: text += "--html needs --show"; break;
    case UsageProblem::extraOperand: text += "unexpected argument '" + visibleName(argument) + "'"; break;
    case UsageProblem::badPartition: text += "--partition takes a number from 1 on, not " + visibleName(argument); break;
    case UsageProblem::partitionAlone: text += "--partition needs --image"; break;
    case UsageProblem::none: break;
    }
    return text + "\nTry 'palettemaster --help'.\n";
}

// A FILE whose name does not say it is a configuration, refused so that a
// slip of the tab key cannot change a worksheet; `onlyRead` for the
// commands that would only read it.
inline std::string notConfigNameError(std::string_view file, bool onlyRead = false) {
    return "palettemaster: " + visibleName(file) + ": does not look like a 123 configuration file (use --force to " +
           (onlyRead ? "read" : "edit") + " it anyway)\n";
}

// Standard output could not take what was written to it.
inline std::string outputWriteError(int reason) {
    return "palettemaster: can't write to standard output" + reasonSuffix(reason) + "\n";
}
