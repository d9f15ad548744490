// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct ca_context;

namespace vok::ui {

// The program's sounds, each an event of the freedesktop sound theme's names.
enum class SoundEvent {
    Warning, // few units left: the window's warning at each tick
    Cue,     // the next unit of a timed call is near
};

// What became of a sound.
enum class SoundOutcome {
    Played,   // handed to the sound service
    Silenced, // the user has turned event sounds off
    Unheard,  // no sound service (or no libcanberra) answered, or it had no sound for the event
};

// Event sounds through libcanberra, which plays them through the desktop's sound server (on
// X11 and Wayland alike) by the user's sound theme. The library, the context, the server's
// connection and the user's settings come at the first sound, so start-up pays nothing;
// after a sound goes unheard the next makes a new one, so a server started later is used.
class EventSounds {
public:
    EventSounds() = default;
    ~EventSounds();
    EventSounds(const EventSounds&) = delete;
    EventSounds& operator=(const EventSounds&) = delete;

    SoundOutcome Play(SoundEvent event);

private:
    ca_context* Context();
    void Drop();

    ca_context* context_ = nullptr;
};

} // namespace vok::ui
