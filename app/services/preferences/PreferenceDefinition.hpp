#pragma once
// One stored preference, declared once: its key, how its value is read from
// the preferences file (repairing a malformed value on the way, never writing
// back), how it is written, and how a new value is brought into range. Every
// reader and every writer of a key goes through its definition.

#include <string_view>
#include <unordered_set>

#include "services/preferences/AppPreferences.hpp"
#include "services/preferences/PreferencesDatabase.hpp"
#include "wallpaper/WallpaperTarget.hpp"

namespace ovra {

template <class T>
struct PreferenceDefinition {
    std::string_view key;
    T (*readValue)(const PreferencesDatabase& database, std::string_view key);
    void (*writeValue)(PreferencesDatabase& database, std::string_view key, const T& value);
    // Brings a value to be written into range; none keeps it as it is.
    T (*normalise)(const T& value) = nullptr;

    T read(const PreferencesDatabase& database) const { return readValue(database, key); }
    void write(PreferencesDatabase& database, const T& value) const { writeValue(database, key, value); }
    T normalised(const T& value) const { return normalise ? normalise(value) : value; }
};

// The definitions of the keys the application state reads and writes. The
// wallpaper schedule's four keys are read and written as one record by
// PreferencesStore.
namespace PreferenceDefinitions {
extern const PreferenceDefinition<LanguagePreference> languagePreference;
extern const PreferenceDefinition<AppearancePreference> appearancePreference;
extern const PreferenceDefinition<WindowOpacity> windowOpacity;
extern const PreferenceDefinition<bool> showMenuBarIcon;
extern const PreferenceDefinition<MenuBarTextScale> menuBarTextScale;
extern const PreferenceDefinition<bool> automaticallyClearCache;
extern const PreferenceDefinition<bool> dailyShuffleGallery;
extern const PreferenceDefinition<GalleryZoom> galleryZoom;
extern const PreferenceDefinition<ArtHistoryTimelineZoom> timelineZoom;
extern const PreferenceDefinition<bool> sharesAnonymousUsageData;
extern const PreferenceDefinition<bool> showsSensitiveArtworks;
extern const PreferenceDefinition<bool> hasSeenWelcome;
extern const PreferenceDefinition<WallpaperTarget> wallpaperTarget;
// Stored as a sorted array of strings; elements that are no strings are skipped.
extern const PreferenceDefinition<std::unordered_set<std::string>> likedArtworkIds;
}  // namespace PreferenceDefinitions

}  // namespace ovra
