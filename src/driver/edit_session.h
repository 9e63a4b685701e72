#pragma once
// The whole state of an edit, and how each input event changes it: the
// colours, the selected area, the built-in scheme on view since F2, the
// undo history, the note the status line gives on the last key, the help
// on view, the mark on the area just selected, and the question being
// asked. It takes one event at a time and gives back what the program is
// to do about it (save, quit, end by a signal, wake it after a while) as
// values; `drawEditSession` draws it. It reads no device, clock or file and
// paints nothing, so each key's behaviour is a transition that tests can
// follow directly.
//
// A new state of the edit (a view over the screen such as the help) is a
// member here that `handle` consults before the keys of the edit proper,
// as the question is, and that the view draws; a new thing for the program
// to do is a kind of EditEffect.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "config/area_colors.h"
#include "driver/color_history.h"
#include "driver/edit_effect.h"
#include "driver/grid_pick.h"
#include "driver/key_commands.h"
#include "driver/scheme_catalog.h"
#include "screen/color_vision.h"
#include "screen/input_event.h"

// The question being asked, which takes the next input as its answer.
enum class Question { none, quitWithoutSaving };

// How long the area just selected stays marked in the miniature: long
// enough to catch the eye, short enough never to be in the way.
constexpr int SelectionMarkMs = 700;

// How the terminal shows the bright colours, as the start-up status line
// tells it: as themselves, or only as bold forms of the first eight.
enum class BrightColors { shown, asBold };

class EditSession {
public:
    // An edit of `colors` as loaded, the first area selected; `backupStatus`
    // is what the status line said of the backup at start-up.
    EditSession(const AreaColors& colors, std::string backupStatus,
                BrightColors bright = BrightColors::shown);

    // The start of the edit: the first area is marked, for a while.
    EditEffects begin();
    // Takes one input event; gives what the program is to do about it.
    EditEffects handle(const InputEvent& event);

    const AreaColors& colors() const { return colors_; }
    int selectedArea() const { return selectedArea_; }
    // The place in the built-in schemes' list of the scheme F2 shows; none
    // once an edit went on from it, or after the last.
    std::optional<std::size_t> shownScheme() const { return shownScheme_; }
    // The scheme F2 shows, or null.
    const CatalogScheme* schemeOnView() const { return shownScheme_ ? &schemes_[*shownScheme_] : nullptr; }
    // The schemes F2 and Shift+F2 step through; the built-in ones unless set.
    void useSchemes(std::vector<CatalogScheme> schemes) { schemes_ = std::move(schemes); }
    const std::string& backupStatus() const { return backupStatus_; }
    BrightColors brightColors() const { return bright_; }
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
    // How many areas differ from the colours as loaded.
    int changedAreas() const;
    // What the status line says of the last key, in place of where things
    // stand; empty when it has nothing to say of it.
    const std::string& note() const { return note_; }
    bool helpShown() const { return helpShown_; }
    // Whether the selected area is marked in the miniature.
    bool selectionMarked() const { return selectionMarked_; }

private:
    EditEffects answerQuestion(const InputEvent& event);
    EditEffects pickFromGrid(const InputEvent& event);
    void closeGrid(bool take);
    EditEffects applyKey(const KeyPress& press, bool screenShown);
    EditEffects applyCommand(KeyCommand command, bool screenShown);
    EditEffects changeColors(KeyCommand command);
    void stepScheme(int direction);
    EditEffects undo();
    EditEffects redo();
    EditEffects select(int area);
    ColorsOnView onView() const;
    void putOnView(const ColorsOnView& view);

    AreaColors loaded_;
    AreaColors colors_;
    std::vector<CatalogScheme> schemes_ = allSchemes({});
    int selectedArea_ = 0;
    std::optional<std::size_t> shownScheme_;
    AreaColors colorsBeforeSchemes_{};  // while a scheme is on view: the colours F2 found
    ColorHistory history_;
    std::string backupStatus_;
    BrightColors bright_;
    std::string note_;
    Question question_ = Question::none;
    std::optional<GridPick> grid_;
    Vision vision_ = Vision::normal;
    bool helpShown_ = false;
    bool selectionMarked_ = false;
};
