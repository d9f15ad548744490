#include "core/AtomicFileWrite.h"

#include "core/Errors.h"
#include "core/LogFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vok {

namespace {

// Where the text must land: a link's final target, else the path itself. The links are
// followed one by one because a dangling link's target must be made, not the link replaced.
std::string ReplacementTarget(const std::string& path) {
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

// A temporary file, removed unless it has been renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& besides) : name_(besides + ".XXXXXX") {
        std::vector<char> pattern(name_.begin(), name_.end());
        pattern.push_back('\0');
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0) {
            throw FileError(errno);
        }
        name_.assign(pattern.data());
    }
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!name_.empty()) {
            ::unlink(name_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view text) {
        while (!text.empty()) {
            const ssize_t written = ::write(fd_, text.data(), text.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written < 0) {
                throw FileError(errno);
            }
            text.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    void KeepModeOf(const std::string& path) {
        struct stat info {};
        const mode_t mode = ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0644;
        if (::fchmod(fd_, mode) != 0) {
            throw FileError(errno);
        }
    }
    void FlushAndClose() {
        if (::fsync(fd_) != 0) {
            throw FileError(errno);
        }
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) {
            throw FileError(errno);
        }
    }
    void RenameTo(const std::string& path) {
        if (std::rename(name_.c_str(), path.c_str()) != 0) {
            throw FileError(errno);
        }
        name_.clear();
    }

private:
    std::string name_;
    int fd_ = -1;
};

} // namespace

static bool IsRegularOrMissing(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

void ReplaceFileContents(const std::string& path, std::string_view text) {
    const std::string target = ReplacementTarget(path);
    if (!IsRegularOrMissing(target)) {
        // A device or folder in the file's place holds no contents to lose, and must not be
        // renamed over: write to it directly and let it report its own error.
        WriteNewFile(target, text);
        return;
    }
    TemporaryFile temporary(target);
    temporary.KeepModeOf(target);
    temporary.Write(text);
    temporary.FlushAndClose();
    temporary.RenameTo(target);
}

} // namespace vok
