#pragma once
// Runs the whole editor in the current directory on scripted keys.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/folder_store.h"
#include "driver/editor.h"
#include "screen/key_press.h"
#include "screen/text_screen.h"
#include "support/scripted_device.h"
#include "system/file_system.h"

// A script of input: keys, and where a test needs them, mouse actions and
// requests to end.
using Keys = std::vector<InputEvent>;

inline Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Keys operator*(const Keys& a, int times) {
    Keys repeated;
    for (int i = 0; i < times; ++i) repeated = repeated + a;
    return repeated;
}

// The keys the tests press, one event each.
namespace keys {
inline Keys pressed(KeyPress press) { return {InputEvent::key(press)}; }
inline const Keys up = pressed(keyPress(Key::up)), down = pressed(keyPress(Key::down)),
                  left = pressed(keyPress(Key::left)), right = pressed(keyPress(Key::right)),
                  pageUp = pressed(keyPress(Key::pageUp)), pageDown = pressed(keyPress(Key::pageDown)),
                  altD = pressed(*altKey('d')), altG = pressed(*altKey('g')), f1 = pressed(keyPress(Key::f1)),
                  f2 = pressed(keyPress(Key::f2)), f4 = pressed(keyPress(Key::f4)),
                  home = pressed(keyPress(Key::home)), shiftF4 = pressed(keyPress(Key::f4, Modifier::shift)),
                  esc = pressed(keyPress(Key::escape)), enter = pressed(keyPress(Key::enter)),
                  backspace = pressed(keyPress(Key::backspace)), tab = pressed(keyPress(Key::tab));
// The character keys that type `text`.
inline Keys typed(std::string_view text) {
    Keys typing;
    for (const char c : text) typing.push_back(InputEvent::key(characterKey(static_cast<std::uint8_t>(c))));
    return typing;
}
}  // namespace keys

struct EditorRun {
    explicit EditorRun(Keys script, bool screenOpens = true, FileSystem& files = systemFileSystem())
        : device(std::move(script), screenOpens), screen(device) {
        FolderStore store(files);
        Editor editor(screen, store, [this](std::string_view text) { printed += text; },
                      [this](std::string_view text) { printedError += text; });
        status = editor.run();
        endSignal = editor.endSignal();
    }

    ScriptedDevice device;
    TextScreen screen;
    std::string printed;       // on standard output
    std::string printedError;  // on standard error
    int status = -1;
    int endSignal = -1;  // the signal an end request ended the run by, or 0
};
