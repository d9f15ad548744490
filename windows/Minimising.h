// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vok::ui {

// Minimising the program's windows.
class Minimising {
public:
    virtual ~Minimising() = default;

    virtual void MinimiseApplication() = 0;
    // Whether a minimised window learns that it is: on X11 it does; on Wayland the compositor
    // may refuse to minimise and never says whether it did.
    virtual bool MinimisingReported() = 0;
};

} // namespace vok::ui
