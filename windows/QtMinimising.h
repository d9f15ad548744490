// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/Minimising.h"

namespace vok::ui {

// Every shown window minimised by Qt; reported but on Wayland.
class QtMinimising : public Minimising {
public:
    void MinimiseApplication() override;
    bool MinimisingReported() override;
};

} // namespace vok::ui
