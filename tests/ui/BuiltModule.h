// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/core/TestSupport.h"

#include <string>

namespace vok::ui::testing {

// A module this build made, as the unprivileged run copies it beside the test program.
inline std::string BuiltModule(const std::string& built) {
    return test::BesideTheTestOr(built);
}

} // namespace vok::ui::testing
