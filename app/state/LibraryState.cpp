/*
 * Holds the liked ids and the liked artworks found for them in the visible catalog, and runs the
 * image cache's clearing and maintenance. The ids are read from the preferences at construction;
 * the artworks stay empty until refreshLikedArtworks() first runs. Maintenance is tied to a stop
 * source, through which a new schedule, a clear or the destructor asks the earlier run to stop.
 */
#include "state/LibraryState.hpp"

#include "catalog/SavedArtworkIDs.hpp"
#include "state/FutureCompletion.hpp"

namespace ovra {

namespace {

// Byte budgets of the automatic cache maintenance.
CachePolicy standardCachePolicy() { return CachePolicy{200'000'000, 300'000'000, 500'000'000, 100'000'000}; }

}  // namespace

LibraryState::LibraryState(const AppStateEnvironment& environment, const AppStateServices& services,
                           PreferencesDatabase& database, const CatalogHolder& catalogs,
                           const PreferencesState& preferences, Context context, QObject* parent)
    : QObject(parent),
      environment_(environment),
      services_(services),
      database_(database),
      catalogs_(catalogs),
      preferences_(preferences),
      context_(std::move(context)),
      likedArtworkIds_(PreferenceDefinitions::likedArtworkIds.read(database)) {}

LibraryState::~LibraryState() { cancelMaintenance(); }

ArtworkHandles LibraryState::likedArtworksIn(const ArtworkCatalog& catalog) const {
    ArtworkHandles handles;
    for (const Artwork* artwork : catalog.artworksMatching(SelectionMode::likes(), likedArtworkIds_))
        handles.push_back(catalog.handle(*artwork));
    return handles;
}

void LibraryState::setLikedArtworkIds(std::unordered_set<std::string> ids) {
    if (ids == likedArtworkIds_) return;
    likedArtworkIds_ = std::move(ids);
    emit likedArtworkIdsChanged();
}

void LibraryState::setLikedArtworks(ArtworkHandles artworks) {
    const bool changed = !sameArtworks(artworks, likedArtworks_);
    // Stored either way: equal lists from a new catalog hold that catalog.
    likedArtworks_ = std::move(artworks);
    if (changed) emit likedArtworksChanged();
}

void LibraryState::refreshLikedArtworks() { setLikedArtworks(likedArtworksIn(*catalogs_.catalog())); }

void LibraryState::setIsClearingCache(bool value) {
    if (value == isClearingCache_) return;
    isClearingCache_ = value;
    emit isClearingCacheChanged();
}

// The ids change first because the list, the stored value and the event are all taken from the set
// after the toggle: an id it now contains is recorded as saved, one it no longer contains as
// unsaved.
void LibraryState::toggleLike(const std::string& artworkId) {
    setLikedArtworkIds(SavedArtworkIDs{likedArtworkIds_}.toggling(artworkId).ids);
    refreshLikedArtworks();
    PreferenceDefinitions::likedArtworkIds.write(database_, likedArtworkIds_);
    services_.usage->record(
        {likedArtworkIds_.contains(artworkId) ? UsageEventName::artworkSaved : UsageEventName::artworkUnsaved,
         std::nullopt});
    if (context_.likesChanged) context_.likesChanged();
}

void LibraryState::cancelMaintenance() {
    if (cacheMaintenanceTask_) {
        // Tokens already handed out share the stop state, so they still see the request once the
        // source is dropped.
        cacheMaintenanceTask_->request_stop();
        cacheMaintenanceTask_.reset();
    }
}

void LibraryState::scheduleCacheMaintenance() {
    // Comes before the preference check, so a call made with the preference off still stops an
    // earlier run.
    cancelMaintenance();
    if (!preferences_.automaticallyClearCache.get()) return;
    cacheMaintenanceTask_.emplace();
    services_.imageCache->performMaintenance(standardCachePolicy(), cacheContextSnapshot(),
                                             cacheMaintenanceTask_->get_token());
}

QFuture<void> LibraryState::clearCache() {
    // A second call during a clear gets a finished future at once and does not wait for that
    // clear.
    if (isClearingCache_) return finishedFuture();
    setIsClearingCache(true);
    cancelMaintenance();
    QFuture<void> operation;
    try {
        operation = services_.imageCache->clearCache();
    } catch (...) {
        // A throw while starting becomes a failed future, so the flag is reset on the same path as
        // after a later failure.
        operation = failedFuture<void>(std::current_exception());
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    whenFinished<void>(operation, this, [this, promise](QFuture<void>, std::exception_ptr) {
        // Reached on success, failure and cancellation alike; the error is not passed on. The flag
        // drops first, so whoever waits on the result finds isClearingCache() false.
        setIsClearingCache(false);
        promise->finish();
    });
    return result;
}

CacheContextSnapshot LibraryState::cacheContextSnapshot() const {
    CacheContextSnapshot snapshot;
    if (context_.addWallpaperArtworks) context_.addWallpaperArtworks(snapshot);
    // Set after the callback, so these ids replace any it put there.
    snapshot.likedArtworkIds = likedArtworkIds_;
    return snapshot;
}

SavedArtworkCSVExport LibraryState::makeSavedArtworkCSVExport() const {
    // The liked artworks belong to the visible catalog, which the export keeps.
    std::vector<const Artwork*> artworks;
    artworks.reserve(likedArtworks_.size());
    for (const ArtworkHandle& artwork : likedArtworks_) artworks.push_back(artwork.get());
    return {std::move(artworks), catalogs_.catalog(), context_.language(), environment_.dateProvider(),
            environment_.calendar};
}

}  // namespace ovra

// Compiled here, apart from the other meta-object code (see AppState.cpp).
#include "moc_LibraryState.cpp"
