#pragma once
// The configuration kept in a folder of the file system, through the
// file-system seam. The file is opened once at the load: its first 429
// bytes and the backup's copy both come from that one open file, and the
// file is known afterwards by its identity, held by a descriptor that can
// neither read nor write it, so that its inode number cannot pass to
// another file while the editor runs. On save the name must still lead to
// that file; the save opens it again and writes the runs into it as it is
// then, so what another program changed meanwhile survives.

#include <string>

#include "config/config_store.h"
#include "system/file_system.h"

class FolderStore : public ConfigStore {
public:
    // `folder` is "" for the current directory, or a path ending in "/".
    explicit FolderStore(FileSystem& files, std::string folder = {});

    std::vector<std::string> folderNames() override;
    LoadOutcome load(const std::string& name, ConfigImage& image, std::unique_ptr<StoredFile>& held) override;
    LoadOutcome read(const std::string& name, ConfigImage& image) override;

private:
    FileSystem& files_;
    std::string folder_;
};
