// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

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

// A failure that may come again at every write, reported the first time only: the message in
// the error report's words, the single-byte text of the files it names.
class ReportedOnce {
public:
    explicit ReportedOnce(ErrorReport& report) : report_(report) {}

    void Report(const std::string& message);
    // The next failure is reported again.
    void Rearm() { reported_ = false; }

private:
    ErrorReport& report_;
    bool reported_ = false;
};

} // namespace vok::ui
