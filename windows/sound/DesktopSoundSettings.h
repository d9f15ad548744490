// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace vok::ui {

// The user's sound theme and whether event sounds play at all, as the desktop keeps them in
// GSettings (org.gnome.desktop.sound: GNOME, Cinnamon, Budgie and the phone shells set it,
// and GTK programs follow it).
struct DesktopSoundSettings {
    std::string ThemeName; // empty: the sound service's own default
    bool EventSounds = true;
};

// Read through GIO, loaded at the first call: start-up never pays for it. Without GIO or the
// settings' schema, the defaults.
DesktopSoundSettings ReadDesktopSoundSettings();

} // namespace vok::ui
