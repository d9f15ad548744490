// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/Sounds.h"
#include "windows/sound/EventSounds.h"

namespace vok::ui {

// The sounds through the desktop's sound service, else the X bell.
class QtSounds : public Sounds {
public:
    void Beep() override;
    void Cue() override;

private:
    void Sound(SoundEvent event);

    EventSounds sounds_;
};

} // namespace vok::ui
