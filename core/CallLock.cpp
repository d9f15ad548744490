// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallLock.h"

#include "core/Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vok {

namespace {

// Open file description locks: held by the open file, not the process, so no other descriptor
// the program opens and closes on the same file can drop them, and let go when the program ends.
struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

} // namespace

CallLock::~CallLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool CallLock::TryAcquire(const std::string& path) {
    Release();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        throw FileError(errno);
    }
    struct flock lock = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EAGAIN || error == EACCES) {
            return false;
        }
        throw FileError(error);
    }
    fd_ = fd;
    path_ = path;
    return true;
}

void CallLock::Release() {
    if (fd_ < 0) {
        return;
    }
    // Removed while still held, so that no other program takes a lock on a file about to go.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool CallLockIsHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    struct flock lock = WholeFile(F_RDLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

} // namespace vok
