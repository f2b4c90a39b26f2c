#include "services/preferences/PreferencesStore.hpp"

#include "services/preferences/PreferenceDefinition.hpp"
#include "wallpaper/RotationFrequency.hpp"

namespace ovra {

SelectionMode decodeSelectionMode(std::string_view stored) {
    // Split at the first ":" into at most two parts, dropping empty parts:
    // leading colons give empty parts only.
    const auto start = stored.find_first_not_of(':');
    if (start == std::string_view::npos) return SelectionMode::recommended();
    std::string_view rest = stored.substr(start);
    std::string_view first = rest, second;
    if (const auto colon = rest.find(':'); colon != std::string_view::npos) {
        first = rest.substr(0, colon);
        second = rest.substr(colon + 1);
    }
    const bool hasSecond = !second.empty();
    if (first.empty()) return SelectionMode::recommended();
    if (first == "movement") {
        if (hasSecond)
            if (const auto movement = enumFromRaw<Movement>(second)) return SelectionMode::forMovement(*movement);
        return SelectionMode::recommended();
    }
    if (first == "theme") {
        if (hasSecond)
            if (const auto theme = enumFromRaw<Theme>(second)) return SelectionMode::forTheme(*theme);
        return SelectionMode::recommended();
    }
    if (first == "artist")
        return hasSecond ? SelectionMode::forArtist(std::string(second)) : SelectionMode::recommended();
    if (first == "likes" || first == "favorites") return SelectionMode::likes();
    if (first == "entireCatalog") return SelectionMode::entireCatalog();
    return SelectionMode::recommended();
}

PreferencesStore::PreferencesStore(std::shared_ptr<PreferencesDatabase> database) : database_(std::move(database)) {}

bool PreferencesStore::boolean(std::string_view key, bool fallback) const {
    return database_->boolean(key).value_or(fallback);
}

LanguagePreference PreferencesStore::languagePreference() const {
    return PreferenceDefinitions::languagePreference.read(*database_);
}

bool PreferencesStore::sharesAnonymousUsageData() const {
    return PreferenceDefinitions::sharesAnonymousUsageData.read(*database_);
}

AppPreferences PreferencesStore::loadAppPreferences() const {
    namespace definitions = PreferenceDefinitions;
    const PreferencesDatabase& db = *database_;
    AppPreferences p;
    p.languagePreference = definitions::languagePreference.read(db);
    p.appearancePreference = definitions::appearancePreference.read(db);
    p.windowOpacity = definitions::windowOpacity.read(db);
    p.showMenuBarIcon = definitions::showMenuBarIcon.read(db);
    p.menuBarTextScale = definitions::menuBarTextScale.read(db);
    p.automaticallyClearCache = definitions::automaticallyClearCache.read(db);
    p.dailyShuffleGallery = definitions::dailyShuffleGallery.read(db);
    p.galleryZoom = definitions::galleryZoom.read(db);
    p.timelineZoom = definitions::timelineZoom.read(db);
    p.sharesAnonymousUsageData = definitions::sharesAnonymousUsageData.read(db);
    p.showsSensitiveArtworks = definitions::showsSensitiveArtworks.read(db);
    return p;
}

WallpaperSchedule PreferencesStore::loadSchedule() const {
    const PreferencesDatabase& db = *database_;
    WallpaperSchedule schedule;
    schedule.frequency = db.string(PreferenceKey::wallpaperFrequency) == std::optional<std::string>("daily")
                             ? RotationFrequency::daily
                             : RotationFrequency::off;
    const auto mode = db.string(PreferenceKey::wallpaperSelectionMode);
    schedule.selectionMode = decodeSelectionMode(mode ? std::string_view(*mode) : std::string_view("recommended"));
    schedule.lastChangedAt = db.date(PreferenceKey::wallpaperLastChangedAt);
    schedule.lastArtworkId = db.string(PreferenceKey::wallpaperCurrentArtworkId);
    return schedule;
}

void PreferencesStore::saveSchedule(const WallpaperSchedule& schedule) {
    PreferencesDatabase& db = *database_;
    db.setString(PreferenceKey::wallpaperFrequency, rawValue(schedule.frequency));
    db.setString(PreferenceKey::wallpaperSelectionMode, schedule.selectionMode.storedString());
    if (schedule.lastChangedAt)
        db.setDate(PreferenceKey::wallpaperLastChangedAt, *schedule.lastChangedAt);
    else
        db.remove(PreferenceKey::wallpaperLastChangedAt);
    if (schedule.lastArtworkId)
        db.setString(PreferenceKey::wallpaperCurrentArtworkId, *schedule.lastArtworkId);
    else
        db.remove(PreferenceKey::wallpaperCurrentArtworkId);
}

WallpaperTarget PreferencesStore::wallpaperTarget() const {
    return PreferenceDefinitions::wallpaperTarget.read(*database_);
}

}  // namespace ovra
