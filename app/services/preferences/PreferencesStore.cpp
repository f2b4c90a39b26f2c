#include "services/preferences/PreferencesStore.hpp"

#include "wallpaper/RotationFrequency.hpp"

namespace ovra {

SelectionMode decodeSelectionMode(std::string_view stored)
{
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
    if (first == "artist") return hasSecond ? SelectionMode::forArtist(std::string(second)) : SelectionMode::recommended();
    if (first == "likes" || first == "favorites") return SelectionMode::likes();
    if (first == "entireCatalog") return SelectionMode::entireCatalog();
    return SelectionMode::recommended();
}

PreferencesStore::PreferencesStore(std::shared_ptr<PreferencesDatabase> database) : database_(std::move(database)) {}

bool PreferencesStore::boolean(std::string_view key, bool fallback) const
{
    return database_->boolean(key).value_or(fallback);
}

LanguagePreference PreferencesStore::languagePreference() const
{
    const auto stored = database_->string(PreferenceKey::language);
    return stored ? enumFromRaw<LanguagePreference>(*stored).value_or(LanguagePreference::system)
                  : LanguagePreference::system;
}

bool PreferencesStore::sharesAnonymousUsageData() const
{
    return boolean(PreferenceKey::sharesAnonymousUsageData, usage::defaultSharing);
}

AppPreferences PreferencesStore::loadAppPreferences() const
{
    const PreferencesDatabase& db = *database_;
    AppPreferences p;
    p.languagePreference = languagePreference();
    if (const auto appearance = db.string(PreferenceKey::appearance))
        p.appearancePreference = enumFromRaw<AppearancePreference>(*appearance).value_or(AppearancePreference::system);
    p.windowOpacity = WindowOpacity::clamped(db.number(PreferenceKey::windowOpacity).value_or(WindowOpacity::fallback));
    p.showMenuBarIcon = boolean(PreferenceKey::showMenuBarIcon, true);
    p.menuBarTextScale =
        MenuBarTextScale::clamped(db.number(PreferenceKey::menuBarTextScale).value_or(MenuBarTextScale::fallback));
    p.automaticallyClearCache = boolean(PreferenceKey::automaticallyClearCache, true);
    p.dailyShuffleGallery = boolean(PreferenceKey::dailyShuffle, true);
    if (const auto columns = db.integer(PreferenceKey::galleryZoomColumns)) p.galleryZoom = GalleryZoom::fromColumns(*columns);
    if (const auto percentage = db.integer(PreferenceKey::timelineZoomPercentage))
        p.timelineZoom = ArtHistoryTimelineZoom::fromPercentage(*percentage);
    p.sharesAnonymousUsageData = sharesAnonymousUsageData();
    p.showsSensitiveArtworks = boolean(PreferenceKey::showsSensitiveArtworks, false);
    return p;
}

WallpaperSchedule PreferencesStore::loadSchedule() const
{
    const PreferencesDatabase& db = *database_;
    WallpaperSchedule schedule;
    schedule.frequency =
        db.string(PreferenceKey::wallpaperFrequency) == std::optional<std::string>("daily") ? RotationFrequency::daily
                                                                                           : RotationFrequency::off;
    const auto mode = db.string(PreferenceKey::wallpaperSelectionMode);
    schedule.selectionMode = decodeSelectionMode(mode ? std::string_view(*mode) : std::string_view("recommended"));
    schedule.lastChangedAt = db.date(PreferenceKey::wallpaperLastChangedAt);
    schedule.lastArtworkId = db.string(PreferenceKey::wallpaperCurrentArtworkId);
    return schedule;
}

void PreferencesStore::saveSchedule(const WallpaperSchedule& schedule)
{
    PreferencesDatabase& db = *database_;
    db.setString(PreferenceKey::wallpaperFrequency, rawValue(schedule.frequency));
    db.setString(PreferenceKey::wallpaperSelectionMode, schedule.selectionMode.storedString());
    if (schedule.lastChangedAt) db.setDate(PreferenceKey::wallpaperLastChangedAt, *schedule.lastChangedAt);
    else db.remove(PreferenceKey::wallpaperLastChangedAt);
    if (schedule.lastArtworkId) db.setString(PreferenceKey::wallpaperCurrentArtworkId, *schedule.lastArtworkId);
    else db.remove(PreferenceKey::wallpaperCurrentArtworkId);
}

WallpaperTarget PreferencesStore::wallpaperTarget() const
{
    return database_->string(PreferenceKey::wallpaperTarget) == std::optional<std::string>("currentDesktop")
               ? WallpaperTarget::currentDesktop
               : WallpaperTarget::allDesktops;
}

}  // namespace ovra
