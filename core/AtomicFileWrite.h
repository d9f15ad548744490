// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vok {

// Replaces a file's contents so that a failure part-way leaves the old contents whole, doing
// nothing a write into the file itself would not be allowed: a file that cannot be opened for
// writing is left as it is (FileError, "File access denied"). The text goes to a temporary
// file beside the file, is flushed, and then takes the file's place in one rename, keeping the
// file's mode (a new file gets 0666 less the umask). Where the folder lets no such file be made or
// renamed, the text is written into the file itself, and a failure part-way puts the old bytes
// back. A symbolic link stays a link; its target is replaced. beforeReplacing, when given,
// runs just before the file's old contents go (the rename, or the write in place): raising
// there stops the replacement and leaves the file as it was. Raises FileError.
void ReplaceFileContents(const std::string& path, std::string_view text,
                         const std::function<void()>& beforeReplacing = {});

// Where a replacement of the file at path must land: a link's final target (also a dangling
// link's, which is made rather than the link replaced), else the path itself.
std::string ReplacementTarget(const std::string& path);

// A new file beside another, made with a name of its own (mode 0600) and removed unless it has
// been put into place. Failures raise FileError.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& besides);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view text);
    // Gives it the mode of the file at path; a new file's, 0666 less the umask, when there is none.
    void KeepModeOf(const std::string& path);
    void FlushAndClose();
    // Replaces the file at path. False, and the temporary file left to go, when the folder
    // will not let it (a sticky folder and another's file).
    bool RenameTo(const std::string& path);
    // Takes the name path unless something already has it: false then, and nothing changed.
    // Once closed.
    bool PlaceAsNew(const std::string& path);

private:
    std::string name_;
    int fd_ = -1;
};

// A file's new contents made ready in full before they take its place in one rename: written
// to a temporary file beside the target (beside a link's target, so that the link stays), with
// the target's mode. Only what a write into the file would be allowed: a file that exists and
// cannot be opened for writing raises FileError ("File access denied") here.
class PreparedReplacement {
public:
    explicit PreparedReplacement(const std::string& path);

    void Write(std::string_view text) { temporary_.Write(text); }
    void FlushAndClose() { temporary_.FlushAndClose(); }
    // The new contents take the target's place. False, and nothing changed, when the folder
    // will not let them (a sticky folder and another's file).
    bool PutInPlace() { return temporary_.RenameTo(target_); }
    // The file whose place the contents take: the path, or a link's target.
    const std::string& Target() const { return target_; }

private:
    std::string target_;
    TemporaryFile temporary_;
};

} // namespace vok
