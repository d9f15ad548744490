// SPDX-License-Identifier: GPL-3.0-or-later
// Tallying a large log against reading its bytes and nothing more.
#include "core/DataFiles.h"
#include "core/LogEntry.h"
#include "core/LogFile.h"
#include "core/LogTally.h"
#include "core/Plan.h"
#include "core/ZeroPadded.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int EntryLines = 1'000'000;
constexpr int ShortLogLines = 599; // with the header, a busy period's 600 lines
constexpr std::size_t ChunkSize = 64 * 1024;

std::string TwoDigits(int n) {
    return vok::ZeroPadded(n, 2);
}

// A log of realistic timed entries in a temporary folder, made once and removed at exit.
class GeneratedLog {
public:
    explicit GeneratedLog(int entryLines = EntryLines) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vok_bench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        folder_ = pattern;
        path_ = (folder_ / "VOKLOG.TXT").string();
        vok::CreateLog(path_, vok::DefaultLogHeader);

        static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        std::string block;
        for (int i = 0; i < entryLines; ++i) {
            const int units = 1 + i * 7 % 120;
            const std::string date =
                TwoDigits(1 + i % 28) + "/" + TwoDigits(1 + i / 28 % 12) + "/" + TwoDigits(26);
            const std::string start =
                TwoDigits(i % 24) + ":" + TwoDigits(i * 13 % 60) + ":" + TwoDigits(i * 7 % 60);
            const std::string elapsed =
                TwoDigits(units / 60) + ":" + TwoDigits(units % 60) + ":" + TwoDigits(i * 11 % 60);
            block += vok::TimedEntry(std::to_string(units), days[i % 7], date, start, elapsed);
            block += vok::LineEnd;
            // Written a block at a time so that making the log does not hold it all.
            if (block.size() >= 1024 * 1024 || i + 1 == entryLines) {
                vok::AppendToFile(path_, block);
                block.clear();
            }
        }
        size_ = static_cast<std::int64_t>(std::filesystem::file_size(path_));
    }
    ~GeneratedLog() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    GeneratedLog(const GeneratedLog&) = delete;
    GeneratedLog& operator=(const GeneratedLog&) = delete;

    const std::string& Path() const { return path_; }
    std::int64_t Size() const { return size_; }

private:
    std::filesystem::path folder_;
    std::string path_;
    std::int64_t size_ = 0;
};

const GeneratedLog& TheLog() {
    static const GeneratedLog log;
    return log;
}

long PeakResidentKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void ReportBytesAndMemory(benchmark::State& state, long peakBefore) {
    state.SetBytesProcessed(state.iterations() * TheLog().Size());
    state.counters["file_MB"] = static_cast<double>(TheLog().Size()) / 1e6;
    // How much the peak resident memory rose while the benchmark ran; a tally that held the
    // file would raise it by the file's size.
    const long peakAfter = PeakResidentKiB();
    state.counters["peak_rss_growth_KiB"] = static_cast<double>(peakAfter - peakBefore);
    state.counters["peak_rss_MiB"] = static_cast<double>(peakAfter) / 1024;
}

void TallyLoop(benchmark::State& state, const GeneratedLog& log) {
    for (auto _ : state) {
        bool hushed = false;
        const auto left = vok::TallyLogFile(
            log.Path(), vok::DefaultLogHeader, [] {}, hushed);
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(hushed);
    }
}

// The plan file the tallies "with a plan" read first: the commented template and a period.
class PlanBeside {
public:
    explicit PlanBeside(const GeneratedLog& log)
        : path_(vok::DataFiles::BesideLog(log.Path()).PlanPath()) {
        vok::WriteNewFile(path_, vok::PlanTemplateText() + "[period]\nstarts = 2026-12-17\n");
    }
    ~PlanBeside() { std::filesystem::remove(path_); }
    PlanBeside(const PlanBeside&) = delete;
    PlanBeside& operator=(const PlanBeside&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void BM_TallyLogFile(benchmark::State& state) {
    const long peakBefore = PeakResidentKiB();
    TallyLoop(state, TheLog());
    ReportBytesAndMemory(state, peakBefore);
}
BENCHMARK(BM_TallyLogFile)->Unit(benchmark::kMillisecond);

// The same tally with a plan file beside the log, which every tally reads first.
void BM_TallyLogFileWithPlan(benchmark::State& state) {
    const PlanBeside plan(TheLog());
    const long peakBefore = PeakResidentKiB();
    TallyLoop(state, TheLog());
    ReportBytesAndMemory(state, peakBefore);
}
BENCHMARK(BM_TallyLogFileWithPlan)->Unit(benchmark::kMillisecond);

// A 600-line log, as the status reads at the end of a busy period, without and with a plan.
const GeneratedLog& TheShortLog() {
    static const GeneratedLog log(ShortLogLines);
    return log;
}

void BM_TallyShortLog(benchmark::State& state) {
    TallyLoop(state, TheShortLog());
}
BENCHMARK(BM_TallyShortLog)->Unit(benchmark::kMicrosecond);

void BM_TallyShortLogWithPlan(benchmark::State& state) {
    const PlanBeside plan(TheShortLog());
    TallyLoop(state, TheShortLog());
}
BENCHMARK(BM_TallyShortLogWithPlan)->Unit(benchmark::kMicrosecond);

// Reading the plan file alone: what a tally pays for it.
void BM_ReadPlanFile(benchmark::State& state) {
    const PlanBeside plan(TheShortLog());
    for (auto _ : state) {
        benchmark::DoNotOptimize(vok::ReadPlanFile(plan.Path()));
    }
}
BENCHMARK(BM_ReadPlanFile)->Unit(benchmark::kMicrosecond);

void BM_RawRead64KiB(benchmark::State& state) {
    const GeneratedLog& log = TheLog();
    const long peakBefore = PeakResidentKiB();
    std::vector<char> buffer(ChunkSize);
    for (auto _ : state) {
        const int fd = ::open(log.Path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("cannot open the log");
            break;
        }
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
        ::close(fd);
    }
    ReportBytesAndMemory(state, peakBefore);
}
BENCHMARK(BM_RawRead64KiB)->Unit(benchmark::kMillisecond);

} // namespace
