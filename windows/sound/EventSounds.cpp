// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/sound/EventSounds.h"

#include "windows/sound/DesktopSoundSettings.h"
#include "windows/sound/LoadedFunctions.h"

#include <canberra.h>
#include <cstdint>

namespace vok::ui {

namespace {

// Id is the sound theme's event name that picks the file; Description is the human-readable text
// passed along with it.
struct EventName {
    const char* Id;
    const char* Description;
};

// Cue gives "message". Warning breaks out of the switch to the final return, as does any other
// value, so all events but Cue give "bell-window-system".
EventName NameOf(SoundEvent event) {
    switch (event) {
    case SoundEvent::Cue:
        return {"message", "The next Vok is near"};
    case SoundEvent::Warning:
        break;
    }
    return {"bell-window-system", "Few Voks left"};
}

// The few libcanberra functions the sounds need. The library and the libraries it brings
// (the Vorbis decoder among them) are loaded at the first sound, never at start-up, and never
// unloaded.
struct Canberra {
    int (*ContextCreate)(ca_context**);
    int (*ContextDestroy)(ca_context*);
    // Both variadic functions take property name and value strings in pairs, ended by nullptr.
    int (*ChangeProps)(ca_context*, ...);
    int (*Play)(ca_context*, std::uint32_t, ...);
};

bool ResolveCanberra(void* library, Canberra& canberra) {
    return ResolveFunction(library, "ca_context_create", canberra.ContextCreate) &&
           ResolveFunction(library, "ca_context_destroy", canberra.ContextDestroy) &&
           ResolveFunction(library, "ca_context_change_props", canberra.ChangeProps) &&
           ResolveFunction(library, "ca_context_play", canberra.Play);
}

const Canberra* LoadCanberra() {
    return LoadedFunctions("libcanberra.so.0", ResolveCanberra);
}

} // namespace

EventSounds::~EventSounds() {
    Drop();
}

// A non-null context_ was made through LoadCanberra, so the cached table is non-null here.
// Clearing the pointer makes Drop safe to repeat and makes the next Context build a new context.
void EventSounds::Drop() {
    if (context_ != nullptr) {
        LoadCanberra()->ContextDestroy(context_);
        context_ = nullptr;
    }
}

ca_context* EventSounds::Context() {
    if (context_ != nullptr) {
        return context_;
    }
    const Canberra* canberra = LoadCanberra();
    // context_ is reset after a failed create so Drop has nothing to destroy, and the next call
    // tries again from scratch.
    if (canberra == nullptr || canberra->ContextCreate(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return nullptr;
    }
    // The desktop settings are read once for each context: a later change is seen only after Drop
    // forces a new one.
    const DesktopSoundSettings settings = ReadDesktopSoundSettings();
    // With canberra.enable set to "0", libcanberra refuses plays with CA_ERROR_DISABLED, which
    // Play reports as Silenced.
    canberra->ChangeProps(context_, CA_PROP_APPLICATION_NAME, "Vok Timer", CA_PROP_APPLICATION_ID,
                          VOK_APP_ID, CA_PROP_APPLICATION_ICON_NAME, VOK_APP_ID,
                          CA_PROP_CANBERRA_ENABLE, settings.EventSounds ? "1" : "0", nullptr);
    // Left unset when empty, so the context keeps its own theme choice.
    if (!settings.ThemeName.empty()) {
        canberra->ChangeProps(context_, CA_PROP_CANBERRA_XDG_THEME_NAME, settings.ThemeName.c_str(),
                              nullptr);
    }
    return context_;
}

SoundOutcome EventSounds::Play(SoundEvent event) {
    ca_context* context = Context();
    if (context == nullptr) {
        return SoundOutcome::Unheard;
    }
    const EventName name = NameOf(event);
    // Play id 0: these sounds are never cancelled by id.
    const int result = LoadCanberra()->Play(context, 0, CA_PROP_EVENT_ID, name.Id,
                                            CA_PROP_EVENT_DESCRIPTION, name.Description, nullptr);
    if (result == CA_SUCCESS) {
        return SoundOutcome::Played;
    }
    if (result == CA_ERROR_DISABLED) {
        return SoundOutcome::Silenced;
    }
    // Any other failure discards the context, so the next sound reconnects and rereads the
    // settings.
    Drop();
    return SoundOutcome::Unheard;
}

} // namespace vok::ui
