// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InformationOptions.h"

#include "core/BootClock.h"
#include "core/CallStatus.h"
#include "core/CheckedArithmetic.h"
#include "core/DataFiles.h"
#include "core/Errors.h"
#include "core/LogByDay.h"
#include "core/LogCsv.h"
#include "core/LogTally.h"
#include "core/PeriodPace.h"
#include "core/Plan.h"
#include "core/StatusText.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>
#include <string_view>

namespace vok::app {

namespace {

// Printed as it stands for --help, and the launcher answers it before looking for a data folder.
constexpr std::string_view HelpText =
    "Usage: voktimer [start [min [x]]] [--no-tray]\n"
    "       voktimer --status [--json]\n"
    "       voktimer --plan\n"
    "       voktimer --export [--history]\n"
    "       voktimer --help | --version\n"
    "\n"
    "Vok Timer times telephone calls and counts the charge units (Voks) they use\n"
    "against an allowance of 600 a period, or by the plan in vokplan.toml.\n"
    "\n"
    "  start      start timing a call at once (first word, any letter case)\n"
    "  min        minimise the window at start-up (second word, any letter case)\n"
    "  x          minimise the window at every Start (third word, lower case)\n"
    "             (with the icon on the desktop's panel, min and x hide the window to it)\n"
    "  --no-tray  put no icon on the desktop's panel\n"
    "  --status   print the Voks left, and a running call's figures, and exit\n"
    "  --json     with --status: print them as one JSON object\n"
    "  --plan     print the plan the Voks are counted by, and exit\n"
    "  --export   print the log's lines as CSV, for a spreadsheet, and exit\n"
    "  --history  with --export: every past period kept in history/ first\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "voktimer runs the program in its data folder: $VOKTIMER_DIR, else\n"
    "$XDG_DATA_HOME/voktimer, else ~/.local/share/voktimer (VokTimer itself works in\n"
    "the folder it is started in). The folder holds the log voklog.txt, the last\n"
    "period's voklog.old, every period closed in history/, ReadMe.txt, voklog.call\n"
    "while a call is timed, voktimer.state (what the program notes between runs),\n"
    "and the user's own plan vokplan.toml, if any.\n"
    "See voktimer(1).\n";

// VOK_VERSION is pasted in by literal concatenation, so it must expand to a string literal.
constexpr std::string_view VersionLine = "VokTimer " VOK_VERSION "\n";

// The count fwrite returns is not checked here; a failed write shows up later through ferror in
// FlushedStatus.
void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void ReportError(std::string_view message) {
    // The message is formatted by ErrorReportText and given one newline of its own.
    Write(stderr, ErrorReportText(message) + "\n");
}

// Today in local time: the export reads two-digit years in its century.
CivilDate LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A failed conversion throws FileError, which Reporting catches and reports like any other
    // error.
    if (::localtime_r(&now, &local) == nullptr) {
        throw FileError(errno);
    }
    // tm_year counts from 1900 and tm_mon from 0: tm_year 126 and tm_mon 11 give 2026-12.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The launcher runs the program in its data folder: the working folder's files are its own.
const DataFiles Files;

// A log that changes between the status's count and the reading by day is read again, so that
// the period's figures are of the log the status counted.
constexpr int MostPaceReads = 5;

std::string StatusJson() {
    // Each pass reads the status afresh; read counts the passes from 1.
    for (int read = 1;; ++read) {
        const CallStatus status = ReadCallStatus(BootClockNowMs(), Files);
        // Without a period there is no pace, so the status alone is printed.
        if (!status.CountedBy.Period) {
            return StatusJsonText(status);
        }
        const CivilDate today = LocalToday();
        const LogByDay log = ReadLogByDay(Files.LogPath(), today);
        // Allowance 600 less a log sum of 150 agrees with 450 Voks left. If a line is logged
        // between the two reads, a sum of 157 gives 443, and the log is read again. After the
        // fifth read, the pace is printed from the last reading whatever it holds.
        if (CheckedSub(std::int64_t{status.CountedBy.Allowance}, log.Sum) != status.VoksLeft &&
            read < MostPaceReads) {
            continue;
        }
        // The Voks of a call being timed are passed on to the pace; with no call it is 0.
        const std::int32_t running = status.Call ? status.Call->Use.VoksUsed : 0;
        return StatusJsonText(
            status, PaceOf(SumByDay(log.Lines), log.Sum, status.CountedBy, today, running));
    }
}

std::string StatusText(bool json) {
    // Both forms get the single closing newline here.
    return (json ? StatusJson() : StatusLineText(ReadCallStatus(BootClockNowMs(), Files))) + "\n";
}

// Passes the CSV on to standard output as it is made; a write that fails ends it.
void ExportLog(bool withHistory) {
    // The callback throws FileError on a short write, which stops WriteLogCsv part way; Reporting
    // then reports it.
    WriteLogCsv(LogCsvSources(withHistory, Files), LocalToday(), [](std::string_view piece) {
        if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size()) {
            throw FileError(errno);
        }
    });
}

// Runs what may fail; 0, or 1 once its error is reported.
template <class F> int Reporting(F&& run) {
    // Any VokError or standard exception from run is turned into a report on standard error and
    // status 1.
    try {
        run();
    } catch (const VokError& error) {
        // A bad line is named by its file and number: the user has no window to look in.
        ReportError(MessageWithPlace(error));
        return 1;
    } catch (const std::exception& error) {
        ReportError(error.what());
        return 1;
    }
    return 0;
}

int FlushedStatus() {
    // ferror catches the earlier writes whose counts Write ignored, as well as a failed flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        ReportError(FileErrorText(errno));
        return 1;
    }
    return 0;
}

// None and both export options give an empty text, since RunInformationOption streams the export
// itself and never asks TextOf for it.
std::string TextOf(InformationOption option) {
    switch (option) {
    case InformationOption::Help:
        return std::string(HelpText);
    case InformationOption::Version:
        return std::string(VersionLine);
    case InformationOption::Plan:
        // The plan is read from the working folder, and a bad plan throws, to be reported by
        // Reporting.
        return PlanInWords(ReadPlanFile(Files.PlanPath())) + "\n";
    case InformationOption::Status:
    case InformationOption::StatusJson:
        return StatusText(option == InformationOption::StatusJson);
    case InformationOption::None:
    case InformationOption::Export:
    case InformationOption::ExportHistory:
        break;
    }
    return {};
}

} // namespace

InformationOption InformationOptionOf(int argc, const char* const* argv) {
    bool help = false;
    bool version = false;
    bool plan = false;
    bool status = false;
    bool json = false;
    bool exportLog = false;
    bool history = false;
    // Arguments are scanned from 1, past the program's name. The flags are ORed, so repeats and
    // order do not matter: "--json --status" gives StatusJson, "--json" alone gives None, and
    // "--export --plan" gives Plan.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        help = help || argument == "--help";
        version = version || argument == "--version";
        plan = plan || argument == "--plan";
        status = status || argument == "--status";
        json = json || argument == "--json";
        exportLog = exportLog || argument == "--export";
        history = history || argument == "--history";
    }
    // The order of these checks is the precedence the header promises.
    if (help) {
        return InformationOption::Help;
    }
    if (version) {
        return InformationOption::Version;
    }
    if (plan) {
        return InformationOption::Plan;
    }
    if (status) {
        return json ? InformationOption::StatusJson : InformationOption::Status;
    }
    if (exportLog) {
        return history ? InformationOption::ExportHistory : InformationOption::Export;
    }
    return InformationOption::None;
}

int RunInformationOption(InformationOption option) {
    // The export writes straight to standard output as it goes instead of being gathered into
    // text, and is flushed once it is done.
    if (option == InformationOption::Export || option == InformationOption::ExportHistory) {
        if (Reporting([option] { ExportLog(option == InformationOption::ExportHistory); }) != 0) {
            return 1;
        }
        return FlushedStatus();
    }
    std::string text;
    // text is filled by reference and is only written once TextOf has returned without throwing.
    if (Reporting([option, &text] { text = TextOf(option); }) != 0) {
        return 1;
    }
    // Nothing is printed but the whole text: a failed status prints no part of a line.
    Write(stdout, text);
    return FlushedStatus();
}

} // namespace vok::app
