#include "services/preferences/PreferenceDefinition.hpp"

#include <algorithm>
#include <vector>

#include "services/preferences/PreferencesStore.hpp"

namespace ovra {

namespace {

template <bool fallback>
bool readBool(const PreferencesDatabase& database, std::string_view key) {
    return database.boolean(key).value_or(fallback);
}

void writeBool(PreferencesDatabase& database, std::string_view key, const bool& value) { database.setBool(key, value); }

template <class E, E fallback>
E readEnum(const PreferencesDatabase& database, std::string_view key) {
    const auto stored = database.string(key);
    return stored ? enumFromRaw<E>(*stored).value_or(fallback) : fallback;
}

template <class E>
void writeEnum(PreferencesDatabase& database, std::string_view key, const E& value) {
    database.setString(key, rawValue(value));
}

// WindowOpacity and MenuBarTextScale: a number held inside its range.
template <class T>
T readClamped(const PreferencesDatabase& database, std::string_view key) {
    return T::clamped(database.number(key).value_or(T::fallback));
}

template <class T>
void writeClamped(PreferencesDatabase& database, std::string_view key, const T& value) {
    database.setDouble(key, value.value);
}

template <class T>
T clamped(const T& value) {
    return T::clamped(value.value);
}

}  // namespace

namespace PreferenceDefinitions {

const PreferenceDefinition<LanguagePreference> languagePreference{
    PreferenceKey::language, readEnum<LanguagePreference, LanguagePreference::system>, writeEnum<LanguagePreference>};

const PreferenceDefinition<AppearancePreference> appearancePreference{
    PreferenceKey::appearance, readEnum<AppearancePreference, AppearancePreference::system>,
    writeEnum<AppearancePreference>};

const PreferenceDefinition<WindowOpacity> windowOpacity{PreferenceKey::windowOpacity, readClamped<WindowOpacity>,
                                                        writeClamped<WindowOpacity>, clamped<WindowOpacity>};

const PreferenceDefinition<bool> showMenuBarIcon{PreferenceKey::showMenuBarIcon, readBool<true>, writeBool};

const PreferenceDefinition<MenuBarTextScale> menuBarTextScale{
    PreferenceKey::menuBarTextScale, readClamped<MenuBarTextScale>, writeClamped<MenuBarTextScale>,
    clamped<MenuBarTextScale>};

const PreferenceDefinition<bool> automaticallyClearCache{PreferenceKey::automaticallyClearCache, readBool<true>,
                                                         writeBool};

const PreferenceDefinition<bool> dailyShuffleGallery{PreferenceKey::dailyShuffle, readBool<true>, writeBool};

const PreferenceDefinition<GalleryZoom> galleryZoom{
    PreferenceKey::galleryZoomColumns,
    [](const PreferencesDatabase& database, std::string_view key) {
        const auto columns = database.integer(key);
        return columns ? GalleryZoom::fromColumns(*columns) : GalleryZoom{};
    },
    [](PreferencesDatabase& database, std::string_view key, const GalleryZoom& value) {
        database.setInteger(key, value.columns());
    }};

const PreferenceDefinition<ArtHistoryTimelineZoom> timelineZoom{
    PreferenceKey::timelineZoomPercentage,
    [](const PreferencesDatabase& database, std::string_view key) {
        const auto percentage = database.integer(key);
        return percentage ? ArtHistoryTimelineZoom::fromPercentage(*percentage) : ArtHistoryTimelineZoom{};
    },
    [](PreferencesDatabase& database, std::string_view key, const ArtHistoryTimelineZoom& value) {
        database.setInteger(key, value.percentage());
    }};

// The default is a build setting, read when the key is missing.
const PreferenceDefinition<bool> sharesAnonymousUsageData{
    PreferenceKey::sharesAnonymousUsageData,
    [](const PreferencesDatabase& database, std::string_view key) {
        return database.boolean(key).value_or(usage::defaultSharing);
    },
    writeBool};

const PreferenceDefinition<bool> showsSensitiveArtworks{PreferenceKey::showsSensitiveArtworks, readBool<false>,
                                                        writeBool};

const PreferenceDefinition<bool> hasSeenWelcome{PreferenceKey::hasSeenWelcome, readBool<false>, writeBool};

const PreferenceDefinition<WallpaperTarget> wallpaperTarget{
    PreferenceKey::wallpaperTarget,
    [](const PreferencesDatabase& database, std::string_view key) {
        return database.string(key) == std::optional<std::string>("currentDesktop") ? WallpaperTarget::currentDesktop
                                                                                    : WallpaperTarget::allDesktops;
    },
    writeEnum<WallpaperTarget>};

const PreferenceDefinition<std::unordered_set<std::string>> likedArtworkIds{
    PreferenceKey::favorites,
    [](const PreferencesDatabase& database, std::string_view key) {
        const auto stored = database.stringArray(key);
        return stored ? std::unordered_set<std::string>(stored->begin(), stored->end())
                      : std::unordered_set<std::string>{};
    },
    [](PreferencesDatabase& database, std::string_view key, const std::unordered_set<std::string>& value) {
        std::vector<std::string> stored(value.begin(), value.end());
        std::sort(stored.begin(), stored.end());
        database.setStringArray(key, stored);
    }};

}  // namespace PreferenceDefinitions

}  // namespace ovra
