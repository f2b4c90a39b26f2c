#pragma once
// The shared, observable state of the running application: a small aggregate
// of parts that screens receive and observe separately. Each part notifies
// only on a real change of its own values.
//
//   preferenceOptions()  one typed option per stored preference (PreferencesState)
//   shownLanguage()      the language the screens speak (LanguageState)
//   network()            whether the application is offline (NetworkState)
//   navigation()         the detail overlay and the requests between screens
//   wallpaper()          rotation, today's pick, applying an artwork
//   catalogs()           the catalog snapshot, let go and read again while idle
//   library()            likes, the image cache's upkeep, the export of the likes
//   messages()           the last error and the passing confirmation
//
// The visible catalog, the resolved language and whether the application is
// offline are read so often that the state answers for them itself too.
// Screens change anything only through the parts' operations, never through
// the services. GUI thread only.

#include <QObject>

#include <memory>

#include "catalog/AppLanguage.hpp"
#include "state/AppStateEnvironment.hpp"
#include "state/AppStateServices.hpp"
#include "state/CatalogHolder.hpp"
#include "state/LanguageState.hpp"
#include "state/LibraryState.hpp"
#include "state/NavigationState.hpp"
#include "state/NetworkState.hpp"
#include "state/PreferencesState.hpp"
#include "state/StatusMessages.hpp"
#include "state/WallpaperState.hpp"

namespace ovra {

class AppState : public QObject {
    Q_OBJECT

public:
    AppState(AppStateEnvironment environment, AppStateServices services, QObject* parent = nullptr);
    ~AppState() override;

    // The visible catalog (catalogChanged() when a new snapshot shows another
    // object) and the language the screens speak (languageChanged()).
    const std::shared_ptr<const ArtworkCatalog>& catalog() const { return catalogs_.catalog(); }
    AppLanguage language() const { return language_.language(); }

    // The parts.
    PreferencesState& preferenceOptions() { return preferences_; }
    const PreferencesState& preferenceOptions() const { return preferences_; }
    const LanguageState& shownLanguage() const { return language_; }
    const NetworkState& network() const { return network_; }
    NavigationState& navigation() { return navigation_; }
    const NavigationState& navigation() const { return navigation_; }
    WallpaperState& wallpaper() { return wallpaper_; }
    const WallpaperState& wallpaper() const { return wallpaper_; }
    CatalogHolder& catalogs() { return catalogs_; }
    const CatalogHolder& catalogs() const { return catalogs_; }
    LibraryState& library() { return library_; }
    const LibraryState& library() const { return library_; }
    StatusMessages& messages() { return messages_; }
    const StatusMessages& messages() const { return messages_; }

    // The services views use directly.
    ArtworkImageProviding* artworkImages() const { return services_.artworkImages.get(); }
    HistoricalSourceImageProviding* historicalImages() const { return services_.historicalImages.get(); }
    LaunchAtLoginServicing* launchAtLogin() const { return services_.launchAtLogin.get(); }
    // For work that may outlive the state on another thread.
    std::shared_ptr<LaunchAtLoginServicing> sharedLaunchAtLogin() const { return services_.launchAtLogin; }
    SavedArtworkCSVExporting* savedArtworkCSVExporter() const { return services_.savedArtworkCSVExporter.get(); }
    WallpaperCoordinating* wallpaperCoordinator() const { return services_.wallpaperCoordinator.get(); }
    const AppStateEnvironment& environment() const { return environment_; }

    // Re-resolves the language from the preference and the system languages.
    void refreshResolvedLanguage();
    // Writes the queued preference changes now (at quit).
    void flushPreferences();

    // The network monitor found no usable path: pictures not kept on disk
    // cannot load now. False while nothing is known.
    bool isOffline() const { return network_.isOffline(); }

signals:
    void catalogChanged();
    // isOffline() changed.
    void offlineChanged();
    void languageChanged();

private:
    void start();
    void setLanguage(AppLanguage language);
    // The snapshot and everything chosen from it follow the sensitive-works option.
    void showsSensitiveArtworksChanged();

    // Declared in the order they are made: each part takes those above it.
    AppStateEnvironment environment_;
    AppStateServices services_;
    PreferencesStore& store_;
    NetworkState network_;
    LanguageState language_;
    PreferencesState preferences_;
    NavigationState navigation_;
    StatusMessages messages_;
    CatalogHolder catalogs_;
    LibraryState library_;
    WallpaperState wallpaper_;
};

}  // namespace ovra
