#pragma once
// Reads the preference record, the wallpaper schedule and the target from the
// preferences database, repairing malformed values on the way (nothing is
// written back), and saves the schedule. Single keys are read and written
// through their PreferenceDefinition.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/preferences/AppPreferences.hpp"
#include "services/preferences/PreferencesDatabase.hpp"
#include "catalog/SelectionMode.hpp"
#include "wallpaper/WallpaperSchedule.hpp"
#include "wallpaper/WallpaperTarget.hpp"

namespace ovra {

// The dotted keys of the preferences file.
namespace PreferenceKey {
inline constexpr std::string_view language = "app.language";
inline constexpr std::string_view appearance = "app.appearance";
inline constexpr std::string_view windowOpacity = "app.windowOpacity";
inline constexpr std::string_view showMenuBarIcon = "app.showMenuBarIcon";
inline constexpr std::string_view menuBarTextScale = "app.menuBarTextScale";
inline constexpr std::string_view automaticallyClearCache = "storage.automaticallyClearCache";
inline constexpr std::string_view dailyShuffle = "gallery.dailyShuffle";
inline constexpr std::string_view galleryZoomColumns = "gallery.zoomColumns";
inline constexpr std::string_view timelineZoomPercentage = "timeline.zoomPercentage";
inline constexpr std::string_view sharesAnonymousUsageData = "privacy.sharesAnonymousUsageData";
inline constexpr std::string_view showsSensitiveArtworks = "content.showsSensitiveArtworks";
inline constexpr std::string_view wallpaperFrequency = "wallpaper.frequency";
inline constexpr std::string_view wallpaperSelectionMode = "wallpaper.selectionMode";
inline constexpr std::string_view wallpaperLastChangedAt = "wallpaper.lastChangedAt";
inline constexpr std::string_view wallpaperCurrentArtworkId = "wallpaper.currentArtworkId";
inline constexpr std::string_view wallpaperTarget = "wallpaper.target";
inline constexpr std::string_view favorites = "wallpaper.favorites";
inline constexpr std::string_view hasSeenWelcome = "app.hasSeenWelcome";
inline constexpr std::string_view includesBetaChannel = "updates.includesBetaChannel";
inline constexpr std::string_view didShowInstallLocationNotice = "updates.didShowInstallLocationNotice";
}  // namespace PreferenceKey

// The stored text of a selection mode back to the mode: "favorites" is the
// older name of "likes"; unknown parts and missing payloads read as
// recommended.
SelectionMode decodeSelectionMode(std::string_view stored);

class PreferencesStore {
public:
    explicit PreferencesStore(std::shared_ptr<PreferencesDatabase> database);

    PreferencesDatabase& database() const { return *database_; }
    const std::shared_ptr<PreferencesDatabase>& sharedDatabase() const { return database_; }

    AppPreferences loadAppPreferences() const;
    LanguagePreference languagePreference() const;
    bool sharesAnonymousUsageData() const;

    WallpaperSchedule loadSchedule() const;
    void saveSchedule(const WallpaperSchedule& schedule);

    WallpaperTarget wallpaperTarget() const;

    // A Boolean key; the fallback when it is absent or of another kind.
    bool boolean(std::string_view key, bool fallback) const;

private:
    std::shared_ptr<PreferencesDatabase> database_;
};

}  // namespace ovra
