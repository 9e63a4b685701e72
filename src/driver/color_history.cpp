/*
 * Keeps changes on two stacks: recording pushes onto one and empties the other, while undo and
 * redo move the top step between them.
 */
#include "driver/color_history.h"

#include <utility>

bool ColorHistory::record(const ColorStep& step) {
    if (step.before == step.after) return false;
    done_.push_back(step);
    undone_.clear();
    return true;
}

namespace {

// Moves the last step of `from` onto `to` and gives it.
std::optional<ColorStep> moveLast(std::vector<ColorStep>& from, std::vector<ColorStep>& to) {
    if (from.empty()) return std::nullopt;
    ColorStep step = std::move(from.back());
    from.pop_back();
    to.push_back(step);
    return step;
}

}  // namespace

// With A then B recorded, two undos move B and then A, so the next redo gives A.
std::optional<ColorStep> ColorHistory::undo() { return moveLast(done_, undone_); }

std::optional<ColorStep> ColorHistory::redo() { return moveLast(undone_, done_); }
