// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Errors.h"

#include <cerrno>

namespace vok {

// The text comes from FileErrorText, so ENOENT gives "File not found" and an unlisted number such
// as 5 gives "I/O error 5".
FileError::FileError(int errorNumber)
    : VokError(FileErrorText(errorNumber)), errorNumber_(errorNumber) {}

// Derived errors pass their own message here and still keep an error number for ErrorNumber().
FileError::FileError(int errorNumber, std::string message)
    : VokError(std::move(message)), errorNumber_(errorNumber) {}

NotRegularFileError::NotRegularFileError(const std::string& path)
    : FileError(ENXIO, "'" + path + "' is not a regular file") {}

LogBusyError::LogBusyError()
    : FileError(EAGAIN, "The log file is being written by another program") {}

std::string FileErrorText(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return "File not found";
    case EACCES:
    case EPERM:
        return "File access denied";
    case ENOSPC:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(errorNumber);
    }
}

// Only the first "%s" is replaced. A pattern without one comes back unchanged, and a "%s" inside
// the inserted text is not looked at.
std::string FormatMessage(std::string_view pattern, std::string_view text) {
    std::string result(pattern);
    if (const auto at = result.find("%s"); at != std::string::npos) {
        result.replace(at, 2, text);
    }
    return result;
}

std::string ErrorReportText(std::string_view message) {
    std::string text(message);
    // The cast keeps bytes from 0x80 up above '.', so a message ending in a Latin-1 letter or a
    // digit gets a full stop, while ")" and "!" sort below '.' and get none.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

std::string MessageOfCurrentError() {
    try {
        // Rethrows the exception being handled so the catch clauses below can sort it by type.
        throw;
    } catch (const VokError& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown error";
    }
}

} // namespace vok
