#include "driver/edit_view.h"

#include <string>

#include "config/builtin_schemes.h"
#include "driver/messages.h"
#include "screen/color_grid.h"
#include "screen/editor_screen.h"
#include "screen/screen_layout.h"

namespace {

constexpr int PromptTextColor = 15;
constexpr int PromptBackColor = 4;

std::string statusLineOf(const EditSession& session) {
    if (session.vision() != Vision::normal) return visionStatusLine(session.vision());
    if (const std::optional<std::size_t> shown = session.shownScheme())
        return schemeStatusLine(BuiltinSchemes[*shown].name);
    return session.backupStatus();
}

void drawQuestion(TextScreen& screen, std::string_view question) {
    screen.setPosition(QuitQuestionRegion.row, QuitQuestionRegion.column);
    screen.setTextColor(PromptTextColor);
    screen.setBackColor(PromptBackColor);
    screen.writeText(question);
}

}  // namespace

void drawEditSession(TextScreen& screen, const EditSession& session) {
    screen.setVision(session.vision());
    drawEditorScreen(screen, session.shownColors(), statusLineOf(session), session.selectedArea());
    if (session.grid()) drawColorGrid(screen, session.grid()->drawing());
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
