// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LogFile.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

inline constexpr char EndOfText = 26;

// Files are read this many bytes at a time through one buffer.
inline constexpr std::size_t LogChunkSize = 64 * 1024;

// Splits the program's text files into lines, fed in chunks: a CR ends a line and an LF right
// after it is skipped; a lone LF is part of the line; byte 26 ends the text; the end of the
// input ends a last line that has no line break.
class LogLineSplitter {
public:
    // Calls onLine(std::string_view) for every line the chunk completes. Returns false once
    // the text has ended at byte 26; later chunks are then ignored.
    template <class OnLine> bool Feed(std::string_view chunk, OnLine&& onLine);
    // Ends the input: passes on a last line that had no line break.
    template <class OnLine> void Finish(OnLine&& onLine);

private:
    std::string partial_; // the start of a line that runs past the previous chunk
    bool skipLf_ = false;
    bool ended_ = false;
};

template <class OnLine> bool LogLineSplitter::Feed(std::string_view chunk, OnLine&& onLine) {
    if (ended_) {
        return false;
    }
    if (const void* stop = std::memchr(chunk.data(), EndOfText, chunk.size())) {
        chunk = chunk.substr(
            0, static_cast<std::size_t>(static_cast<const char*>(stop) - chunk.data()));
        ended_ = true;
    }
    if (skipLf_ && !chunk.empty()) {
        skipLf_ = false;
        if (chunk.front() == '\n') {
            chunk.remove_prefix(1);
        }
    }
    while (!chunk.empty()) {
        const void* cr = std::memchr(chunk.data(), '\r', chunk.size());
        if (cr == nullptr) {
            partial_.append(chunk);
            break;
        }
        const auto length = static_cast<std::size_t>(static_cast<const char*>(cr) - chunk.data());
        if (partial_.empty()) {
            onLine(chunk.substr(0, length));
        } else {
            partial_.append(chunk.substr(0, length));
            onLine(std::string_view(partial_));
            partial_.clear();
        }
        chunk.remove_prefix(length + 1);
        if (chunk.empty()) {
            skipLf_ = true;
        } else if (chunk.front() == '\n') {
            chunk.remove_prefix(1);
        }
    }
    return !ended_;
}

template <class OnLine> void LogLineSplitter::Finish(OnLine&& onLine) {
    if (!partial_.empty()) {
        onLine(std::string_view(partial_));
        partial_.clear();
    }
    ended_ = true;
}

// Reads a file in 64 KiB chunks through one buffer and passes each on to onChunk, which
// returns false once it wants no more.
template <class OnChunk> void ForEachChunk(const std::string& path, OnChunk&& onChunk) {
    InputFile file(path);
    std::vector<char> buffer(LogChunkSize);
    for (;;) {
        const std::size_t got = file.Read(buffer.data(), buffer.size());
        if (got == 0 || !onChunk(std::string_view(buffer.data(), got))) {
            break;
        }
    }
}

// Reads a file's lines.
template <class OnLine> void ForEachLine(const std::string& path, OnLine&& onLine) {
    LogLineSplitter splitter;
    ForEachChunk(path, [&](std::string_view chunk) { return splitter.Feed(chunk, onLine); });
    splitter.Finish(onLine);
}

} // namespace vok
