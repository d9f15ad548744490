// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// Every line the program writes ends with CR LF.
inline constexpr std::string_view LineEnd = "\r\n";

// A file opened for reading, closed when it goes out of scope. Failures raise FileError; a
// device in its place raises "I/O error 19", as it is no text file and might never end.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to size bytes; 0 at the end of the file.
    std::size_t Read(char* buffer, std::size_t size);
    // Reads on to the end of the file, but no more than most bytes.
    std::string ReadUpTo(std::size_t most);
    // Reads up to size bytes from the offset on, leaving the position as it is.
    std::size_t ReadAt(char* buffer, std::size_t size, std::int64_t offset);

private:
    int fd_;
};

// Every byte of the file, also those after byte 26. Raises FileError.
std::string WholeFileBytes(const std::string& path);

// Opens with open(2)'s flags (a new file gets mode 0666 less the umask). Every file the
// program reads or writes is opened here: a FIFO or a socket in a file's place is refused
// with "'<path>' is not a regular file" rather than waited on for ever. Raises FileError.
int OpenOrThrow(const std::string& path, int flags);

// Writes the whole text at the descriptor's offset, however many writes that takes. Raises
// FileError.
void WriteAll(int fd, std::string_view text);

// How a symbolic link at a path is taken: the log may be a link to its file, a file of the
// program's own beside it is taken as it is.
enum class PathLink { Followed, AsItIs };

// Whether the open file is the one at path now, not one removed or replaced since it was opened.
bool IsFileAtPath(int fd, const std::string& path, PathLink link);

// Whether anything, a dangling symbolic link included, has this name.
bool NameExists(const std::string& path);

// Whether the file holds exactly these bytes from the offset on (more may follow). Raises
// FileError when it cannot be read.
bool HoldsBytesAt(const std::string& path, std::int64_t offset, std::string_view bytes);

// Creates the file or empties it, and writes the text.
void WriteNewFile(const std::string& path, std::string_view text);

// Appends the text to an existing file; a missing file is an error, not created. A failure
// part-way takes back what was written.
void AppendToFile(const std::string& path, std::string_view text);

// Creates (or empties) a log holding only the header line.
void CreateLog(const std::string& path, std::string_view header);

// Creates a log holding only the header line unless something, a dangling link included,
// already has the name; false then, and that is left as it is.
bool CreateLogIfMissing(const std::string& path, std::string_view header);

// Called with the offset at which an appended line will begin, before any byte is written.
using BeforeLogLine = std::function<void(std::int64_t lineOffset)>;

// Appends one line and its line end to an existing log, where every reader counts it: on a
// line of its own at the end of the log's text. That is before the first byte 26, which stays
// after it with everything that follows, and after a CR LF when the text's last line has no
// line break (a CR ends a line; a lone LF does not). A line holding a control byte is refused
// (VokError) and nothing is written: it would split the line or end the log's text. The
// program's other writers wait meanwhile (LogWriteLock), and a log replaced while this one
// waited is opened again; beforeWrite, when given, is called then (not for a
// log that is no regular file), and what it raises stops the append. A failure part-way
// leaves the log as it was, and a reader at any moment finds either the old text or the text
// with the whole line. Raises FileError.
void AppendLogLine(const std::string& path, std::string_view line,
                   const BeforeLogLine& beforeWrite = {});

// Held by a writer that replaces the log whole, from its last check that the log is unchanged
// until the new log is in place: an appender that opened the old file meanwhile waits, then
// finds the new one. Locks the file at path (a link's target) when it is a regular file that
// can be opened for writing; anything else is left for the write to report. Raises FileError,
// EAGAIN when another writer holds the lock past a moment.
class LogWriteLock {
public:
    explicit LogWriteLock(const std::string& path);
    ~LogWriteLock();
    LogWriteLock(const LogWriteLock&) = delete;
    LogWriteLock& operator=(const LogWriteLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace vok
