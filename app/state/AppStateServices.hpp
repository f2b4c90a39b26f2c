#pragma once
// The services the application state owns, each behind its interface.

#include <memory>

#include "services/appearance/ApplicationAppearanceApplying.hpp"
#include "services/export/SavedArtworkCSVExporter.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "services/images/NetworkMonitoring.hpp"
#include "services/locale/LocaleChangeObserver.hpp"
#include "services/login/LaunchAtLoginService.hpp"
#include "services/preferences/PreferencesStore.hpp"
#include "services/usage/UsageRecording.hpp"
#include "services/wallpaper/RotationScheduling.hpp"
#include "services/wallpaper/WallpaperCoordinating.hpp"

namespace ovra {

struct AppStateServices {
    std::shared_ptr<PreferencesStore> preferencesStore;
    std::shared_ptr<WallpaperCoordinating> wallpaperCoordinator;
    std::shared_ptr<ArtworkImageProviding> artworkImages;
    std::shared_ptr<HistoricalSourceImageProviding> historicalImages;
    std::shared_ptr<ImageCacheManaging> imageCache;
    std::shared_ptr<LaunchAtLoginServicing> launchAtLogin;
    std::shared_ptr<SavedArtworkCSVExporting> savedArtworkCSVExporter;
    std::shared_ptr<ApplicationAppearanceApplying> appearance;
    std::shared_ptr<LocaleChangeObserving> localeObserver;
    std::shared_ptr<NetworkMonitoring> networkMonitor;
    std::shared_ptr<UsageRecording> usage;
    // Builds the rotation scheduler the state starts at the end of start-up.
    RotationSchedulerFactory rotationSchedulerFactory;
};

}  // namespace ovra
