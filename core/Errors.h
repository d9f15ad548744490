// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace vok {

// Base of every error the program raises itself. Message() is the text the error report shows:
// whole, where what() ends at a NUL byte that a word read from a file may hold.
class VokError : public std::runtime_error {
public:
    explicit VokError(std::string message)
        : std::runtime_error(message), message_(std::move(message)) {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// A text that does not read as the value asked for ("'x' is not a valid integer value").
class ConversionError : public VokError {
public:
    using VokError::VokError;
};

// A file operation that failed; the text is the platform's I/O text for the error number.
class FileError : public VokError {
public:
    explicit FileError(int errorNumber);
    int ErrorNumber() const { return errorNumber_; }

protected:
    FileError(int errorNumber, std::string message);

private:
    int errorNumber_;
};

// A FIFO, socket or the like where a file is expected: "'<path>' is not a regular file".
class NotRegularFileError : public FileError {
public:
    explicit NotRegularFileError(const std::string& path);
};

// Another writer holds the log's lock past a moment: "The log file is being written by
// another program".
class LogBusyError : public FileError {
public:
    LogBusyError();
};

// A result outside the 32-bit range: values from files and fields are outside input.
class ArithmeticError : public VokError {
public:
    ArithmeticError() : VokError("Arithmetic overflow") {}
};

// "File not found", "File access denied", "Disk full", else "I/O error N".
std::string FileErrorText(int errorNumber);

// Puts text in place of the one "%s" of a message pattern.
std::string FormatMessage(std::string_view pattern, std::string_view text);

// The error report's text: the message, with a full stop added when its last character sorts
// after "." (so "... value" gets one and "...!" does not).
std::string ErrorReportText(std::string_view message);

// The message of the error being handled, for use inside a catch block: a VokError's whole
// message, another standard error's what(), else "Unknown error".
std::string MessageOfCurrentError();

} // namespace vok
