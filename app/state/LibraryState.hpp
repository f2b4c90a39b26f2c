#pragma once
// The liked artworks, the image cache's upkeep and the export of the likes.
// GUI thread only.

#include <QFuture>
#include <QObject>

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_set>

#include "catalog/AppLanguage.hpp"
#include "services/images/CacheContextSnapshot.hpp"
#include "state/AppStateServices.hpp"
#include "state/CatalogHolder.hpp"
#include "state/NavigationRequests.hpp"
#include "state/PreferencesState.hpp"

namespace ovra {

class LibraryState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isClearingCache READ isClearingCache NOTIFY isClearingCacheChanged)

public:
    // What the library asks of the rest of the state.
    struct Context {
        std::function<AppLanguage()> language;
        // Adds what the wallpaper keeps (current and next artwork) to the
        // cache's context.
        std::function<void(CacheContextSnapshot&)> addWallpaperArtworks;
        // After a like was toggled, stored and recorded.
        std::function<void()> likesChanged;
    };

    LibraryState(const AppStateEnvironment& environment, const AppStateServices& services,
                 PreferencesDatabase& database, const CatalogHolder& catalogs, const PreferencesState& preferences,
                 Context context, QObject* parent = nullptr);
    ~LibraryState() override;

    const std::unordered_set<std::string>& likedArtworkIds() const { return likedArtworkIds_; }
    // The liked artworks of the visible catalog, in catalog order.
    const ArtworkHandles& likedArtworks() const { return likedArtworks_; }
    bool isClearingCache() const { return isClearingCache_; }

    void toggleLike(const std::string& artworkId);
    // The liked artworks again, of the catalog now visible (also once the
    // catalog is loaded).
    void refreshLikedArtworks();

    QFuture<void> clearCache();
    void scheduleCacheMaintenance();
    CacheContextSnapshot cacheContextSnapshot() const;
    SavedArtworkCSVExport makeSavedArtworkCSVExport() const;

signals:
    void likedArtworkIdsChanged();
    void likedArtworksChanged();
    void isClearingCacheChanged();

private:
    ArtworkHandles likedArtworksIn(const ArtworkCatalog& catalog) const;
    void setLikedArtworkIds(std::unordered_set<std::string> ids);
    void setLikedArtworks(ArtworkHandles artworks);
    void setIsClearingCache(bool value);
    void cancelMaintenance();

    const AppStateEnvironment& environment_;
    const AppStateServices& services_;
    PreferencesDatabase& database_;
    const CatalogHolder& catalogs_;
    const PreferencesState& preferences_;
    Context context_;
    std::unordered_set<std::string> likedArtworkIds_;
    ArtworkHandles likedArtworks_;
    bool isClearingCache_ = false;
    std::optional<std::stop_source> cacheMaintenanceTask_;
};

}  // namespace ovra
