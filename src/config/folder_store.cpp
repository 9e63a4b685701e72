#include "config/folder_store.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "config/backup.h"
#include "system/file_identity.h"
#include "system/write_all.h"

namespace {

// Reads the first bytes of an open configuration into `image`: loaded, or
// why not.
LoadOutcome readImageOf(FileSystem& files, int fd, ConfigImage& image) {
    const ssize_t got = readConfigImage(files, fd, image);
    if (got < 0) return {LoadResult::cannotRead, errno};
    if (static_cast<std::size_t>(got) < image.size()) return {LoadResult::tooShort};
    return {LoadResult::loaded};
}

// An open file and why there is none: the system's error number, or 0 for
// a name that leads to something other than a regular file.
struct Opened {
    int fd = -1;
    int reason = 0;
};

// Opens for update without creating or truncating; a FIFO or device opened
// here must not block the editor, and only a regular file is accepted.
Opened openForUpdate(FileSystem& files, const std::string& path, struct stat& status) {
    const int fd = files.open(path, O_RDWR | O_NONBLOCK);
    if (fd < 0) return {-1, errno};
    if (files.fstat(fd, status) != 0) {
        const int reason = errno;
        files.close(fd);
        return {-1, reason};
    }
    if (!S_ISREG(status.st_mode)) {
        files.close(fd);
        return {};
    }
    return {fd};
}

bool writeFully(FileSystem& files, int fd, const std::uint8_t* buffer, std::size_t count, off_t offset) {
    return writeAllThrough(count, [&](std::size_t done) {
        return files.pwrite(fd, buffer + done, count - done, offset + static_cast<off_t>(done));
    });
}

// Whether the file is, just now, still as long as a configuration; the
// system's error number in `reason` when it cannot be looked at.
enum class Length { enough, shortened, unknown };

Length lengthNow(FileSystem& files, int fd, int& reason) {
    struct stat status {};
    if (files.fstat(fd, status) != 0) {
        reason = errno;
        return Length::unknown;
    }
    return status.st_size >= static_cast<off_t>(ConfigImageSize) ? Length::enough : Length::shortened;
}

// A configuration loaded from a folder: the file the load opened, kept for
// the backup's copy, and the path-only descriptor that pins its identity.
class FolderFile : public StoredFile {
public:
    FolderFile(FileSystem& files, std::string folder, std::string name, const ConfigImage& image,
               FileIdentity identity, int startUpFd, int identityPin)
        : files_(files), folder_(std::move(folder)), name_(std::move(name)), image_(image), identity_(identity),
          startUpFd_(startUpFd), identityPin_(identityPin) {}
    ~FolderFile() override {
        closeStartUpFile();
        files_.close(identityPin_);
    }
    FolderFile(const FolderFile&) = delete;
    FolderFile& operator=(const FolderFile&) = delete;

    SaveOutcome writeRuns(std::span<const ByteRun> runs) override;
    BackupResult ensureBackup(const CancelCheck& cancelled) override {
        return backUpInFolder({files_, folder_, name_, startUpFd_, image_}, cancelled);
    }
    void closeStartUpFile() override {
        if (startUpFd_ < 0) return;
        files_.close(startUpFd_);
        startUpFd_ = -1;
    }

private:
    std::string path() const { return folder_ + name_; }

    FileSystem& files_;
    std::string folder_;
    std::string name_;
    ConfigImage image_;
    FileIdentity identity_;
    int startUpFd_;
    int identityPin_;
};

SaveOutcome FolderFile::writeRuns(std::span<const ByteRun> runs) {
    if (runs.empty()) return {SaveResult::saved};
    // What the name leads to now is looked at before it is opened, so that
    // nothing swapped in meanwhile (a device, a FIFO, another file) is ever
    // opened; the open file is checked again, for a swap in between.
    struct stat status {};
    if (files_.stat(path(), status) != 0) return {SaveResult::cannotOpen, errno};
    if (!S_ISREG(status.st_mode)) return {SaveResult::cannotOpen};
    if (identityOf(status) != identity_) return {SaveResult::replaced};
    const Opened opened = openForUpdate(files_, path(), status);
    FileDescriptor file(files_, opened.fd);
    if (!file.valid()) return {SaveResult::cannotOpen, opened.reason};
    if (identityOf(status) != identity_) return {SaveResult::replaced};
    if (status.st_size < static_cast<off_t>(ConfigImageSize)) return {SaveResult::tooShort};
    ConfigImage now{};
    const LoadOutcome read = readImageOf(files_, file.get(), now);
    if (read.result == LoadResult::cannotRead) return {SaveResult::cannotRead, read.reason};
    if (read.result == LoadResult::tooShort) return {SaveResult::tooShort};

    // Each run in one write; the bytes between runs are not written at
    // all, so a change another program makes to them even now is kept. A
    // write past the end of a file that another program has shortened
    // would lengthen it with zeros up to that write, and nothing afterwards
    // could tell those from bytes of that program: so before each write the
    // length is looked at again, and a file that is no longer as long as a
    // configuration gets no more writes, and has nothing cut off either.
    SaveOutcome outcome{SaveResult::saved};
    bool written = true;
    Length length = Length::enough;
    for (const ByteRun& run : runs) {
        length = lengthNow(files_, file.get(), outcome.reason);
        if (length != Length::enough) break;
        written = writeFully(files_, file.get(), run.bytes.data(), run.bytes.size(), static_cast<off_t>(run.offset));
        if (!written) {
            outcome.reason = errno;
            break;
        }
    }
    if (written && length == Length::enough) length = lengthNow(files_, file.get(), outcome.reason);
    const bool synced = files_.fsync(file.get()) == 0;
    if (!synced && outcome.reason == 0) outcome.reason = errno;
    const int closeReason = file.closeChecked() ? 0 : errno;
    if (outcome.reason == 0) outcome.reason = closeReason;
    if (length == Length::shortened) outcome.result = SaveResult::changedDuringSave;
    else if (!written || length != Length::enough || !synced || closeReason != 0)
        outcome.result = SaveResult::cannotWrite;
    return outcome;
}

}  // namespace

FolderStore::FolderStore(FileSystem& files, std::string folder) : files_(files), folder_(std::move(folder)) {}

std::vector<std::string> FolderStore::folderNames() {
    std::vector<std::string> names = files_.listDirectory(folder_);
    std::erase_if(names, [](const std::string& name) { return name == "." || name == ".."; });
    return names;
}

LoadOutcome FolderStore::load(const std::string& name, ConfigImage& image, std::unique_ptr<StoredFile>& held) {
    const std::string path = folder_ + name;
    struct stat status {};
    const Opened opened = openForUpdate(files_, path, status);
    FileDescriptor file(files_, opened.fd);
    if (!file.valid()) return {LoadResult::cannotOpen, opened.reason};
    ConfigImage read{};
    if (const LoadOutcome outcome = readImageOf(files_, file.get(), read); outcome.result != LoadResult::loaded)
        return outcome;

    // A path-only descriptor of what the name leads to; the name must still
    // lead to the file just loaded.
    const FileIdentity identity = identityOf(status);
    FileDescriptor pin(files_, files_.open(path, O_PATH));
    struct stat pinned {};
    if (!pin.valid() || files_.fstat(pin.get(), pinned) != 0 || identityOf(pinned) != identity)
        return {LoadResult::cannotOpen};
    image = read;
    held = std::make_unique<FolderFile>(files_, folder_, name, read, identity, file.get(), pin.get());
    file.release();
    pin.release();
    return {LoadResult::loaded};
}

LoadOutcome FolderStore::read(const std::string& name, ConfigImage& image) {
    FileDescriptor file(files_, files_.open(folder_ + name, O_RDONLY | O_NONBLOCK));
    if (!file.valid()) return {LoadResult::cannotOpen, errno};
    struct stat status {};
    if (files_.fstat(file.get(), status) != 0) return {LoadResult::cannotOpen, errno};
    if (!S_ISREG(status.st_mode)) return {LoadResult::cannotOpen, S_ISDIR(status.st_mode) ? EISDIR : 0};
    ConfigImage read{};
    const LoadOutcome outcome = readImageOf(files_, file.get(), read);
    if (outcome.result == LoadResult::loaded) image = read;
    return outcome;
}
