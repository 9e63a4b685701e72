// Benchmark: the editor and a minimal curses program side by side in
// pseudo-terminals, several runs each, medians reported with their ratios
// to the floor program or to the lower bound of the bytes that had to be
// sent. The editor is driven through a key sequence that uses every command
// and reaches every area; each key's bytes are set against that key's own
// lower bound and the worst key is reported.
//
//   bench_editor [RUNS]

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "config/folder_store.h"
#include "config/area_colors.h"
#include "config/area_table.h"
#include "config/builtin_schemes.h"
#include "config/config_image.h"
#include "driver/editor.h"
#include "driver/messages.h"
#include "pty_process.h"
#include "screen/key_press.h"
#include "screen/text_screen.h"
#include "support/byte_bounds.h"
#include "support/exec_program.h"
#include "support/scripted_device.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

std::vector<ScreenImage> editorModels(const std::string& folder, const std::vector<InputEvent>& keys) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    ScriptedDevice device(keys);
    TextScreen screen(device);
    FolderStore store(systemFileSystem());
    Editor editor(screen, store, [](std::string_view) {}, [](std::string_view) {});
    editor.run();
    std::filesystem::current_path(previous);
    return device.shown;
}

// A key as the terminal sends it and as the editor reads it.
struct BenchKey {
    const char* name;
    std::string sent;
    KeyPress press;
};

// Every command, and every area reached: the colours of each area changed
// on the way down, the defaults and the quit question at the bottom, and
// the way back up to the top, then F4.
std::vector<BenchKey> benchmarkKeys() {
    const BenchKey up{"Up", "\x1b[A", keyPress(Key::up)}, down{"Down", "\x1b[B", keyPress(Key::down)},
        right{"Right", "\x1b[C", keyPress(Key::right)}, left{"Left", "\x1b[D", keyPress(Key::left)},
        pageDown{"PgDn", "\x1b[6~", keyPress(Key::pageDown)}, pageUp{"PgUp", "\x1b[5~", keyPress(Key::pageUp)};
    std::vector<BenchKey> keys;
    for (int area = 0; area < AreaCount; ++area) {
        keys.insert(keys.end(), {up, right});
        if (area + 1 < AreaCount) keys.push_back(pageDown);
    }
    keys.insert(keys.end(), {{"Alt+D", "\x1b" "d", *altKey('d')}, down, left, {"Esc", "\x1b", keyPress(Key::escape)},
                             {"n", "n", characterKey('n')}});
    for (int area = AreaCount - 1; area > 0; --area) keys.push_back(pageUp);
    keys.insert(keys.end(), {{"Alt+G", "\x1b" "g", *altKey('g')}, {"F4", "\x1bOS", keyPress(Key::f4)}});
    return keys;
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The same configuration and backup before every run, as F4 changes them.
void writeConfig(const std::string& folder) {
    std::vector<std::uint8_t> bytes(512);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37);
    placeColors(bytes, DefaultScheme.colors);
    for (const char* name : {"/123.CNF", "/123_CNF.BK1"}) {
        FILE* file = std::fopen((folder + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

struct Figures {
    std::vector<double> startupMs, escMs;
    std::vector<long> memoryKiB, firstFrameBytes;
    std::vector<long long> idleCpuNs;
    std::vector<std::vector<double>> keyMs;  // [key][run]
    std::vector<std::vector<long>> keyBytes;
};

constexpr auto Quiet = std::chrono::milliseconds(40);

// The first frame, then 2 s of waiting for a key: what both programs share.
void measureStartAndIdle(PtyProcess& program, Figures& figures) {
    const PtyProcess::Burst first = program.readBurst(std::chrono::milliseconds(150));
    figures.startupMs.push_back(Milliseconds(first.last - program.started()).count());
    figures.firstFrameBytes.push_back(static_cast<long>(first.bytes.size()));

    const long long cpuBefore = program.cpuNanoseconds();
    const PtyProcess::Burst idle = program.readBurst(std::chrono::milliseconds(2000), std::chrono::milliseconds(2000));
    // Output while idle counts as activity even when it took no measurable time.
    figures.idleCpuNs.push_back(program.cpuNanoseconds() - cpuBefore + (idle.bytes.empty() ? 0 : 1));
}

// A command that needs no terminal, from its start to its end: standard
// input from /dev/null, its output thrown away, TERM set as the tests set it.
double runToEndMs(const std::vector<std::string>& arguments) {
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int none = ::open("/dev/null", O_RDWR);
        ::dup2(none, 0);
        ::dup2(none, 1);
        ::dup2(none, 2);
        ::setenv("TERM", "xterm-256color", 1);
        execProgram(PALETTEMASTER_BINARY, arguments);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const double ms = Milliseconds(std::chrono::steady_clock::now() - started).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : 1e9;
}

[[noreturn]] void failLoudly(const std::string& what) {
    std::fprintf(stderr, "bench_editor: %s\n", what.c_str());
    std::exit(2);
}

// Latency runs from the write of a key into the pseudo-terminal to the
// arrival of the last byte of its output. A key whose lower bound is 0
// changes nothing and must write nothing, so it is given only a short wait.
void runEditor(const std::string& folder, const std::vector<BenchKey>& keys, const std::vector<long>& bounds,
               Figures& figures) {
    writeConfig(folder);
    PtyProcess editor(PALETTEMASTER_BINARY, folder);
    measureStartAndIdle(editor, figures);
    figures.keyMs.resize(keys.size());
    figures.keyBytes.resize(keys.size());

    for (std::size_t index = 0; index + 1 < keys.size(); ++index) {
        const BenchKey& key = keys[index];
        const auto sent = Clock::now();
        editor.send(key.sent);
        if (key.press.key == Key::escape) {
            // The question is on screen once its cells have come: its words
            // in one run, as they are written in colours of their own (the
            // blanks around them may go before or not at all).
            std::string_view words = QuitPrompt;
            words = words.substr(words.find_first_not_of(' '));
            words = words.substr(0, words.find_last_not_of(' ') + 1);
            const PtyProcess::Burst prompt = editor.readUntil(std::string(words), Quiet);
            if (prompt.bytes.find(words) == std::string::npos)
                failLoudly("the quit question did not appear within 5 s of Esc");
            figures.escMs.push_back(Milliseconds(prompt.last - sent).count());
            figures.keyBytes[index].push_back(static_cast<long>(prompt.bytes.size()));
            continue;
        }
        const auto limit = bounds[index] == 0 ? 2 * Quiet : std::chrono::milliseconds(5000);
        const PtyProcess::Burst output = editor.readBurst(Quiet, limit);
        if (bounds[index] > 0 && output.bytes.empty())
            failLoudly(std::string("no output within 5 s of the key ") + key.name);
        if (!output.bytes.empty()) figures.keyMs[index].push_back(Milliseconds(output.last - sent).count());
        figures.keyBytes[index].push_back(static_cast<long>(output.bytes.size()));
    }
    editor.send(keys.back().sent);
    figures.memoryKiB.push_back(editor.peakMemoryKiB());
}

// The peak memory of a run on a terminal of `rows` x `columns`: the first
// frame, then F4. The editor draws 80 x 25 whatever the terminal's size, so
// its memory must not follow the terminal's.
long memoryAtSize(const std::string& folder, int rows, int columns) {
    writeConfig(folder);
    PtyProcess editor(PALETTEMASTER_BINARY, folder, rows, columns);
    if (editor.readBurst(Quiet).bytes.empty()) failLoudly("no first frame at " + std::to_string(columns) + " x " + std::to_string(rows));
    editor.send("\x1bOS");
    return editor.peakMemoryKiB();
}

void runFloor(const std::string& folder, Figures& figures) {
    PtyProcess floor(FLOOR_BINARY, folder);
    measureStartAndIdle(floor, figures);
    floor.send("x");
    figures.memoryKiB.push_back(floor.peakMemoryKiB());
}

// One line of the report. With a reference the target is a ratio to it;
// without one, a bound on the value itself.
bool report(const char* figure, double value, const char* unit, const char* against, double reference,
            double target) {
    const bool hasReference = against[0] != '\0';
    const double measure = hasReference ? value / reference : value;
    const bool met = measure <= target;
    if (hasReference)
        std::printf("%-32s %9.2f %-3s  %-12s %9.2f %-3s  ratio %5.2f  target <= %.1f   %s\n", figure, value, unit,
                    against, reference, unit, measure, target, met ? "met" : "MISSED");
    else
        std::printf("%-32s %9.2f %-3s  %-37s  target <= %.0f %-3s %s\n", figure, value, unit, "", target, unit,
                    met ? "met" : "MISSED");
    return met;
}

template <typename T>
T worst(const std::vector<T>& values) {
    return *std::max_element(values.begin(), values.end());
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    char pattern[] = "/tmp/pm-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) failLoudly("cannot make a folder in /tmp");
    const std::string folder = pattern;
    writeConfig(folder);

    // The screens the editor shows, from the model, for the lower bounds:
    // each key's bound changes the screen shown before it into the one
    // shown after it.
    const std::vector<BenchKey> keys = benchmarkKeys();
    std::vector<InputEvent> events;
    std::vector<std::size_t> firstRead;  // the read at which each key is taken
    for (const BenchKey& key : keys) {
        firstRead.push_back(events.size());
        events.push_back(InputEvent::key(key.press));
    }
    const std::vector<ScreenImage> shown = editorModels(folder, events);
    const long firstFrameBound = wholeScreenBound(shown.front());
    const long firstFrameStrictBound = strictLowerBound(clearedScreen(), shown.front());
    std::vector<long> bounds, strictBounds;
    for (std::size_t index = 0; index + 1 < keys.size(); ++index) {
        bounds.push_back(lowerBound(shown.at(firstRead[index]), shown.at(firstRead[index + 1])));
        strictBounds.push_back(strictLowerBound(shown.at(firstRead[index]), shown.at(firstRead[index + 1])));
    }
    bounds.push_back(0);
    strictBounds.push_back(0);

    Figures editor, floor;
    std::vector<long> smallMemoryKiB, hugeMemoryKiB;
    std::vector<double> showMs, listMs;
    for (int run = 0; run < runs; ++run) {
        showMs.push_back(runToEndMs({"--show", "amber", folder}));
        listMs.push_back(runToEndMs({"--list"}));
        runFloor(folder, floor);
        runEditor(folder, keys, bounds, editor);
        smallMemoryKiB.push_back(memoryAtSize(folder, 25, 80));
        hugeMemoryKiB.push_back(memoryAtSize(folder, 5000, 5000));
    }

    // Each key's median bytes against its bounds; the worst ratio counts.
    double worstRatio = 0, worstStrictRatio = 0;
    std::size_t worstKey = 0, worstStrictKey = 0;
    std::vector<double> keyMs;
    std::vector<double> keyMedianMs;
    bool silentKeysQuiet = true;
    for (std::size_t index = 0; index + 1 < keys.size(); ++index) {
        const long bytes = median(editor.keyBytes[index]);
        if (bounds[index] == 0) {
            silentKeysQuiet &= bytes == 0;
            continue;
        }
        const double ratio = static_cast<double>(bytes) / static_cast<double>(bounds[index]);
        if (ratio > worstRatio) {
            worstRatio = ratio;
            worstKey = index;
        }
        // A key whose cells all stay as shown must write nothing.
        const double strictRatio =
            strictBounds[index] == 0 ? (bytes == 0 ? 0.0 : 1e9)
                                     : static_cast<double>(bytes) / static_cast<double>(strictBounds[index]);
        if (strictRatio > worstStrictRatio) {
            worstStrictRatio = strictRatio;
            worstStrictKey = index;
        }
        if (!editor.keyMs[index].empty() && keys[index].press.key != Key::escape) {
            keyMedianMs.push_back(median(editor.keyMs[index]));
            keyMs.insert(keyMs.end(), editor.keyMs[index].begin(), editor.keyMs[index].end());
        }
    }

    std::printf("palettemaster benchmark: %d runs of %zu keys, medians (floor: a minimal curses program painting 2000 cells)\n\n",
                runs, keys.size());
    bool all = true;
    all &= report("start to end of first frame", median(editor.startupMs), "ms", "floor", median(floor.startupMs), 1.5);
    all &= report("--show amber, start to end", median(showMs), "ms", "", 0, 5);
    all &= report("--list, start to end", median(listMs), "ms", "", 0, 5);
    all &= report("peak resident memory", median(editor.memoryKiB) / 1024.0, "MiB", "floor",
                  median(floor.memoryKiB) / 1024.0, 1.5);
    all &= report("memory at 5000 x 5000", median(hugeMemoryKiB) / 1024.0, "MiB", "at 80 x 25",
                  median(smallMemoryKiB) / 1024.0, 1.2);
    all &= report("CPU while waiting 2 s for a key", median(editor.idleCpuNs) / 1000.0, "us", "", 0, 0);
    all &= report("key to end of its output", median(keyMs), "ms", "", 0, 5);
    all &= report("slowest key (its median)", worst(keyMedianMs), "ms", "", 0, 5);
    all &= report("Esc to end of the question", median(editor.escMs), "ms", "", 0, 50);
    all &= report("bytes for the first frame", static_cast<double>(median(editor.firstFrameBytes)), "B",
                  "lower bound", static_cast<double>(firstFrameBound), 1.5);
    const std::size_t worstIndex = worstKey;
    std::string worstName = std::string("bytes, worst key (") + keys[worstIndex].name + " #" + std::to_string(worstIndex + 1) + ")";
    all &= report(worstName.c_str(), static_cast<double>(median(editor.keyBytes[worstIndex])), "B", "lower bound",
                  static_cast<double>(bounds[worstIndex]), 2.0);
    all &= report("bytes for the first frame", static_cast<double>(median(editor.firstFrameBytes)), "B",
                  "strict bound", static_cast<double>(firstFrameStrictBound), 1.1);
    const std::string worstStrictName = std::string("bytes, worst key (") + keys[worstStrictKey].name + " #" +
                                        std::to_string(worstStrictKey + 1) + ")";
    all &= report(worstStrictName.c_str(), static_cast<double>(median(editor.keyBytes[worstStrictKey])), "B",
                  "strict bound", static_cast<double>(strictBounds[worstStrictKey]), 1.2);
    // What those bytes cost over a 9600 baud line: 10 bits a byte.
    const auto atBaud9600 = [](long bytes) { return static_cast<double>(bytes) * 10.0 / 9600.0; };
    std::size_t heaviestKey = 0;
    for (std::size_t index = 0; index + 1 < keys.size(); ++index)
        if (median(editor.keyBytes[index]) > median(editor.keyBytes[heaviestKey])) heaviestKey = index;
    std::printf("\nat 9600 baud: first frame %.2f s, worst key %.3f s, largest key (%s #%zu, %ld B) %.3f s\n",
                atBaud9600(median(editor.firstFrameBytes)), atBaud9600(median(editor.keyBytes[worstStrictKey])),
                keys[heaviestKey].name, heaviestKey + 1, median(editor.keyBytes[heaviestKey]),
                atBaud9600(median(editor.keyBytes[heaviestKey])));
    if (!silentKeysQuiet) std::printf("a key that changes nothing wrote bytes: MISSED\n");
    all &= silentKeysQuiet;
    std::printf("\nfloor: first frame %ld B, idle CPU %lld us\n", median(floor.firstFrameBytes),
                median(floor.idleCpuNs) / 1000);
    std::filesystem::remove_all(folder);
    std::printf("%s\n", all ? "all targets met" : "some targets missed");
    return all ? 0 : 1;
}
