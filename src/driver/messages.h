#pragma once
// Every text the program prints. The exit texts go to standard output after
// the terminal is given back; each is at most 64 characters.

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

constexpr std::string_view QuitPrompt = " OK to Loose Changes? Y/N ";
constexpr std::string_view QuitPromptBlank = "                          ";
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
