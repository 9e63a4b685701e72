#pragma once
// The editor's whole run: start-up (load the colours, make sure the backup
// exists, paint the screen), the key loop, and the exit sequence that gives
// the screen back and prints the exit text. It owns the run's state; the
// configuration and screen code act on it only when called from here.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/area_colors.h"
#include "config/config_file.h"
#include "config/config_names.h"
#include "config/config_store.h"
#include "driver/config_session.h"
#include "driver/key_commands.h"
#include "screen/input_event.h"
#include "screen/text_screen.h"

using PrintOutput = std::function<void(std::string_view)>;

class Editor {
public:
    // `target` names the configuration in the current directory and the
    // folder that messages put before its name. The sign-off goes through
    // `print`, an error text through `printError`.
    Editor(TextScreen& screen, ConfigStore& store, PrintOutput print, PrintOutput printError, ConfigTarget target = {});

    // Runs the program from start-up to the printed exit text; gives the
    // exit status: 0 after the sign-off line and the line that says what
    // was saved, 1 after an error text.
    int run();
    // The signal that asked the run to end (interrupt, terminate, quit,
    // hang-up), or 0 when it ended by a key or a failure. The process is
    // then to end by that signal; nothing was saved or printed.
    int endSignal() const { return endSignal_; }

private:
    bool startUp();
    void keyLoop();
    bool applyEvent(const InputEvent& event);
    bool applyCommand(KeyCommand command, bool screenShown);
    void showNextScheme();
    void endSchemeShowing();
    bool confirmQuit();
    void takeEndRequest(const InputEvent& end);
    void saveAndQuit();
    void runExitSequence();
    void fail(std::string_view message);

    TextScreen& screen_;
    ConfigStore& store_;
    PrintOutput print_;
    PrintOutput printError_;
    ConfigTarget target_;

    AreaColors areaColors_{};
    std::optional<ConfigFile> configFile_;
    ConfigNames names_;
    std::string exitMessage_;
    std::string savedLine_;  // after the sign-off: what was saved
    std::string statusLine_;  // the backup's status, shown unless F2 names a scheme
    // While F2 shows a built-in scheme: its place in the list, and the
    // colours from before the first F2, which come back after the last.
    std::optional<std::size_t> shownScheme_;
    AreaColors colorsBeforeSchemes_{};
    int selectedArea_ = 0;
    int savedTextColor_ = 7;
    int savedBackColor_ = 0;
    int endSignal_ = 0;
    bool failed_ = false;
    bool screenOpen_ = false;
};
