#include "services/wallpaper/GioLibrary.hpp"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace ovra {

namespace {

// The run-time name of the GIO the headers belong to.
constexpr const char* libraryName = "libgio-2.0.so.0";

}  // namespace

const GioLibrary* GioLibrary::instance() {
    static std::once_flag once;
    static GioLibrary library;
    static bool loaded = false;
    std::call_once(once, [] { loaded = library.load(); });
    return loaded ? &library : nullptr;
}

bool GioLibrary::load() {
    // The handle stays open for the life of the process: GIO keeps types and
    // threads of its own once used.
    void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    // A lookup through the handle also searches the libraries GIO depends on,
    // which is where GObject's and GLib's functions are.
    const auto resolve = [handle](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        return function != nullptr;
    };
    return resolve(settingsSchemaSourceGetDefault, "g_settings_schema_source_get_default") &&
           resolve(settingsSchemaSourceNewFromDirectory, "g_settings_schema_source_new_from_directory") &&
           resolve(settingsSchemaSourceLookup, "g_settings_schema_source_lookup") &&
           resolve(settingsSchemaSourceUnref, "g_settings_schema_source_unref") &&
           resolve(settingsSchemaHasKey, "g_settings_schema_has_key") &&
           resolve(settingsSchemaUnref, "g_settings_schema_unref") &&
           resolve(memorySettingsBackendNew, "g_memory_settings_backend_new") &&
           resolve(keyfileSettingsBackendNew, "g_keyfile_settings_backend_new") &&
           resolve(settingsNewFull, "g_settings_new_full") && resolve(settingsGetString, "g_settings_get_string") &&
           resolve(settingsSetString, "g_settings_set_string") && resolve(settingsDelay, "g_settings_delay") &&
           resolve(settingsApply, "g_settings_apply") && resolve(settingsSync, "g_settings_sync") &&
           resolve(signalConnectData, "g_signal_connect_data") &&
           resolve(signalHandlerDisconnect, "g_signal_handler_disconnect") && resolve(objectUnref, "g_object_unref") &&
           resolve(freeMemory, "g_free");
}

}  // namespace ovra
