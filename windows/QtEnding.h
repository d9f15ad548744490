// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/Ending.h"

#include <memory>

class QSocketNotifier;

namespace vok::ui {

// The event loop's end, and the end signals caught through a self-pipe.
class QtEnding : public Ending {
public:
    QtEnding();
    ~QtEnding() override;
    QtEnding(const QtEnding&) = delete;
    QtEnding& operator=(const QtEnding&) = delete;

    void Terminate() override;
    // Catches SIGTERM, SIGHUP and SIGINT from the first call on, but for one ignored when the
    // program started (as nohup ignores SIGHUP); the handler runs in the event loop, never in
    // the signal's own context.
    void WhenAskedToEnd(std::function<void()> handler) override;

private:
    void TakeEndSignals();
    void OnEndSignal();
    // Ends the process by the signal that asked (SIGTERM when none did), as if never caught.
    [[noreturn]] static void LeaveNow();

    std::function<void()> endHandler_;
    std::unique_ptr<QSocketNotifier> endNotifier_;
};

} // namespace vok::ui
