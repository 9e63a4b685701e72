#pragma once
// The configuration inside a disk image that the command line names: the
// image found on the host, the configuration found in it (the path given,
// a folder's 123.CNF, or the search of the root and its folders), and the
// store that keeps it. The image is read once here, so that an image in
// use, of another kind or damaged is refused with what is wrong before any
// mode begins.

#include <memory>
#include <optional>
#include <string>

#include "config/config_names.h"
#include "config/config_store.h"
#include "system/file_system.h"

struct ImageTarget {
    bool ready = false;
    bool usage = false;     // when not ready: a matter of the command line (status 2)
    std::string exitText;   // when not ready: why, as printed at exit
    ConfigTarget target;    // the file in its folder of the image, shown as "IMAGE:FOLDER/"
    std::unique_ptr<ConfigStore> store;
};

ImageTarget findImageTarget(FileSystem& files, const std::string& image, const std::optional<std::string>& path,
                            int partition, bool force);
