#pragma once
// Another program holding a record lock on a file for as long as a test
// wants, as a running emulator holds its disk image: a child that takes the
// lock, says so and waits for its pipe to close. The child is this
// object's own and is waited for when it goes.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

class LockHolder {
public:
    // `type` F_RDLCK or F_WRLCK over `length` bytes from `start` (0: to the end).
    LockHolder(const char* name, short type, off_t start, off_t length) {
        int ready[2];
        int hold[2];
        if (::pipe(ready) != 0) return;
        if (::pipe(hold) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const int fd = ::open(name, type == F_WRLCK ? O_RDWR : O_RDONLY);
            struct flock lock {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            lock.l_start = start;
            lock.l_len = length;
            const char answer = (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0) ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            char none;
            (void)!::read(hold[0], &none, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        release_ = hold[1];
        char answer = 'n';
        locked_ = child_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() {
        if (release_ >= 0) ::close(release_);
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool locked() const { return locked_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool locked_ = false;
};
