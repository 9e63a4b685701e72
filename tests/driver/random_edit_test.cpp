// Random configuration files and random key sequences through the whole
// editor, against a plain reading of what the keys mean: the file keeps its
// length, only the 22 attribute bytes may change, and they change to what
// the keys imply. Undo and redo are read as going back and forth through
// the colours after each key that changed any, the area it touched selected.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "config/area_colors.h"
#include "config/builtin_schemes.h"
#include "support/editor_run.h"
#include "support/temp_dir.h"

namespace {

// What the keys imply, worked out on plain integers: text colour in the
// low four bits, background in the next three, the top bit kept by the
// arrows and cleared by the defaults.
struct Colors {
    int foreground[AreaCount];
    int background[AreaCount];
    int blink[AreaCount];
    friend bool operator==(const Colors&, const Colors&) = default;
};

// The colours before and after a change, and the area selected with it.
struct Change {
    Colors before;
    Colors after;
    int area;
};

struct Expectation : Colors {
    int selected = 0;
    Colors loaded;
    std::vector<Change> done;
    std::vector<Change> undone;

    explicit Expectation(const Bytes& file) {
        for (int area = 0; area < AreaCount; ++area) {
            const int value = file[AreaTable[area].attributeOffset];
            foreground[area] = value % 16;
            background[area] = value / 16 % 8;
            blink[area] = value / 128;
        }
        loaded = *this;
    }

    bool changed() const { return !(static_cast<const Colors&>(*this) == loaded); }

    void apply(const KeyPress& press) {
        if (press == characterKey('u') || press == characterKey('U')) return step(done, undone, true);
        if (press == controlKey('r')) return step(undone, done, false);
        const Colors before = *this;
        applyEdit(press);
        if (before == static_cast<const Colors&>(*this)) return;
        done.push_back({before, *this, selected});
        undone.clear();
    }

    void step(std::vector<Change>& from, std::vector<Change>& to, bool back) {
        if (from.empty()) return;
        const Change change = from.back();
        from.pop_back();
        to.push_back(change);
        static_cast<Colors&>(*this) = back ? change.before : change.after;
        selected = change.area;
    }

    void applyEdit(const KeyPress& press) {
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
        keyPress(Key::f5),       keyPress(Key::home), keyPress(Key::f4, Modifier::shift),
        keyPress(Key::up, Modifier::shift), characterKey('u'), characterKey('U'), controlKey('r'),
    };
    // Keys that edit nothing, among them '>' and 'H', whose codes are the
    // values of F4's and Up's scan codes, and Control with E.
    const KeyPress otherKeys[] = {characterKey('a'), characterKey('n'), keyPress(Key::enter), keyPress(Key::backspace),
                                  characterKey('>'), characterKey('H'), controlKey('e')};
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
            } else if (expectation.changed()) {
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
