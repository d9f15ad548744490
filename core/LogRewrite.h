// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Errors.h"

#include <string>
#include <string_view>

namespace vok {

// A writer that replaces the log whole (the call log window's save, the reset, the new
// period's split) works from the bytes it read. Another program in the same folder may append
// a call meanwhile, or the user edit the log: replacing it then would lose that. So each one
// checks, just before the old contents go, that the log still holds exactly the bytes read.

// The log is no longer what a rewrite was made from.
class LogChangedError : public VokError {
public:
    LogChangedError();
};

// Raises LogChangedError unless the file at path (a link's target) holds exactly read. Where
// there is nothing to lose, it passes: no file at the name (or a dangling link), or something
// other than a regular file in its place, which the write then reports itself. Raises
// FileError when the file cannot be read.
void CheckLogUnchanged(const std::string& path, std::string_view read);

// Replaces the log's contents with text, as ReplaceFileContents does, unless it no longer
// holds read: LogChangedError then, and the log as it was.
void RewriteLog(const std::string& path, std::string_view read, std::string_view text);

// Replaces the log's contents with text whatever it holds now, as the user chose to; an append
// under way is still waited for, so that its entry does not go into the file replaced.
void ReplaceLog(const std::string& path, std::string_view text);

} // namespace vok
