// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogRewrite.h"

#include "core/AtomicFileWrite.h"
#include "core/LogFile.h"
#include "core/LogLines.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace vok {

LogChangedError::LogChangedError()
    : VokError("The log file has changed since it was read, and was left as it is") {}

void CheckLogUnchanged(const std::string& path, std::string_view read) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return;
        }
        throw FileError(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return;
    }
    // The size alone tells an append, the usual change, without reading a byte.
    if (info.st_size != static_cast<off_t>(read.size())) {
        throw LogChangedError();
    }
    std::size_t at = 0;
    bool same = true;
    ForEachChunk(path, [&](std::string_view chunk) {
        same = chunk.size() <= read.size() - at && read.substr(at, chunk.size()) == chunk;
        at += chunk.size();
        return same;
    });
    if (!same || at != read.size()) {
        throw LogChangedError();
    }
}

namespace {

// Replaces the log with the program's other writers kept out from the last look at it (check)
// until the new log is in place.
template <class Check>
void ReplaceLogHoldingItsLock(const std::string& path, std::string_view text, Check check) {
    std::optional<LogWriteLock> lock;
    ReplaceFileContents(path, text, [&path, &lock, &check] {
        if (!lock) {
            lock.emplace(path);
        }
        check();
    });
}

} // namespace

void RewriteLog(const std::string& path, std::string_view read, std::string_view text) {
    ReplaceLogHoldingItsLock(path, text, [&path, read] { CheckLogUnchanged(path, read); });
}

void ReplaceLog(const std::string& path, std::string_view text) {
    ReplaceLogHoldingItsLock(path, text, [] {});
}

} // namespace vok
