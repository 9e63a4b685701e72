// Random configuration files and random key sequences through the whole
// editor, against a plain reading of what the keys mean: the file keeps its
// length, only the 22 attribute bytes may change, and they change to what
// the keys imply.

#include <gtest/gtest.h>

#include <random>

#include "config/area_colors.h"
#include "config/builtin_schemes.h"
#include "support/editor_run.h"
#include "support/temp_dir.h"

namespace {

// What the keys imply, worked out on plain integers: text colour in the
// low four bits, background in the next three, the top bit kept by the
// arrows and cleared by the defaults.
struct Expectation {
    int foreground[AreaCount];
    int background[AreaCount];
    int blink[AreaCount];
    int selected = 0;

    explicit Expectation(const Bytes& file) {
        for (int area = 0; area < AreaCount; ++area) {
            const int value = file[AreaTable[area].attributeOffset];
            foreground[area] = value % 16;
            background[area] = value / 16 % 8;
            blink[area] = value / 128;
        }
    }

    void apply(const KeyPress& press) {
        int& fg = foreground[selected];
        int& bg = background[selected];
        switch (press.scanCode) {
        case ExtendedKey::Up: if (fg < 15) ++fg; break;
        case ExtendedKey::Down: if (fg > 0) --fg; break;
        case ExtendedKey::Right: if (bg < 7) ++bg; break;
        case ExtendedKey::Left: if (bg > 0) --bg; break;
        case ExtendedKey::PageUp: if (selected > 0) --selected; break;
        case ExtendedKey::PageDown: if (selected < AreaCount - 1) ++selected; break;
        case ExtendedKey::AltD:
            fg = DefaultScheme.colors[selected].byte() % 16;
            bg = DefaultScheme.colors[selected].byte() / 16;
            blink[selected] = 0;
            break;
        case ExtendedKey::AltG:
            for (int area = 0; area < AreaCount; ++area) {
                foreground[area] = DefaultScheme.colors[area].byte() % 16;
                background[area] = DefaultScheme.colors[area].byte() / 16;
                blink[area] = 0;
            }
            selected = 0;
            break;
        default: break;
        }
    }

    Bytes saved(Bytes file) const {
        for (int area = 0; area < AreaCount; ++area)
            file[AreaTable[area].attributeOffset] =
                static_cast<std::uint8_t>(blink[area] * 128 + background[area] * 16 + foreground[area]);
        return file;
    }
};

}  // namespace

TEST(RandomEdits, SavesExactlyWhatTheKeysImplyAndNothingElse) {
    std::mt19937 random(20261222);
    // The bound keys (Shift with Up is Up, as on a PC) and some that are not.
    const KeyPress editKeys[] = {
        keyPress(Key::up),       keyPress(Key::down), keyPress(Key::left),   keyPress(Key::right),
        keyPress(Key::pageUp),   keyPress(Key::pageDown), *altKey('d'),      *altKey('g'),
        keyPress(Key::f1),       keyPress(Key::home), keyPress(Key::f4, Modifier::shift),
        keyPress(Key::up, Modifier::shift),
    };
    // Keys that edit nothing, among them '>' and 'H', whose codes are the
    // values of F4's and Up's scan codes, and Control with R.
    const KeyPress otherKeys[] = {characterKey('a'), characterKey('n'), keyPress(Key::enter), keyPress(Key::backspace),
                                  characterKey('>'), characterKey('H'), controlKey('r')};
    for (int round = 0; round < 300; ++round) {
        TempDir folder;
        const std::size_t size = 429 + random() % 2000;
        Bytes file(size);
        for (std::uint8_t& byte : file) byte = static_cast<std::uint8_t>(random());
        writeFile("123.CNF", file);
        writeFile("123_CNF.BK1", file);

        Expectation expectation(file);
        Keys script;
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            const unsigned choice = random() % 10;
            if (choice < 7) {
                const KeyPress press = editKeys[random() % std::size(editKeys)];
                script = script + keys::pressed(press);
                expectation.apply(press);
            } else if (choice < 9) {
                script = script + keys::pressed(otherKeys[random() % std::size(otherKeys)]);
            } else {
                script = script + keys::esc + keys::typed("n");  // asked, and went on editing
            }
        }
        const bool save = random() % 4 != 0;
        script = script + (save ? keys::f4 : keys::esc + keys::typed("y"));

        const EditorRun run(script);
        ASSERT_FALSE(run.device.exhausted) << "round " << round;
        const Bytes after = readFile("123.CNF");
        ASSERT_EQ(after.size(), size) << "round " << round;
        ASSERT_EQ(after, save ? expectation.saved(file) : file) << "round " << round;
    }
}
