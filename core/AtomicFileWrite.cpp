// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AtomicFileWrite.h"

#include "core/Errors.h"
#include "core/LogFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vok {

namespace {

// The process's umask, read from /proc without setting it, as another thread may be making
// a file meanwhile; where /proc does not say, by setting it and back.
mode_t CurrentUmask() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status != nullptr) {
        char line[256];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) {
            return static_cast<mode_t>(mask & 0777);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// A new file's mode, as open(2) gives it: 0666 less the umask.
mode_t NewFileMode() {
    return 0666 & ~CurrentUmask();
}

bool IsRegularOrMissing(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

// A file that exists must let itself be opened for writing: a rename would replace a
// read-only file all the same.
bool ExistsAndMayBeWritten(const std::string& path) {
    int fd = -1;
    try {
        fd = OpenOrThrow(path, O_WRONLY);
    } catch (const FileError& error) {
        if (error.ErrorNumber() == ENOENT) {
            return false;
        }
        throw;
    }
    ::close(fd);
    return true;
}

// An open file whose old bytes can be put back when a write into it fails part-way.
class RestorableFile {
public:
    explicit RestorableFile(const std::string& path)
        : old_(WholeFileBytes(path)), fd_(OpenOrThrow(path, O_WRONLY)) {}
    ~RestorableFile() { ::close(fd_); }
    RestorableFile(const RestorableFile&) = delete;
    RestorableFile& operator=(const RestorableFile&) = delete;

    const std::string& Old() const { return old_; }
    void WriteAt(off_t offset, std::string_view text) {
        if (::lseek(fd_, offset, SEEK_SET) < 0) {
            throw FileError(errno);
        }
        WriteAll(fd_, text);
    }
    void CutTo(std::size_t size) {
        if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
            throw FileError(errno);
        }
    }
    void Flush() {
        if (::fsync(fd_) != 0) {
            throw FileError(errno);
        }
    }
    // Takes back what a write added past the old end; the write's own error is the one to
    // report.
    void CutBack() noexcept {
        if (::ftruncate(fd_, static_cast<off_t>(old_.size())) != 0) {
            // The growth stays; the bytes before it are the old ones.
        }
    }
    // Puts the old bytes back as far as the disk lets it: they were on disk already, so
    // overwriting them needs no new space. The failure's own error is the one to report.
    void Restore() noexcept {
        try {
            WriteAt(0, old_);
            CutTo(old_.size());
            Flush();
        } catch (const FileError&) {
        }
    }

private:
    std::string old_;
    int fd_;
};

// Writes over the file where it is. Growth past the old end goes first, so that a disk that
// fills up fails the write before any old byte has changed; then the old bytes are
// overwritten. A failure part-way puts the old bytes back.
void WriteInPlace(const std::string& path, std::string_view text) {
    RestorableFile file(path);
    const std::size_t oldSize = file.Old().size();
    const std::size_t kept = std::min(oldSize, text.size());
    try {
        file.WriteAt(static_cast<off_t>(kept), text.substr(kept));
    } catch (...) {
        file.CutBack();
        throw;
    }
    try {
        file.WriteAt(0, text.substr(0, kept));
        file.CutTo(text.size());
        file.Flush();
    } catch (...) {
        file.Restore();
        throw;
    }
}

} // namespace

std::string ReplacementTarget(const std::string& path) {
    // The links are followed one by one because a dangling link's target must be made, not
    // the link replaced.
    static constexpr int MostLinks = 40; // as the kernel's own limit
    std::filesystem::path target(path);
    std::error_code error;
    for (int links = 0; std::filesystem::is_symlink(target, error); ++links) {
        if (links == MostLinks) {
            throw FileError(ELOOP);
        }
        const auto next = std::filesystem::read_symlink(target, error);
        if (error) {
            throw FileError(error.value());
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.string();
}

TemporaryFile::TemporaryFile(const std::string& besides) : name_(besides + ".XXXXXX") {
    std::vector<char> pattern(name_.begin(), name_.end());
    pattern.push_back('\0');
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
        throw FileError(errno);
    }
    name_.assign(pattern.data());
}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!name_.empty()) {
        ::unlink(name_.c_str());
    }
}

void TemporaryFile::Write(std::string_view text) {
    WriteAll(fd_, text);
}

void TemporaryFile::KeepModeOf(const std::string& path) {
    struct stat info {};
    const mode_t mode = ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : NewFileMode();
    if (::fchmod(fd_, mode) != 0) {
        throw FileError(errno);
    }
}

void TemporaryFile::FlushAndClose() {
    if (::fsync(fd_) != 0) {
        throw FileError(errno);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        throw FileError(errno);
    }
}

bool TemporaryFile::RenameTo(const std::string& path) {
    if (std::rename(name_.c_str(), path.c_str()) != 0) {
        if (errno == EPERM || errno == EACCES) {
            return false;
        }
        throw FileError(errno);
    }
    name_.clear();
    return true;
}

bool TemporaryFile::PlaceAsNew(const std::string& path) {
    if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        if (errno != EINVAL) {
            throw FileError(errno);
        }
        // A file system without that kind of rename: a hard link is just as sure never to
        // replace a file.
        if (::link(name_.c_str(), path.c_str()) != 0) {
            if (errno == EEXIST) {
                return false;
            }
            throw FileError(errno);
        }
        ::unlink(name_.c_str());
    }
    name_.clear();
    return true;
}

namespace {

std::string WritableTarget(const std::string& path) {
    std::string target = ReplacementTarget(path);
    ExistsAndMayBeWritten(target); // raises for a file that may not be written
    return target;
}

} // namespace

PreparedReplacement::PreparedReplacement(const std::string& path)
    : target_(WritableTarget(path)), temporary_(target_) {
    temporary_.KeepModeOf(target_);
}

void ReplaceFileContents(const std::string& path, std::string_view text,
                         const std::function<void()>& beforeReplacing) {
    const auto check = [&beforeReplacing] {
        if (beforeReplacing) {
            beforeReplacing();
        }
    };
    const std::string target = ReplacementTarget(path);
    if (!IsRegularOrMissing(target)) {
        // A device or folder in the file's place holds no contents to lose, and must not be
        // renamed over: write to it directly and let it report its own error.
        check();
        WriteNewFile(target, text);
        return;
    }
    const bool exists = ExistsAndMayBeWritten(target);
    std::optional<TemporaryFile> temporary;
    try {
        temporary.emplace(target);
    } catch (const FileError&) {
        // No new file can be made beside it (a folder that is not writable): the file itself
        // may still be.
        if (!exists) {
            throw;
        }
        check();
        WriteInPlace(target, text);
        return;
    }
    temporary->KeepModeOf(target);
    temporary->Write(text);
    temporary->FlushAndClose();
    check();
    if (!temporary->RenameTo(target)) {
        temporary.reset();
        check();
        WriteInPlace(target, text);
    }
}

} // namespace vok
