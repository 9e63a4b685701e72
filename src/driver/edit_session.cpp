#include "driver/edit_session.h"

#include <algorithm>
#include <utility>

#include "config/builtin_schemes.h"
#include "screen/color_grid.h"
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

}  // namespace

EditSession::EditSession(const AreaColors& colors, std::string backupStatus)
    : colors_(colors), backupStatus_(std::move(backupStatus)) {}

// A request to end is met whatever is being asked; a time-out is no input
// and answers nothing. A mouse action on the miniature or the wheel does
// what the selection keys do.
EditEffects EditSession::handle(const InputEvent& event) {
    if (event.kind == InputKind::endRequest) {
        if (event.signal == 0) return {{EditEffect::Kind::terminalGone}};
        return {{EditEffect::Kind::endBySignal, event.signal}};
    }
    if (event.kind == InputKind::timedOut) return {};
    if (question_ != Question::none) return answerQuestion(event);
    if (grid_) return pickFromGrid(event);
    switch (event.kind) {
    case InputKind::key: return applyKey(event.press, event.screenShown);
    case InputKind::click:
        if (!event.screenShown) return {};
        if (onAreaLabel(event.row, event.column)) return applyCommand(KeyCommand::colorGrid, true);
        if (const std::optional<int> area = areaAt(event.row, event.column)) selectedArea_ = *area;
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

// Esc asks even while the screen cannot be seen: the device repeats the
// question where it can be.
EditEffects EditSession::applyKey(const KeyPress& press, bool screenShown) {
    if (press.key == Key::escape) {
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
    // An edit goes on from the scheme on view, which is then no longer one.
    if (changesColors(command)) shownScheme_.reset();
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
    case KeyCommand::nextScheme: showNextScheme(); break;
    case KeyCommand::colorGrid: grid_.emplace(colors_[selectedArea_]); break;
    case KeyCommand::nextVision: vision_ = nextVision(vision_); break;
    case KeyCommand::previousArea: select(selectedArea_ - 1); break;
    case KeyCommand::nextArea: select(selectedArea_ + 1); break;
    case KeyCommand::saveAndQuit: return {{EditEffect::Kind::save}, {EditEffect::Kind::quit}};
    }
    return {};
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
// the scheme on view; the grid closed otherwise leaves everything as it
// found it.
void EditSession::closeGrid(bool take) {
    const Attribute chosen = grid_->shown();
    grid_.reset();
    if (!take || chosen == colors_[selectedArea_]) return;
    colors_[selectedArea_] = chosen;
    shownScheme_.reset();
}

AreaColors EditSession::shownColors() const {
    AreaColors shown = colors_;
    if (grid_) shown[selectedArea_] = grid_->shown();
    return shown;
}

void EditSession::select(int area) { selectedArea_ = std::clamp(area, 0, LastArea); }

// Steps through the built-in schemes in their listed order, then back to
// the colours from before the first step. The selection stays.
void EditSession::showNextScheme() {
    if (!shownScheme_) {
        colorsBeforeSchemes_ = colors_;
        shownScheme_ = 0;
    } else {
        ++*shownScheme_;
    }
    if (*shownScheme_ == BuiltinSchemes.size()) {
        colors_ = colorsBeforeSchemes_;
        shownScheme_.reset();
    } else {
        colors_ = BuiltinSchemes[*shownScheme_].colors;
    }
}
