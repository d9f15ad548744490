// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogFile.h"

#include "core/Errors.h"
#include "core/LogEntry.h"
#include "core/LogLines.h"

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

// Cuts the file back to its old size after a failed write; the write's own error is the one
// to report.
void CutBack(int fd, std::int64_t size) noexcept {
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        // The fragment stays past the old end.
    }
}

// As WriteAll, at the end of the file; a write that fails part-way is taken back, or an entry
// written again after the failure would follow a fragment that the tally counts too.
void AppendAll(int fd, std::string_view text) {
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    try {
        WriteAll(fd, text);
    } catch (...) {
        if (regular) {
            CutBack(fd, info.st_size);
        }
        throw;
    }
}

// Writes and closes; a failure of either leaves the descriptor closed and raises.
template <class Write> void WriteThenClose(int fd, Write&& write) {
    try {
        write(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0 && errno != EINTR) {
        throw FileError(errno);
    }
}

void WriteAndClose(int fd, std::string_view text) {
    WriteThenClose(fd, [text](int open) { WriteAll(open, text); });
}

std::size_t ReadAtOffset(int fd, char* buffer, std::size_t size, std::int64_t offset) {
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, size, static_cast<off_t>(offset));
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw FileError(errno);
        }
    }
}

void WriteAllAt(int fd, std::string_view text, std::int64_t offset) {
    while (!text.empty()) {
        const ssize_t written = ::pwrite(fd, text.data(), text.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError(errno);
        }
        text.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
}

void Flush(int fd) {
    if (::fsync(fd) != 0) {
        throw FileError(errno);
    }
}

// Keeps the program's other writers of the log out until the file is closed: an appender
// while it finds the end of the log's text and writes there, a rewriter while it checks the
// log and puts a new one in its place. False when another holds it past a moment.
bool LockLogFile(int fd) {
    static constexpr int Tries = 200;
    static constexpr useconds_t Pause = 10'000;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    for (int tried = 0; tried < Tries; ++tried) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0 ||
            (errno != EAGAIN && errno != EACCES && errno != EINTR)) {
            return true; // locked, or a file system without locks
        }
        ::usleep(Pause);
    }
    return false;
}

// Where a log's text ends, as every reader takes it: at its first byte 26, else at the end of
// the file.
struct TextEnd {
    std::int64_t Offset = 0;
    // The text is empty or its last line has its line break: a CR, or the LF of a CR LF.
    bool EndsLine = true;
};

TextEnd FindTextEnd(int fd) {
    std::vector<char> buffer(LogChunkSize);
    std::int64_t offset = 0;
    char last = '\0';
    char beforeLast = '\0';
    for (;;) {
        const std::size_t got = ReadAtOffset(fd, buffer.data(), buffer.size(), offset);
        const std::string_view chunk(buffer.data(), got);
        const std::size_t stop = chunk.find(EndOfText);
        const std::string_view text = chunk.substr(0, stop);
        if (!text.empty()) {
            beforeLast = text.size() > 1 ? text[text.size() - 2] : last;
            last = text.back();
        }
        offset += static_cast<std::int64_t>(text.size());
        if (got == 0 || stop != std::string_view::npos) {
            break;
        }
    }
    return {offset, offset == 0 || last == '\r' || (last == '\n' && beforeLast == '\r')};
}

std::string BytesAt(int fd, std::int64_t offset, std::int64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::size_t read = ReadAtOffset(fd, bytes.data() + got, bytes.size() - got,
                                              offset + static_cast<std::int64_t>(got));
        if (read == 0) {
            throw FileError(EIO); // the file shrank under the lock: another writer
        }
        got += read;
    }
    return bytes;
}

// Writes the line at the end of the file; a failure part-way takes it back, as AppendAll does.
void AppendAtEnd(int fd, std::string_view placed, std::int64_t size) {
    try {
        WriteAllAt(fd, placed, size);
        Flush(fd);
    } catch (...) {
        CutBack(fd, size);
        throw;
    }
}

// Writes the line at the text's end, before the byte 26 there, moving that byte and all after
// it along. The growth past the old end goes first, so that a full disk fails before any old
// byte has changed. The byte 26 at the text's end is overwritten last, in one byte, once the
// rest is on disk: until then every reader stops there and finds the old text. A failure
// puts the old bytes back.
void InsertAtTextEnd(int fd, std::string_view placed, std::int64_t textEnd, std::int64_t size) {
    const std::string tail = BytesAt(fd, textEnd, size - textEnd);
    const std::string moved = std::string(placed) + tail;
    const std::string_view bytes(moved);
    try {
        WriteAllAt(fd, bytes.substr(tail.size()), size);
    } catch (...) {
        CutBack(fd, size);
        throw;
    }
    try {
        WriteAllAt(fd, bytes.substr(1, tail.size() - 1), textEnd + 1);
        Flush(fd);
        WriteAllAt(fd, bytes.substr(0, 1), textEnd);
        Flush(fd);
    } catch (...) {
        try {
            WriteAllAt(fd, tail, textEnd);
            CutBack(fd, size);
            Flush(fd);
        } catch (const FileError&) {
            // The write's own error is the one to report.
        }
        throw;
    }
}

// False, and nothing written, when the file is no longer the log at path.
bool AppendEntry(int fd, const std::string& path, const std::string& entry,
                 const BeforeLogLine& beforeWrite) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw FileError(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        WriteAll(fd, entry); // a device has no text to find the end of
        return true;
    }
    // A lock held by anything else is waited for a moment only: the entry matters more than
    // the order.
    LockLogFile(fd);
    // A rewriter may have put a new log in its place while this one waited for the lock.
    if (!IsFileAtPath(fd, path, PathLink::Followed)) {
        return false; // the entry would go into a file no reader sees again
    }
    const TextEnd end = FindTextEnd(fd);
    const std::string placed = end.EndsLine ? entry : std::string(LineEnd) + entry;
    if (beforeWrite) {
        beforeWrite(end.Offset + static_cast<std::int64_t>(placed.size() - entry.size()));
    }
    if (::fstat(fd, &info) != 0) {
        throw FileError(errno);
    }
    const std::int64_t size{info.st_size};
    if (end.Offset >= size) {
        AppendAtEnd(fd, placed, size);
    } else {
        InsertAtTextEnd(fd, placed, end.Offset, size);
    }
    return true;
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
    return ReadAtOffset(fd_, buffer, size, offset);
}

bool IsFileAtPath(int fd, const std::string& path, PathLink link) {
    struct stat opened {};
    struct stat named {};
    const int status =
        link == PathLink::Followed ? ::stat(path.c_str(), &named) : ::lstat(path.c_str(), &named);
    return ::fstat(fd, &opened) == 0 && status == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

bool NameExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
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
    WriteThenClose(OpenOrThrow(path, O_WRONLY | O_APPEND), [text](int fd) { AppendAll(fd, text); });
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

void AppendLogLine(const std::string& path, std::string_view line,
                   const BeforeLogLine& beforeWrite) {
    if (HoldsControlByte(line)) {
        throw VokError("The entry holds a control character and was not written");
    }
    const std::string entry = std::string(line).append(LineEnd);
    // Each new log in the old one's place sends the entry to the newest.
    static constexpr int MostReplacements = 20;
    for (int replaced = 0; replaced < MostReplacements; ++replaced) {
        bool appended = false;
        WriteThenClose(OpenOrThrow(path, O_RDWR),
                       [&](int fd) { appended = AppendEntry(fd, path, entry, beforeWrite); });
        if (appended) {
            return;
        }
    }
    throw LogBusyError{};
}

LogWriteLock::LogWriteLock(const std::string& path) {
    try {
        fd_ = OpenOrThrow(path, O_WRONLY);
    } catch (const FileError& error) {
        if (error.ErrorNumber() == ENOENT || error.ErrorNumber() == ENXIO ||
            error.ErrorNumber() == EISDIR) {
            return; // nothing there to lose, or no regular file: the write reports it
        }
        throw;
    }
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && !LockLogFile(fd_)) {
        ::close(fd_);
        throw LogBusyError{};
    }
}

LogWriteLock::~LogWriteLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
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
