// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace vok {

// Replaces a file's contents so that a failure part-way leaves the old contents whole, doing
// nothing a write into the file itself would not be allowed: a file that cannot be opened for
// writing is left as it is (FileError, "File access denied"). The text goes to a temporary
// file beside the file, is flushed, and then takes the file's place in one rename, keeping the
// file's mode (a new file gets 0666 less the umask). Where the folder lets no such file be made or
// renamed, the text is written into the file itself, and a failure part-way puts the old bytes
// back. A symbolic link stays a link; its target is replaced. Raises FileError.
void ReplaceFileContents(const std::string& path, std::string_view text);

} // namespace vok
