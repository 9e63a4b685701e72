#include "driver/edit_view.h"

#include <string>
#include <vector>

#include "config/builtin_schemes.h"
#include "driver/help_view.h"
#include "driver/messages.h"
#include "screen/cp437_text.h"
#include "screen/color_grid.h"
#include "screen/editor_screen.h"
#include "screen/preview.h"
#include "screen/preview_map.h"
#include "screen/screen_layout.h"

namespace {

constexpr int PromptTextColor = 15;
constexpr int PromptBackColor = 4;
constexpr int NoteTextColor = 7;
constexpr int NoteBackColor = 0;

// What the status line said at start-up: on a terminal that shows bright
// colours as bold, that the miniature is approximate; else the backup's
// status.
std::vector<std::string> startUpNotes(const EditSession& session) {
    std::vector<std::string> notes{session.backupStatus()};
    if (session.brightColors() == BrightColors::asBold) notes.emplace_back(BrightAsBoldNote);
    return notes;
}

// Where things stand: the note on the last key; else the view of colour
// vision; else the scheme on view; else how many areas differ from the
// file; else, as nothing has changed, what was said at start-up.
std::string statusLineOf(const EditSession& session) {
    if (!session.note().empty()) return session.note();
    if (session.vision() != Vision::normal) return visionStatusLine(session.vision());
    if (const CatalogScheme* shown = session.schemeOnView())
        return cp437FromUtf8(schemeStatusLine(visibleName(shown->name)));
    if (const int changed = session.changedAreas(); changed > 0) return changedAreasNote(changed);
    return startUpNotes(session).back();
}

void drawQuestion(TextScreen& screen, std::string_view question) {
    screen.setPosition(QuitQuestionRegion.row, QuitQuestionRegion.column);
    screen.setTextColor(PromptTextColor);
    screen.setBackColor(PromptBackColor);
    screen.writeText(question);
}

// Over the colour readout, for an area that has no piece in the miniature.
void drawMiniatureNote(TextScreen& screen, int area) {
    std::string note(hasPiece(area) ? std::string_view() : NotInMiniatureNote);
    note.resize(MiniatureNoteRegion.width, ' ');
    screen.setPosition(MiniatureNoteRegion.row, MiniatureNoteRegion.column);
    screen.setTextColor(NoteTextColor);
    screen.setBackColor(NoteBackColor);
    screen.writeText(note);
}

}  // namespace

void drawEditSession(TextScreen& screen, const EditSession& session) {
    screen.setVision(session.vision());
    drawEditorScreen(screen, session.shownColors(), statusLineOf(session), session.selectedArea());
    if (session.selectionMarked()) drawMarkedArea(screen, session.shownColors(), session.selectedArea());
    drawMiniatureNote(screen, session.selectedArea());
    if (session.grid()) drawColorGrid(screen, session.grid()->drawing());
    if (session.helpShown()) drawHelp(screen, startUpNotes(session));
    const std::string_view question = questionOf(session);
    if (!question.empty()) drawQuestion(screen, question);
}

std::string_view questionOf(const EditSession& session) {
    switch (session.question()) {
    case Question::quitWithoutSaving: return QuitPrompt;
    case Question::none: break;
    }
    return {};
}
