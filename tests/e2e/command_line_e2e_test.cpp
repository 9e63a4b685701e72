// The command line of the real program: which configuration each argument
// names, the names its messages use, the options that need no terminal, and
// colour schemes exported from one configuration and imported into another.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "config/area_colors.h"
#include "config/color_scheme.h"
#include "driver/command_line.h"
#include "driver/help_text.h"
#include "driver/messages.h"
#include "e2e/tmux_session.h"
#include "support/checked_signal.h"
#include "support/exec_program.h"
#include "support/temp_dir.h"

namespace {

// The result of one run, as runWithoutTerminal gives it back. The status also stays at -1, with
// both texts empty, when the run could not be set up because chdir, pipe or fork failed.
struct Finished {
    int status = -1;  // -1 when it did not end by itself in time
    std::string out;
    std::string error;
};

// Reads to the end of the file, and stops at an error too: a descriptor of -1, from an open that
// failed, gives an empty string. Closing the descriptor is left to the caller.
std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

// How standard output is given to the program.
enum class Output { file, full, closedPipe, closedPipeIgnored };

// Runs the program with no terminal anywhere: standard input from
// /dev/null, the outputs into files (or standard output as `output` says).
// A run still going after `deadlineSeconds` is killed.
Finished runWithoutTerminal(const std::vector<std::string>& arguments, Output output = Output::file,
                            int deadlineSeconds = 60) {
    // The folder must be noted before TempDir is constructed, because relative arguments such as
    // "old" have to mean the caller's folder when the child inherits it.
    const std::string here = std::filesystem::current_path().string();
    const TempDir outputs;  // made the current folder: the run belongs in the caller's
    if (::chdir(here.c_str()) != 0) return {};
    // The two output files lie outside the caller's folder, so allFiles() never counts them among
    // the files that the program left behind.
    const std::string outName = outputs.path() + "/out", errorName = outputs.path() + "/err";
    int pipeEnds[2] = {-1, -1};
    if (output == Output::closedPipe || output == Output::closedPipeIgnored) {
        if (::pipe(pipeEnds) != 0) return {};
        // The reader goes before the program starts, so that its first
        // write, however early, finds the pipe closed.
        ::close(pipeEnds[0]);
        // From here on only the write end can be 0 or more, and that is what both the child and
        // the parent test to know whether a pipe is in use.
        pipeEnds[0] = -1;
    }
    pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        // This file is created even when the output goes to /dev/full or to the pipe. The parent
        // then still finds a file to open, and the run reads as one with empty output.
        int out = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Every write to /dev/full fails with ENOSPC, which gives the "No space left on device"
        // cases without filling a real disk.
        if (output == Output::full) out = ::open("/dev/full", O_WRONLY);
        if (pipeEnds[1] >= 0) {
            out = pipeEnds[1];
            // An ignored signal stays ignored across exec, so with SIG_IGN the program gets EPIPE
            // from its write, while with SIG_DFL the signal ends it. Setting the default
            // explicitly matters, since the test runner may itself have been started with SIGPIPE
            // ignored.
            std::signal(SIGPIPE, output == Output::closedPipeIgnored ? SIG_IGN : SIG_DFL);
        }
        const int error = ::open(errorName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(error, 2);
        // Descriptors 0, 1 and 2 survive the exec, so the program starts with its three streams
        // already in place.
        execProgram(PALETTEMASTER_BINARY, arguments);
    }
    // The child has its own copy of the write end. Without this close the parent would leak one
    // descriptor for each run with a pipe.
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
    // With WNOHANG, waitpid gives 0 while the child still runs, so the loop polls every 5 ms and
    // can keep the deadline. A blocking wait would hang the whole test on a program that never
    // ends.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            status = endOwnChild(child);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Finished finished;
    // Follows the shell's convention: an exit with 2 stays 2, and death by SIGPIPE, signal 13 on
    // Linux, becomes 128 + 13 = 141. The table of error cases writes its last status as 128 +
    // SIGPIPE for this reason.
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    // The files are opened anew so that reading starts at their first byte. It has to happen
    // before the return, since the folder object that holds them ends with this function.
    const int out = ::open(outName.c_str(), O_RDONLY), error = ::open(errorName.c_str(), O_RDONLY);
    finished.out = readAll(out);
    finished.error = readAll(error);
    ::close(out);
    ::close(error);
    return finished;
}

// Every file under the current folder with its bytes.
using FileContents = std::map<std::string, Bytes>;

// Keys keep the "./" of the starting point, as in "./dos/123.cnf", and expected maps must be
// written that way. Folders leave no entry, so an empty one goes unnoticed here. Comparing whole
// maps catches a stray extra file as well as a changed byte.
FileContents allFiles() {
    FileContents files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
        if (entry.is_regular_file()) files[entry.path().string()] = readFile(entry.path().string());
    return files;
}

// Two seeds stand for two installations: the colours are the defaults in both, while the bytes
// around them come from the seed. A test can thus tell a change of colours from a copy of the
// whole file.
Bytes sampleConfig(std::uint32_t seed) {
    return withDefaultColors(arbitraryBytes(600, seed));
}

// The arguments are pasted in unquoted, so the shell splits "-- -odd.cnf" into two and an empty
// string adds none. TERM is fixed here so that the result does not depend on the terminal the
// tests were started from.
std::string commandFor(const std::string& arguments) {
    return "TERM=xterm-256color " + std::string(PALETTEMASTER_BINARY) + " " + arguments;
}

// Each test gets a new fixture and with it a new folder, which becomes the current one. That is
// why the tests can use bare names such as "123.CNF" for their files.
class CommandLineE2eTest : public ::testing::Test {
protected:
    TempDir folder;
    const Bytes config = sampleConfig(5);
};

}  // namespace

TEST_F(CommandLineE2eTest, EachArgumentEditsItsFileAndNamesItAndItsBackupAsGivenOrFound) {
    struct Case {
        const char* config;     // made before the run
        const char* arguments;  // as typed in the shell
        const char* backup;     // made beside it
        const char* status;     // the status line
    };
    // The dot of the name becomes an underscore and the backup's ending is added. In these cases a
    // name with any capital letter gets .BK1 and one without gets .bk1: 123.Cnf gives 123_Cnf.BK1.
    // The folder is shown as typed, "./dos/" included. The names that do not look like a
    // configuration need --force, before or after the name, and "--" lets a name begin with a
    // dash.
    const Case cases[] = {
        {"123.CNF", "", "123_CNF.BK1", "Backup file 123_CNF.BK1 created"},
        {"123.cnf", "", "123_cnf.bk1", "Backup file 123_cnf.bk1 created"},
        {"123.Cnf", "", "123_Cnf.BK1", "Backup file 123_Cnf.BK1 created"},
        {"dos/123.cnf", "dos", "dos/123_cnf.bk1", "Backup file dos/123_cnf.bk1 created"},
        {"dos/123.CNF", "./dos/", "dos/123_CNF.BK1", "Backup file ./dos/123_CNF.BK1 created"},
        {"dos/Colours.Cfg", "--force dos/Colours.Cfg", "dos/Colours_Cfg.BK1", "Backup file dos/Colours_Cfg.BK1 created"},
        {"dos/colours", "dos/colours --force", "dos/colours.bk1", "Backup file dos/colours.bk1 created"},
        {"-odd.cnf", "-- -odd.cnf", "-odd_cnf.bk1", "Backup file -odd_cnf.bk1 created"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the files of one case out of the exact comparison made
        // for the next.
        TempDir run;
        std::filesystem::create_directory("dos");
        writeFile(c.config, config);
        TmuxSession session(run.path(), commandFor(c.arguments));
        // The editor must have drawn its screen before the status line is captured; otherwise the
        // capture could come too early and find nothing.
        ASSERT_TRUE(session.waitForText("Selected Area")) << c.arguments;
        EXPECT_TRUE(session.capture().text(3).find(c.status) != std::string::npos) << session.capture().text(3);
        session.sendKeys({"Escape"});  // nothing changed: no question
        EXPECT_EQ(session.waitForExit(), 0) << c.arguments;
        // Both files must hold the original bytes, and no third file may remain, so a temporary
        // file left behind would fail here too.
        EXPECT_EQ(allFiles(), (FileContents{{std::string("./") + c.backup, config}, {std::string("./") + c.config, config}}))
            << c.arguments;
    }
}

TEST_F(CommandLineE2eTest, AMissingFileOrFolderIsTheOpenErrorNamingItAndTouchesNothing) {
    std::filesystem::create_directory("empty");
    // A bare name is taken as a folder unless it looks like a configuration's name. A folder that
    // exists but holds no configuration, and the current folder when no argument is given, both
    // report the default name 123.CNF.
    const std::pair<const char*, const char*> cases[] = {
        {"missing.cnf", "ERROR - can't open file missing.cnf"},
        // A name that is no configuration's is the FOLDER, which is not there.
        {"missing", "palettemaster: missing: there is no such folder"},
        {"nowhere/deeper", "palettemaster: nowhere/deeper: there is no such folder"},
        {"nowhere/123.cnf", "ERROR - can't open file nowhere/123.cnf"},
        {"empty", "ERROR - can't open file empty/123.CNF"},
        {"", "ERROR - can't open file 123.CNF"},
    };
    for (const auto& [arguments, message] : cases) {
        TmuxSession session(folder.path(), commandFor(arguments));
        EXPECT_EQ(session.waitForExit(), 1) << arguments;
        EXPECT_TRUE(session.capture().contains(message)) << arguments;
        // Then what the program is for and where it looks.
        EXPECT_TRUE(session.capture().contains("'palettemaster /dos/123'. More in 'palettemaster --help'."))
            << arguments;
        // allFiles() sees only regular files, so the list of folders is compared as well: it shows
        // that "nowhere" was not created on the way to the error.
        EXPECT_TRUE(allFiles().empty()) << arguments;
        EXPECT_EQ(directoryNames(), std::vector<std::string>{"empty"}) << arguments;
    }
}

// Each wrong command line, bad scheme and unwritable output with its exact
// words, its stream and its status; none touches a file.
TEST_F(CommandLineE2eTest, HelpVersionAndEveryErrorTextNeedNoTerminalAndTouchNothing) {
    writeFile("123.CNF", config);
    // The bytes are those of a proper configuration, so the refusal of this file can rest only on
    // its name.
    writeFile("BUDGET.WK1", config);
    writeFile("notes.txt", Bytes{'x', '\n'});
    writeFile("bad.txt", Bytes{'C', 'e', 'l', 'l', ' ', 'P', 'o', 'i', 'n', 't', 'e', 'r', '\n'});
    std::filesystem::create_directory("schemes");
    // An escape byte in a folder's name must come out as the four characters \033 in the message.
    // Printed raw, it would change the colour of the user's terminal.
    std::filesystem::create_directory("esc\033[31mred");
    const std::string tryHelp = "Try 'palettemaster --help'.\n";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string error;
        Output output = Output::file;
    };
    // Status 2 means the command line itself is refused, status 1 that it was understood but could
    // not be carried out. With notes.txt as both scheme and configuration, the complaint is about
    // the configuration, so that name is judged before the scheme is parsed. A scheme from
    // standard input is empty here, because the input is /dev/null. A closed pipe is met without
    // any message, whichever way SIGPIPE is set.
    const Case cases[] = {
        {{"--help"}, 0, helpText(), ""},
        {{"-h"}, 0, helpText(), ""},
        {{"--version"}, 0, "palettemaster " PALETTEMASTER_VERSION "\n", ""},
        {{"-V", "123.CNF"}, 0, "palettemaster " PALETTEMASTER_VERSION "\n", ""},
        {{"one", "two"}, 2, "", "palettemaster: unexpected argument 'two'\n" + tryHelp},
        {{"--bogus"}, 2, "", "palettemaster: unknown option '--bogus'\n" + tryHelp},
        {{"--import"}, 2, "", "palettemaster: --import needs a SCHEME\n" + tryHelp},
        {{"--export", "--import", "s"}, 2, "", "palettemaster: --export and --import cannot be used together\n" + tryHelp},
        {{"--set", "Cell Pointer = 0 on 7", "--show"}, 2, "",
         "palettemaster: --set and --show cannot be used together\n" + tryHelp},
        {{"--import", "a", "--import", "b"}, 2, "", "palettemaster: --import may be given only once\n" + tryHelp},
        {{"--set"}, 2, "", "palettemaster: --set needs a LINE\n" + tryHelp},
        {{"--set", "Cell Pointer = 0 on 7\nHelp Topics = 1 on 2"}, 2, "",
         "palettemaster: --set takes one LINE; its value holds a line end\n" + tryHelp},
        {{"--set=Cell Pointer = 0 on 7\n", "--dry-run"}, 2, "",
         "palettemaster: --set takes one LINE; its value holds a line end\n" + tryHelp},
        {{"-\033[2J"}, 2, "", "palettemaster: unknown option '-\\033[2J'\n" + tryHelp},
        {{"BUDGET.WK1"}, 2, "",
         "palettemaster: BUDGET.WK1: does not look like a 123 configuration file (use --force to edit it anyway)\n"},
        // The commands that only read say so.
        {{"--export", "BUDGET.WK1"}, 2, "",
         "palettemaster: BUDGET.WK1: does not look like a 123 configuration file (use --force to read it anyway)\n"},
        {{"--show", "amber", "BUDGET.WK1"}, 2, "",
         "palettemaster: BUDGET.WK1: does not look like a 123 configuration file (use --force to read it anyway)\n"},
        {{"--import", "notes.txt", "notes.txt"}, 2, "",
         "palettemaster: notes.txt: does not look like a 123 configuration file (use --force to edit it anyway)\n"},
        {{"--export", "esc\033[31mred/123.CNF"}, 1, "",
         startOpenError("esc\\033[31mred/123.CNF", ENOENT)},
        {{"--export", "nowhere/"}, 1, "", noFolderError("nowhere/")},
        {{"--import", "schemes"}, 1, "", "palettemaster: schemes: a folder, not a scheme file\n"},
        {{"--import", "-"}, 1, "", "palettemaster: the scheme read from standard input names no area\n"},
        {{"--import", "nothere.txt"}, 1, "", unknownSchemeError("nothere.txt")},
        {{"--import", "bad.txt"}, 1, "",
         "bad.txt:1: expected \"AREA = TEXT on BACKGROUND\", as in \"Worksheet Frame = Black on Cyan\"\n"},
        {{"--version"}, 1, "", "palettemaster: can't write to standard output: No space left on device\n", Output::full},
        {{"--export"}, 1, "", "palettemaster: can't write to standard output: No space left on device\n", Output::full},
        {{"--help"}, 1, "", "", Output::closedPipeIgnored},
        {{"--export"}, 128 + SIGPIPE, "", "", Output::closedPipe},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) shown += argument + " ";
        const Finished finished = runWithoutTerminal(c.arguments, c.output);
        EXPECT_EQ(finished.status, c.status) << shown;
        EXPECT_EQ(finished.out, c.out) << shown;
        EXPECT_EQ(finished.error, c.error) << shown;
        // This runs after every case, so even a case that fails late, such as an export to a full
        // device, is shown to leave no backup or partial file.
        EXPECT_EQ(allFiles(), (FileContents{{"./123.CNF", config}, {"./BUDGET.WK1", config}, {"./notes.txt", {'x', '\n'}},
                               {"./bad.txt", readFile("bad.txt")}}))
            << shown;
    }
}

TEST_F(CommandLineE2eTest, AnExportImportedIntoAnotherInstallationChangesOnlyItsColourBytes) {
    std::filesystem::create_directory("old");
    std::filesystem::create_directory("new");
    Bytes source = config;
    // The low four bits are the text colour, the next three the background, and the top bit is
    // blinking. 0x1E is therefore 14 on 1, Yellow on Blue, 0x9F is White on Blue blinking, and
    // 0x4F is 15 on 4, White on Red.
    source[AreaTable[0].attributeOffset] = 0x1E;   // edited
    source[AreaTable[13].attributeOffset] = 0x9F;  // top bit set
    source[AreaTable[21].attributeOffset] = 0x4F;
    writeFile("old/123.CNF", source);
    const Bytes target = sampleConfig(77);
    writeFile("new/123.cnf", target);

    // Everything below builds on this export, so a failure ends the test here instead of causing a
    // row of misleading ones.
    const Finished exported = runWithoutTerminal({"--export", "old"});
    ASSERT_EQ(exported.status, 0) << exported.error;
    // Each line ends in the area's contrast, figures worked out by hand.
    const std::string longest = "Set Scr Sub-Menu Key Letters = Yellow on Light Grey";  // the widest setting
    // Comments line up two columns after the widest setting, which has 51 characters. "Worksheet
    // Frame = Yellow on Blue" has 32, so 21 spaces follow it. A setting longer than 53 would make
    // the unsigned count wrap. The line ends on both sides make the search match a whole line
    // only.
    const auto line = [&](const std::string& setting, const std::string& comment) {
        return "\n" + setting + std::string(longest.size() + 2 - setting.size(), ' ') + "# " + comment + "\n";
    };
    for (const std::string& expected :
         {line("Worksheet Frame = Yellow on Blue", "12.5:1"), line(longest, "2.2:1 low"),
          line("Frame Col/Row Indicators = Light Grey on Blue", "5.7:1"),
          line("Help Topics = White on Blue blinking", "13.3:1"), line("Text in Menu Shadows = White on Red", "7.8:1")})
        EXPECT_NE(exported.out.find(expected), std::string::npos) << expected << " in\n" << exported.out;
    writeFile("colours.txt", Bytes(exported.out.begin(), exported.out.end()));
    // Importing a scheme into the configuration it came from must change nothing, which shows that
    // the text form loses no colour, the blinking one included.
    const Finished ontoItself = runWithoutTerminal({"--import", "colours.txt", "old"});
    EXPECT_EQ(ontoItself.out, "colours.txt: no areas changed in old/123.CNF; nothing written\n");
    EXPECT_EQ(readFile("old/123.CNF"), source);

    const Finished imported = runWithoutTerminal({"--import", "colours.txt", "new"});
    EXPECT_EQ(imported.status, 0) << imported.error;
    // Both configurations started from the same default colours, so only the three areas edited
    // above differ and are counted.
    EXPECT_EQ(imported.out, "Backup file new/123_cnf.bk1 created\ncolours.txt: 3 areas changed in new/123.cnf\n");
    // The expected file is the target with every area's byte taken from the source. A byte changed
    // anywhere else, or the source's other bytes copied over, would fail the comparison.
    Bytes expected = target;
    for (int area = 0; area < AreaCount; ++area)
        expected[AreaTable[area].attributeOffset] = source[AreaTable[area].attributeOffset];
    EXPECT_EQ(readFile("new/123.cnf"), expected);
    EXPECT_EQ(readFile("new/123_cnf.bk1"), target);
    EXPECT_EQ(readFile("old/123.CNF"), source);
    // The import of the scheme into its own source has run by now too, so this also shows that an
    // import with nothing to change makes no backup.
    EXPECT_FALSE(fileExists("old/123_CNF.BK1")) << "an export touches no file";

    const Finished again = runWithoutTerminal({"--import", "colours.txt", "new"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "colours.txt: no areas changed in new/123.cnf; nothing written\n");
    EXPECT_EQ(readFile("new/123.cnf"), expected);
}

TEST_F(CommandLineE2eTest, APartialSchemeChangesOnlyItsAreasAndABadOneChangesNothing) {
    writeFile("123.CNF", config);
    // Lower case, no spaces around "=" and colour numbers in place of names are all accepted:
    // "cell pointer=15 on 4".
    writeFile("partial.txt", Bytes{'c', 'e', 'l', 'l', ' ', 'p', 'o', 'i', 'n', 't', 'e', 'r', '=', '1', '5',
                                   ' ', 'o', 'n', ' ', '4', '\n'});
    const std::string bad = "# mine\nWorksheet Frame = White on Blue\n\nCell Pointer = White on Yellow\n";
    writeFile("bad.txt", Bytes(bad.begin(), bad.end()));

    const Finished refused = runWithoutTerminal({"--import", "bad.txt"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.error,
              "bad.txt:4: the background \"Yellow\" is not one of the first eight colours, Black to Light Grey\n");
    EXPECT_EQ(readFile("123.CNF"), config);
    EXPECT_FALSE(fileExists("123_CNF.BK1")) << "no backup for a refused scheme";

    const Finished applied = runWithoutTerminal({"--import", "partial.txt"});
    EXPECT_EQ(applied.status, 0) << applied.error;
    EXPECT_EQ(applied.out, "Backup file 123_CNF.BK1 created\npartial.txt: 1 area changed in 123.CNF\n");
    Bytes expected = config;
    // 4 * 16 + 15 is 0x4F, and the area at index 2 is the one named in the scheme.
    expected[AreaTable[2].attributeOffset] = 0x4F;
    EXPECT_EQ(readFile("123.CNF"), expected);
    EXPECT_EQ(readFile("123_CNF.BK1"), config);
}

TEST_F(CommandLineE2eTest, ASchemeLargerThanASchemeCanBeIsRefusedWithoutReadingOnAndChangesNothing) {
    writeFile("123.CNF", config);
    // Comment lines, then one that gives the frame the colour it has: as a
    // scheme, each would change nothing.
    const auto comments = [&](std::size_t size) {
        char frame[32];
        // At least one setting is needed, because a scheme that names no area is an error. The
        // value is the byte that the configuration already has, so the import is accepted and
        // still changes nothing.
        std::snprintf(frame, sizeof frame, "\nWorksheet Frame = 0x%02X\n", config[AreaTable[0].attributeOffset]);
        std::string text(size, '#');
        // A line end at 63, 127 and so on makes lines of 64 bytes, each beginning with "#".
        for (std::size_t at = 63; at < size; at += 64) text[at] = '\n';
        // The setting replaces the last bytes instead of being added, so the text stays exactly
        // `size` bytes long. Its leading line end closes the comment it cuts into. `size` must not
        // be less than the setting's length.
        text.replace(size - std::strlen(frame), std::strlen(frame), frame);
        return Bytes(text.begin(), text.end());
    };
    // One file is exactly at the limit and the other a single byte over it, which pins the
    // comparison on both sides.
    writeFile("largest.txt", comments(LargestScheme));
    writeFile("larger.txt", comments(LargestScheme + 1));
    const Finished largest = runWithoutTerminal({"--import", "largest.txt"});
    EXPECT_EQ(largest.status, 0) << largest.error;
    EXPECT_EQ(largest.out, importChangedText("largest.txt", 0, "123.CNF"));
    for (const char* scheme : {"larger.txt", "/dev/zero"}) {
        // /dev/zero never ends, so the program can only pass by giving up once the limit is
        // exceeded. Three seconds instead of the usual sixty keep a run that reads on from using
        // up memory for long.
        const Finished refused = runWithoutTerminal({"--import", scheme}, Output::file, 3);
        EXPECT_EQ(refused.status, 1) << scheme << " (-1: still reading when killed)";
        EXPECT_EQ(refused.out, "") << scheme;
        EXPECT_EQ(refused.error, "palettemaster: " + std::string(scheme) +
                                     ": larger than 64 KiB, too large to be a colour scheme\n")
            << scheme;
        // The three files are the configuration and the two schemes, so no backup was made.
        EXPECT_EQ(allFiles().size(), 3u) << scheme;
        EXPECT_EQ(readFile("123.CNF"), config) << scheme;
    }
}
