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

// The screen is the one shown once the mark on the area selected last has
// gone, which the real terminal comes to well within the wait for it.
// `brightAsBold`: on a terminal of eight colours, whose status line says so.
inline EditorModel editorModelAfter(const Bytes& config, const Keys& values, bool save = false,
                                    bool brightAsBold = false) {
    TempDir scratch;
    writeFile("123.CNF", config);
    const Keys settled = values + Keys{InputEvent::timeOut()};
    const EditorRun run(save ? settled + keys::f4 : settled, true, systemFileSystem(), brightAsBold);
    return {run.device.shown.at(std::min(settled.size(), run.device.shown.size() - 1)), readFile("123.CNF")};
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
