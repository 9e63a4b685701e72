#pragma once
// Runs the whole editor in the current directory on scripted keys.

#include <memory>
#include <string>
#include <vector>

#include "config/file_system.h"
#include "driver/editor.h"
#include "screen/text_screen.h"
#include "support/scripted_device.h"

// Key values of the extended keys, as the keyboard gives them.
namespace keys {
inline const std::vector<int> up{0, 0x48}, down{0, 0x50}, left{0, 0x4B}, right{0, 0x4D},
    pageUp{0, 0x49}, pageDown{0, 0x51}, altD{0, 0x20}, altG{0, 0x22}, f4{0, 0x3E}, f1{0, 0x3B},
    home{0, 0x47}, shiftF4{0, 0x57};
inline const std::vector<int> esc{27};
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
        Editor editor(screen, files, [this](std::string_view text) { printed += text; });
        status = editor.run();
    }

    ScriptedDevice device;
    TextScreen screen;
    std::string printed;
    int status = -1;
};
