#pragma once
// Scripts of input for the tests: keys by name, one event each, and where a
// test needs them, mouse actions and requests to end.

#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/input_event.h"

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

// The same input, arriving while the screen cannot be seen.
inline Keys unseen(Keys events) {
    for (InputEvent& event : events) event.screenShown = false;
    return events;
}
