// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Plan.h"

#include "TestSupport.h"
#include "core/Errors.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vok {
namespace {

using test::ErrorText;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Tests how a plan file's text becomes a Plan, how bad text is refused, how the file is read from
// disk, and how a plan turns into a one-line record and into plain words. The shared PlanCases
// table drives two tests: text to plan, and plan to line and back. Errors are checked both as
// whole messages of the form "file:line:column: words" and as the figures Place() returns. The
// file tests make real folders, FIFOs and links so that ReadPlanText and ReadPlanFile meet each
// kind of path. The last two tests tie the built-in plan, the template text and the example file
// together.
constexpr std::array<bool, 7> MondayToSaturday{true, true, true, true, true, true, false};

// The plans the charge tests count by, each as a user would write its file.
struct PlanCase {
    // Shown by SCOPED_TRACE, so a failing case says which plan it was.
    const char* Name;
    // The plan file's text, passed to ParsePlan as it stands.
    const char* Text;
    // The plan the text must parse to. The same value must also survive PlanLineText and
    // ParsePlanLine.
    Plan Expected;
};

// Starts from the built-in plan and applies one change. Each expected plan therefore differs from
// the defaults only in the fields the lambda sets, and every other field must come out as its
// default.
Plan With(void (*change)(Plan&)) {
    Plan plan;
    change(plan);
    return plan;
}

// Used by EachPlanFileReadsAsWritten and by EveryPlanGoesToOneLineAndBack, so each case must parse
// from text and also survive the one-line form.
const PlanCase PlanCases[] = {
    {"no keys at all", "", Plan{}},
    {"comments only", "# nothing here\n\n", Plan{}},
    {"peak 09:00-19:00 Monday to Saturday",
     "[peak]\ndays = [\"Mon\", \"Tue\", \"Wed\", \"Thu\", \"Fri\", \"Sat\"]\nfrom = \"09:00\"\n"
     "to = \"19:00\"\n",
     With([](Plan& p) {
         // Six days set and Sunday left clear, matching the file's list of six day names.
         p.PeakDays = MondayToSaturday;
         // Times are held as milliseconds from midnight: "09:00" becomes 9 * MsPerHour.
         p.PeakFromMs = 9 * MsPerHour;
         p.PeakToMs = 19 * MsPerHour;
     })},
    {"per second with a first minute", "[blocks]\nseconds = 1\nminimum_seconds = 60\n",
     With([](Plan& p) {
         // One-second blocks with a 60-second minimum: each started second is charged, but a
         // charged call counts as at least a minute.
         p.BlockSeconds = 1;
         p.MinimumSeconds = 60;
     })},
    {"30-second blocks", "[blocks]\nseconds = 30\n", With([](Plan& p) { p.BlockSeconds = 30; })},
    {"free first 5 seconds", "[blocks]\nfree_seconds = 5\n",
     With([](Plan& p) { p.FreeSeconds = 5; })},
    {"allowance 1000, warning at 50", "allowance = 1000\nwarn_below = 50\n", With([](Plan& p) {
         p.Allowance = 1000;
         p.WarnBelow = 50;
     })},
    {"monthly period from the 31st", "[period]\nstarts = 2027-01-31\nlength = \"1 month\"\n",
     With([](Plan& p) {
         // The 31st is kept as written, even though shorter months have no such day.
         p.Period = PlanPeriod{{2027, 1, 31}, PeriodUnit::Months, 1};
     })},
    {"a period without its length is monthly", "[period]\nstarts = 2026-12-17\n", With([](Plan& p) {
         // With no length key the period is one month, the same value "1 month" gives.
         p.Period = PlanPeriod{{2026, 12, 17}, PeriodUnit::Months, 1};
     })},
    {"fortnightly period", "period = {starts = 2026-12-03, length = \"2 weeks\"}\n",
     With([](Plan& p) {
         // An inline table gives the same PlanPeriod as a [period] table would. "2 weeks" becomes
         // unit Weeks with count 2.
         p.Period = PlanPeriod{{2026, 12, 3}, PeriodUnit::Weeks, 2};
     })},
    {"30-day period", "[period]\nstarts = 2026-12-03\nlength = \"30 days\"\n", With([](Plan& p) {
         p.Period = PlanPeriod{{2026, 12, 3}, PeriodUnit::Days, 30};
     })},
    {"dotted keys, TOML times, peak to midnight, no peak days",
     "peak.from = 20:00:00\npeak.to = \"24:00\"\npeak.days = []\noffpeak.units = 3\n"
     "peak.units = 1000\n",
     With([](Plan& p) {
         // An empty days list clears all seven days, so peak pricing never applies.
         p.PeakDays.fill(false);
         // A bare TOML time such as 20:00:00 is accepted for from, as well as a quoted "hh:mm".
         p.PeakFromMs = 20 * MsPerHour;
         // "24:00" is allowed for to, and only for to, so a band can run to the end of the day: 24
         // * MsPerHour.
         p.PeakToMs = 24 * MsPerHour;
         p.OffPeakUnits = 3;
         p.PeakUnits = 1000;
     })},
    {"a small allowance without a threshold warns below the whole allowance", "allowance = 4\n",
     With([](Plan& p) {
         p.Allowance = 4;
         // With no warn_below, the threshold is the built-in 10 lowered to the allowance. Here the
         // allowance is 4, so WarnBelow is 4.
         p.WarnBelow = 4;
     })},
    {"no panel icon", "tray = false\n", With([](Plan& p) { p.Tray = false; })},
    {"the panel icon, as without the key", "tray = true\n", Plan{}},
    {"a cue 10 seconds before each Vok", "[cue]\nseconds_before = 10\n",
     With([](Plan& p) { p.CueSecondsBefore = 10; })},
    {"a cue at the top of its range, no panel icon", "tray = false\ncue = {seconds_before = 59}\n",
     With([](Plan& p) {
         // Switch keys outside the tariff, such as tray and cue, parse into the Plan alongside it.
         p.Tray = false;
         // 59 is the highest seconds_before accepted; 60 is refused below.
         p.CueSecondsBefore = 59;
     })},
    {"a cue table without its key is no cue", "[cue]\n", Plan{}},
    {"the phone's calls timed by themselves", "[phone]\nwatch = true\n",
     With([](Plan& p) { p.Phone.Watch = true; })},
    {"the phone's outgoing calls, logged without asking",
     "phone = {watch = true, incoming = false, ask = false}\n", With([](Plan& p) {
         // Braced in the order watch, incoming, ask, which matches the keys written in the text.
         p.Phone = PhoneSwitches{true, false, false};
     })},
    {"the phone's switches as without the keys",
     "[phone]\nwatch = false\nincoming = true\n"
     "ask = true\n",
     Plan{}},
    {"a phone table without its keys", "[phone]\n", Plan{}},
};

// Each case's text must give exactly its expected plan, compared field by field through Plan's
// equality.
TEST(PlanTest, EachPlanFileReadsAsWritten) {
    for (const PlanCase& c : PlanCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ParsePlan(c.Text), c.Expected);
    }
}

TEST(PlanTest, TheBuiltInPlanIsTheProgramsOwnFigures) {
    // A default-made Plan is the built-in plan. The figures below pin it down, so other tests can
    // compare against Plan{}.
    const Plan plan;
    EXPECT_EQ(plan.Allowance, 600);
    EXPECT_EQ(plan.WarnBelow, 10);
    EXPECT_EQ(plan.PeakFromMs, 8 * MsPerHour);
    EXPECT_EQ(plan.PeakToMs, 18 * MsPerHour);
    EXPECT_EQ(plan.PeakUnits, 2);
    EXPECT_EQ(plan.OffPeakUnits, 1);
    EXPECT_EQ(plan.BlockSeconds, 60);
    // With no period, the words test shows no period clause at all.
    EXPECT_EQ(plan.Period, std::nullopt);
}

struct BadPlan {
    const char* Text;
    const char* Error;
};

TEST(PlanTest, EachKindOfBadPlanNamesItsLineAndColumn) {
    // Each case gives text and the full expected message. The column points at the start of the
    // bad value, or at the key when the key itself is wrong. For example, in "allowance = 0" the
    // value's 0 is column 13. warn_below's upper bound follows the allowance: 600 by default, 40
    // once allowance = 40 is given. A duplicate key is reported where it is given the second time.
    // A number too long to show is cut to 40 characters followed by "...".
    const BadPlan cases[] = {
        // A typo in a key.
        {"alowance = 500\n", "vokplan.toml:1:1: unknown key \"alowance\""},
        {"[peak]\ncolour = \"red\"\n", "vokplan.toml:2:1: unknown key \"peak.colour\""},
        {"[peek]\nunits = 2\n", "vokplan.toml:1:2: unknown key \"peek\""},
        // Out of range and of the wrong type.
        {"# my plan\n\nallowance = 0\n",
         "vokplan.toml:3:13: allowance must be a whole number from 1 to 1000000, not 0"},
        {"allowance = 1000001\n",
         "vokplan.toml:1:13: allowance must be a whole number from 1 to 1000000, not 1000001"},
        {"allowance = \"600\"\n",
         "vokplan.toml:1:13: allowance must be a whole number from 1 to 1000000, not \"600\""},
        {"allowance = 600.0\n",
         "vokplan.toml:1:13: allowance must be a whole number from 1 to 1000000, not 600.0"},
        {"warn_below = 601\n",
         "vokplan.toml:1:14: warn_below must be a whole number from 0 to 600, not 601"},
        {"allowance = 40\nwarn_below = 50\n",
         "vokplan.toml:2:14: warn_below must be a whole number from 0 to 40, not 50"},
        {"warn_below = -1\n",
         "vokplan.toml:1:14: warn_below must be a whole number from 0 to 600, not -1"},
        {"tray = 0\n", "vokplan.toml:1:8: tray must be true or false, not 0"},
        {"tray = \"false\"\n", "vokplan.toml:1:8: tray must be true or false, not \"false\""},
        {"[peak]\ntray = false\n", "vokplan.toml:2:1: unknown key \"peak.tray\""},
        {"[phone]\nincoming = 0\n",
         "vokplan.toml:2:12: phone.incoming must be true or false, not 0"},
        {"phone.ask = \"false\"\n",
         "vokplan.toml:1:13: phone.ask must be true or false, not \"false\""},
        {"[phone]\nnumber = \"555\"\n", "vokplan.toml:2:1: unknown key \"phone.number\""},
        {"[phone]\ntray = false\n", "vokplan.toml:2:1: unknown key \"phone.tray\""},
        {"watch = true\n", "vokplan.toml:1:1: unknown key \"watch\""},
        {"phone = true\n", "vokplan.toml:1:9: phone must be a table such as [phone], not true"},
        {"[cue]\nseconds_before = 0\n",
         "vokplan.toml:2:18: cue.seconds_before must be a whole number from 1 to 59, not 0"},
        {"[cue]\nseconds_before = 60\n",
         "vokplan.toml:2:18: cue.seconds_before must be a whole number from 1 to 59, not 60"},
        {"cue.seconds_before = \"10\"\n",
         "vokplan.toml:1:22: cue.seconds_before must be a whole number from 1 to 59, not \"10\""},
        {"[cue]\nseconds = 10\n", "vokplan.toml:2:1: unknown key \"cue.seconds\""},
        {"cue = 10\n", "vokplan.toml:1:7: cue must be a table such as [cue], not 10"},
        {"[peak]\nunits = 0\n",
         "vokplan.toml:2:9: peak.units must be a whole number from 1 to 1000, not 0"},
        {"[offpeak]\nunits = 1001\n",
         "vokplan.toml:2:9: offpeak.units must be a whole number from 1 to 1000, not 1001"},
        {"[blocks]\nseconds = 0\n",
         "vokplan.toml:2:11: blocks.seconds must be a whole number from 1 to 3600, not 0"},
        {"[blocks]\nseconds = 3601\n",
         "vokplan.toml:2:11: blocks.seconds must be a whole number from 1 to 3600, not 3601"},
        {"[blocks]\nminimum_seconds = -5\n", "vokplan.toml:2:19: blocks.minimum_seconds must be a "
                                             "whole number from 0 to 86400, not -5"},
        {"[blocks]\nfree_seconds = true\n",
         "vokplan.toml:2:16: blocks.free_seconds must be a whole number from 0 to 86400, not true"},
        {"peak = 3\n", "vokplan.toml:1:8: peak must be a table such as [peak], not 3"},
        // The band.
        {"[peak]\ndays = [\"Mon\", \"Funday\"]\n", "vokplan.toml:2:16: peak.days must be a list of "
                                                   "days from \"Mon\" to \"Sun\", not \"Funday\""},
        {"[peak]\ndays = \"Mon\"\n",
         "vokplan.toml:2:8: peak.days must be a list of days from \"Mon\" to \"Sun\", not \"Mon\""},
        {"[peak]\ndays = [\"Mon\", \"Tue\", \"Mon\"]\n",
         "vokplan.toml:2:23: peak.days names \"Mon\" twice"},
        {"[peak]\nfrom = \"8:00\"\n", "vokplan.toml:2:8: peak.from must be a time \"hh:mm\" from "
                                      "\"00:00\" to \"23:59\", not \"8:00\""},
        {"[peak]\nfrom = \"24:00\"\n", "vokplan.toml:2:8: peak.from must be a time \"hh:mm\" from "
                                       "\"00:00\" to \"23:59\", not \"24:00\""},
        {"[peak]\nto = \"18:60\"\n", "vokplan.toml:2:6: peak.to must be a time \"hh:mm\" from "
                                     "\"00:00\" to \"24:00\", not \"18:60\""},
        {"[peak]\nto = 18:00:30\n", "vokplan.toml:2:6: peak.to must be a time \"hh:mm\" from "
                                    "\"00:00\" to \"24:00\", not 18:00:30"},
        {"[peak]\nfrom = \"22:00\"\nto = \"06:00\"\n",
         "vokplan.toml:3:6: peak.from must be earlier than peak.to (a band over midnight cannot be "
         "counted), not \"22:00\" to \"06:00\""},
        {"[peak]\nfrom = \"18:00\"\n",
         "vokplan.toml:2:8: peak.from must be earlier than peak.to (a band over midnight cannot be "
         "counted), not \"18:00\" to \"18:00\""},
        // The period.
        {"[period]\nstarts = \"2026-12-17\"\n",
         "vokplan.toml:2:10: period.starts must be a date such as 2026-12-17, not \"2026-12-17\""},
        {"[period]\nstarts = 2026-12-17T10:00:00\n",
         "vokplan.toml:2:10: period.starts must be a date such as 2026-12-17, not "
         "2026-12-17T10:00:00"},
        {"[period]\nlength = \"1 month\"\n",
         "vokplan.toml:1:1: period.starts is missing: the first day of one period"},
        {"[period]\nstarts = 2026-12-17\nlength = \"1 fortnight\"\n",
         "vokplan.toml:3:10: period.length must be \"1 month\", \"N months\", \"N weeks\" or \"N "
         "days\", N from 1 to 1000, not \"1 fortnight\""},
        {"[period]\nstarts = 2026-12-17\nlength = \"0 days\"\n",
         "vokplan.toml:3:10: period.length must be \"1 month\", \"N months\", \"N weeks\" or \"N "
         "days\", N from 1 to 1000, not \"0 days\""},
        {"[period]\nstarts = 2026-12-17\nlength = \"2 month\"\n",
         "vokplan.toml:3:10: period.length must be \"1 month\", \"N months\", \"N weeks\" or \"N "
         "days\", N from 1 to 1000, not \"2 month\""},
        // A table header without its key, which the TOML reader cannot be given.
        {"[\nunits = 2\n",
         "vokplan.toml:1:2: a table header must name its table, such as [peak], not ["},
        {"[peak]\nunits = 2\n  [ \r\n",
         "vokplan.toml:3:5: a table header must name its table, such as [peak], not ["},
        {"[&]\n", "vokplan.toml:1:2: a table header must name its table, such as [peak], not [&]"},
        {"[[[1]]]\n",
         "vokplan.toml:1:3: a table header must name its table, such as [peak], not [[[1]]]"},
        {"[[ =\n",
         "vokplan.toml:1:4: a table header must name its table, such as [peak], not [[ ="},
        {"\xEF\xBB\xBF[.peak]\n",
         "vokplan.toml:1:2: a table header must name its table, such as [peak], not [.peak]"},
        // Characters other than ASCII outside comments, where the reader cannot take them.
        {"warn_below = \xcb\x82\n", "vokplan.toml:1:14: warn_below may hold ASCII characters only "
                                    "(others may stand in comments), not \xcb\x82"},
        {"\xc2\xa0"
         "allowance = 5\n",
         "vokplan.toml:1:1: only comments may hold characters other than ASCII, not \xc2\xa0"
         "allowance = 5"},
        {"[peak]\nfrom = \"08:00\xc3\xa9\"\n",
         "vokplan.toml:2:14: peak.from may hold ASCII characters only (others may stand in "
         "comments), not \"08:00\xc3\xa9\""},
        {"length = \"\"\"\n1 \\\n   \xc3\xa9 month\"\"\"\n",
         "vokplan.toml:3:4: only comments may hold characters other than ASCII, not \xc3\xa9 "
         "month\"\"\""},
        // Quotes and comment marks inside strings, and lines inside a string, are the string's.
        {"x = \"a # \\\" b\" \xc3\xa9\n",
         "vokplan.toml:1:16: x may hold ASCII characters only (others may stand in comments), not "
         "\"a # \\\" b\" \xc3\xa9"},
        {"x = \"\"\"a\"\"\"\"\xc3\xa9\n",
         "vokplan.toml:1:13: x may hold ASCII characters only (others may stand in comments), not "
         "\"\"\"a\"\"\"\"\xc3\xa9"},
        {"x = '''\n[&\n'''\n", "vokplan.toml:1:1: unknown key \"x\""},
        // ... and the headers it refuses itself.
        {"[", "vokplan.toml:1:2: a table header must name its table, such as [peak], not ["},
        {"[ [peak]]\n",
         "vokplan.toml:1:3: a table header must name its table, such as [peak], not [ [peak]]"},
        {"[]\n", "vokplan.toml:1:2: a table header must name its table, such as [peak], not []"},
        {"[period]\nstarts = 2026-02-03th6:00\n", "vokplan.toml:2:10: period.starts must be a date "
                                                  "such as 2026-12-17, not 2026-02-03th6:00"},
        // Not TOML at all, said in the program's words with the key and what was written.
        {"# my plan\nallowance = 300\n\ntray = no\n",
         "vokplan.toml:4:8: tray must be true or false, not no"},
        {"[period]\nstarts = 01/12/2026\n",
         "vokplan.toml:2:10: period.starts must be a date such as 2026-12-17, not 01/12/2026"},
        {"allowance 300\n", "vokplan.toml:1:11: allowance must be followed by \"=\", not 300"},
        {"[blocks]\nseconds\n",
         "vokplan.toml:2:8: blocks.seconds must be followed by \"=\" and its value"},
        {"[peak]\nfrom = 8:00 # morning\n",
         "vokplan.toml:2:8: peak.from must be a time \"hh:mm\" from \"00:00\" to \"23:59\", not "
         "8:00"},
        {"peak . units = lots\n",
         "vokplan.toml:1:16: peak.units must be a whole number from 1 to 1000, not lots"},
        {"warn_below = ten\n",
         "vokplan.toml:1:14: warn_below must be a whole number from 0 to the allowance, not ten"},
        {"allowance = 12345678901234567890123456789012345678901234567890\n",
         "vokplan.toml:1:13: allowance must be a whole number from 1 to 1000000, not "
         "1234567890123456789012345678901234567890..."},
        {"colour = red\n", "vokplan.toml:1:1: unknown key \"colour\""},
        {"[cue]\nseconds_before = ten\n",
         "vokplan.toml:2:18: cue.seconds_before must be a whole number from 1 to 59, not ten"},
        {"[phone]\nwatch = yes\n", "vokplan.toml:2:9: phone.watch must be true or false, not yes"},
        {"[phone]\nask = \n",
         "vokplan.toml:2:7: phone.ask must be true or false, but has no value"},
        {"phone = yes\n", "vokplan.toml:1:9: phone must be a table such as [phone], not yes"},
        {"= 5\n",
         "vokplan.toml:1:1: a line must be a key = value, a [table] or a # comment, not = 5"},
        {"allowance = \n",
         "vokplan.toml:1:13: allowance must be a whole number from 1 to 1000000, but has no value"},
        {"allowance = 500\nallowance = 600\n",
         "vokplan.toml:2:1: allowance is given twice, here as 600"},
        {"[peak]\nunits = 2\n[peak]\n", "vokplan.toml:3:1: the table [peak] is given twice"},
        {"allowance = 5\xff"
         "0\n",
         "vokplan.toml:1:14: allowance may hold ASCII characters only (others may stand in "
         "comments), not 5\xff"
         "0"},
        {"# \xff\n", "vokplan.toml:1:2: a comment must be UTF-8 text without control characters"},
    };
    // Every case must throw a PlanError, and its message must match in full, file name and place
    // included.
    for (const BadPlan& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ErrorText<PlanError>([&c] { ParsePlan(c.Text); }), c.Error);
    }
}

TEST(PlanTest, CommentsMayHoldAnyText) {
    // Bytes other than ASCII, a stray "[&" and a quote are all allowed inside comments, so this
    // text must parse the same as the bare allowance line.
    EXPECT_EQ(
        ParsePlan("# Mein Tarif: gr\xc3\xbc\xc3\x9f\xc3\xa9\nallowance = 1000 # \xe2\x82\xac\n"
                  "# [& \"\n"),
        ParsePlan("allowance = 1000\n"));
    // A byte order mark at the very start is skipped before the first table header is read.
    EXPECT_EQ(ParsePlan("\xef\xbb\xbf[blocks]\nseconds = 30\n").BlockSeconds, 30)
        << "after a byte order mark";
}

TEST(PlanTest, TheErrorNamesTheFileItWasGiven) {
    // The second argument replaces the file name in the message. The other tests show vokplan.toml
    // when it is not given.
    EXPECT_EQ(ErrorText<PlanError>([] { ParsePlan("allowance = 0", "other.toml"); }),
              "other.toml:1:13: allowance must be a whole number from 1 to 1000000, not 0");
}

// The editor marks an error's place from the error's own figures, never from its text.
TEST(PlanTest, AnErrorGivesItsPlaceAsFigures) {
    // Each case pairs bad text with the line and column, counted from 1, that the error must
    // carry.
    const struct {
        const char* Text;
        PlanPlace Place;
    } cases[] = {
        {"\n\nallowance = 0\n", {3, 13}},                       // a value out of range
        {"# plan\nalowance = 500\n", {2, 1}},                   // a key unknown
        {"[phone]\nwatch = yes\n", {2, 9}},                     // a line the TOML reader refuses
        {"allowance = 500\nallowance = 600\n", {2, 1}},         // given twice
        {"\n[", {2, 2}},                                        // refused before the reader sees it
        {"[peak]\nfrom = \"19:00\"\nto = \"18:00\"\n", {3, 6}}, // a band over midnight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            // The file name has colons and figures of its own. Anything that split the message at
            // its colons would find the wrong place, so only Place() can be relied on.
            ParsePlan(c.Text, "a:1:1.toml");
            ADD_FAILURE() << "read as a plan";
        } catch (const PlanError& error) {
            // Place() must match the case, and the message must start with the same figures after
            // the file name.
            EXPECT_EQ(error.Place(), c.Place);
            EXPECT_TRUE(error.Message().starts_with("a:1:1.toml:" + std::to_string(c.Place.Line) +
                                                    ":" + std::to_string(c.Place.Column) + ": "))
                << error.Message();
        }
    }
    // An error of the whole text has no place in it.
    const auto placeOf = [](const auto& read) -> std::optional<PlanPlace> {
        // Returns the place of the thrown PlanError, which may itself be empty. If nothing throws,
        // the case fails and nullopt is returned.
        try {
            read();
        } catch (const PlanError& error) {
            return error.Place();
        }
        ADD_FAILURE() << "no error";
        return std::nullopt;
    };
    // A text that is too long is refused as a whole, so its error has no line or column.
    EXPECT_EQ(placeOf([] { RefuseLongerThanAPlan(MostPlanBytes + 1); }), std::nullopt);
    // A one-line record is not a file, so a bad line also gives no place.
    EXPECT_EQ(placeOf([] { ParsePlanLine("600"); }), std::nullopt);
}

// Every reader of the plan file, the windows' editor among them, reads it here, with one limit.
TEST(PlanTest, TheReaderGivesTheFilesBytesAsTheyAre) {
    const TempFolder folder;
    // A missing file is not an error here; it reads as no text.
    EXPECT_EQ(ReadPlanText(folder / "vokplan.toml"), std::nullopt);
    // A CR LF line end and bytes other than ASCII must come back unchanged: no decoding and no
    // line-end conversion.
    const std::string text = "# caf\xc3\xa9\r\nallowance = 1000\n" + std::string(4090, '#');
    WriteBytes(folder / "vokplan.toml", text);
    EXPECT_EQ(ReadPlanText(folder / "vokplan.toml"), text);
    WriteBytes(folder / "longest.toml", std::string(MostPlanBytes, '#'));
    // A file of exactly MostPlanBytes bytes is read in full.
    EXPECT_EQ(ReadPlanText(folder / "longest.toml")->size(), MostPlanBytes);
    WriteBytes(folder / "long.toml", std::string(MostPlanBytes + 1, '#'));
    // One byte over the limit is refused. The message names vokplan.toml rather than the path that
    // was read.
    EXPECT_EQ(ErrorText<PlanError>([&folder] { ReadPlanText(folder / "long.toml"); }),
              "vokplan.toml: a plan file is at most 65536 bytes long");
    // The same check applies to a text that is about to be saved.
    EXPECT_EQ(ErrorText<PlanError>([] { RefuseLongerThanAPlan(MostPlanBytes + 1); }),
              "vokplan.toml: a plan file is at most 65536 bytes long")
        << "a text to be saved is held to the same limit";
    // The limit is inclusive: a text of exactly MostPlanBytes bytes passes.
    EXPECT_NO_THROW(RefuseLongerThanAPlan(MostPlanBytes));
}

TEST(PlanTest, OnlyARegularFileHoldsAPlan) {
    const TempFolder folder;
    std::filesystem::create_directory(folder / "folder.toml");
    // ASSERT rather than EXPECT, since the FIFO case below has no meaning without the FIFO.
    ASSERT_EQ(::mkfifo((folder / "fifo.toml").c_str(), 0600), 0);
    // A link to a device, so the open path is not a regular file even though the name ends in
    // .toml.
    std::filesystem::create_symlink("/dev/null", folder / "device.toml");
    // A link whose target does not exist: this must read as a missing file, not as something that
    // is not a file.
    std::filesystem::create_symlink(folder / "gone", folder / "dangling.toml");
    const struct {
        const char* Name;
        bool NotAFile;
        // The errno value the PlanFileError must report.
        int ErrorNumber;
    } cases[] = {
        {"folder.toml", true, ENXIO},
        {"fifo.toml", true, ENXIO},
        {"device.toml", true, ENXIO},
        {"dangling.toml", false, ENOENT},
    };
    // Folders, FIFOs and devices all give ENXIO with NotAFile set and the path quoted in the
    // message. The dangling link instead gives ENOENT and "File not found".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = folder / c.Name;
        try {
            ReadPlanText(path);
            ADD_FAILURE() << "read";
        } catch (const PlanFileError& error) {
            EXPECT_EQ(error.NotAFile(), c.NotAFile);
            EXPECT_EQ(error.ErrorNumber(), c.ErrorNumber);
            EXPECT_EQ(error.Message(),
                      c.NotAFile ? "'" + path + "' is not a regular file" : "File not found");
        }
    }
}

TEST(PlanTest, NoFileIsTheBuiltInPlan) {
    const TempFolder folder;
    // With no plan file at all, the built-in plan is used.
    EXPECT_EQ(ReadPlanFile(folder / "vokplan.toml"), Plan{});
    // Reading must not create a file in the folder.
    EXPECT_TRUE(folder.Names().empty()) << "reading never writes the plan";
}

TEST(PlanTest, AFileIsReadWhole) {
    const TempFolder folder;
    // Longer than one read, so the text is put together from several.
    std::string text = "allowance = 1000\n";
    // The warn_below line comes after a single comment line of 10,000 bytes. WarnBelow reads 50
    // only if the tail of the file was read too, instead of keeping the built-in 10.
    text += std::string(10'000, '#') + "\nwarn_below = 50\n";
    WriteBytes(folder / "vokplan.toml", text);
    const Plan plan = ReadPlanFile(folder / "vokplan.toml");
    EXPECT_EQ(plan.Allowance, 1000);
    EXPECT_EQ(plan.WarnBelow, 50);
}

TEST(PlanTest, AFileThatCannotBeReadIsAnError) {
    const TempFolder folder;
    std::filesystem::create_directory(folder / "vokplan.toml");
    // A folder where the plan file should be is a FileError, not the built-in plan.
    EXPECT_THROW(ReadPlanFile(folder / "vokplan.toml"), FileError);
    std::filesystem::create_symlink(folder / "gone", folder / "dangling.toml");
    // Unlike a path with nothing at it, a dangling link throws "File not found".
    EXPECT_EQ(ErrorText<FileError>([&folder] { ReadPlanFile(folder / "dangling.toml"); }),
              "File not found")
        << "a link to a missing plan is a plan that cannot be read, not no plan";
}

TEST(PlanTest, AFileFarLongerThanAPlanIsNone) {
    const TempFolder folder;
    // The text is all comment, so the refusal can only come from its 65,537 bytes.
    WriteBytes(folder / "vokplan.toml", std::string(65'537, '#'));
    EXPECT_EQ(ErrorText<PlanError>([&folder] { ReadPlanFile(folder / "vokplan.toml"); }),
              "vokplan.toml: a plan file is at most 65536 bytes long");
    WriteBytes(folder / "long.toml", std::string(65'536, '#'));
    // 65,536 bytes of comment are allowed and hold no keys, so they give the built-in plan.
    EXPECT_EQ(ReadPlanFile(folder / "long.toml"), Plan{}) << "as long as it may be";
}

TEST(PlanTest, ABadFileNamesThePlanFile) {
    const TempFolder folder;
    // The third line's value is out of range, so the place is 3:13 and the file is named as
    // vokplan.toml.
    WriteBytes(folder / "vokplan.toml", "\n\nallowance = 0\n");
    EXPECT_EQ(ErrorText<PlanError>([&folder] { ReadPlanFile(folder / "vokplan.toml"); }),
              "vokplan.toml:3:13: allowance must be a whole number from 1 to 1000000, not 0");
}

// Every plan in PlanCases must round-trip through the one-line form.
TEST(PlanTest, EveryPlanGoesToOneLineAndBack) {
    for (const PlanCase& c : PlanCases) {
        SCOPED_TRACE(c.Name);
        const std::string line = PlanLineText(c.Expected);
        // No tab, CR or LF may appear, so that the record stays on one line.
        EXPECT_EQ(line.find_first_of("\t\r\n"), std::string::npos) << line;
        // Parsing the line must rebuild the same plan, period and day list included.
        EXPECT_EQ(ParsePlanLine(line), c.Expected) << line;
    }
    // The built-in plan's line lists the allowance, peak, off-peak and block figures in a fixed
    // order. It has no period, tray, cue or phone key.
    EXPECT_EQ(PlanLineText(Plan{}),
              "{allowance = 600, warn_below = 10, peak = {days = [\"Mon\", \"Tue\", \"Wed\", "
              "\"Thu\", \"Fri\"], from = \"08:00\", to = \"18:00\", units = 2}, offpeak = {units = "
              "1}, blocks = {seconds = 60, minimum_seconds = 0, free_seconds = 0}}");
}

// A record keeps the tariff alone: the desktop's switches are never on the line, and a line of
// an earlier release that kept the panel's switch there reads as its tariff.
TEST(PlanTest, ThePlanLineHoldsTheTariffAlone) {
    // Only desktop switches are changed here, so the tariff part is the built-in one.
    const Plan switches = ParsePlan("tray = false\n[phone]\nwatch = true\nask = false\n");
    // The switches vanish from the line: it matches the line of a default Tariff.
    EXPECT_EQ(PlanLineText(switches), PlanLineText(Tariff{}));
    // The parsed Plan is taken as a Tariff here, so only the tariff's fields are kept.
    const Tariff thousand = ParsePlan("allowance = 1000\n");
    const std::string line = PlanLineText(thousand);
    // Drops the closing brace and appends a tray key before a new brace, giving a line with one
    // key more than PlanLineText writes.
    const std::string earlier = line.substr(0, line.size() - 1) + ", tray = false}";
    // A tray key on the line is accepted and ignored, leaving the same tariff.
    EXPECT_EQ(ParsePlanLine(earlier), thousand) << earlier;
    // A phone key, by contrast, is refused on a line.
    EXPECT_THROW(ParsePlanLine(line.substr(0, line.size() - 1) + ", phone = {watch = true}}"),
                 PlanError)
        << "no line ever held the phone's switches";
}

TEST(PlanTest, ALineThatIsNotAPlanIsRefused) {
    // In order: empty, not a table, out of range, unknown key, unclosed brace, text after the
    // table, a trailing newline, and a tab between entries. Each one must throw PlanError.
    for (const char* line : {"", "600", "{allowance = 0}", "{alowance = 600}", "{allowance = 600",
                             "{} x = 1", "{allowance = 600}\n", "{allowance = 600,\tx = 1}"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(ParsePlanLine(line), PlanError);
    }
}

struct WordsCase {
    const char* Text;
    const char* Words;
};

TEST(PlanTest, ThePlanInPlainWords) {
    // Each text is parsed and then turned into words. The sentences follow the plan's figures, for
    // example blocks of 120 seconds become "per 2 minutes" and seven peak days become "Every day".
    const WordsCase cases[] = {
        {"", "600 Voks a period. Monday to Friday 08:00\u201318:00: 2 Voks a minute; otherwise 1 a "
             "minute. Every started minute is charged. Warning below 10 left."},
        {"[period]\nstarts = 2026-12-01\n",
         "600 Voks a period, from the 1st of each month. Monday to Friday 08:00\u201318:00: 2 Voks "
         "a minute; otherwise 1 a minute. Every started minute is charged. Warning below 10 left."},
        {"allowance = 1000\nwarn_below = 50\n[peak]\ndays = [\"Mon\", \"Tue\", \"Wed\", \"Thu\", "
         "\"Fri\", \"Sat\"]\nfrom = \"09:00\"\nto = \"19:00\"\n[blocks]\nseconds = 1\n"
         "minimum_seconds = 60\nfree_seconds = 5\n[period]\nstarts = 2026-12-22\n",
         "1000 Voks a period, from the 22nd of each month. Monday to Saturday 09:00\u201319:00: 2 "
         "Voks a second; otherwise 1 a second. Every started second is charged. A charged call "
         "counts as at least 1 minute. Calls shorter than 5 seconds are free. Warning below 50 "
         "left."},
        {"[peak]\ndays = [\"Mon\", \"Wed\", \"Sat\", \"Sun\"]\nunits = 1\n[blocks]\nseconds = 30\n"
         "[period]\nstarts = 2026-12-03\nlength = \"2 weeks\"\n",
         "600 Voks a period of 2 weeks, counted from 3 December 2026. Monday, Wednesday, Saturday "
         "and Sunday 08:00\u201318:00: 1 Vok per 30 seconds; otherwise 1 per 30 seconds. Every "
         "started block of 30 seconds is charged. Warning below 10 left."},
        {"[peak]\ndays = []\n[offpeak]\nunits = 3\n[blocks]\nseconds = 120\nminimum_seconds = 90\n"
         "[period]\nstarts = 2026-11-11\nlength = \"3 months\"\n",
         "600 Voks a period of 3 months, counted from 11 November 2026. 3 Voks per 2 minutes at "
         "all times. Every started block of 2 minutes is charged. A charged call counts as at "
         "least 90 seconds. Warning below 10 left."},
        {"[peak]\ndays = [\"Mon\", \"Tue\", \"Wed\", \"Thu\", \"Fri\", \"Sat\", \"Sun\"]\n"
         "[period]\nstarts = 2026-12-13\nlength = \"1 day\"\n",
         "600 Voks a period of 1 day, counted from 13 December 2026. Every day 08:00\u201318:00: 2 "
         "Voks a minute; otherwise 1 a minute. Every started minute is charged. Warning below 10 "
         "left."},
        {"tray = false\n[cue]\nseconds_before = 1\n",
         "600 Voks a period. Monday to Friday 08:00\u201318:00: 2 Voks a minute; otherwise 1 a "
         "minute. Every started minute is charged. Warning below 10 left. A sound 1 second before "
         "each next Vok. No panel icon."},
        {"[phone]\nwatch = true\n",
         "600 Voks a period. Monday to Friday 08:00\u201318:00: 2 Voks a minute; otherwise 1 a "
         "minute. Every started minute is charged. Warning below 10 left. The phone's answered "
         "calls are timed by themselves."},
        {"tray = false\n[phone]\nwatch = true\nincoming = false\nask = false\n",
         "600 Voks a period. Monday to Friday 08:00\u201318:00: 2 Voks a minute; otherwise 1 a "
         "minute. Every started minute is charged. Warning below 10 left. No panel icon. The "
         "phone's answered outgoing calls are timed by themselves and logged without asking."},
        // Without watch, nothing of the phone happens, and nothing is said of it.
        {"[phone]\nincoming = false\nask = false\n",
         "600 Voks a period. Monday to Friday 08:00\u201318:00: 2 Voks a minute; otherwise 1 a "
         "minute. Every started minute is charged. Warning below 10 left."},
    };
    // Each case's words must match exactly, punctuation included.
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(PlanInWords(ParsePlan(c.Text)), c.Words);
    }
}

TEST(PlanTest, TheTemplateIsTheBuiltInPlan) {
    // PlanTemplateText must parse to exactly the defaults, so the template and the built-in plan
    // cannot drift apart.
    EXPECT_EQ(ParsePlan(PlanTemplateText()), Plan{});
}

TEST(PlanTest, TheExampleFileIsTheTemplate) {
    // The shipped example file must be the template's text with a licence line in front of it.
    // BesideTheTestOr is given the path under the source folder.
    EXPECT_EQ(ReadBytes(test::BesideTheTestOr(VOK_SOURCE_DIR "/data/vokplan.example.toml")),
              "# SPDX-License-Identifier: GPL-3.0-or-later\n" + PlanTemplateText());
}

} // namespace
} // namespace vok
