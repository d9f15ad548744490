// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/sound/DesktopSoundSettings.h"

#include "windows/sound/LoadedFunctions.h"

namespace vok::ui {

namespace {

// Id of the GSettings schema that holds both keys read below.
constexpr const char* SoundSchema = "org.gnome.desktop.sound";

// The few GIO functions needed, by their C signatures; GIO's objects stay opaque here.
struct Gio {
    // Each member is filled by ResolveGio with the GIO function of the matching name; every GLib
    // object passes through as a bare pointer.
    void* (*SchemaSourceGetDefault)();
    void* (*SchemaSourceLookup)(void*, const char*, int);
    int (*SchemaHasKey)(void*, const char*);
    void (*SchemaUnref)(void*);
    void* (*SettingsNewFull)(void*, void*, const char*);
    char* (*GetString)(void*, const char*);
    int (*GetBoolean)(void*, const char*);
    void (*ObjectUnref)(void*);
    void (*Free)(void*);
};

// The && chain stops at the first symbol the library lacks. A false result makes LoadedFunctions
// keep no table, so a partly filled Gio is never used.
bool ResolveGio(void* library, Gio& gio) {
    return ResolveFunction(library, "g_settings_schema_source_get_default",
                           gio.SchemaSourceGetDefault) &&
           ResolveFunction(library, "g_settings_schema_source_lookup", gio.SchemaSourceLookup) &&
           ResolveFunction(library, "g_settings_schema_has_key", gio.SchemaHasKey) &&
           ResolveFunction(library, "g_settings_schema_unref", gio.SchemaUnref) &&
           ResolveFunction(library, "g_settings_new_full", gio.SettingsNewFull) &&
           ResolveFunction(library, "g_settings_get_string", gio.GetString) &&
           ResolveFunction(library, "g_settings_get_boolean", gio.GetBoolean) &&
           ResolveFunction(library, "g_object_unref", gio.ObjectUnref) &&
           ResolveFunction(library, "g_free", gio.Free);
}

// GIO is part of GLib, which Qt already maps; it is never unloaded.
const Gio* LoadGio() {
    return LoadedFunctions("libgio-2.0.so.0", ResolveGio);
}

} // namespace

// Every early return hands back the default-constructed struct, so any missing piece gives the
// header's defaults rather than an error.
DesktopSoundSettings ReadDesktopSoundSettings() {
    DesktopSoundSettings read;
    const Gio* gio = LoadGio();
    if (gio == nullptr) {
        return read;
    }
    void* source = gio->SchemaSourceGetDefault();
    // GSettings ends the process when asked for a schema or a key it does not have.
    void* schema = source != nullptr ? gio->SchemaSourceLookup(source, SoundSchema, 1) : nullptr;
    // The 1 asks the lookup to search the default source's parent sources as well; no schema means
    // no GSettings object is made at all.
    if (schema == nullptr) {
        return read;
    }
    // Both keys are checked on the schema before any read, so a schema lacking one leaves that
    // field at its default instead of reaching a get for an absent key.
    const bool hasTheme = gio->SchemaHasKey(schema, "theme-name") != 0;
    const bool hasSwitch = gio->SchemaHasKey(schema, "event-sounds") != 0;
    void* settings = gio->SettingsNewFull(schema, nullptr, nullptr);
    // The settings object takes its own reference to the schema, so this one is released at once,
    // whether or not creation succeeded.
    gio->SchemaUnref(schema);
    if (settings == nullptr) {
        return read;
    }
    if (hasTheme) {
        // The returned string is newly allocated: it is copied into ThemeName first and then
        // released with g_free.
        char* theme = gio->GetString(settings, "theme-name");
        if (theme != nullptr) {
            read.ThemeName = theme;
            gio->Free(theme);
        }
    }
    if (hasSwitch) {
        // gboolean is an int, so any nonzero value counts as true.
        read.EventSounds = gio->GetBoolean(settings, "event-sounds") != 0;
    }
    // Releases the only reference held here; the values read are already copies.
    gio->ObjectUnref(settings);
    return read;
}

} // namespace vok::ui
