// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace vok::ui {

// Ending the program: by its own command, or when the system asks.
class Ending {
public:
    virtual ~Ending() = default;

    // Ends the event loop at once, asking no window whether it may close.
    virtual void Terminate() = 0;
    // What to run when the system asks the program to end (a logout, a closed terminal, kill).
    // The handler runs from the event loop, a message box's included; then the process ends at
    // once, running nothing further, so that code waiting on an open box never takes the box's
    // closing for an answer.
    virtual void WhenAskedToEnd(std::function<void()> handler) = 0;
};

} // namespace vok::ui
