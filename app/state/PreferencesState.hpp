#pragma once
// The user's preferences, one typed option per stored key. Each option reads
// its key at start, writes it on a change and has its own change signal;
// changed() tells of a change of any field of the record.

#include <QObject>

#include "state/PreferenceOption.hpp"
#include "wallpaper/WallpaperTarget.hpp"

namespace ovra {

class PreferencesState : public QObject {
    Q_OBJECT

    // The values the options below keep; declared first, so they exist
    // before the options that read into them.
    AppPreferences record_;
    bool hasSeenWelcome_ = false;
    WallpaperTarget wallpaperTarget_ = WallpaperTarget::allDesktops;

public:
    explicit PreferencesState(PreferencesDatabase& database, QObject* parent = nullptr);

    // The record of every option below but the last two.
    const AppPreferences& values() const { return record_; }

    PreferenceOption<LanguagePreference> languagePreference;
    PreferenceOption<AppearancePreference> appearancePreference;
    PreferenceOption<WindowOpacity> windowOpacity;
    PreferenceOption<bool> showMenuBarIcon;
    PreferenceOption<MenuBarTextScale> menuBarTextScale;
    PreferenceOption<bool> automaticallyClearCache;
    PreferenceOption<bool> dailyShuffleGallery;
    PreferenceOption<GalleryZoom> galleryZoom;
    PreferenceOption<ArtHistoryTimelineZoom> timelineZoom;
    PreferenceOption<bool> sharesAnonymousUsageData;
    PreferenceOption<bool> showsSensitiveArtworks;
    // Outside the record.
    PreferenceOption<bool> hasSeenWelcome;
    PreferenceOption<WallpaperTarget> wallpaperTarget;

signals:
    void changed();
};

}  // namespace ovra
