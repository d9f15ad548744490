// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vok::ui {

// The warning's sound, and the cue before a timed call's next unit.
class Sounds {
public:
    virtual ~Sounds() = default;

    virtual void Beep() = 0;
    virtual void Cue() = 0;
};

} // namespace vok::ui
