// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallCue.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

// A named row of plan text, the call's elapsed milliseconds, the charge whose cue was already
// given (-1 for none), and the cue expected, or none.
struct CueCase {
    const char* Name;
    const char* PlanText;
    std::int64_t ElapsedMs;
    std::int64_t AfterChargeMs;
    std::optional<CueMoment> Expected;
};

TEST(CallCueTest, EachChargeIsCuedItsSecondsBefore) {
    // A plan that only asks for a cue ten seconds before each charge, so the built-in blocks
    // apply.
    const char* const tenBefore = "[cue]\nseconds_before = 10\n";
    // Where the cue reaches back further than a block, earlier charges' cues fall before the call
    // began: with 5 s blocks charged at 1, 6, 11 and 16 s and a cue 12 s ahead, 6 s and 11 s would
    // be cued at -6 s and -1 s, so the first cue is at 4 s for the charge at 16 s.
    const CueCase cases[] = {
        {"no cue without the key", "", 0, -1, std::nullopt},
        {"no cue without the key, mid-call", "[blocks]\nseconds = 5\n", 42'000, -1, std::nullopt},
        // The first minute is charged at 1 s, before any cue could sound: the first cue is
        // the second minute's, charged at 61 s.
        {"the built-in blocks", tenBefore, 0, -1, CueMoment{51'000, 61'000}},
        {"at the cue's moment it is due", tenBefore, 51'000, -1, CueMoment{51'000, 61'000}},
        {"once cued, the next charge's", tenBefore, 51'000, 61'000, CueMoment{111'000, 121'000}},
        {"a cue whose time has passed is not given late", tenBefore, 51'001, -1,
         CueMoment{111'000, 121'000}},
        {"free seconds move the first charge",
         "[blocks]\nfree_seconds = 30\n[cue]\n"
         "seconds_before = 5\n",
         0, -1, CueMoment{25'000, 30'000}},
        {"a minimum length holds back the second charge",
         "[blocks]\nminimum_seconds = 180\n[cue]\nseconds_before = 10\n", 0, -1,
         CueMoment{171'000, 181'000}},
        {"short blocks", "[blocks]\nseconds = 5\n[cue]\nseconds_before = 2\n", 0, -1,
         CueMoment{4'000, 6'000}},
        {"short blocks, later", "[blocks]\nseconds = 5\n[cue]\nseconds_before = 2\n", 4'000, 6'000,
         CueMoment{9'000, 11'000}},
        {"a cue further ahead than a block", "[blocks]\nseconds = 5\n[cue]\nseconds_before = 12\n",
         0, -1, CueMoment{4'000, 16'000}},
        {"a cue further ahead than a block, later",
         "[blocks]\nseconds = 5\n[cue]\nseconds_before = 12\n", 4'000, 16'000,
         CueMoment{9'000, 21'000}},
    };
    for (const CueCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The plan is parsed afresh for each row; an empty text parses to a plan with no cue.
        EXPECT_EQ(NextCue(c.ElapsedMs, c.AfterChargeMs, ParsePlan(c.PlanText)), c.Expected);
    }
}

} // namespace
} // namespace vok
