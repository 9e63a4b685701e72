// Benchmark: the editor and a minimal curses program side by side in
// pseudo-terminals, several runs each, medians reported with their ratios
// to the floor program or to the lower bound of the bytes that had to be
// sent.
//
//   bench_editor [RUNS]

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "config/area_colors.h"
#include "config/area_table.h"
#include "driver/editor.h"
#include "pty_process.h"
#include "screen/terminal/cp437.h"
#include "screen/text_screen.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

// Answers key reads from a list and keeps every screen shown.
class ModelDevice : public ScreenDevice {
public:
    explicit ModelDevice(std::vector<int> keys) : keys_(keys.begin(), keys.end()) {}
    bool open() override { return true; }
    void close() override {}
    void present(const ScreenImage& screen) override { presented_ = screen; }
    InputEvent nextEvent() override {
        shown.push_back(presented_);
        if (keys_.empty()) keys_ = {27, 'y'};
        const int key = keys_.front();
        keys_.pop_front();
        return InputEvent::key(key);
    }
    void setNoticeQuestion(std::string_view) override {}
    std::vector<ScreenImage> shown;

private:
    ScreenImage presented_{};
    std::deque<int> keys_;
};

int utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : 3; }

// Bytes a perfect terminal writer needs to change `before` into `after`:
// the UTF-8 bytes of every changed cell, a 2-byte cursor move for every run
// of changed cells, and a 10-byte colour change wherever a run's colours
// differ from the previous run's.
long lowerBound(const ScreenImage& before, const ScreenImage& after, bool everyCell) {
    long bytes = 0;
    bool haveColors = false;
    Cell lastColors{};
    for (int row = 1; row <= ScreenRows; ++row) {
        bool inRun = false;
        for (int column = 1; column <= ScreenColumns; ++column) {
            const Cell& cell = after.at(row, column);
            if (!everyCell && cell == before.at(row, column)) {
                inRun = false;
                continue;
            }
            const bool colorsDiffer =
                !haveColors || cell.foreground != lastColors.foreground || cell.background != lastColors.background;
            if (!inRun || colorsDiffer) {
                if (!inRun) bytes += 2;
                if (colorsDiffer) bytes += 10;
                inRun = true;
            }
            haveColors = true;
            lastColors = cell;
            bytes += utf8Length(Cp437Glyphs[cell.glyph]);
        }
    }
    return bytes;
}

std::vector<ScreenImage> editorModels(const std::string& folder, const std::vector<int>& keys) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    ModelDevice device(keys);
    TextScreen screen(device);
    Editor editor(screen, systemFileSystem(), [](std::string_view) {});
    editor.run();
    std::filesystem::current_path(previous);
    return device.shown;
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string makeFolder() {
    char pattern[] = "/tmp/pm-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    std::vector<std::uint8_t> bytes(512);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37);
    for (const ScreenArea& area : AreaTable)
        bytes[area.attributeOffset] = combineAttribute(area.defaultForeground, area.defaultBackground);
    for (const char* name : {"/123.CNF", "/123_CNF.BK1"}) {
        FILE* file = std::fopen((folder + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return folder;
}

struct Figures {
    std::vector<double> startupMs, keyMs, escMs;
    std::vector<long> memoryKiB, firstFrameBytes, keyBytes;
    std::vector<long long> idleCpuNs;
};

const std::string Up = "\x1b[A", Down = "\x1b[B";
constexpr int KeysPerRun = 20;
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

void runEditor(const std::string& folder, Figures& figures) {
    PtyProcess editor(PALETTEMASTER_BINARY, folder);
    measureStartAndIdle(editor, figures);

    for (int key = 0; key < KeysPerRun; ++key) {
        const auto sent = Clock::now();
        editor.send(key % 2 == 0 ? Up : Down);
        const PtyProcess::Burst output = editor.readBurst(Quiet);
        figures.keyMs.push_back(Milliseconds(output.last - sent).count());
        figures.keyBytes.push_back(static_cast<long>(output.bytes.size()));
    }

    const auto escSent = Clock::now();
    editor.send("\x1b");
    const PtyProcess::Burst prompt = editor.readUntil("Lose Changes", Quiet);
    figures.escMs.push_back(Milliseconds(prompt.last - escSent).count());
    editor.send("y");
    figures.memoryKiB.push_back(editor.peakMemoryKiB());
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
        std::printf("%-32s %9.2f %-3s  %-11s %9.2f %-3s  ratio %5.2f  target <= %.1f   %s\n", figure, value, unit,
                    against, reference, unit, measure, target, met ? "met" : "MISSED");
    else
        std::printf("%-32s %9.2f %-3s  %-37s  target <= %.0f %-3s %s\n", figure, value, unit, "", target, unit,
                    met ? "met" : "MISSED");
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string folder = makeFolder();

    // The screens the editor shows, from the model, for the lower bounds.
    std::vector<int> modelKeys;
    for (int key = 0; key < KeysPerRun; ++key) modelKeys.insert(modelKeys.end(), {0, key % 2 == 0 ? 0x48 : 0x50});
    const std::vector<ScreenImage> shown = editorModels(folder, modelKeys);
    const long firstFrameBound = lowerBound(shown.front(), shown.front(), true);
    std::vector<long> keyBounds;
    for (int key = 0; key < KeysPerRun; ++key)
        keyBounds.push_back(lowerBound(shown.at(2 * key), shown.at(2 * key + 2), false));

    Figures editor, floor;
    for (int run = 0; run < runs; ++run) {
        runFloor(folder, floor);
        runEditor(folder, editor);
    }

    std::printf("palettemaster benchmark: %d runs, medians (floor: a minimal curses program painting 2000 cells)\n\n",
                runs);
    bool all = true;
    all &= report("start to end of first frame", median(editor.startupMs), "ms", "floor", median(floor.startupMs), 1.5);
    all &= report("peak resident memory", median(editor.memoryKiB) / 1024.0, "MiB", "floor",
                  median(floor.memoryKiB) / 1024.0, 1.5);
    all &= report("CPU while waiting 2 s for a key", median(editor.idleCpuNs) / 1000.0, "us", "", 0, 0);
    all &= report("key to end of its output", median(editor.keyMs), "ms", "", 0, 5);
    all &= report("Esc to end of the prompt", median(editor.escMs), "ms", "", 0, 50);
    all &= report("bytes for the first frame", static_cast<double>(median(editor.firstFrameBytes)), "B",
                  "lower bound", static_cast<double>(firstFrameBound), 2.0);
    all &= report("bytes per key", static_cast<double>(median(editor.keyBytes)), "B", "lower bound",
                  static_cast<double>(median(keyBounds)), 2.5);
    std::printf("\nfloor: first frame %ld B, idle CPU %lld us\n", median(floor.firstFrameBytes),
                median(floor.idleCpuNs) / 1000);
    std::filesystem::remove_all(folder);
    std::printf("%s\n", all ? "all targets met" : "some targets missed");
    return all ? 0 : 1;
}
