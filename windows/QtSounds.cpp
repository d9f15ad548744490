// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/QtSounds.h"

#include <QApplication>

namespace vok::ui {

void QtSounds::Beep() {
    Sound(SoundEvent::Warning);
}

void QtSounds::Cue() {
    Sound(SoundEvent::Cue);
}

void QtSounds::Sound(SoundEvent event) {
    // Turned off by the user, a sound stays off; the bell is for a desktop without a sound
    // service (on Wayland it rings nothing either).
    if (sounds_.Play(event) == SoundOutcome::Unheard) {
        QApplication::beep();
    }
}

} // namespace vok::ui
