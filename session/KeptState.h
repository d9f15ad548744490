// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/StateFile.h"
#include "session/ErrorReport.h"

#include <functional>
#include <string>
#include <utility>

namespace vok::ui {

// The state file as the session uses it: read afresh at each use, so that programs sharing the
// folder see each other's notes. A file that cannot be read or written is reported once a run
// and taken as empty; it never stops what asked for it.
class KeptState {
public:
    KeptState(ErrorReport& report, std::string path) : failure_(report), path_(std::move(path)) {}

    ProgramState Read();
    // Reads the state, changes it and writes it back.
    void Change(const std::function<void(ProgramState&)>& change);

private:
    ReportedOnce failure_;
    std::string path_;
};

} // namespace vok::ui
