#pragma once
// Runs the whole editor in the current directory on scripted keys.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/folder_store.h"
#include "driver/editor.h"
#include "screen/text_screen.h"
#include "support/script_keys.h"
#include "support/scripted_device.h"
#include "system/file_system.h"

struct EditorRun {
    explicit EditorRun(Keys script, bool screenOpens = true, FileSystem& files = systemFileSystem(),
                       bool brightAsBold = false)
        : device(std::move(script), screenOpens, brightAsBold), screen(device) {
        FolderStore store(files);
        Editor editor(screen, store, [this](std::string_view text) { printed += text; },
                      [this](std::string_view text) { printedError += text; });
        status = editor.run();
        endSignal = editor.endSignal();
    }

    ScriptedDevice device;
    TextScreen screen;
    std::string printed;       // on standard output
    std::string printedError;  // on standard error
    int status = -1;
    int endSignal = -1;  // the signal an end request ended the run by, or 0
};
