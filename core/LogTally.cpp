#include "core/LogTally.h"

#include "core/Allowance.h"
#include "core/CheckedArithmetic.h"
#include "core/Errors.h"
#include "core/IntegerText.h"
#include "core/LogLines.h"

#include <cerrno>

namespace vok {

std::optional<std::string_view> FirstWord(std::string_view line) {
    const auto space = line.find(' ');
    if (space == std::string_view::npos || space == 0) {
        return std::nullopt;
    }
    return line.substr(0, space);
}

bool AsksForHush(std::string_view line) {
    // Look for each 'h' or 'H' and test the three bytes after it.
    for (std::size_t i = 0; i + 4 <= line.size(); ++i) {
        if ((line[i] | 0x20) == 'h' && (line[i + 1] | 0x20) == 'u' && (line[i + 2] | 0x20) == 's' &&
            (line[i + 3] | 0x20) == 'h') {
            return true;
        }
    }
    return false;
}

void LogTally::AddLine(std::string_view line) {
    if (AsksForHush(line)) {
        hushSeen_ = true;
    }
    const auto word = FirstWord(line);
    if (!word || *word == "Voks") {
        return;
    }
    sum_ = CheckedAdd(sum_, IntegerText(*word));
}

std::int32_t LogTally::VoksLeft() const {
    return CheckedSub(VokAllowance, sum_);
}

namespace {

std::int32_t TallyExistingLog(const std::string& path, bool& hushed) {
    LogTally tally;
    try {
        ForEachLine(path, [&tally](std::string_view line) { tally.AddLine(line); });
    } catch (...) {
        hushed = hushed || tally.HushSeen();
        throw;
    }
    hushed = hushed || tally.HushSeen();
    return tally.VoksLeft();
}

} // namespace

std::optional<std::int32_t> TallyLogFile(const std::string& path, std::string_view header,
                                         const std::function<void()>& warnMissing, bool& hushed) {
    if (NameExists(path)) {
        return TallyExistingLog(path, hushed);
    }
    warnMissing();
    try {
        CreateLog(path, header);
        InputFile{path};
    } catch (const FileError&) {
        return std::nullopt;
    }
    return TallyExistingLog(path, hushed);
}

} // namespace vok
