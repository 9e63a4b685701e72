#include "driver/editor.h"

#include <csignal>

#include "config/area_colors.h"
#include "config/color_changes.h"
#include "config/config_image.h"
#include "driver/edit_view.h"
#include "driver/messages.h"
#include "driver/outcome_messages.h"
#include "screen/cp437_text.h"
#include "screen/screen_layout.h"

namespace {

// The status line names the backup with its folder as given, in the
// screen's code page; a folder too long for the row leaves only the
// backup's own name.
std::string fittedStatusLine(BackupOutcome outcome, const std::string& folder, const std::string& backup) {
    const auto text = [outcome](const std::string& name) { return cp437FromUtf8(backupStatusText(outcome, name)); };
    constexpr auto room = static_cast<std::size_t>(StatusRegion.width);
    std::string line = text(folder + backup);
    if (line.size() > room) line = text(backup);
    if (line.size() > room) line.resize(room);
    return line;
}

}  // namespace

Editor::Editor(TextScreen& screen, ConfigStore& store, PrintOutput print, PrintOutput printError,
               ConfigTarget target)
    : screen_(screen),
      store_(store),
      print_(std::move(print)),
      printError_(std::move(printError)),
      target_(std::move(target)) {}

int Editor::run() {
    if (startUp()) editLoop();
    runExitSequence();
    return failed_ ? 1 : 0;
}

void Editor::fail(std::string_view message) {
    exitMessage_ = message;
    failed_ = true;
}

bool Editor::startUp() {
    savedTextColor_ = 7;
    savedBackColor_ = 0;
    exitMessage_ = SignOffLine;
    savedLine_ = NothingSavedLine;
    saved_ = false;

    names_ = nameConfiguration(store_, target_);
    configFile_.emplace(store_, names_.file);
    BackupOutcome backup = BackupOutcome::failed;
    AreaColors colors{};
    const ConfigStep started = startConfiguration(*configFile_, colors, names_, backup);
    if (!started.ready) {
        fail(started.exitText);
        return false;
    }
    const std::string backupStatus = fittedStatusLine(backup, names_.backupFolder, names_.backupFile);

    if (!screen_.open()) {
        fail(ScreenError);
        return false;
    }
    screenOpen_ = true;
    savedBackColor_ = screen_.getBackColor();
    savedTextColor_ = screen_.getTextColor();
    session_.emplace(colors, backupStatus,
                     screen_.showsBrightAsBold() ? BrightColors::asBold : BrightColors::shown);
    session_->useSchemes(schemes_);
    carryOut(session_->begin());
    return true;
}

// Draws the edit as it stands before every input, so what the user
// answers is always what is on view.
void Editor::editLoop() {
    bool editing = true;
    while (editing) {
        drawEditSession(screen_, *session_);
        showQuestion(questionOf(*session_));
        const InputEvent event = screen_.readEvent(wakeTimeoutMs());
        if (event.kind == InputKind::timedOut) wakeAt_.reset();
        editing = carryOut(session_->handle(event));
    }
    showQuestion({});
}

// What is left of the time the edit asked to be woken after: -1 for no
// limit, else 0 or more, rounded up so the wait never ends a little early.
int Editor::wakeTimeoutMs() const {
    if (!wakeAt_) return -1;
    const auto left = *wakeAt_ - std::chrono::steady_clock::now();
    if (left <= left.zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// The device is told of a question as it is asked and as it is answered.
void Editor::showQuestion(std::string_view question) {
    if (question == shownQuestion_) return;
    shownQuestion_ = question;
    screen_.setNoticeQuestion(question);
}

// Gives false once the run is to end.
bool Editor::carryOut(const EditEffects& effects) {
    for (const EditEffect& effect : effects) {
        switch (effect.kind) {
        case EditEffect::Kind::save:
            save();
            if (failed_) return false;
            break;
        case EditEffect::Kind::quit:
            // A quit with no save before it leaves the file as it was, which
            // is all there was to it where nothing had changed.
            if (!saved_) savedLine_ = session_->changedAreas() == 0 ? NoChangeLine : NothingSavedLine;
            return false;
        case EditEffect::Kind::wakeAfter:
            wakeAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(effect.milliseconds);
            break;
        case EditEffect::Kind::endBySignal: endSignal_ = effect.signal; return false;
        case EditEffect::Kind::terminalGone: fail(TerminalGoneError); return false;
        }
    }
    return true;
}

void Editor::save() {
    const AreaColors& colors = session_->colors();
    const int changed = static_cast<int>(changes(imageColors(configFile_->image()), colors).size());
    const std::string failure = saveConfiguration(*configFile_, colors, names_);
    if (!failure.empty()) {
        fail(failure);
        return;
    }
    savedLine_ = changed == 0 ? std::string(NoChangeLine) : areasSavedLine(changed, names_.shownConfig);
    saved_ = true;
}

// The cleared screen is shown before the terminal is given back: with an
// alternate screen it goes away at once, without one it is what the exit
// text is printed on, from the top left.
void Editor::runExitSequence() {
    screen_.setBackColor(savedBackColor_);
    screen_.setTextColor(savedTextColor_);
    screen_.showCursor(true);
    screen_.clearScreen();
    if (screenOpen_) {
        screen_.present();
        screen_.close();
    }
    // Ctrl-C ends the run at once, so it says that nothing was saved.
    if (endSignal_ == SIGINT) print_(NothingSavedLine);
    if (endSignal_ != 0) return;
    if (failed_)
        printError_(exitMessage_);
    else
        print_(exitMessage_ + savedLine_);
}
