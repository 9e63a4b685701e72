#pragma once
// The whole state of an edit, and how each input event changes it: the
// colours, the selected area, the built-in scheme on view since F2, and the
// question being asked. It takes one event at a time and gives back what
// the program is to do about it (save, quit, end by a signal) as values;
// `drawEditSession` draws it. It reads no device and paints nothing, so
// each key's behaviour is a transition that tests can follow directly.
//
// A new state of the edit (an undo history, a view over the screen such as
// a help text) is a member here that `handle` consults before the keys of
// the edit proper, as the question is, and that the view draws; a new thing
// for the program to do is a kind of EditEffect.

#include <cstddef>
#include <optional>
#include <string>

#include "config/area_colors.h"
#include "driver/edit_effect.h"
#include "driver/grid_pick.h"
#include "driver/key_commands.h"
#include "screen/color_vision.h"
#include "screen/input_event.h"

// The question being asked, which takes the next input as its answer.
enum class Question { none, quitWithoutSaving };

class EditSession {
public:
    // An edit of `colors`, the first area selected; `backupStatus` is the
    // status line while no scheme is on view.
    EditSession(const AreaColors& colors, std::string backupStatus);

    // Takes one input event; gives what the program is to do about it.
    EditEffects handle(const InputEvent& event);

    const AreaColors& colors() const { return colors_; }
    int selectedArea() const { return selectedArea_; }
    // The place in the built-in schemes' list of the scheme F2 shows; none
    // once an edit went on from it, or after the last.
    std::optional<std::size_t> shownScheme() const { return shownScheme_; }
    const std::string& backupStatus() const { return backupStatus_; }
    Question question() const { return question_; }
    // The colours as the screen shows them: while the grid is open, the
    // selected area in the pair under its cursor, which becomes its colours
    // only when taken, as one change.
    AreaColors shownColors() const;
    // The colour grid, while it is open over the miniature.
    const std::optional<GridPick>& grid() const { return grid_; }
    // The kind of colour vision the screen is seen with; nothing of it is
    // saved.
    Vision vision() const { return vision_; }

private:
    EditEffects answerQuestion(const InputEvent& event);
    EditEffects pickFromGrid(const InputEvent& event);
    void closeGrid(bool take);
    EditEffects applyKey(const KeyPress& press, bool screenShown);
    EditEffects applyCommand(KeyCommand command, bool screenShown);
    void changeColors(KeyCommand command);
    void select(int area);
    void showNextScheme();

    AreaColors colors_;
    int selectedArea_ = 0;
    std::optional<std::size_t> shownScheme_;
    AreaColors colorsBeforeSchemes_{};  // while a scheme is on view: the colours F2 found
    std::string backupStatus_;
    Question question_ = Question::none;
    std::optional<GridPick> grid_;
    Vision vision_ = Vision::normal;
};
