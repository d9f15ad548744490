// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/KeptState.h"

#include "core/Errors.h"
#include "session/Latin1Text.h"

namespace vok::ui {

ProgramState KeptState::Read() {
    try {
        return ReadStateFile(path_);
    } catch (const FileError& error) {
        ReportOnce("The state file '" + path_ + "' cannot be read (" + error.Message() +
                   "); it is taken as empty");
    } catch (const VokError& error) {
        ReportOnce(error.Message() + "; it is taken as empty");
    }
    return {};
}

void KeptState::Change(const std::function<void(ProgramState&)>& change) {
    ProgramState state = Read();
    change(state);
    try {
        WriteStateFile(path_, state);
    } catch (const VokError& error) {
        ReportOnce("The state file '" + path_ + "' cannot be written (" + error.Message() + ")");
    }
}

void KeptState::ReportOnce(const std::string& message) {
    if (reported_) {
        return;
    }
    reported_ = true;
    report_.ReportError(FromBytes(ErrorReportText(message)));
}

} // namespace vok::ui
