#include "driver/editor.h"

#include "config/backup.h"
#include "config/config_names.h"
#include "driver/key_commands.h"
#include "driver/messages.h"
#include "screen/color_readout.h"
#include "screen/frame.h"
#include "screen/preview.h"

namespace {

constexpr int PromptTextColor = 15;
constexpr int PromptBackColor = 4;
constexpr int LastArea = AreaCount - 1;

std::string_view loadErrorText(LoadResult result) {
    switch (result) {
    case LoadResult::tooShort: return TooShortError;
    case LoadResult::cannotRead: return ReadError;
    case LoadResult::cannotOpen:
    case LoadResult::loaded: break;
    }
    return StartOpenError;
}

}  // namespace

Editor::Editor(TextScreen& screen, FileSystem& files, PrintOutput print)
    : screen_(screen), files_(files), print_(std::move(print)) {}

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
    statusLine_ = BackupExistsStatus;

    const std::optional<std::string> name = findConfigName(files_);
    configName_ = name.value_or(std::string(ConfigFileName));
    const LoadResult loaded = loadColors(files_, configName_, configImage_, areaColors_);
    if (loaded != LoadResult::loaded) {
        fail(loadErrorText(loaded));
        return false;
    }

    switch (ensureBackup(files_, configName_)) {
    case BackupOutcome::failed:
        fail(BackupError);
        return false;
    case BackupOutcome::created:
        statusLine_ = BackupCreatedStatus;
        break;
    case BackupOutcome::existed:
        break;
    }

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
        drawAreaLabel(screen_, areaColors_, selectedArea_);
        drawColorReadout(screen_, areaColors_, selectedArea_);
        drawArea(screen_, areaColors_, selectedArea_);
        const int key = screen_.readKey();
        if (key == 0) {
            if (!applyExtendedKey(screen_.readKey())) return;
        } else if (key == EscapeKey) {
            if (confirmQuit()) return;
        }
    }
}

// Gives false when the key ended the run.
bool Editor::applyExtendedKey(int scanCode) {
    for (const KeyBinding& binding : KeyBindings) {
        if (binding.scanCode != scanCode) continue;
        switch (binding.command) {
        case KeyCommand::areaDefault: areaDefault(areaColors_, selectedArea_); break;
        case KeyCommand::globalDefault:
            selectedArea_ = 0;
            globalDefault(areaColors_);
            drawPreview(screen_, areaColors_);
            break;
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
    return true;
}

bool Editor::confirmQuit() {
    screen_.setPosition(QuitPromptRow, QuitPromptColumn);
    screen_.setTextColor(PromptTextColor);
    screen_.setBackColor(PromptBackColor);
    screen_.writeText(QuitPrompt);
    const int answer = screen_.readKey();
    if (answer == 'y' || answer == 'Y') return true;
    screen_.setPosition(QuitPromptRow, QuitPromptColumn);
    screen_.setTextColor(0);
    screen_.setBackColor(0);
    screen_.writeText(QuitPromptBlank);
    return false;
}

void Editor::saveAndQuit() {
    switch (saveColors(files_, configName_, configImage_, areaColors_)) {
    case SaveResult::saved: break;
    case SaveResult::cannotOpen: fail(SaveOpenError); break;
    case SaveResult::tooShort: fail(TooShortError); break;
    case SaveResult::cannotWrite: fail(WriteError); break;
    }
}

void Editor::runExitSequence() {
    screen_.setBackColor(savedBackColor_);
    screen_.setTextColor(savedTextColor_);
    screen_.showCursor(true);
    screen_.clearScreen();
    if (screenOpen_) screen_.close();
    print_(exitMessage_);
}
