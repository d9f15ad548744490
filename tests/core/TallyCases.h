// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestSupport.h"
#include "core/LogEntry.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace vok::test {

// Small logs and what the tally makes of them: every reader that counts as the tally does is
// held to the same figures.
struct TallyCase {
    const char* what;
    std::string log;
    // Units left of the 600 an empty log leaves; it goes below zero past the allowance, down to
    // 600 - INT32_MAX.
    std::int32_t left;
    // Set when "hush" appears within one line in any case, as "Voks HuSh here" shows; split over a
    // line break it does not count, and a hushed log is still counted.
    bool hushed;
};

inline const std::vector<TallyCase>& TallyCases() {
    static const std::string timed = TimedEntry("2", "Mon", "14/12/26", "10:00:00", "00:00:30");
    static const std::string manual = ManualEntry("30", "Tue", "15/12/26", "10:00", "15");
    // Worked figures: entries use 2 + 30, leaving 568; "$10" counts as 16, leaving 584; 1 + 20 +
    // 300 + 4000 + 7 + 12 = 4340; CR alone splits "5 a\r6 b\r" into 5 + 6, leaving 589; a summary
    // line not starting with digits counts nothing.
    static const std::vector<TallyCase> cases = {
        {"empty file", "", 600, false},
        {"header only", HeaderLine, 600, false},
        {"entries", HeaderLine + timed + "\r\n" + manual + "\r\n", 568, false},
        {"period summary", HeaderLine + "130 x\r\n\r\nVoks Used = 130\r\n", 470, false},
        {"hush", "hush\r\n5 x\r\n", 595, true},
        {"hush later", "5 x\r\nVoks HuSh here\r\n", 595, true},
        {"hush split by a line break", "hu\r\nsh\r\n", 600, false},
        {"no space", "25\r\n", 600, false},
        {"leading space", " 5 x\r\n", 600, false},
        {"tab is no space", "5\tx\r\n", 600, false},
        {"refund", "-30 refund\r\n", 630, false},
        {"hex", "$10 x\r\n", 584, false},
        {"one to four digits", "1 a\r\n20 b\r\n300 c\r\n4000 d\r\n007 e\r\n12 \r\n", 600 - 4340,
         false},
        {"over the allowance", "601 x\r\n", -1, false},
        {"far over", "2147483647 x\r\n", 600 - INT32_MAX, false},
        {"lone LF stays in the line", "5 a\n6 b\r\n", 595, false},
        {"CR alone ends a line", "5 a\r6 b\r", 589, false},
        {"byte 26 ends the text",
         "5 a\r\n\x1a"
         "6 b\r\n",
         595, false},
        {"last line without break", "5 a\r\n7 b", 588, false},
    };
    return cases;
}

} // namespace vok::test
