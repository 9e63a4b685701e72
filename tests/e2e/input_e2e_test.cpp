// What the real program reads before it touches anything: a colour scheme
// from a pipe or a FIFO, read whole however late its writer comes, and a
// folder where the configuration is there in two letter cases, which is
// not guessed at.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "config/area_colors.h"
#include "config/color_scheme.h"
#include "support/exec_program.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

struct Finished {
    int status = -1;
    std::string out;
    std::string error;
};

std::string fileText(const std::string& name) {
    const Bytes bytes = readFile(name);
    return std::string(bytes.begin(), bytes.end());
}

// The program running in the current folder with no terminal: standard
// input from `in`, the outputs into files beside the test's folder.
class ProgramRun {
public:
    ProgramRun(const std::vector<std::string>& arguments, int in) {
        pid_ = fork();
        if (pid_ == 0) {
            const int out = ::open(outName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int error = ::open(errorName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(error, 2);
            execProgram(PALETTEMASTER_BINARY, arguments);
        }
    }
    ~ProgramRun() {
        if (pid_ > 0) finish();
        ::unlink(outName_.c_str());
        ::unlink(errorName_.c_str());
    }
    bool ended() {
        if (pid_ <= 0) return true;
        return ::waitpid(pid_, &status_, WNOHANG) == pid_ ? (pid_ = 0, true) : false;
    }
    Finished finish() {
        if (pid_ > 0) ::waitpid(pid_, &status_, 0);
        pid_ = 0;
        return {WIFEXITED(status_) ? WEXITSTATUS(status_) : -1, fileText(outName_), fileText(errorName_)};
    }

private:
    // Outside the folder under test, so that it holds only its own files,
    // and named after that folder, which no other run on the machine shares
    // (a process id is shared by runs in other PID namespaces).
    const std::string outName_ = "../" + std::filesystem::current_path().filename().string() + ".out";
    const std::string errorName_ = "../" + std::filesystem::current_path().filename().string() + ".err";
    pid_t pid_ = -1;
    int status_ = 0;
};

Finished runWithNoInput(const std::vector<std::string>& arguments) {
    const int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ProgramRun run(arguments, none);
    ::close(none);
    return run.finish();
}

Bytes sampleConfig(std::uint32_t seed) { return withDefaultColors(arbitraryBytes(600, seed)); }

// A scheme that changes three areas of a configuration at the defaults.
std::string threeAreasChanged(const Bytes& config) {
    AreaColors colors{};
    for (int area = 0; area < AreaCount; ++area) colors[area] = Attribute::fromByte(config[AreaTable[area].attributeOffset]);
    colors[0] = Attribute::fromByte(0x1E);
    colors[7] = Attribute::fromByte(0x4F);
    colors[21] = Attribute::fromByte(0x9F);
    return exportScheme(colors);
}

// Writes the text in two pieces with a pause between, as a slow program
// at the other end of a pipe does, then ends the stream.
void writeSlowly(int fd, const std::string& text) {
    const std::size_t half = text.size() / 2;
    EXPECT_EQ(::write(fd, text.data(), half), static_cast<ssize_t>(half));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(::write(fd, text.data() + half, text.size() - half), static_cast<ssize_t>(text.size() - half));
    ::close(fd);
}

class InputE2eTest : public ::testing::Test {
protected:
    // A reader that went away must fail the test, not end it.
    InputE2eTest() : previousPipeAction_(std::signal(SIGPIPE, SIG_IGN)) {}
    ~InputE2eTest() override { std::signal(SIGPIPE, previousPipeAction_); }
    TempDir folder;

private:
    void (*previousPipeAction_)(int);
};

}  // namespace

TEST_F(InputE2eTest, ASchemeFromAPipeIsReadWholeHoweverSlowlyItComes) {
    const Bytes config = sampleConfig(3);
    writeFile("123.CNF", config);
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    ProgramRun run({"--import", "/dev/stdin"}, pipeEnds[0]);
    ::close(pipeEnds[0]);
    std::this_thread::sleep_for(100ms);  // nothing in the pipe yet: the reader must wait
    writeSlowly(pipeEnds[1], threeAreasChanged(config));
    const Finished finished = run.finish();
    EXPECT_EQ(finished.status, 0) << finished.error;
    EXPECT_EQ(finished.out, "Backup file 123_CNF.BK1 created\n/dev/stdin: 3 areas changed in 123.CNF\n");
    EXPECT_EQ(readFile("123_CNF.BK1"), config);
}

TEST_F(InputE2eTest, ASchemeFromAFifoWaitsForItsWriterAndIsReadWhole) {
    const Bytes config = sampleConfig(4);
    writeFile("123.CNF", config);
    ASSERT_EQ(::mkfifo("scheme", 0600), 0);
    const int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ProgramRun run({"--import", "scheme"}, none);
    ::close(none);
    std::this_thread::sleep_for(100ms);  // the writer comes late
    // The FIFO opens for writing once the program has it open for reading;
    // a program that did not wait has ended by then.
    int writer = -1;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while ((writer = ::open("scheme", O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && !run.ended() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_GE(writer, 0) << "the program did not wait for the FIFO's writer: " << run.finish().out;
    ASSERT_EQ(::fcntl(writer, F_SETFL, 0), 0);
    writeSlowly(writer, threeAreasChanged(config));
    const Finished finished = run.finish();
    EXPECT_EQ(finished.status, 0) << finished.error;
    EXPECT_EQ(finished.out, "Backup file 123_CNF.BK1 created\nscheme: 3 areas changed in 123.CNF\n");
}

TEST_F(InputE2eTest, AFolderWithTheConfigurationInTwoLetterCasesIsRefusedAndEachCanBeNamed) {
    const Bytes upper = sampleConfig(5), lower = sampleConfig(6), upperBackup = sampleConfig(7);
    ::mkdir("dos", 0755);
    writeFile("dos/123.CNF", upper);
    writeFile("dos/123_CNF.BK1", upperBackup);
    writeFile("dos/123.cnf", lower);
    const std::string scheme = threeAreasChanged(lower);
    writeFile("scheme", Bytes(scheme.begin(), scheme.end()));
    const auto untouched = [&] {
        return readFile("dos/123.CNF") == upper && readFile("dos/123.cnf") == lower &&
               readFile("dos/123_CNF.BK1") == upperBackup && directoryNames("dos").size() == 3;
    };
    struct Case {
        const char* runIn;
        std::vector<std::string> arguments;
        const char* shownFolder;
    };
    const Case cases[] = {
        {".", {"dos"}, "dos/"},
        {".", {"--export", "dos/"}, "dos/"},
        {".", {"--import", "scheme", "dos"}, "dos/"},
        {"dos", {}, ""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(::chdir(c.runIn), 0);
        const Finished refused = runWithNoInput(c.arguments);
        ASSERT_EQ(::chdir(folder.path().c_str()), 0);
        const std::string what = c.arguments.empty() ? "no argument" : c.arguments.front();
        EXPECT_EQ(refused.status, 2) << what;
        EXPECT_EQ(refused.out, "") << what;
        EXPECT_EQ(refused.error, "palettemaster: " + std::string(c.shownFolder) + "123.CNF and " + c.shownFolder +
                                     "123.cnf differ only in letter case; name the one to use as the argument\n")
            << what;
        EXPECT_TRUE(untouched()) << what;
    }

    // Named, 123.cnf is edited, with a backup of its own: 123_CNF.BK1 is
    // the other file's.
    const Finished imported = runWithNoInput({"--import", "scheme", "dos/123.cnf"});
    EXPECT_EQ(imported.status, 0) << imported.error;
    EXPECT_EQ(readFile("dos/123_cnf.bk1"), lower);
    EXPECT_EQ(readFile("dos/123_CNF.BK1"), upperBackup);
    EXPECT_EQ(readFile("dos/123.CNF"), upper);
}
