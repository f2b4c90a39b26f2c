#pragma once
// The one shared, observable state of the running application. Screens read
// its properties (each notifies only on a real change; the catalog by
// identity) and change anything only through its operations. It owns one
// catalog snapshot (replaced as a whole, never changed in part), the preferences, the wallpaper schedule, the liked artworks, the
// navigation requests between screens and every service behind its interface.
// GUI thread only.

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_set>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/ArtworkHandle.hpp"
#include "catalog/RebuildableIndex.hpp"
#include "content/CatalogSnapshot.hpp"
#include "services/images/CacheContextSnapshot.hpp"
#include "state/AppStateEnvironment.hpp"
#include "state/AppStateServices.hpp"
#include "state/NavigationRequests.hpp"
#include "wallpaper/UnitRect.hpp"
#include "wallpaper/WallpaperSchedule.hpp"
#include "wallpaper/WallpaperTarget.hpp"

namespace ovra {

enum class WallpaperApplyTrigger { manual, rotation };

// The moment, calendar and screen a choice of artwork is made for.
struct ArtworkSelectionContext {
    Instant date;
    std::shared_ptr<const Calendar> calendar;
    ScreenProfile screen;
};

// The situation a memoised next rotation candidate was computed for.
struct RotationCandidateKey {
    SelectionMode selectionMode;
    std::optional<std::string> lastArtworkId;
    ScreenProfile screen;
    std::optional<Instant> day;                       // recommended mode only
    std::unordered_set<std::string> likedArtworkIds;  // likes mode only
    bool operator==(const RotationCandidateKey&) const = default;
};

class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasSeenWelcome READ hasSeenWelcome NOTIFY hasSeenWelcomeChanged)
    Q_PROPERTY(bool isApplyingWallpaper READ isApplyingWallpaper NOTIFY isApplyingWallpaperChanged)
    Q_PROPERTY(bool isClearingCache READ isClearingCache NOTIFY isClearingCacheChanged)
    Q_PROPERTY(bool isDetailPresented READ isDetailPresented NOTIFY detailNavigationStateChanged)

public:
    // Artworks kept across calls: each handle keeps its catalog alive, so a
    // list stays readable after the snapshot is replaced.
    using ArtworkHandles = std::vector<ArtworkHandle>;

    AppState(AppStateEnvironment environment, AppStateServices services, QObject* parent = nullptr);
    ~AppState() override;

    // Observed properties.
    // Every catalog at once; catalogChanged() tells when the visible catalog
    // of a new snapshot is another object.
    const CatalogSnapshot& catalogSnapshot() const
    {
        contentSnapshot();
        return fullSnapshot();
    }
    // The visible catalog: what galleries, search, rotation and
    // recommendations work on.
    const std::shared_ptr<const ArtworkCatalog>& catalog() const { return snapshot_.visibleCatalog(); }
    // The catalog as loaded, sensitive artworks included; read again first
    // when it was released (see releaseFullCatalog).
    const std::shared_ptr<const ArtworkCatalog>& bundledCatalog() const { return fullSnapshot().catalog(); }
    const WallpaperSchedule& schedule() const { return schedule_; }
    WallpaperTarget wallpaperTarget() const { return wallpaperTarget_; }
    const std::unordered_set<std::string>& likedArtworkIds() const { return likedArtworkIds_; }
    // The liked artworks of the visible catalog, in catalog order.
    const ArtworkHandles& likedArtworks() const { return likedArtworks_; }
    bool hasSeenWelcome() const { return hasSeenWelcome_; }
    bool isApplyingWallpaper() const { return isApplyingWallpaper_; }
    const std::optional<QString>& lastErrorMessage() const { return lastErrorMessage_; }
    const std::optional<QString>& confirmationMessage() const { return confirmationMessage_; }
    // The curated content. While it is released (see releaseContentCatalogs)
    // the first of these calls reads it again, or waits for the worker that
    // is reading it.
    const std::shared_ptr<const ArtworkHighlightCatalog>& artworkHighlights() const
    {
        return contentSnapshot().content().highlights;
    }
    const std::shared_ptr<const ArtworkRelationCatalog>& artworkRelations() const
    {
        return contentSnapshot().content().relations;
    }
    const std::shared_ptr<const ArtworkContextCatalog>& artworkContexts() const
    {
        return contentSnapshot().content().contexts;
    }
    const std::shared_ptr<const ArtworkAttributeGuideCatalog>& attributeGuides() const
    {
        return contentSnapshot().content().attributeGuides;
    }
    const ArtworkDetailNavigationState& detailNavigationState() const { return detailNavigationState_; }
    // The animation of the last change of the detail state.
    const DetailTransition& detailTransition() const { return detailTransition_; }
    bool isDetailPresented() const { return detailNavigationState_.selectedArtwork.has_value(); }
    const std::optional<GalleryBrowseRequest>& pendingBrowseRequest() const { return pendingBrowseRequest_; }
    const std::optional<std::string>& pendingTimelineArtistID() const { return pendingTimelineArtistID_; }
    const std::optional<std::string>& pendingGraphArtistID() const { return pendingGraphArtistID_; }
    const std::optional<ArtHistoryViewRequest>& pendingArtHistoryViewRequest() const
    {
        return pendingArtHistoryViewRequest_;
    }
    AppLanguage language() const { return language_; }
    const AppPreferences& preferences() const { return preferences_; }
    bool isClearingCache() const { return isClearingCache_; }

    // The five services views use directly.
    ArtworkImageProviding* artworkImages() const { return services_.artworkImages.get(); }
    HistoricalSourceImageProviding* historicalImages() const { return services_.historicalImages.get(); }
    LaunchAtLoginServicing* launchAtLogin() const { return services_.launchAtLogin.get(); }
    // For work that may outlive the state on another thread.
    std::shared_ptr<LaunchAtLoginServicing> sharedLaunchAtLogin() const { return services_.launchAtLogin; }
    SavedArtworkCSVExporting* savedArtworkCSVExporter() const { return services_.savedArtworkCSVExporter.get(); }
    WallpaperCoordinating* wallpaperCoordinator() const { return services_.wallpaperCoordinator.get(); }
    const AppStateEnvironment& environment() const { return environment_; }

    // Written directly by the screens that send and take the requests.
    void setPendingBrowseRequest(std::optional<GalleryBrowseRequest> request);
    void setPendingTimelineArtistID(std::optional<std::string> artistId);
    void setPendingGraphArtistID(std::optional<std::string> artistId);
    void setPendingArtHistoryViewRequest(std::optional<ArtHistoryViewRequest> request);
    // The storage settings pane clears it before an export and sets it on failure.
    void setLastErrorMessage(std::optional<QString> message);

    // Wallpaper operations.
    QFuture<void> rotateNow();
    QFuture<void> showNextArtwork();
    // Never fails: a failure ends in lastErrorMessage.
    QFuture<void> apply(const Artwork& artwork, const UnitRect& crop, WallpaperApplyTrigger trigger);
    void showConfirmation(const QString& text);
    // Artworks of the visible catalog; null when there is none.
    ArtworkHandle previewNextRotationCandidate();
    ArtworkHandle computeNextRotationCandidate(const ArtworkSelectionContext& context);
    void prefetchNextRotationCandidate();
    ArtworkHandle todaysPick();
    ArtworkHandle currentArtwork() const;
    void updateFrequency(RotationFrequency frequency);
    void updateSelectionMode(const SelectionMode& mode);
    void updateWallpaperTarget(WallpaperTarget target);

    // Preference writers: change, write, then carry out the side effect.
    void updateLanguagePreference(LanguagePreference value);
    void updateAppearancePreference(AppearancePreference value);
    void updateWindowOpacity(double value);
    void updateShowMenuBarIcon(bool value);
    void updateMenuBarTextScale(double value);
    void updateDailyShuffleGallery(bool value);
    void updateGalleryZoom(GalleryZoom value);
    void updateTimelineZoom(ArtHistoryTimelineZoom value);
    void updateSharesAnonymousUsageData(bool value);
    void updateShowsSensitiveArtworks(bool value);
    void updateAutomaticCacheCleanup(bool value);

    void toggleLike(const std::string& artworkId);
    QFuture<void> clearCache();
    void scheduleCacheMaintenance();
    CacheContextSnapshot cacheContextSnapshot() const;
    SavedArtworkCSVExport makeSavedArtworkCSVExport() const;
    void recordWelcomeSeen();

    // Detail navigation.
    void showDetail(const Artwork& artwork, const std::vector<Artwork>& artworks);
    void showAdjacentDetail(int offset);
    void dismissDetail();
    void followDetailLink(const BrowseDestination& destination, MainWindowTab fromTab);
    void returnToDetail(const ArtworkDetailNavigationState& state);

    // Re-resolves the language from the preference and the system languages.
    void refreshResolvedLanguage();

    // Writes the queued preference changes now (at quit).
    void flushPreferences();

    // While no window shows the gallery, the indexes its search, filters and
    // suggestions build from the catalog are let go (also for a catalog that
    // arrives meanwhile); resuming builds them again on a worker thread.
    void suspendGalleryIndexes();
    void resumeGalleryIndexes();
    bool areGalleryIndexesSuspended() const { return galleryIndexesSuspended_; }

    // While no window shows them, the curated content catalogs (contexts,
    // highlights, relations, attribute guides) are let go. Whoever reads
    // them next gets them read again from the resources, the same content;
    // resuming reads them again on a worker thread ahead of that reader.
    void releaseContentCatalogs();
    void resumeContentCatalogs();
    bool areContentCatalogsReleased() const { return contentReload_ != nullptr; }

    // While no window shows anything, the full catalog is let go when it is
    // not the visible catalog itself (sensitive artworks hidden, and there
    // are some). Whoever needs it next (bundledCatalog, catalogSnapshot, the
    // sensitive-works toggle, the content read again) gets it read again
    // from the resources, handing out the very visible catalog still held.
    void releaseFullCatalog();
    bool isFullCatalogReleased() const { return snapshot_.isFullCatalogReleased(); }

    RotationCandidateKey currentRotationCandidateKey() const;
    RotationScheduling* scheduler() const { return scheduler_.get(); }

signals:
    void catalogChanged();
    void scheduleChanged();
    void wallpaperTargetChanged();
    void likedArtworkIdsChanged();
    void likedArtworksChanged();
    void hasSeenWelcomeChanged();
    void isApplyingWallpaperChanged();
    void lastErrorMessageChanged();
    void confirmationMessageChanged();
    void detailNavigationStateChanged();
    void pendingBrowseRequestChanged();
    void pendingTimelineArtistIDChanged();
    void pendingGraphArtistIDChanged();
    void pendingArtHistoryViewRequestChanged();
    void languageChanged();
    void preferencesChanged();
    void isClearingCacheChanged();

private:
    struct RotationCandidateMemo {
        RotationCandidateKey key;
        std::optional<std::string> artworkId;
    };
    struct TodaysPickMemo {
        std::optional<Instant> day;
        ScreenProfile screen;
        std::optional<std::string> artworkId;
    };

    void start();
    ArtworkSelectionContext selectionContext() const;
    RotationCandidateKey candidateKey(const ArtworkSelectionContext& context) const;
    ArtworkHandles likedArtworksIn(const ArtworkCatalog& catalog) const;
    // Builds the gallery's indexes of the visible catalog on a worker thread.
    void prepareVisibleCatalog() const;
    void runInBackground(std::function<void()> work) const;
    // The snapshot with its content catalogs in place, read again first when
    // they were released.
    const CatalogSnapshot& contentSnapshot() const;
    // The snapshot with its full catalog in place, read again first when it
    // was released.
    const CatalogSnapshot& fullSnapshot() const;

    void setCatalogSnapshot(CatalogSnapshot snapshot);
    void setSchedule(WallpaperSchedule schedule);
    void setLikedArtworkIds(std::unordered_set<std::string> ids);
    void setLikedArtworks(ArtworkHandles artworks);
    void setIsApplyingWallpaper(bool value);
    void setConfirmationMessage(std::optional<QString> message);
    void setDetailNavigationState(ArtworkDetailNavigationState state, DetailTransition transition);
    void setLanguage(AppLanguage language);
    bool setPreferences(const AppPreferences& preferences);
    void setIsClearingCache(bool value);
    void cancelConfirmation();
    void cancelMaintenance();

    AppStateEnvironment environment_;
    AppStateServices services_;
    PreferencesStore& store_;

    // Its content catalogs are empty and its full catalog null while
    // released; contentSnapshot() and fullSnapshot() put them back, hence
    // mutable.
    mutable CatalogSnapshot snapshot_;
    // While the content catalogs are released: where they are read again,
    // by a worker after resumeContentCatalogs() or by their next reader,
    // whichever comes first (the other waits for it).
    using ContentReload = RebuildableIndex<CatalogSnapshot::ContentCatalogs>;
    mutable std::shared_ptr<const ContentReload> contentReload_;
    WallpaperSchedule schedule_;
    WallpaperTarget wallpaperTarget_ = WallpaperTarget::allDesktops;
    std::unordered_set<std::string> likedArtworkIds_;
    ArtworkHandles likedArtworks_;
    bool hasSeenWelcome_ = false;
    bool isApplyingWallpaper_ = false;
    std::optional<QString> lastErrorMessage_;
    std::optional<QString> confirmationMessage_;
    std::function<void()> cancelConfirmationTask_;
    ArtworkDetailNavigationState detailNavigationState_;
    DetailTransition detailTransition_;
    std::optional<GalleryBrowseRequest> pendingBrowseRequest_;
    std::optional<std::string> pendingTimelineArtistID_;
    std::optional<std::string> pendingGraphArtistID_;
    std::optional<ArtHistoryViewRequest> pendingArtHistoryViewRequest_;
    AppLanguage language_ = AppLanguage::english;
    AppPreferences preferences_;
    bool isClearingCache_ = false;
    bool galleryIndexesSuspended_ = false;

    std::unique_ptr<RotationScheduling> scheduler_;
    std::optional<RotationCandidateMemo> pendingRotationCandidate_;
    std::optional<TodaysPickMemo> todaysPickMemo_;
    std::optional<std::stop_source> cacheMaintenanceTask_;
    // Shared with the callbacks handed out, which do nothing once it is false.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ovra
