// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/KeptState.h"

#include "core/Errors.h"

namespace vok::ui {

// A FileError names the path. Any other VokError keeps its own message. Either way a default
// ProgramState is returned.
ProgramState KeptState::Read() {
    try {
        return ReadStateFile(path_);
    } catch (const FileError& error) {
        failure_.Report("The state file '" + path_ + "' cannot be read (" + error.Message() +
                        "); it is taken as empty");
    } catch (const VokError& error) {
        failure_.Report(error.Message() + "; it is taken as empty");
    }
    return {};
}

// Read, change and write share one ReportedOnce, so only the first of their failures is reported
// in a run. A state that could not be read starts empty and is then written back.
void KeptState::Change(const std::function<void(ProgramState&)>& change) {
    ProgramState state = Read();
    change(state);
    try {
        WriteStateFile(path_, state);
    } catch (const VokError& error) {
        failure_.Report("The state file '" + path_ + "' cannot be written (" + error.Message() +
                        ")");
    }
}

} // namespace vok::ui
