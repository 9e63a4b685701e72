#include "driver/edit_session.h"

#include <algorithm>
#include <utility>

#include "config/builtin_schemes.h"
#include "screen/color_grid.h"
#include "config/color_changes.h"
#include "config/color_names.h"
#include "config/color_scheme.h"
#include "driver/messages.h"
#include "screen/preview_map.h"
#include "screen/screen_layout.h"

namespace {

constexpr int LastArea = AreaCount - 1;

bool onAreaLabel(int row, int column) {
    return row == AreaLabelRegion.row && column >= AreaLabelRegion.column &&
           column < AreaLabelRegion.column + AreaLabelRegion.width;
}

bool isYes(const InputEvent& event) {
    const KeyPress& key = event.press;
    return event.kind == InputKind::key && key.key == Key::character && key.modifiers == Modifier::none &&
           (key.character == 'y' || key.character == 'Y');
}

bool closesHelp(const InputEvent& event) {
    return event.kind == InputKind::key && (event.press.key == Key::escape || commandOfKey(event.press) == KeyCommand::help);
}

// Why an arrow that changed nothing could go no further.
std::string arrowBoundNote(KeyCommand command) {
    switch (command) {
    case KeyCommand::foregroundUp: return brightestColorNote(ColorNames[Attribute::HighestForeground], false);
    case KeyCommand::foregroundDown: return darkestColorNote(ColorNames[0], false);
    case KeyCommand::backgroundUp: return brightestColorNote(ColorNames[Attribute::HighestBackground], true);
    case KeyCommand::backgroundDown: return darkestColorNote(ColorNames[0], true);
    default: break;
    }
    return {};
}

// What the status line says of a change undone or redone: the one area it
// touched and its colours now, or how many areas it touched.
std::string stepNote(const ColorsOnView& from, const ColorsOnView& to, bool undone) {
    const std::vector<ColorChange> changed = changes(from.colors, to.colors);
    if (changed.size() == 1) {
        const ColorChange& change = changed.front();
        return steppedAreaNote(undone, schemeAreaName(change.area), attributeText(change.after));
    }
    return steppedAreasNote(undone, static_cast<int>(changed.size()));
}

}  // namespace

EditSession::EditSession(const AreaColors& colors, std::string backupStatus, BrightColors bright)
    : loaded_(colors), colors_(colors), backupStatus_(std::move(backupStatus)), bright_(bright) {}

EditEffects EditSession::begin() { return select(0); }

int EditSession::changedAreas() const { return static_cast<int>(changes(loaded_, colors_).size()); }

// A request to end is met whatever is being asked or shown. A mouse action
// on the miniature or the wheel does what the selection keys do. A time-out
// ends the mark on the selected area and nothing else: it is no key.
EditEffects EditSession::handle(const InputEvent& event) {
    if (event.kind == InputKind::endRequest) {
        if (event.signal == 0) return {{EditEffect::Kind::terminalGone}};
        return {{EditEffect::Kind::endBySignal, event.signal}};
    }
    if (event.kind == InputKind::timedOut) {
        selectionMarked_ = false;
        return {};
    }
    if (question_ != Question::none) return answerQuestion(event);
    if (helpShown_) {
        // The help changes nothing: only the keys that close it act.
        if (closesHelp(event)) helpShown_ = false;
        return {};
    }
    note_.clear();
    if (grid_) return pickFromGrid(event);
    switch (event.kind) {
    case InputKind::key: return applyKey(event.press, event.screenShown);
    case InputKind::click:
        if (!event.screenShown) return {};
        if (onAreaLabel(event.row, event.column)) return applyCommand(KeyCommand::colorGrid, true);
        if (const std::optional<int> area = areaAt(event.row, event.column)) return select(*area);
        return {};
    case InputKind::wheelUp: return applyCommand(KeyCommand::previousArea, event.screenShown);
    case InputKind::wheelDown: return applyCommand(KeyCommand::nextArea, event.screenShown);
    case InputKind::endRequest:
    case InputKind::timedOut: break;
    }
    return {};
}

// Whatever comes next answers the question, and only Y says yes: any other
// key, or a click, goes on editing and does nothing else.
EditEffects EditSession::answerQuestion(const InputEvent& event) {
    const Question asked = std::exchange(question_, Question::none);
    switch (asked) {
    case Question::quitWithoutSaving:
        if (isYes(event)) return {{EditEffect::Kind::quit}};
        break;
    case Question::none: break;
    }
    return {};
}

// Esc with nothing changed from the file quits at once, as there is nothing
// to lose; with changes it asks, even while the screen cannot be seen: the
// device repeats the question where it can be.
EditEffects EditSession::applyKey(const KeyPress& press, bool screenShown) {
    if (press.key == Key::escape) {
        if (changedAreas() == 0) return {{EditEffect::Kind::quit}};
        question_ = Question::quitWithoutSaving;
        return {};
    }
    if (const std::optional<KeyCommand> command = commandOfKey(press)) return applyCommand(*command, screenShown);
    return {};
}

// While the screen cannot be seen (the terminal is too small) a change to a
// colour or to the selection would be made blind, so it is dropped; saving
// still works.
EditEffects EditSession::applyCommand(KeyCommand command, bool screenShown) {
    if (!screenShown && command != KeyCommand::saveAndQuit) return {};
    switch (command) {
    case KeyCommand::areaDefault:
    case KeyCommand::globalDefault:
    case KeyCommand::foregroundUp:
    case KeyCommand::foregroundDown:
    case KeyCommand::backgroundDown:
    case KeyCommand::backgroundUp: return changeColors(command);
    case KeyCommand::nextScheme: stepScheme(+1); break;
    case KeyCommand::previousScheme: stepScheme(-1); break;
    case KeyCommand::undo: return undo();
    case KeyCommand::redo: return redo();
    case KeyCommand::help: helpShown_ = true; break;
    case KeyCommand::colorGrid: grid_.emplace(colors_[selectedArea_]); break;
    case KeyCommand::nextVision: vision_ = nextVision(vision_); break;
    case KeyCommand::previousArea: return select(selectedArea_ - 1);
    case KeyCommand::nextArea: return select(selectedArea_ + 1);
    case KeyCommand::saveAndQuit: return {{EditEffect::Kind::save}, {EditEffect::Kind::quit}};
    }
    return {};
}

// An edit goes on from the scheme on view, which is then no longer one.
// Alt+G selects the first area.
EditEffects EditSession::changeColors(KeyCommand command) {
    const ColorsOnView before = onView();
    shownScheme_.reset();
    switch (command) {
    case KeyCommand::areaDefault: areaDefault(colors_, selectedArea_); break;
    case KeyCommand::globalDefault:
        globalDefault(colors_);
        selectedArea_ = 0;
        break;
    case KeyCommand::foregroundUp: foregroundUp(colors_, selectedArea_); break;
    case KeyCommand::foregroundDown: foregroundDown(colors_, selectedArea_); break;
    case KeyCommand::backgroundDown: backgroundDown(colors_, selectedArea_); break;
    case KeyCommand::backgroundUp: backgroundUp(colors_, selectedArea_); break;
    default: break;
    }
    const bool changed = history_.record({before, onView(), selectedArea_});
    if (command == KeyCommand::globalDefault)
        note_ = changed ? std::string(GlobalDefaultNote) : std::string(AlreadyDefaultsNote);
    else if (command == KeyCommand::areaDefault)
        note_ = areaDefaultNote(schemeAreaName(selectedArea_), changed);
    else if (!changed)
        note_ = arrowBoundNote(command);
    return command == KeyCommand::globalDefault ? select(0) : EditEffects{};
}

// The grid takes all input while it is open. The arrows move its cursor,
// whose pair the selected area shows at once (see shownColors); Enter, or a click
// on a pair, takes it, and Esc or F3 puts back the pair the grid found. V
// steps the view as ever; other keys, and input while the screen cannot be
// seen, do nothing.
EditEffects EditSession::pickFromGrid(const InputEvent& event) {
    if (!event.screenShown) return {};
    if (event.kind == InputKind::click) {
        if (const std::optional<Attribute> pair = colorGridPairAt(event.row, event.column)) {
            grid_->moveTo(*pair);
            closeGrid(true);
        }
        return {};
    }
    if (event.kind != InputKind::key) return {};
    const std::optional<KeyCommand> command = commandOfKey(event.press);
    if (command && grid_->move(*command)) {
        // The cursor moved; the area shows its pair through shownColors.
    } else if (event.press.key == Key::enter) {
        closeGrid(true);
    } else if (event.press.key == Key::escape || command == KeyCommand::colorGrid) {
        closeGrid(false);
    } else if (command == KeyCommand::nextVision) {
        vision_ = nextVision(vision_);
    }
    return {};
}

// A pair taken that differs from the one found is one edit, and so ends
// the scheme on view and can be undone; the grid closed otherwise leaves
// everything as it found it.
void EditSession::closeGrid(bool take) {
    const Attribute chosen = grid_->shown();
    grid_.reset();
    if (!take || chosen == colors_[selectedArea_]) return;
    const ColorsOnView before = onView();
    colors_[selectedArea_] = chosen;
    shownScheme_.reset();
    history_.record({before, onView(), selectedArea_});
}

AreaColors EditSession::shownColors() const {
    AreaColors shown = colors_;
    if (grid_) shown[selectedArea_] = grid_->shown();
    return shown;
}

// Steps through the built-in schemes in their listed order, forward or
// back, and past either end to the colours from before the first step. The
// selection stays.
void EditSession::stepScheme(int direction) {
    const ColorsOnView before = onView();
    const auto count = static_cast<long>(schemes_.size());
    long place = 0;
    if (!shownScheme_) {
        colorsBeforeSchemes_ = colors_;
        place = direction > 0 ? 0 : count - 1;
    } else {
        place = static_cast<long>(*shownScheme_) + direction;
    }
    if (place < 0 || place >= count) {
        colors_ = colorsBeforeSchemes_;
        shownScheme_.reset();
        note_ = OwnColorsNote;
    } else {
        shownScheme_ = static_cast<std::size_t>(place);
        // The areas one of the user's schemes leaves out are shown as they
        // were before the first step.
        colors_ = withScheme(colorsBeforeSchemes_, schemes_[*shownScheme_].attributes);
    }
    history_.record({before, onView(), selectedArea_});
}

// The area the change touched is selected again, marked, and the status
// line says what was undone.
EditEffects EditSession::undo() {
    const std::optional<ColorStep> step = history_.undo();
    if (!step) {
        note_ = NothingToUndoNote;
        return {};
    }
    putOnView(step->before);
    note_ = stepNote(step->after, step->before, true);
    return select(step->area);
}

EditEffects EditSession::redo() {
    const std::optional<ColorStep> step = history_.redo();
    if (!step) {
        note_ = NothingToRedoNote;
        return {};
    }
    putOnView(step->after);
    note_ = stepNote(step->before, step->after, false);
    return select(step->area);
}

// Selecting an area marks it in the miniature for a while, also where the
// selection could go no further and stays.
EditEffects EditSession::select(int area) {
    selectedArea_ = std::clamp(area, 0, LastArea);
    selectionMarked_ = true;
    return {{EditEffect::Kind::wakeAfter, 0, SelectionMarkMs}};
}

ColorsOnView EditSession::onView() const { return {colors_, shownScheme_, colorsBeforeSchemes_}; }

void EditSession::putOnView(const ColorsOnView& view) {
    colors_ = view.colors;
    shownScheme_ = view.shownScheme;
    colorsBeforeSchemes_ = view.colorsBeforeSchemes;
}
