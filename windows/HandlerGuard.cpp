// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/HandlerGuard.h"

#include "core/Errors.h"
#include "session/Latin1Text.h"

#include <exception>

namespace vok::ui {

namespace {

void Report(WindowSeams& seams, std::string_view message) noexcept {
    try {
        seams.Boxes.ReportError(seams.ApplicationTitle, FromBytes(ErrorReportText(message)));
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

} // namespace

void Guarded(WindowSeams& seams, const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const VokError& error) {
        Report(seams, error.Message());
    } catch (const std::exception& error) {
        Report(seams, error.what());
    } catch (...) {
        Report(seams, "Unknown error");
    }
}

} // namespace vok::ui
