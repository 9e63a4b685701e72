#include "config/backup.h"

#include <fcntl.h>
#include <signal.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "config/config_names.h"

namespace {

bool isReadableRegularFile(FileSystem& files, const std::string& name) {
    FileDescriptor file(files, files.open(name, O_RDONLY | O_NONBLOCK));
    struct stat status {};
    return file.valid() && files.fstat(file.get(), status) == 0 && S_ISREG(status.st_mode);
}

bool copyContents(FileSystem& files, int from, int to) {
    std::array<std::uint8_t, 65536> buffer{};
    off_t offset = 0;
    for (;;) {
        const ssize_t got = files.read(from, buffer.data(), buffer.size());
        if (got < 0) return false;
        if (got == 0) return true;
        ssize_t done = 0;
        while (done < got) {
            const ssize_t put = files.pwrite(to, buffer.data() + done,
                                             static_cast<std::size_t>(got - done), offset);
            if (put <= 0) return false;
            done += put;
            offset += put;
        }
    }
}

// Writes a complete, flushed copy of the configuration under a fresh
// temporary name and gives that name back, or an empty one on failure.
std::string writeTemporaryCopy(FileSystem& files, const std::string& configName,
                               const std::string& backupName) {
    FileDescriptor source(files, files.open(configName, O_RDONLY | O_NONBLOCK));
    struct stat status {};
    if (!source.valid() || files.fstat(source.get(), status) != 0 || !S_ISREG(status.st_mode))
        return {};

    std::string temporaryName = backupName + ".partXXXXXX";
    FileDescriptor copy(files, files.makeTemporary(temporaryName));
    if (!copy.valid()) return {};

    const bool complete = files.fchmod(copy.get(), status.st_mode & 0777) == 0 &&
                          copyContents(files, source.get(), copy.get()) &&
                          files.fsync(copy.get()) == 0;
    if (copy.closeChecked() && complete) return temporaryName;
    files.unlink(temporaryName);
    return {};
}

// Gives the copy its final name without ever replacing an existing file.
// Hard links are tried first; file systems without them get an exclusive
// rename instead.
bool publish(FileSystem& files, const std::string& temporaryName, const std::string& backupName) {
    if (files.linkNoReplace(temporaryName, backupName) == 0) {
        files.unlink(temporaryName);
        return true;
    }
    if (errno != EEXIST && files.renameNoReplace(temporaryName, backupName) == 0) return true;
    files.unlink(temporaryName);
    return false;
}

// Holds Ctrl-C and termination back while the copy is made, so that an
// interrupted start leaves either no backup or a complete one, never a
// temporary file; a signal that came meanwhile takes effect afterwards.
class SignalsDeferred {
public:
    SignalsDeferred() {
        sigset_t deferred;
        sigemptyset(&deferred);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&deferred, signal);
        sigprocmask(SIG_BLOCK, &deferred, &previous_);
    }
    ~SignalsDeferred() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsDeferred(const SignalsDeferred&) = delete;
    SignalsDeferred& operator=(const SignalsDeferred&) = delete;

private:
    sigset_t previous_;
};

}  // namespace

BackupOutcome ensureBackup(FileSystem& files, const std::string& configName) {
    const std::vector<std::string> existing = caseVariants(files, backupNameFor(configName));
    for (const std::string& name : existing)
        if (isReadableRegularFile(files, name)) return BackupOutcome::existed;
    // Something holds the backup's name but cannot serve as the backup
    // (unreadable, a directory, a dangling link): it is never replaced.
    if (!existing.empty()) return BackupOutcome::failed;

    const SignalsDeferred deferred;
    const std::string backupName = backupNameFor(configName);
    const std::string temporaryName = writeTemporaryCopy(files, configName, backupName);
    if (temporaryName.empty()) return BackupOutcome::failed;
    if (!publish(files, temporaryName, backupName)) return BackupOutcome::failed;
    files.syncDirectory();
    return BackupOutcome::created;
}
