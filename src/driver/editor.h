#pragma once
// The editor's whole run: start-up (load the colours, make sure the backup
// exists, take over the screen), the loop that draws the edit and hands it
// each input event, the carrying out of what the edit asks for (save, quit,
// end by a signal), and the exit sequence that gives the screen back and
// prints the exit text. The state of the edit itself is the EditSession's.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_file.h"
#include "config/config_names.h"
#include "config/config_store.h"
#include "driver/config_session.h"
#include "driver/edit_effect.h"
#include "driver/edit_session.h"
#include "driver/scheme_catalog.h"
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
    // The schemes F2 steps through, in order; the built-in ones unless set.
    void setSchemes(std::vector<CatalogScheme> schemes) { schemes_ = std::move(schemes); }

private:
    bool startUp();
    void editLoop();
    void showQuestion(std::string_view question);
    bool carryOut(const EditEffects& effects);
    int wakeTimeoutMs() const;
    void save();
    void runExitSequence();
    void fail(std::string_view message);

    TextScreen& screen_;
    ConfigStore& store_;
    PrintOutput print_;
    PrintOutput printError_;
    ConfigTarget target_;

    std::vector<CatalogScheme> schemes_ = allSchemes({});
    std::optional<EditSession> session_;
    std::optional<ConfigFile> configFile_;
    ConfigNames names_;
    std::string exitMessage_;
    std::string savedLine_;      // after the sign-off: what was saved
    std::string shownQuestion_;  // the question the device was last told of
    int savedTextColor_ = 7;
    int savedBackColor_ = 0;
    int endSignal_ = 0;
    // When the edit is to be handed a time-out, if it asked for one.
    std::optional<std::chrono::steady_clock::time_point> wakeAt_;
    bool saved_ = false;
    bool failed_ = false;
    bool screenOpen_ = false;
};
