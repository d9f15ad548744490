// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LogLines.h"
#include "core/Plan.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// The first word of a line: the characters before its first space, when there are any.
std::optional<std::string_view> FirstWord(std::string_view line);

// Whether a line asks to silence the low-allowance warning: "hush" in any letter case.
bool AsksForHush(std::string_view line);

// Adds up the units of a log, line by line or as its text comes in chunks.
class LogTally {
public:
    // Applies the hush rule, then the count rule: a first word other than "Voks" must be an
    // integer. Raises ConversionError (ArithmeticError only past the 64-bit range); lines
    // before keep their effect.
    void AddLine(std::string_view line);

    // Adds the lines of the next chunk of a text, split as the log's lines are; false once
    // byte 26 has ended the text. Raises as AddLine.
    bool Feed(std::string_view chunk);
    // Ends the text: adds a last line that had no line break.
    void Finish();

    std::int64_t Sum() const { return sum_; }
    bool HushSeen() const { return hushSeen_; }
    // The allowance less the sum; raises ArithmeticError when that is outside the 32-bit range.
    std::int32_t VoksLeft(std::int32_t allowance = Plan{}.Allowance) const;

private:
    void Count(std::string_view line, bool mayAskForHush);

    LogLineSplitter splitter_;
    std::int64_t sum_ = 0;
    bool hushSeen_ = false;
};

// A count of the log by the plan beside it, read together: the plan raises as ReadPlanFile.
struct LogCount {
    Plan InEffect;
    std::int32_t VoksLeft = 0;
};

// Counts the log at path, which must exist, as TallyExistingLog, by the plan beside it (the
// built-in plan when there is no plan file). The plan is read first: a bad one counts nothing.
LogCount CountExistingLog(const std::string& path, bool& hushed);

// Counts the log at path as TallyLogFile does, by the plan beside it.
std::optional<LogCount> CountLogFile(const std::string& path, std::string_view header,
                                     const std::function<void()>& warnMissing, bool& hushed);

// Tallies the log at path, which must exist, for a reader that must not create it: a missing or
// unreadable log raises FileError ("File not found" for a missing one). Sets hushed when a line
// asks for it.
std::int32_t TallyExistingLog(const std::string& path, bool& hushed);

// Tallies the log at path. When no file of that name exists, calls warnMissing, creates the
// log with the header and tallies that; if creating it fails, returns nullopt and says
// nothing. Something that took the name while the warning was up is tallied as found. Sets
// hushed when a line asks for it, also when a later line fails. Any other failure raises (a
// log that exists but cannot be read is left as it is).
std::optional<std::int32_t> TallyLogFile(const std::string& path, std::string_view header,
                                         const std::function<void()>& warnMissing, bool& hushed);

} // namespace vok
