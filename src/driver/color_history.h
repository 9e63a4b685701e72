#pragma once
// The undo history of an edit: each change of colours as the colours
// before and after it, and the area it touched. Undo steps back through the
// changes to the colours as loaded, redo forward again; a new change after
// an undo drops what could have been redone.

#include <cstddef>
#include <optional>
#include <vector>

#include "config/area_colors.h"

// The colours of an edit and the scheme F2 has on view over them: its place
// in the list of schemes, and the colours F2 found before its first step,
// which come back after the last.
struct ColorsOnView {
    AreaColors colors{};
    std::optional<std::size_t> shownScheme;
    AreaColors colorsBeforeSchemes{};

    friend bool operator==(const ColorsOnView&, const ColorsOnView&) = default;
};

// One change: what was on view before it and after it, and the area it
// touched (the area selected again when it is undone or redone).
struct ColorStep {
    ColorsOnView before;
    ColorsOnView after;
    int area = 0;

    friend bool operator==(const ColorStep&, const ColorStep&) = default;
};

class ColorHistory {
public:
    // Keeps `step` as the latest change and drops every undone one; a step
    // whose before and after are the same changed nothing and is not kept.
    // Gives whether it was kept.
    bool record(const ColorStep& step);
    // The latest change not undone, now undone (its `before` is to be put
    // back); none when every change is undone.
    std::optional<ColorStep> undo();
    // The latest undone change, now done again (its `after` is to be put
    // back); none when nothing was undone since the last change.
    std::optional<ColorStep> redo();

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }

private:
    std::vector<ColorStep> done_;
    std::vector<ColorStep> undone_;  // the latest undone last
};
