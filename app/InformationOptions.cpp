// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InformationOptions.h"

#include "core/CallStatus.h"
#include "core/Errors.h"
#include "core/MonotonicClock.h"
#include "core/StatusText.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace vok::app {

namespace {

constexpr std::string_view HelpText =
    "Usage: voktimer [start [min [x]]] [--no-tray]\n"
    "       voktimer --status [--json]\n"
    "       voktimer --help | --version\n"
    "\n"
    "Vok Timer times telephone calls and counts the charge units (Voks) they use\n"
    "against an allowance of 600 a period.\n"
    "\n"
    "  start      start timing a call at once (first word, any letter case)\n"
    "  min        minimise the window at start-up (second word, any letter case)\n"
    "  x          minimise the window at every Start (third word, lower case)\n"
    "             (with the icon on the desktop's panel, min and x hide the window to it)\n"
    "  --no-tray  put no icon on the desktop's panel\n"
    "  --status   print the Voks left, and a running call's figures, and exit\n"
    "  --json     with --status: print them as one JSON object\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "voktimer runs the program in its data folder: $VOKTIMER_DIR, else\n"
    "$XDG_DATA_HOME/voktimer, else ~/.local/share/voktimer (VokTimer itself works in\n"
    "the folder it is started in). The folder holds the log voklog.txt, the last\n"
    "period's voklog.old, ReadMe.txt, and voklog.call while a call is timed.\n"
    "See voktimer(1).\n";

constexpr std::string_view VersionLine = "VokTimer " VOK_VERSION "\n";

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void ReportError(std::string_view message) {
    Write(stderr, ErrorReportText(message) + "\n");
}

std::string StatusText(bool json) {
    const CallStatus status = ReadCallStatus(MonotonicNowMs());
    return (json ? StatusJsonText(status) : StatusLineText(status)) + "\n";
}

std::string TextOf(InformationOption option) {
    switch (option) {
    case InformationOption::Help:
        return std::string(HelpText);
    case InformationOption::Version:
        return std::string(VersionLine);
    case InformationOption::Status:
    case InformationOption::StatusJson:
        return StatusText(option == InformationOption::StatusJson);
    case InformationOption::None:
        break;
    }
    return {};
}

} // namespace

InformationOption InformationOptionOf(int argc, const char* const* argv) {
    bool help = false;
    bool version = false;
    bool status = false;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        help = help || argument == "--help";
        version = version || argument == "--version";
        status = status || argument == "--status";
        json = json || argument == "--json";
    }
    if (help) {
        return InformationOption::Help;
    }
    if (version) {
        return InformationOption::Version;
    }
    if (status) {
        return json ? InformationOption::StatusJson : InformationOption::Status;
    }
    return InformationOption::None;
}

int RunInformationOption(InformationOption option) {
    std::string text;
    try {
        text = TextOf(option);
    } catch (const VokError& error) {
        ReportError(error.Message());
        return 1;
    } catch (const std::exception& error) {
        ReportError(error.what());
        return 1;
    }
    // Nothing is printed but the whole text: a failed status prints no part of a line.
    Write(stdout, text);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        ReportError(FileErrorText(errno));
        return 1;
    }
    return 0;
}

} // namespace vok::app
