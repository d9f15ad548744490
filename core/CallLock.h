// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace vok {

// Tells other programs in the same folder that a call is being timed: a lock on a file beside
// the call record, held while the call runs and let go by the system when the program ends,
// however it ends. A record whose lock is held belongs to a live call.
class CallLock {
public:
    CallLock() = default;
    ~CallLock();
    CallLock(const CallLock&) = delete;
    CallLock& operator=(const CallLock&) = delete;

    // Takes the lock, creating its file when missing, and holds it only on the file at the
    // path. False when another program holds it. Raises FileError when the file cannot be
    // opened (NotRegularFileError for a FIFO or the like).
    bool TryAcquire(const std::string& path);
    // Lets go of the lock and removes its file.
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;
};

// Whether a program holds the lock at path. Only looks: creates, changes and locks nothing.
// Raises NotRegularFileError when a FIFO or the like has the name.
bool CallLockIsHeld(const std::string& path);

} // namespace vok
