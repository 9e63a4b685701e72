#pragma once
// What the editor should show and save after some keys, worked out by the
// editor's own code on a screen model in a scratch folder holding only the
// same 123.CNF, and the wait for a real terminal to show it.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "e2e/screen_match.h"
#include "e2e/tmux_session.h"
#include "support/editor_run.h"
#include "support/temp_dir.h"

struct EditorModel {
    ScreenImage screen;  // as shown while the key after `values` is awaited
    Bytes saved;         // 123.CNF once the run has ended
};

inline EditorModel editorModelAfter(const Bytes& config, const Keys& values, bool save = false) {
    TempDir scratch;
    writeFile("123.CNF", config);
    const EditorRun run(save ? values + keys::f4 : values);
    return {run.device.shown.at(std::min(values.size(), run.device.shown.size() - 1)), readFile("123.CNF")};
}

// Waits until the terminal shows `model`; gives the differences left.
inline std::string waitForScreen(const TmuxSession& session, const ScreenImage& model, ColorDepth depth) {
    std::string differences;
    session.waitFor([&](const CapturedScreen& screen) {
        differences = screenDifferences(screen, model, depth);
        return differences.empty();
    }, std::chrono::seconds(5));
    return differences;
}
