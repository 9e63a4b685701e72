#include "driver/editor.h"

#include "config/builtin_schemes.h"
#include "config/color_changes.h"
#include "config/config_image.h"
#include "config/config_names.h"
#include "driver/config_session.h"
#include "driver/key_commands.h"
#include "driver/messages.h"
#include "driver/outcome_messages.h"
#include "screen/color_readout.h"
#include "screen/contrast_readout.h"
#include "screen/cp437_text.h"
#include "screen/editor_screen.h"
#include "screen/frame.h"
#include "screen/frame_layout.h"
#include "screen/preview.h"
#include "screen/preview_map.h"
#include "screen/screen_image.h"

namespace {

constexpr int PromptTextColor = 15;
constexpr int PromptBackColor = 4;
constexpr int LastArea = AreaCount - 1;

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
    if (startUp()) keyLoop();
    runExitSequence();
    return failed_ ? 1 : 0;
}

void Editor::fail(std::string_view message) {
    exitMessage_ = message;
    failed_ = true;
}

bool Editor::startUp() {
    selectedArea_ = 0;
    savedTextColor_ = 7;
    savedBackColor_ = 0;
    exitMessage_ = SignOffLine;
    savedLine_ = NothingSavedLine;

    names_ = nameConfiguration(store_, target_);
    configFile_.emplace(store_, names_.file);
    BackupOutcome backup = BackupOutcome::failed;
    const ConfigStep started = startConfiguration(*configFile_, areaColors_, names_, backup);
    if (!started.ready) {
        fail(started.exitText);
        return false;
    }
    statusLine_ = fittedStatusLine(backup, target_.shownFolder, names_.backupFile);
    shownScheme_.reset();

    if (!screen_.open()) {
        fail(ScreenError);
        return false;
    }
    screenOpen_ = true;
    savedBackColor_ = screen_.getBackColor();
    savedTextColor_ = screen_.getTextColor();
    drawFrame(screen_, statusLine_);
    drawPreview(screen_, areaColors_);
    return true;
}

void Editor::keyLoop() {
    for (;;) {
        drawSelection(screen_, areaColors_, selectedArea_);
        if (!applyEvent(screen_.readEvent())) return;
    }
}

// Gives false when the event ended the run. A mouse action on the
// miniature or the wheel does what the selection keys do.
bool Editor::applyEvent(const InputEvent& event) {
    switch (event.kind) {
    case InputKind::endRequest:
        takeEndRequest(event);
        return false;
    case InputKind::key:
        if (event.press.key == Key::escape) return !confirmQuit();
        if (const std::optional<KeyCommand> command = commandOfKey(event.press))
            return applyCommand(*command, event.screenShown);
        return true;
    case InputKind::click:
        if (!event.screenShown) return true;
        if (const std::optional<int> area = areaAt(event.row, event.column)) selectedArea_ = *area;
        return true;
    case InputKind::wheelUp: return applyCommand(KeyCommand::previousArea, event.screenShown);
    case InputKind::wheelDown: return applyCommand(KeyCommand::nextArea, event.screenShown);
    case InputKind::timedOut: break;
    }
    return true;
}

// Gives false when the command ended the run. While the screen cannot be
// seen (the terminal is too small) a change to a colour or to the
// selection would be made blind, so it is dropped; saving still works.
bool Editor::applyCommand(KeyCommand command, bool screenShown) {
    if (!screenShown && command != KeyCommand::saveAndQuit) return true;
    // An edit goes on from the scheme on view, which is then no longer one.
    if (changesColors(command)) endSchemeShowing();
    switch (command) {
    case KeyCommand::areaDefault: areaDefault(areaColors_, selectedArea_); break;
    case KeyCommand::globalDefault:
        selectedArea_ = 0;
        globalDefault(areaColors_);
        drawPreview(screen_, areaColors_);
        break;
    case KeyCommand::nextScheme: showNextScheme(); break;
    case KeyCommand::saveAndQuit: saveAndQuit(); return false;
    case KeyCommand::foregroundUp: foregroundUp(areaColors_, selectedArea_); break;
    case KeyCommand::foregroundDown: foregroundDown(areaColors_, selectedArea_); break;
    case KeyCommand::backgroundDown: backgroundDown(areaColors_, selectedArea_); break;
    case KeyCommand::backgroundUp: backgroundUp(areaColors_, selectedArea_); break;
    case KeyCommand::previousArea:
        if (selectedArea_ > 0) --selectedArea_;
        break;
    case KeyCommand::nextArea:
        if (selectedArea_ < LastArea) ++selectedArea_;
        break;
    }
    return true;
}

// Steps through the built-in schemes in their listed order, then back to
// the colours from before the first step. The selection stays.
void Editor::showNextScheme() {
    if (!shownScheme_) {
        colorsBeforeSchemes_ = areaColors_;
        shownScheme_ = 0;
    } else {
        ++*shownScheme_;
    }
    if (*shownScheme_ == BuiltinSchemes.size()) {
        areaColors_ = colorsBeforeSchemes_;
        endSchemeShowing();
    } else {
        const BuiltinScheme& scheme = BuiltinSchemes[*shownScheme_];
        areaColors_ = scheme.colors;
        drawStatusLine(screen_, schemeStatusLine(scheme.name));
    }
    drawPreview(screen_, areaColors_);
}

void Editor::endSchemeShowing() {
    if (!shownScheme_) return;
    shownScheme_.reset();
    drawStatusLine(screen_, statusLine_);
}

bool Editor::confirmQuit() {
    screen_.setPosition(QuitQuestionRegion.row, QuitQuestionRegion.column);
    screen_.setTextColor(PromptTextColor);
    screen_.setBackColor(PromptBackColor);
    screen_.writeText(QuitPrompt);
    screen_.setNoticeQuestion(QuitPrompt);
    const InputEvent answer = screen_.readEvent();
    screen_.setNoticeQuestion({});
    if (answer.kind == InputKind::endRequest) {
        takeEndRequest(answer);
        return true;
    }
    const KeyPress& key = answer.press;
    const bool yes = answer.kind == InputKind::key && key.key == Key::character &&
                     key.modifiers == Modifier::none && (key.character == 'y' || key.character == 'Y');
    if (yes) return true;
    screen_.setPosition(QuitQuestionRegion.row, QuitQuestionRegion.column);
    screen_.setTextColor(0);
    screen_.setBackColor(0);
    screen_.writeText(QuitPromptBlank);
    return false;
}

// A request to end names the signal the run ends by; one without a signal
// (the terminal gone while its hang-up is ignored) ends it as a failure.
void Editor::takeEndRequest(const InputEvent& end) {
    endSignal_ = end.signal;
    if (end.signal == 0) fail(TerminalGoneError);
}

void Editor::saveAndQuit() {
    const int changed = static_cast<int>(changes(imageColors(configFile_->image()), areaColors_).size());
    const std::string failure = saveConfiguration(*configFile_, areaColors_, names_);
    if (!failure.empty()) {
        fail(failure);
        return;
    }
    savedLine_ = changed == 0 ? std::string(NoChangeLine) : areasSavedLine(changed, names_.shownConfig);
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
    if (endSignal_ != 0) return;
    if (failed_)
        printError_(exitMessage_);
    else
        print_(exitMessage_ + savedLine_);
}
