// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LogLines.h"

#include "TestSupport.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

using test::ErrorText;
using test::ReadBytes;
using test::WriteBytes;
using Lines = std::vector<std::string>;

// The lines of text fed to a splitter in chunks of chunkSize bytes.
Lines SplitInChunks(std::string_view text, std::size_t chunkSize) {
    Lines lines;
    const auto onLine = [&lines](std::string_view line) { lines.emplace_back(line); };
    LogLineSplitter splitter;
    for (std::size_t at = 0; at < text.size(); at += chunkSize) {
        // Feed returns false once the text has ended at byte 26, so the remaining chunks are not
        // fed.
        if (!splitter.Feed(text.substr(at, chunkSize), onLine)) {
            break;
        }
    }
    // Finish hands over a last line that has no CR, so "abc" gives {"abc"}.
    splitter.Finish(onLine);
    return lines;
}

TEST(LogLineSplitterTest, LineBreaksInAnyChunking) {
    using namespace std::string_literals;
    // Only CR ends a line, alone or with its LF, and a bare LF stays inside the line. Byte 26 ends
    // the text: the bytes before it still form a line, while "\x1a" at the very start gives no
    // line at all.
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"abc\r\n", {"abc"}},
        {"abc\r\n\r\n", {"abc", ""}},
        {"\r\n", {""}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\r\n", {"a", ""}},
        {"a\nb\r\n", {"a\nb"}},
        {"\n", {"\n"}},
        {"a\r\n\nb", {"a", "\nb"}},
        {"a\r\nb", {"a", "b"}},
        {"a\x1a"
         "b\r\n",
         {"a"}},
        {"\x1a"
         "abc\r\n",
         {}},
        {"a\r\n\x1a\r\nb\r\n", {"a"}},
        {"a\r\x1a\n", {"a"}},
        {"a\0b\r\n"s, {"a\0b"s}},
    };
    for (const auto& c : cases) {
        // With chunk sizes 1, 2 and 3, every CR LF pair and every byte 26 also falls across a
        // chunk boundary. The max with 1 keeps the empty case from using chunks of 0 bytes, which
        // would never advance at.
        for (const std::size_t chunkSize : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                            std::max<std::size_t>(c.text.size(), 1)}) {
            EXPECT_EQ(SplitInChunks(c.text, chunkSize), c.lines)
                << testing::PrintToString(c.text) << " in chunks of " << chunkSize;
        }
    }
}

TEST(LogLineSplitterTest, TextEndsAtByte26) {
    Lines lines;
    const auto onLine = [&lines](std::string_view line) { lines.emplace_back(line); };
    LogLineSplitter splitter;
    EXPECT_TRUE(splitter.Feed("a\r\nb", onLine));
    // The "c" joins the "b" left from the first chunk, and the "d" after byte 26 is dropped.
    EXPECT_FALSE(splitter.Feed("c\x1a"
                               "d\r\n",
                               onLine));
    // Once the text has ended, Feed keeps returning false and gives no more lines.
    EXPECT_FALSE(splitter.Feed("e\r\n", onLine));
    splitter.Finish(onLine);
    EXPECT_EQ(lines, (Lines{"a", "bc"}));
}

TEST(LogLineSplitterTest, FinishEndsTheLastLineOnce) {
    Lines lines;
    const auto onLine = [&lines](std::string_view line) { lines.emplace_back(line); };
    LogLineSplitter splitter;
    splitter.Feed("a\r\nlast", onLine);
    splitter.Finish(onLine);
    // The second Finish finds no pending line and adds nothing.
    splitter.Finish(onLine);
    EXPECT_EQ(lines, (Lines{"a", "last"}));
}

class ForEachLineTest : public test::TempFolderTest {
protected:
    Lines LinesOf(const std::string& path) {
        Lines lines;
        ForEachLine(path, [&lines](std::string_view line) { lines.emplace_back(line); });
        return lines;
    }
};

TEST_F(ForEachLineTest, LineLongerThanAChunkComesThroughWhole) {
    // At 200 KiB plus 7 bytes, this line spans several 64 KiB reads.
    const std::string longLine(200 * 1024 + 7, 'x');
    WriteBytes(folder_ / "log", "first\r\n" + longLine + "\r\nlast");
    EXPECT_EQ(LinesOf(folder_ / "log"), (Lines{"first", longLine, "last"}));
}

// The CR is the last byte of the first 64 KiB chunk and its LF the first of the next.
TEST_F(ForEachLineTest, LineBreakAcrossChunks) {
    const std::size_t chunk = 64 * 1024;
    const std::string line(chunk - 1, 'y');
    WriteBytes(folder_ / "log", line + "\r\n" + "next\r\n");
    // The line is chunk - 1 bytes long, so its CR sits at index chunk - 1, the last byte of the
    // first read.
    ASSERT_EQ(ReadBytes(folder_ / "log")[chunk - 1], '\r');
    EXPECT_EQ(LinesOf(folder_ / "log"), (Lines{line, "next"}));
}

TEST_F(ForEachLineTest, MissingFileRaises) {
    // A missing path throws FileError rather than giving an empty list.
    EXPECT_EQ(ErrorText<FileError>([this] { LinesOf(folder_ / "none"); }), "File not found");
}

} // namespace
} // namespace vok
