// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogFile.h"

#include "core/Errors.h"
#include "core/LogEntry.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vok {

namespace {

bool IsFifoOrSocket(mode_t mode) {
    return S_ISFIFO(mode) || S_ISSOCK(mode);
}

} // namespace

int OpenOrThrow(const std::string& path, int flags) {
    // Without O_NONBLOCK, opening a FIFO waits for its other end, for ever.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        // A FIFO with no reader, or a socket, refuses a non-blocking open for writing.
        if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && IsFifoOrSocket(info.st_mode)) {
            throw NotRegularFileError(path);
        }
        throw FileError(error);
    }
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (IsFifoOrSocket(info.st_mode)) {
        ::close(fd);
        throw NotRegularFileError(path);
    } else if (const int status = ::fcntl(fd, F_GETFL);
               status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        error = errno; // a terminal or other device is used as it would be otherwise
    }
    if (error != 0) {
        ::close(fd);
        throw FileError(error);
    }
    return fd;
}

namespace {

// As WriteAll, at the end of the file; a write that fails part-way is taken back, or an entry
// written again after the failure would follow a fragment that the tally counts too.
void AppendAll(int fd, std::string_view text) {
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    try {
        WriteAll(fd, text);
    } catch (...) {
        if (regular && ::ftruncate(fd, info.st_size) != 0) {
            // The fragment stays; the write's own error is the one to report.
        }
        throw;
    }
}

// Writes and closes; a failure of either leaves the descriptor closed and raises.
void WriteAndClose(int fd, std::string_view text, void (*write)(int, std::string_view) = WriteAll) {
    try {
        write(fd, text);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0 && errno != EINTR) {
        throw FileError(errno);
    }
}

} // namespace

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError(errno);
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

InputFile::InputFile(const std::string& path) : fd_(OpenOrThrow(path, O_RDONLY)) {
    struct stat info {};
    int error = 0;
    if (::fstat(fd_, &info) != 0) {
        error = errno;
    } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        error = ENODEV; // a device such as /dev/zero in a text file's place would never end
    }
    if (error != 0) {
        ::close(fd_);
        throw FileError(error);
    }
}

InputFile::~InputFile() {
    ::close(fd_);
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw FileError(errno);
        }
    }
}

std::string InputFile::ReadUpTo(std::size_t most) {
    std::string text(most, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const std::size_t read = Read(text.data() + got, text.size() - got);
        if (read == 0) {
            break;
        }
        got += read;
    }
    text.resize(got);
    return text;
}

std::size_t InputFile::ReadAt(char* buffer, std::size_t size, std::int64_t offset) {
    for (;;) {
        const ssize_t got = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw FileError(errno);
        }
    }
}

bool NameExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

std::optional<std::int64_t> SizeOfFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return std::int64_t{info.st_size};
}

bool HoldsBytesAt(const std::string& path, std::int64_t offset, std::string_view bytes) {
    InputFile file(path);
    std::string found(bytes.size(), '\0');
    std::size_t got = 0;
    while (got < found.size()) {
        const std::size_t read = file.ReadAt(found.data() + got, found.size() - got,
                                             offset + static_cast<std::int64_t>(got));
        if (read == 0) {
            return false;
        }
        got += read;
    }
    return found == bytes;
}

void WriteNewFile(const std::string& path, std::string_view text) {
    WriteAndClose(OpenOrThrow(path, O_WRONLY | O_CREAT | O_TRUNC), text);
}

void AppendToFile(const std::string& path, std::string_view text) {
    WriteAndClose(OpenOrThrow(path, O_WRONLY | O_APPEND), text, AppendAll);
}

void CreateLog(const std::string& path, std::string_view header) {
    WriteNewFile(path, std::string(header).append(LineEnd));
}

bool CreateLogIfMissing(const std::string& path, std::string_view header) {
    int fd = -1;
    try {
        fd = OpenOrThrow(path, O_WRONLY | O_CREAT | O_EXCL);
    } catch (const FileError& error) {
        if (error.ErrorNumber() == EEXIST) {
            return false;
        }
        throw;
    }
    WriteAndClose(fd, std::string(header).append(LineEnd));
    return true;
}

void AppendLogLine(const std::string& path, std::string_view line) {
    if (HoldsControlByte(line)) {
        throw VokError("The entry holds a control character and was not written");
    }
    AppendToFile(path, std::string(line).append(LineEnd));
}

std::string WholeFileBytes(const std::string& path) {
    InputFile file(path);
    std::string bytes;
    std::vector<char> buffer(64 * 1024);
    while (const std::size_t got = file.Read(buffer.data(), buffer.size())) {
        bytes.append(buffer.data(), got);
    }
    return bytes;
}

} // namespace vok
