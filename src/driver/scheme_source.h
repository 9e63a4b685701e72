#pragma once
// Where the colours that --import, --set and --show apply come from: a
// SCHEME (a file that exists, "-" for standard input, or else a built-in
// scheme of that name), then the --set lines, each applied after it. All of
// it is read in full and checked before any configuration is looked at.

#include <optional>
#include <string>
#include <vector>

#include "config/color_scheme.h"
#include "driver/editor.h"
#include "system/file_system.h"

struct SchemeSource {
    SchemeAttributes attributes{};  // the colours of each area it sets
    std::string appliedName;        // as summaries name it: "amber (built in)"
};

// Reads `scheme` (when given) and the `settings`; prints why through
// `error` and gives nothing when any part cannot be read or is refused.
std::optional<SchemeSource> readSchemeSource(FileSystem& files, const std::optional<std::string>& scheme,
                                             const std::vector<std::string>& settings, const PrintOutput& error);

// The whole scheme file `name`, waiting for a FIFO's writer or a pipe's to
// finish; nothing when it cannot be read, errno then saying why (EISDIR for
// a folder, EFBIG for more than a scheme can be).
std::optional<std::string> readSchemeFile(const std::string& name);

// The whole scheme file `name`, waiting for a FIFO's writer or a pipe's to
// finish; nothing when it cannot be read, with the reason (EISDIR for a
// folder, EFBIG for more than a scheme can be).
struct FileText {
    std::optional<std::string> text;
    int reason = 0;
};
FileText readSchemeFile(FileSystem& files, const std::string& name);

// Whether `name` is the SCHEME of a --show that has one operand: standard
// input, a name that no file or folder has (a built-in scheme's, or else
// one that the reading reports as neither), or a file whose text reads as a
// scheme (a configuration is not text).
bool namesScheme(FileSystem& files, const std::string& name);
