// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallLock.h"

#include "core/Errors.h"
#include "core/LogFile.h"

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

// The holder removes the lock file while still holding it, so a program that opened the file
// just before may then lock a file no longer at the path while another creates and locks a new
// one: a lock counts only on the file that is at the path.
bool IsTheFileAtThePath(int fd, const std::string& path) {
    return IsFileAtPath(fd, path, PathLink::AsItIs);
}

// Tries to lock as long as the lock taken is on a file since replaced; a few times at most, as
// each retry means another program let go meanwhile.
constexpr int MostAttempts = 100;

} // namespace

CallLock::~CallLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool CallLock::TryAcquire(const std::string& path) {
    Release();
    for (int attempt = 1;; ++attempt) {
        const int fd = OpenOrThrow(path, O_RDWR | O_CREAT | O_NOFOLLOW);
        struct flock lock = WholeFile(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EAGAIN || error == EACCES) {
                return false;
            }
            throw FileError(error);
        }
        if (IsTheFileAtThePath(fd, path)) {
            fd_ = fd;
            path_ = path;
            return true;
        }
        ::close(fd);
        if (attempt == MostAttempts) {
            return false;
        }
    }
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
    for (int attempt = 1;; ++attempt) {
        int fd = -1;
        try {
            fd = OpenOrThrow(path, O_RDONLY | O_NOFOLLOW);
        } catch (const NotRegularFileError&) {
            throw; // nothing can be known of the call
        } catch (const FileError&) {
            return false;
        }
        struct flock lock = WholeFile(F_RDLCK);
        const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        const bool current = IsTheFileAtThePath(fd, path);
        ::close(fd);
        if (current || attempt == MostAttempts) {
            return held && current;
        }
    }
}

} // namespace vok
