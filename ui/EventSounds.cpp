// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/EventSounds.h"

#include "ui/DesktopSoundSettings.h"

#include <canberra.h>

namespace vok::ui {

namespace {

struct EventName {
    const char* Id;
    const char* Description;
};

EventName NameOf(SoundEvent event) {
    switch (event) {
    case SoundEvent::Cue:
        return {"message", "The next Vok is near"};
    case SoundEvent::Warning:
        break;
    }
    return {"bell-window-system", "Few Voks left"};
}

} // namespace

// The context is dropped on destruction, so any context made by Play does not outlive this object.
EventSounds::~EventSounds() {
    Drop();
}

// Clearing the pointer lets the next Context call create a fresh context, and a second Drop does
// nothing.
void EventSounds::Drop() {
    if (context_ != nullptr) {
        ca_context_destroy(context_);
        context_ = nullptr;
    }
}

// Made on the first Play and then kept; a failed create leaves it null, so every later Play tries
// again. The desktop's sound settings are read only here, so a change to them takes effect once
// the context has been dropped and made anew.
ca_context* EventSounds::Context() {
    if (context_ != nullptr) {
        return context_;
    }
    if (ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return nullptr;
    }
    const DesktopSoundSettings settings = ReadDesktopSoundSettings();
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Vok Timer", CA_PROP_APPLICATION_ID,
                            VOK_APP_ID, CA_PROP_APPLICATION_ICON_NAME, VOK_APP_ID,
                            CA_PROP_CANBERRA_ENABLE, settings.EventSounds ? "1" : "0", nullptr);
    if (!settings.ThemeName.empty()) {
        ca_context_change_props(context_, CA_PROP_CANBERRA_XDG_THEME_NAME,
                                settings.ThemeName.c_str(), nullptr);
    }
    return context_;
}

SoundOutcome EventSounds::Play(SoundEvent event) {
    ca_context* context = Context();
    if (context == nullptr) {
        return SoundOutcome::Unheard;
    }
    const EventName name = NameOf(event);
    const int result = ca_context_play(context, 0, CA_PROP_EVENT_ID, name.Id,
                                       CA_PROP_EVENT_DESCRIPTION, name.Description, nullptr);
    if (result == CA_SUCCESS) {
        return SoundOutcome::Played;
    }
    // Reported apart from failure: with the desktop's event sounds off, the context is created
    // with the enable property at "0".
    if (result == CA_ERROR_DISABLED) {
        return SoundOutcome::Silenced;
    }
    // Any other failure discards the context, so the next Play builds one again and rereads the
    // settings.
    Drop();
    return SoundOutcome::Unheard;
}

} // namespace vok::ui
