// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vok::app {

// The options that print something and end the program at once, before any window is made:
// they need no display, and the status is what a panel polls.
enum class InformationOption {
    None,
    Help,
    Version,
    Plan,
    Status,
    StatusJson,
    Export,
    ExportHistory
};

// The one the arguments ask for, wherever it stands among them: --help before --version before
// --plan before --status (with --json anywhere for its JSON form) before --export (with
// --history anywhere for every past period too). None when there is none: every other argument
// is left to the start options, which ignore what they do not know.
InformationOption InformationOptionOf(int argc, const char* const* argv);

// Prints what the option asks for on standard output and returns the exit status: 0, or 1
// with the error report's text on standard error (a bad plan, for the plan, the status and the
// export; a log that cannot be tallied, for the status and the export; output that cannot be
// written, for any of them). The export is written as it is read, in flat memory; every file it
// reads is tallied first, so a failing line prints nothing.
int RunInformationOption(InformationOption option);

} // namespace vok::app
