#pragma once
// A configuration kept in a folder of a FAT disk image, as a configuration
// store: the folder's names are those of the image's folder, a load opens
// and locks the image for as long as the file is held, writes go in place
// into the file's clusters, and the backup is made on the host, beside the
// image, named from both ("DOS.IMG" and "123.CNF" give
// "DOS_IMG.123_CNF.BK1").

#include <string>

#include "config/config_store.h"
#include "system/file_system.h"

class ImageStore : public ConfigStore {
public:
    // The image `image` in `hostFolder` ("" or ending in "/"), its file
    // system as `partition` chooses, and `folder` in it ("" the root).
    ImageStore(FileSystem& files, std::string hostFolder, std::string image, int partition, std::string folder);

    std::vector<std::string> folderNames() override;
    LoadOutcome load(const std::string& name, ConfigImage& image, std::unique_ptr<StoredFile>& held) override;
    LoadOutcome read(const std::string& name, ConfigImage& image) override;
    BackupLocation backupPlace(const std::string& name, const std::string& shownFolder) override;

private:
    std::string pathOf(const std::string& name) const { return folder_.empty() ? name : folder_ + "/" + name; }

    FileSystem& files_;
    std::string hostFolder_;
    std::string image_;
    int partition_;
    std::string folder_;
};
