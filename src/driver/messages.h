#pragma once
// Every text the program prints. The exit texts go to standard output after
// the terminal is given back; each is at most 64 characters unless a long
// file name makes it longer. The texts that name a file are functions of the
// names actually used; the constants are those texts for the usual names.

#include <string>
#include <string_view>

constexpr std::string_view SignOffLine = "Palettemaster for 123 v 2.3 finished\n";
constexpr std::string_view StartOpenError = "ERROR - can't open file 123.CNF\n";
constexpr std::string_view BackupError = "ERROR creating backup file 123_CNF.BK1\n";
// Kept without a line end: scripts and habits may rely on the exact text.
constexpr std::string_view SaveOpenError = "ERROR - can't open file 123.CNF";
constexpr std::string_view TooShortError = "ERROR - file 123.CNF is shorter than 429 bytes\n";
constexpr std::string_view ReadError = "ERROR - can't read file 123.CNF\n";
constexpr std::string_view WriteError = "ERROR writing file 123.CNF - its backup is 123_CNF.BK1\n";
constexpr std::string_view ReplacedError = "ERROR - 123.CNF was replaced while editing; nothing saved\n";
constexpr std::string_view ScreenError = "ERROR - can't start the terminal screen\n";

constexpr std::string_view BackupExistsStatus = "Backup file 123_CNF.BK1 exists";
constexpr std::string_view BackupCreatedStatus = "Backup file 123_CNF.BK1 created";

inline std::string startOpenError(std::string_view config) {
    return "ERROR - can't open file " + std::string(config) + "\n";
}
inline std::string backupError(std::string_view backup) {
    return "ERROR creating backup file " + std::string(backup) + "\n";
}
inline std::string saveOpenError(std::string_view config) {
    return "ERROR - can't open file " + std::string(config);
}
inline std::string tooShortError(std::string_view config) {
    return "ERROR - file " + std::string(config) + " is shorter than 429 bytes\n";
}
inline std::string readError(std::string_view config) {
    return "ERROR - can't read file " + std::string(config) + "\n";
}
inline std::string writeError(std::string_view config, std::string_view backup) {
    return "ERROR writing file " + std::string(config) + " - its backup is " + std::string(backup) + "\n";
}
inline std::string replacedError(std::string_view config) {
    return "ERROR - " + std::string(config) + " was replaced while editing; nothing saved\n";
}
inline std::string backupExistsStatus(std::string_view backup) {
    return "Backup file " + std::string(backup) + " exists";
}
inline std::string backupCreatedStatus(std::string_view backup) {
    return "Backup file " + std::string(backup) + " created";
}

constexpr std::string_view QuitPrompt = " OK to Lose Changes? Y/N ";
constexpr std::string_view QuitPromptBlank = "                         ";
constexpr int QuitPromptRow = 22;
constexpr int QuitPromptColumn = 51;

// Printed on standard error when the terminal cannot run the editor.
constexpr std::string_view NotATerminalError =
    "palettemaster: standard input and output must be a terminal\n";
constexpr std::string_view UnknownTerminalError =
    "palettemaster: the terminal type in TERM is unknown or cannot address the screen\n";
constexpr std::string_view NoColorsError = "palettemaster: this terminal cannot show colours\n";

static_assert(SignOffLine.size() <= 64 && WriteError.size() <= 64 && TooShortError.size() <= 64 &&
              ReplacedError.size() <= 64);
static_assert(BackupCreatedStatus.size() <= 39 && QuitPrompt.size() == QuitPromptBlank.size());
