// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace vok {

// The two rate bands: one unit a minute in the evening and at weekends, two on weekday daytime.
enum class Band { Evening, Daytime };

// The band as the main window and the status line name it: "Evening" or "Daytime".
constexpr std::string_view BandName(Band band) {
    return band == Band::Evening ? "Evening" : "Daytime";
}

} // namespace vok
