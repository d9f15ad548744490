// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vok::ui {

// Where the session reports a failure it carries on past (a call timed but not kept on disk,
// a state file taken as empty): the windows' error report, under the program's title.
class ErrorReport {
public:
    virtual ~ErrorReport() = default;

    virtual void ReportError(const QString& text) = 0;

protected:
    ErrorReport() = default;
    ErrorReport(const ErrorReport&) = default;
    ErrorReport& operator=(const ErrorReport&) = default;
};

} // namespace vok::ui
