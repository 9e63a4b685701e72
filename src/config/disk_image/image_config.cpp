/*
 * Finds a configuration in a FAT image, reads its colour block and puts changed bytes back in
 * place. `load` opens and locks the image, locates the volume, settles the path and reads the
 * block. Backing up and saving work on the descriptor, volume, file and block it leaves in the
 * members, so they need a load that succeeded. `folderNames` takes the same way in, but stops at
 * the volume and lists a folder.
 */
#include "config/disk_image/image_config.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "config/ascii_case.h"
#include "config/backup.h"
#include "config/disk_image/disk_layout.h"
#include "config/disk_image/fat_directory.h"

namespace {

// A configuration larger than this is not read whole for its backup.
constexpr std::uint32_t LargestBackedUpFile = 16 * 1024 * 1024;

ImageOutcome systemFailure(ImageStep step, int reason) { return {step, {ImageFault::none, 0, reason}}; }

std::string lastDotToUnderscore(std::string name) {
    // Only the last dot goes: "A.B.IMG" gives "A.B_IMG", and a name without a dot stays as it is.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name[dot] = '_';
    return name;
}

std::string lastStep(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Runs of adjacent changed bytes, with their values from `bytes`.
std::vector<ByteRun> changedRuns(const std::array<bool, ConfigImageSize>& changed, const ConfigImage& bytes) {
    // Each run starts at a changed byte and ends before the next unchanged one. Changes at 3, 4
    // and 7 give a run of two bytes at 3 and a run of one at 7.
    std::vector<ByteRun> runs;
    for (std::size_t at = 0; at < changed.size();) {
        if (!changed[at]) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < changed.size() && changed[end]) ++end;
        runs.push_back({at, std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                      bytes.begin() + static_cast<std::ptrdiff_t>(end))});
        at = end;
    }
    return runs;
}

}  // namespace

ImageConfig::ImageConfig(FileSystem& files, std::string imageName, int partition, std::string path)
    : files_(files), imageName_(std::move(imageName)), partitionWanted_(partition), pathWanted_(std::move(path)) {}

ImageConfig::~ImageConfig() {
    if (fd_ >= 0) files_.close(fd_);
}

// A failed read is told as a system failure with its error number; the other faults keep their
// details under `badImage`.
ImageOutcome ImageConfig::fault(const ImageProblem& problem) const {
    if (problem.fault == ImageFault::unreadable) return systemFailure(ImageStep::cannotOpen, problem.reason);
    return {ImageStep::badImage, problem};
}

ImageOutcome ImageConfig::openImage(bool forWriting) {
    // O_NONBLOCK keeps the open from waiting when the name is a FIFO; the check for a regular file
    // below then refuses it.
    const int fd = files_.open(imageName_, (forWriting ? O_RDWR : O_RDONLY) | O_NONBLOCK);
    if (fd < 0) return systemFailure(ImageStep::cannotOpen, errno);
    // Closes the descriptor on each early return below. The error number is copied into the
    // outcome before that close can change errno.
    FileDescriptor image(files_, fd);
    struct stat status {};
    if (files_.fstat(fd, status) != 0) return systemFailure(ImageStep::cannotOpen, errno);
    if (!S_ISREG(status.st_mode)) return systemFailure(ImageStep::cannotOpen, S_ISDIR(status.st_mode) ? EISDIR : 0);
    if (files_.lockRecordsNoWait(fd, forWriting) != 0) {
        // POSIX lets a lock held by another process be reported by either of these two numbers.
        if (errno == EAGAIN || errno == EACCES) return {ImageStep::busy, {}};
        return systemFailure(ImageStep::cannotOpen, errno);
    }
    // From here the destructor closes `fd_`, so the guard must let go first or the descriptor
    // would be closed twice.
    image.release();
    fd_ = fd;
    bytes_.emplace(files_, fd_, static_cast<std::uint64_t>(status.st_size));
    return {};
}

namespace {

// The path as messages show it: Unix separators.
std::string withSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

std::string imageBackupSource(const std::string& image, int partition, const std::string& folder,
                              const std::string& file) {
    // For "DOS.IMG", partition 2, folder "games/v1.0" and file "123.CNF" the parts are "DOS_IMG.",
    // "p2.", "GAMES.", "V1_0." and "123.CNF". Dots inside a folder name become underscores, so the
    // dots left there separate steps. Partitions 0 and 1 add no part.
    std::string name = lastDotToUnderscore(lastStep(image)) + ".";
    if (partition > 1) name += "p" + std::to_string(partition) + ".";
    std::size_t start = 0;
    while (start <= folder.size()) {
        std::size_t slash = folder.find('/', start);
        // The last step has no slash after it; taking the end of the string instead puts `start`
        // past the size, which ends the loop.
        if (slash == std::string::npos) slash = folder.size();
        std::string step = folder.substr(start, slash - start);
        start = slash + 1;
        // Empty and "." steps add nothing, so "a//b" and "./a/b" give the same name as "a/b".
        if (step.empty() || step == ".") continue;
        for (char& c : step) c = c == '.' ? '_' : upperAscii(c);
        name += step + ".";
    }
    return name + file;
}

ImageOutcome ImageConfig::findConfiguration() {
    if (!pathWanted_.empty()) {
        // A folder means the configuration in it.
        DirectoryEntry entry;
        const ImageFault fault = findFile(volume_, pathWanted_, entry).fault;
        foundPath_ = withSlashes(pathWanted_);
        // Other results, `notFound` among them, pass as done here: `load` opens `foundPath_` next
        // and reports what is wrong. `badPath` goes on because a path of slashes alone may mean
        // the root: "/" loses its slash, the folder becomes empty and "123.CNF" is looked for.
        if (fault != ImageFault::notAFile && fault != ImageFault::badPath) return {};
        std::string folder = foundPath_;
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        const std::string inFolder = (folder.empty() ? "" : folder + "/") + std::string(ImageConfigName);
        // A file that is found takes the spelling of its directory entry. Otherwise the path tried
        // is kept, so that the later failure concerns the configuration and not the folder.
        if (findFile(volume_, inFolder, entry).ok()) foundPath_ = folder.empty() ? entry.name : folder + "/" + entry.name;
        else foundPath_ = inFolder;
        return {};
    }
    std::vector<std::string> found;
    if (const ImageProblem problem = findInRootAndItsFolders(volume_, ImageConfigName, found); !problem.ok())
        return fault(problem);
    if (found.empty()) return {ImageStep::badImage, imageProblem(ImageFault::notFound)};
    if (found.size() > 1) {
        // With several matches none is chosen; the caller gets the list through `candidates`.
        candidates_ = std::move(found);
        return {ImageStep::ambiguous, {}};
    }
    foundPath_ = found.front();
    return {};
}

ImageOutcome ImageConfig::openVolume(bool forWriting) {
    if (const ImageOutcome opened = openImage(forWriting); !opened.ok()) return opened;
    VolumePlace place;
    if (const ImageProblem problem = locateVolume(*bytes_, partitionWanted_, place); !problem.ok()) return fault(problem);
    if (const ImageProblem problem = FatVolume::open(*bytes_, place, volume_); !problem.ok()) return fault(problem);
    return {};
}

ImageOutcome ImageConfig::folderNames(const std::string& folder, std::vector<std::string>& names) {
    // Cleared before anything can fail, so a failed call leaves no names from an earlier one.
    names.clear();
    if (const ImageOutcome opened = openVolume(false); !opened.ok()) return opened;
    std::vector<DirectoryEntry> entries;
    if (const ImageProblem problem = entriesAtPath(volume_, folder, entries); !problem.ok()) return fault(problem);
    for (const DirectoryEntry& entry : entries)
        if (!entry.isFolder()) names.push_back(entry.name);
    return {};
}

ImageOutcome ImageConfig::load(AreaColors& colors, bool forWriting) {
    if (const ImageOutcome opened = openVolume(forWriting); !opened.ok()) return opened;
    if (const ImageOutcome found = findConfiguration(); !found.ok()) return found;
    if (const ImageProblem problem = openFatFile(volume_, foundPath_, file_); !problem.ok()) return fault(problem);
    // The read below asks for the full colour block, which a shorter file cannot give.
    if (file_.entry.size < ConfigImageSize) return {ImageStep::tooShort, {}};
    // Read into a local first, so that `image_` and `colors` keep their values when the read
    // fails.
    ConfigImage read{};
    if (const ImageProblem problem = readFatFile(volume_, file_, 0, read); !problem.ok()) return fault(problem);
    image_ = read;
    colors = imageColors(image_);
    return {};
}

std::string ImageConfig::backupSourceName() const {
    // A path without a slash lies in the root, which gives an empty folder. The partition is the
    // one located, not the one asked for.
    const std::size_t slash = foundPath_.rfind('/');
    return imageBackupSource(imageName_, partition(), slash == std::string::npos ? "" : foundPath_.substr(0, slash),
                             file_.entry.name);
}
BackupResult ImageConfig::ensureBackup(const std::string& hostFolder, const CancelCheck& cancelled) {
    // Checked before the buffer is allocated, since the size comes from the directory entry in the
    // image.
    if (file_.entry.size > LargestBackedUpFile) return {BackupOutcome::failed, EFBIG};
    std::vector<std::uint8_t> contents(file_.entry.size);
    // A fault in the file system's structure has no system number, so EIO stands for it.
    if (const ImageProblem problem = readFatFile(volume_, file_, 0, contents); !problem.ok())
        return {BackupOutcome::failed, problem.reason != 0 ? problem.reason : EIO};
    // The copy is made from the file's bytes held in memory, given the
    // image's permissions and owner as a copy of a file gets the file's.
    FileDescriptor held(files_, ::memfd_create("configuration", MFD_CLOEXEC));
    struct stat status {};
    // The mask leaves only the permission bits. Ownership is set only for root, as other users
    // generally may not give files away.
    if (!held.valid() || files_.fstat(fd_, status) != 0 || files_.fchmod(held.get(), status.st_mode & 0777) != 0 ||
        (::geteuid() == 0 && files_.fchown(held.get(), status.st_uid, status.st_gid) != 0) ||
        files_.pwrite(held.get(), contents.data(), contents.size(), 0) != static_cast<ssize_t>(contents.size()))
        return {BackupOutcome::failed, errno};
    const std::string source = backupSourceName();
    // `held` must stay open until this call returns, because the source carries only its
    // descriptor number.
    return backUpInFolder(FolderCopySource{files_, hostFolder, source, held.get(), image_}, cancelled);
}

ImageOutcome ImageConfig::save(const AreaColors& colors) {
    std::array<bool, ConfigImageSize> changed{};
    ConfigImage bytes = image_;
    for (int area = 0; area < AreaCount; ++area) {
        const std::size_t offset = AreaTable[area].attributeOffset;
        // Compared with the block as loaded: an area whose byte is 0x1F in both is left unmarked
        // and its byte is not written.
        changed[offset] = colors[area].byte() != image_[offset];
        bytes[offset] = colors[area].byte();
    }
    const std::vector<ByteRun> runs = changedRuns(changed, bytes);
    return writeRuns(runs);
}

ImageOutcome ImageConfig::writeRuns(std::span<const ByteRun> runs) {
    // With nothing to write, the image is neither reread nor flushed.
    if (runs.empty()) return {};
    // Only the file loaded is written: its entry and chain as they were.
    if (const ImageProblem problem = checkUnchanged(volume_, file_); !problem.ok()) {
        if (problem.fault == ImageFault::changedSinceLoad) return {ImageStep::changed, {}};
        return fault(problem);
    }
    for (const ByteRun& run : runs) {
        // Keeps writes inside the colour block. `load` refused files shorter than that, so a run
        // that passes never needs the file to grow.
        if (run.offset + run.bytes.size() > ConfigImageSize) return {ImageStep::badImage, imageProblem(ImageFault::pastEndOfFile)};
        if (const ImageProblem problem = writeFatFile(volume_, file_, run.offset, run.bytes); !problem.ok())
            return systemFailure(ImageStep::cannotWrite, problem.reason);
    }
    // Success is reported only after the flush, since a write may still be in the system's cache
    // when it returns.
    if (files_.fsync(fd_) != 0) return systemFailure(ImageStep::cannotWrite, errno);
    return {};
}
