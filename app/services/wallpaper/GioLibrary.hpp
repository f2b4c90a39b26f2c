#pragma once
// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#pragma pop_macro("signals")

namespace ovra {

// GIO, opened on first use rather than linked. Only the GNOME desktop-picture
// backend needs it, and loading it (with GObject and the libraries GIO links)
// at start-up costs every other desktop resident memory for nothing. Only the
// types come from the headers; the functions the backend calls are looked up
// once. GObject's and GLib's functions are found through GIO's own
// dependencies.
class GioLibrary {
public:
    decltype(&g_settings_schema_source_get_default) settingsSchemaSourceGetDefault = nullptr;
    decltype(&g_settings_schema_source_new_from_directory) settingsSchemaSourceNewFromDirectory = nullptr;
    decltype(&g_settings_schema_source_lookup) settingsSchemaSourceLookup = nullptr;
    decltype(&g_settings_schema_source_unref) settingsSchemaSourceUnref = nullptr;
    decltype(&g_settings_schema_has_key) settingsSchemaHasKey = nullptr;
    decltype(&g_settings_schema_unref) settingsSchemaUnref = nullptr;
    decltype(&g_memory_settings_backend_new) memorySettingsBackendNew = nullptr;
    decltype(&g_keyfile_settings_backend_new) keyfileSettingsBackendNew = nullptr;
    decltype(&g_settings_new_full) settingsNewFull = nullptr;
    decltype(&g_settings_get_string) settingsGetString = nullptr;
    decltype(&g_settings_set_string) settingsSetString = nullptr;
    decltype(&g_settings_delay) settingsDelay = nullptr;
    decltype(&g_settings_apply) settingsApply = nullptr;
    decltype(&g_settings_sync) settingsSync = nullptr;
    decltype(&g_signal_connect_data) signalConnectData = nullptr;
    decltype(&g_signal_handler_disconnect) signalHandlerDisconnect = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_free) freeMemory = nullptr;

    // The loaded library, or null when it is missing or lacks one of the
    // functions. Thread-safe; the first call loads, later calls only read.
    static const GioLibrary* instance();

private:
    bool load();
};

}  // namespace ovra
