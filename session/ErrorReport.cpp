// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ErrorReport.h"

#include "core/Errors.h"
#include "session/Latin1Text.h"

namespace vok::ui {

// Only the first message since construction or the last Rearm reaches the error report; later ones
// are dropped until Rearm.
void ReportedOnce::Report(const std::string& message) {
    if (reported_) {
        return;
    }
    reported_ = true;
    report_.ReportError(FromBytes(ErrorReportText(message)));
}

} // namespace vok::ui
