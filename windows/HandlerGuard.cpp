// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/HandlerGuard.h"

#include "core/Errors.h"
#include "session/Latin1Text.h"

#include <exception>

namespace vok::ui {

namespace {

// Inside a catch block: reports the error being handled.
void ReportCurrentError(WindowSeams& seams) noexcept {
    try {
        seams.Boxes.ReportError(seams.ApplicationTitle,
                                FromBytes(ErrorReportText(MessageOfCurrentError())));
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

} // namespace

void Guarded(WindowSeams& seams, const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (...) {
        ReportCurrentError(seams);
    }
}

} // namespace vok::ui
