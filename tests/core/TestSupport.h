// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LogEntry.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace vok::test {

const std::string Header(DefaultLogHeader);
const std::string HeaderLine = Header + "\r\n";

// The names in a folder, sorted, to show that nothing was left behind.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder under the system's temporary folder, removed with all it holds.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vok_tests.XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path_ = name.data();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

    std::vector<std::string> Names() const { return NamesIn(path_); }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of the source or build tree that a test reads: its copy beside the test program where
// there is one (the unprivileged run copies it there: nobody may not read the checkout or the
// build folder), else the file where it lies.
inline std::string BesideTheTestOr(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path beside =
        fs::read_symlink("/proc/self/exe", error).parent_path() / fs::path(path).filename();
    return !error && fs::exists(beside, error) ? beside.string() : path;
}

// The text of the error of type Error that f raises; a failure when it raises none.
template <class Error, class F> std::string ErrorText(F&& f) {
    try {
        f();
    } catch (const Error& error) {
        return error.Message();
    }
    ADD_FAILURE() << "no error was raised";
    return {};
}

// Lets files grow only so far while it lives, as a disk that fills up part-way through a
// write: the write stops short, and the next one fails with "File too large".
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : ignored_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, ignored_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*ignored_)(int);
};

// Root passes every permission check, so a case about permissions means something only to an
// ordinary user: the test command runs the test programs a second time as nobody.
#define VOK_SKIP_AS_ROOT()                                                                         \
    if (::geteuid() == 0)                                                                          \
    GTEST_SKIP() << "root passes every permission check; this runs in the unprivileged pass"

// Tests that share a temporary folder of their own.
class TempFolderTest : public ::testing::Test {
protected:
    TempFolder folder_;
};

} // namespace vok::test
