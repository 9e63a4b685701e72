#pragma once
// Runs the whole editor in the current directory on scripted keys.

#include <memory>
#include <string>
#include <vector>

#include "driver/editor.h"
#include "screen/scan_codes.h"
#include "screen/text_screen.h"
#include "support/scripted_device.h"
#include "system/file_system.h"

// Key values of the extended keys, as the keyboard gives them.
namespace keys {
inline const std::vector<int> up{0, ExtendedKey::Up}, down{0, ExtendedKey::Down}, left{0, ExtendedKey::Left},
    right{0, ExtendedKey::Right}, pageUp{0, ExtendedKey::PageUp}, pageDown{0, ExtendedKey::PageDown},
    altD{0, ExtendedKey::AltD}, altG{0, ExtendedKey::AltG}, f4{0, ExtendedKey::F4}, f1{0, ExtendedKey::F1},
    f2{0, ExtendedKey::F2},
    home{0, ExtendedKey::Home}, shiftF4{0, ExtendedKey::ShiftF4};
inline const std::vector<int> esc{EscapeKey};
}  // namespace keys

inline std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<int> operator*(const std::vector<int>& a, int times) {
    std::vector<int> repeated;
    for (int i = 0; i < times; ++i) repeated = repeated + a;
    return repeated;
}

struct EditorRun {
    explicit EditorRun(std::vector<int> script, bool screenOpens = true,
                       FileSystem& files = systemFileSystem())
        : device(std::move(script), screenOpens), screen(device) {
        run(files);
    }
    // Input events of every kind, not only keys.
    explicit EditorRun(std::vector<InputEvent> events) : device(std::move(events)), screen(device) {
        run(systemFileSystem());
    }

    ScriptedDevice device;
    TextScreen screen;
    std::string printed;       // on standard output
    std::string printedError;  // on standard error
    int status = -1;
    int endSignal = -1;  // the signal an end request ended the run by, or 0

private:
    void run(FileSystem& files) {
        Editor editor(screen, files, [this](std::string_view text) { printed += text; },
                      [this](std::string_view text) { printedError += text; });
        status = editor.run();
        endSignal = editor.endSignal();
    }
};
