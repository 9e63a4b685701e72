#include <gtest/gtest.h>

#include "config/builtin_schemes.h"
#include "driver/edit_session.h"
#include "screen/color_grid.h"
#include "screen/screen_layout.h"

namespace {

InputEvent key(Key which) { return InputEvent::key(keyPress(which)); }
InputEvent typed(char c) { return InputEvent::key(characterKey(static_cast<std::uint8_t>(c))); }

AreaColors withArea(int area, Attribute attribute) {
    AreaColors colors = DefaultScheme.colors;
    colors[area] = attribute;
    return colors;
}

// Feeds `events` to `session` and gives the effects of the last.
EditEffects feed(EditSession& session, std::initializer_list<InputEvent> events) {
    EditEffects last;
    for (const InputEvent& event : events) last = session.handle(event);
    return last;
}

}  // namespace

// The grid opens on the selected area's pair, its cursor moves as the
// arrows change colours (held to 0 to 15 and 0 to 7), the area shows the
// cursor's pair at once with its blink bit, and the grid closes with the
// pair taken or the pair found put back. The area's colours change only
// when a pair is taken.
TEST(EditSessionViews, TheGridMovesTakesAndPutsBack) {
    const Attribute found{15, 1, true};  // white on blue, blinking
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        bool open;
        Attribute area;
    };
    const Case cases[] = {
        {"opened by F3", {key(Key::f3)}, true, found},
        {"Down and Right move at once", {key(Key::f3), key(Key::down), key(Key::right)}, true, {14, 2, true}},
        {"Up stops at white", {key(Key::f3), key(Key::up), key(Key::up)}, true, found},
        {"Left stops at black", {key(Key::f3), key(Key::left), key(Key::left)}, true, {15, 0, true}},
        {"Enter takes", {key(Key::f3), key(Key::down), key(Key::enter)}, false, {14, 1, true}},
        {"Esc puts back", {key(Key::f3), key(Key::down), key(Key::right), key(Key::escape)}, false, found},
        {"F3 puts back", {key(Key::f3), key(Key::down), key(Key::f3)}, false, found},
        {"other keys do nothing", {key(Key::f3), key(Key::pageDown), typed('y'), key(Key::f4)}, true, found},
        {"a click on a pair takes it", {key(Key::f3), InputEvent::click(colorGridCell(4, 6).row, colorGridCell(4, 6).column + 2)},
         false, {4, 6, true}},
        {"a click beside the grid does nothing", {key(Key::f3), InputEvent::click(1, 1)}, true, found},
        {"a click on the label opens it", {InputEvent::click(AreaLabelRegion.row, AreaLabelRegion.column)}, true, found},
        {"unseen input does nothing", {key(Key::f3), InputEvent::key(keyPress(Key::down), false)}, true, found},
    };
    for (const Case& c : cases) {
        EditSession session(withArea(0, found), "status");
        EditEffects effects;
        for (const InputEvent& event : c.events) effects = session.handle(event);
        EXPECT_TRUE(effects.empty()) << c.name << ": no save, no quit";
        EXPECT_EQ(session.grid().has_value(), c.open) << c.name;
        EXPECT_EQ(session.shownColors()[0], c.area) << c.name;
        EXPECT_EQ(session.colors()[0], c.open ? found : c.area) << c.name << ": kept until taken";
        for (int area = 1; area < AreaCount; ++area)
            EXPECT_EQ(session.shownColors()[area], DefaultScheme.colors[area]) << c.name << ": area " << area;
    }
}

// A pair taken is an edit and ends the scheme on view; one put back, or
// the found pair taken again, leaves the scheme on view.
TEST(EditSessionViews, OnlyATakenChangeEndsTheSchemeOnView) {
    EditSession session(DefaultScheme.colors, "status");
    feed(session, {key(Key::f2), key(Key::f3), key(Key::up), key(Key::escape)});
    EXPECT_EQ(session.shownScheme(), std::optional<std::size_t>(0));
    feed(session, {key(Key::f3), key(Key::enter)});
    EXPECT_EQ(session.shownScheme(), std::optional<std::size_t>(0));
    feed(session, {key(Key::f3), key(Key::up), key(Key::enter)});
    EXPECT_EQ(session.shownScheme(), std::nullopt);
}

// V, in either case, steps through the views and back to normal vision, in
// the grid too; no view touches the colours, and editing goes on in each.
TEST(EditSessionViews, VStepsThroughTheViewsAndTheColoursStayTheirOwn) {
    EditSession session(DefaultScheme.colors, "status");
    std::vector<Vision> seen;
    for (const char letter : {'v', 'V', 'v', 'V', 'v'}) {
        session.handle(typed(letter));
        seen.push_back(session.vision());
        EXPECT_EQ(session.colors(), DefaultScheme.colors);
    }
    EXPECT_EQ(seen, (std::vector<Vision>{Vision::protanopia, Vision::deuteranopia, Vision::tritanopia,
                                         Vision::achromatopsia, Vision::normal}));
    feed(session, {typed('v'), key(Key::up)});
    EXPECT_EQ(session.vision(), Vision::protanopia);
    EXPECT_EQ(session.colors()[0], (Attribute{1, 3, false})) << "black on cyan, text up";
    feed(session, {key(Key::f3), typed('V')});
    EXPECT_EQ(session.vision(), Vision::deuteranopia) << "V works in the grid";
    EXPECT_TRUE(session.grid().has_value());
    EXPECT_TRUE(feed(session, {key(Key::escape), key(Key::f4)}) ==
                (EditEffects{{EditEffect::Kind::save}, {EditEffect::Kind::quit}}));
}
