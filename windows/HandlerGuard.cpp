// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/HandlerGuard.h"

#include "core/Errors.h"
#include "session/Latin1Text.h"

#include <exception>

namespace vok::ui {

namespace {

void Report(Platform& platform, std::string_view message) noexcept {
    try {
        platform.ReportError(platform.ApplicationTitle(), FromBytes(ErrorReportText(message)));
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

} // namespace

void Guarded(Platform& platform, const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const VokError& error) {
        Report(platform, error.Message());
    } catch (const std::exception& error) {
        Report(platform, error.what());
    } catch (...) {
        Report(platform, "Unknown error");
    }
}

} // namespace vok::ui
