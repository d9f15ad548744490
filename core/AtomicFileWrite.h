#pragma once

#include <string>
#include <string_view>

namespace vok {

// Replaces a file's contents so that a failure part-way leaves the old contents whole: the
// text goes to a temporary file beside the file, is flushed, and then takes the file's place
// in one rename. A symbolic link stays a link; its target is replaced. Raises FileError.
void ReplaceFileContents(const std::string& path, std::string_view text);

} // namespace vok
