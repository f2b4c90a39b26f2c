#include "state/AppState.hpp"

#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

#include "catalog/SavedArtworkIDs.hpp"
#include "localization/L10n.hpp"
#include "state/FutureCompletion.hpp"
#include "support/RandomBits.hpp"
#include "wallpaper/RecommendationEngine.hpp"
#include "wallpaper/RotationCandidatePicker.hpp"

namespace ovra {

namespace {

// Byte budgets of the automatic cache maintenance.
CachePolicy standardCachePolicy()
{
    return CachePolicy{200'000'000, 300'000'000, 500'000'000, 100'000'000};
}

bool sameArtworks(const AppState::ArtworkHandles& a, const AppState::ArtworkHandles& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ArtworkHandle& x, const ArtworkHandle& y) { return x == y || *x == *y; });
}

// The content catalogs, each on its own: one that cannot be read is the empty
// one. The contexts are checked against the artworks of `catalog`.
CatalogSnapshot::ContentCatalogs loadContentCatalogs(const AppStateResources& resources, const ArtworkCatalog& catalog)
{
    const auto loadOr = [](auto loader, auto fallback) {
        try {
            if (auto value = loader()) return value;
        } catch (...) {
        }
        return fallback();
    };
    CatalogSnapshot::ContentCatalogs content;
    content.highlights = loadOr(resources.loadHighlights, &ArtworkHighlightCatalog::empty);
    content.relations = loadOr(resources.loadRelations, &ArtworkRelationCatalog::empty);
    content.contexts = loadOr([&] { return resources.loadContexts(catalog); }, &ArtworkContextCatalog::empty);
    content.attributeGuides = loadOr(resources.loadAttributeGuides, &ArtworkAttributeGuideCatalog::empty);
    return content;
}

// The full catalog read again for a snapshot that released it: one that
// hands out `visible`, the visible catalog the snapshot still holds. When it
// cannot be read, or reads otherwise than before, `visible` stands in for it:
// it is consistent (its own visible catalog) and keeps what the screens show.
std::shared_ptr<const ArtworkCatalog> reloadedFullCatalog(const AppStateResources& resources,
                                                          const std::shared_ptr<const ArtworkCatalog>& visible)
{
    try {
        std::shared_ptr<const ArtworkCatalog> loaded = resources.loadCatalog();
        if (loaded && loaded->adoptVisibleCatalog(visible)) return loaded;
        std::fprintf(stderr, "ovra: the artwork catalog read again differs from the one in use\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ovra: the artwork catalog could not be loaded: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "ovra: the artwork catalog could not be loaded\n");
    }
    return visible;
}

bool isCancellation(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

AppState::AppState(AppStateEnvironment environment, AppStateServices services, QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      services_(std::move(services)),
      store_(*services_.preferencesStore)
{
    start();
}

AppState::~AppState()
{
    *alive_ = false;
    cancelConfirmation();
    cancelMaintenance();
    if (services_.localeObserver) services_.localeObserver->stop();
    if (services_.networkMonitor) services_.networkMonitor->stop();
    scheduler_.reset();
}

void AppState::start()
{
    // 2. The catalog; a failure leaves an empty catalog and a message.
    std::shared_ptr<const ArtworkCatalog> loaded;
    bool catalogFailed = false;
    try {
        loaded = environment_.resources.loadCatalog();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ovra: the artwork catalog could not be loaded: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "ovra: the artwork catalog could not be loaded\n");
    }
    if (!loaded) {
        loaded = ArtworkCatalog::empty();
        catalogFailed = true;
    }

    // 3-5. Preferences, the content catalogs (each on its own) and the
    // catalog the screens see.
    const AppPreferences preferences = store_.loadAppPreferences();
    CatalogSnapshot::ContentCatalogs content = loadContentCatalogs(environment_.resources, *loaded);

    // Every catalog as one snapshot. The gallery indexes of the visible
    // catalog are built on a worker once the language is known (9), so that
    // the first search finds them ready.
    snapshot_ = CatalogSnapshot(loaded, std::move(content), preferences.showsSensitiveArtworks);

    // 6-8. Schedule, target, likes, welcome flag and preferences.
    schedule_ = store_.loadSchedule();
    wallpaperTarget_ = store_.wallpaperTarget();
    if (const auto stored = store_.database().stringArray(PreferenceKey::favorites))
        likedArtworkIds_ = std::unordered_set<std::string>(stored->begin(), stored->end());
    likedArtworks_ = likedArtworksIn(*catalog());
    hasSeenWelcome_ = store_.boolean(PreferenceKey::hasSeenWelcome, false);
    preferences_ = preferences;

    // 9. Language.
    language_ = resolved(preferences_.languagePreference, environment_.preferredLanguages());
    prepareVisibleCatalog();

    // 10. Usage: sharing first, so a launch with sharing off is not recorded.
    services_.usage->setSharingEnabled(preferences_.sharesAnonymousUsageData);
    services_.usage->record({UsageEventName::appLaunched, std::nullopt});

    // 11.
    if (catalogFailed) lastErrorMessage_ = L10n(language_).catalogLoadFailed();

    // 12-13.
    services_.appearance->apply(preferences_.appearancePreference);
    services_.localeObserver->start([self = QPointer<AppState>(this)] {
        if (self) self->refreshResolvedLanguage();
    });

    // 14. The rotation scheduler; every hook holds the state weakly.
    const QPointer<AppState> self(this);
    RotationSchedulerHooks hooks;
    hooks.schedule = [self]() -> std::optional<WallpaperSchedule> {
        if (!self) return std::nullopt;
        return self->schedule_;
    };
    hooks.now = environment_.dateProvider;
    hooks.calendar = environment_.calendar;
    hooks.rotate = [self]() -> QFuture<void> { return self ? self->rotateNow() : finishedFuture(); };
    hooks.prefetch = [self] {
        if (self) self->prefetchNextRotationCandidate();
    };
    if (services_.rotationSchedulerFactory) scheduler_ = services_.rotationSchedulerFactory(std::move(hooks));
    if (scheduler_) scheduler_->start();

    // 15. Network path changes: prefetch first, then the due check.
    services_.networkMonitor->start([self] {
        if (!self || !self->scheduler_) return;
        self->scheduler_->runPrefetchAction();
        self->scheduler_->checkIfDue();
    });

    // 16.
    scheduleCacheMaintenance();
}

// MARK: - Property writes (notify only on a real change)

void AppState::setCatalogSnapshot(CatalogSnapshot snapshot)
{
    const bool changed = snapshot.visibleCatalog() != snapshot_.visibleCatalog();
    snapshot_ = std::move(snapshot);
    if (!changed) return;
    prepareVisibleCatalog();
    emit catalogChanged();
}

void AppState::prepareVisibleCatalog() const
{
    if (galleryIndexesSuspended_) return;
    // The task holds the catalog, so a snapshot replaced meanwhile does not
    // end it under the worker. Every index is built once behind its own
    // once-flag: a GUI call that needs one before the worker is done waits
    // for that one only, and nothing is ever built twice.
    // The search texts and the shown language's suggestions come first, so
    // that a first keystroke waits for those alone; the facet index and the
    // other languages' suggestions follow with nobody waiting on them (a
    // switch of language meanwhile waits for its own only).
    auto work = [catalog = snapshot_.visibleCatalog(), language = language_] {
        try {
            catalog->prepareSearch();
            catalog->gallery().suggestionIndex(language);
            catalog->gallery().prepare();
        } catch (...) {
            // Left unbuilt; the first query builds it and reports the failure.
        }
    };
    runInBackground(std::move(work));
}

void AppState::runInBackground(std::function<void()> work) const
{
    if (environment_.backgroundWork)
        environment_.backgroundWork(std::move(work));
    else
        QThreadPool::globalInstance()->start(std::move(work));
}

void AppState::suspendGalleryIndexes()
{
    galleryIndexesSuspended_ = true;
    // A worker still preparing them holds what it builds until it is done;
    // what it leaves built stays until the next suspension.
    snapshot_.visibleCatalog()->gallery().releaseIndexes();
    if (snapshot_.catalog()) snapshot_.catalog()->gallery().releaseIndexes();
}

void AppState::resumeGalleryIndexes()
{
    if (!galleryIndexesSuspended_) return;
    galleryIndexesSuspended_ = false;
    prepareVisibleCatalog();
}

void AppState::releaseContentCatalogs()
{
    // A fresh place every time: a worker still reading into an earlier one
    // (a resume just before) reads for nobody, and what it read goes with it.
    contentReload_ = std::make_shared<const ContentReload>();
    snapshot_ = snapshot_.withContent({});
}

void AppState::resumeContentCatalogs()
{
    if (!contentReload_) return;
    // Without the full catalog, the worker reads one for the contexts and
    // lets it go; the state reads it again when it needs it.
    runInBackground([reload = contentReload_, resources = environment_.resources, catalog = snapshot_.catalog(),
                     visible = snapshot_.visibleCatalog()] {
        try {
            reload->get([&] {
                const auto full = catalog ? catalog : reloadedFullCatalog(resources, visible);
                return new CatalogSnapshot::ContentCatalogs(loadContentCatalogs(resources, *full));
            });
        } catch (...) {
            // Left unread; the first reader reads them and meets the failure.
        }
    });
}

const CatalogSnapshot& AppState::contentSnapshot() const
{
    if (contentReload_) {
        // Waits for a worker that is reading them, or reads them here.
        const std::shared_ptr<const CatalogSnapshot::ContentCatalogs> content = contentReload_->get([this] {
            // Against a full catalog read for this when it is released, as
            // on the worker: the content needs it only while being read.
            const std::shared_ptr<const ArtworkCatalog> full =
                snapshot_.catalog() ? snapshot_.catalog()
                                    : reloadedFullCatalog(environment_.resources, snapshot_.visibleCatalog());
            return new CatalogSnapshot::ContentCatalogs(loadContentCatalogs(environment_.resources, *full));
        });
        contentReload_.reset();
        snapshot_ = snapshot_.withContent(*content);
    }
    return snapshot_;
}

void AppState::releaseFullCatalog()
{
    // A full catalog that is its own visible catalog is in use anyway.
    snapshot_ = snapshot_.releasingFullCatalog();
}

const CatalogSnapshot& AppState::fullSnapshot() const
{
    if (snapshot_.isFullCatalogReleased()) {
        CatalogSnapshot restored =
            snapshot_.withFullCatalog(reloadedFullCatalog(environment_.resources, snapshot_.visibleCatalog()));
        // Never another visible catalog: reloadedFullCatalog hands out the one held.
        if (restored.visibleCatalog() != snapshot_.visibleCatalog())
            restored = snapshot_.withFullCatalog(snapshot_.visibleCatalog());
        snapshot_ = std::move(restored);
    }
    return snapshot_;
}

void AppState::setSchedule(WallpaperSchedule schedule)
{
    if (schedule == schedule_) return;
    schedule_ = std::move(schedule);
    emit scheduleChanged();
}

void AppState::setLikedArtworkIds(std::unordered_set<std::string> ids)
{
    if (ids == likedArtworkIds_) return;
    likedArtworkIds_ = std::move(ids);
    emit likedArtworkIdsChanged();
}

void AppState::setLikedArtworks(ArtworkHandles artworks)
{
    const bool changed = !sameArtworks(artworks, likedArtworks_);
    // Stored either way: equal lists from a new catalog hold that catalog.
    likedArtworks_ = std::move(artworks);
    if (changed) emit likedArtworksChanged();
}

void AppState::setIsApplyingWallpaper(bool value)
{
    if (value == isApplyingWallpaper_) return;
    isApplyingWallpaper_ = value;
    emit isApplyingWallpaperChanged();
}

void AppState::setLastErrorMessage(std::optional<QString> message)
{
    if (message == lastErrorMessage_) return;
    lastErrorMessage_ = std::move(message);
    emit lastErrorMessageChanged();
}

void AppState::setConfirmationMessage(std::optional<QString> message)
{
    if (message == confirmationMessage_) return;
    confirmationMessage_ = std::move(message);
    emit confirmationMessageChanged();
}

void AppState::setDetailNavigationState(ArtworkDetailNavigationState state, DetailTransition transition)
{
    if (state == detailNavigationState_) return;
    detailNavigationState_ = std::move(state);
    detailTransition_ = transition;
    emit detailNavigationStateChanged();
}

void AppState::setPendingBrowseRequest(std::optional<GalleryBrowseRequest> request)
{
    if (request == pendingBrowseRequest_) return;
    pendingBrowseRequest_ = std::move(request);
    emit pendingBrowseRequestChanged();
}

void AppState::setPendingTimelineArtistID(std::optional<std::string> artistId)
{
    if (artistId == pendingTimelineArtistID_) return;
    pendingTimelineArtistID_ = std::move(artistId);
    emit pendingTimelineArtistIDChanged();
}

void AppState::setPendingGraphArtistID(std::optional<std::string> artistId)
{
    if (artistId == pendingGraphArtistID_) return;
    pendingGraphArtistID_ = std::move(artistId);
    emit pendingGraphArtistIDChanged();
}

void AppState::setPendingArtHistoryViewRequest(std::optional<ArtHistoryViewRequest> request)
{
    if (request == pendingArtHistoryViewRequest_) return;
    pendingArtHistoryViewRequest_ = std::move(request);
    emit pendingArtHistoryViewRequestChanged();
}

void AppState::setLanguage(AppLanguage language)
{
    if (language == language_) return;
    language_ = language;
    emit languageChanged();
}

bool AppState::setPreferences(const AppPreferences& preferences)
{
    if (preferences == preferences_) return false;
    preferences_ = preferences;
    emit preferencesChanged();
    return true;
}

void AppState::setIsClearingCache(bool value)
{
    if (value == isClearingCache_) return;
    isClearingCache_ = value;
    emit isClearingCacheChanged();
}

void AppState::refreshResolvedLanguage()
{
    setLanguage(resolved(preferences_.languagePreference, environment_.preferredLanguages()));
}

void AppState::flushPreferences() { store_.database().flush(); }

// MARK: - Selection context and memo keys

ArtworkSelectionContext AppState::selectionContext() const
{
    return {environment_.dateProvider(), environment_.calendar, environment_.screenProfileProvider()};
}

RotationCandidateKey AppState::candidateKey(const ArtworkSelectionContext& context) const
{
    RotationCandidateKey key;
    key.selectionMode = schedule_.selectionMode;
    key.lastArtworkId = schedule_.lastArtworkId;
    key.screen = context.screen;
    if (schedule_.selectionMode.kind() == SelectionMode::Kind::recommended)
        key.day = context.calendar->startOfDay(context.date);
    if (schedule_.selectionMode.kind() == SelectionMode::Kind::likes) key.likedArtworkIds = likedArtworkIds_;
    return key;
}

RotationCandidateKey AppState::currentRotationCandidateKey() const { return candidateKey(selectionContext()); }

AppState::ArtworkHandles AppState::likedArtworksIn(const ArtworkCatalog& catalog) const
{
    ArtworkHandles handles;
    for (const Artwork* artwork : catalog.artworksMatching(SelectionMode::likes(), likedArtworkIds_))
        handles.push_back(catalog.handle(*artwork));
    return handles;
}

// MARK: - Wallpaper operations

QFuture<void> AppState::apply(const Artwork& artwork, const UnitRect& crop, WallpaperApplyTrigger trigger)
{
    if (isApplyingWallpaper_) return finishedFuture();
    setIsApplyingWallpaper(true);
    setLastErrorMessage(std::nullopt);
    cancelConfirmation();
    setConfirmationMessage(std::nullopt);

    QFuture<void> operation;
    try {
        operation = services_.wallpaperCoordinator->setWallpaper(artwork, crop);
    } catch (...) {
        operation = failedFuture<void>(std::current_exception());
    }

    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    whenFinished<void>(operation, this, [this, artwork, trigger, promise](QFuture<void>, std::exception_ptr error) {
        if (!error) {
            setSchedule(schedule_.recordingChange(artwork.id, environment_.dateProvider()));
            store_.saveSchedule(schedule_);
            services_.usage->record({UsageEventName::wallpaperApplied,
                                     UsageEventDetail::make(trigger == WallpaperApplyTrigger::rotation ? "rotation" : "manual")});
            showConfirmation(L10n(language_).wallpaperSet(QString::fromStdString(catalog()->title(artwork, language_))));
        } else if (isCancellation(error)) {
            // The loads were cancelled under us (a cache clear): a rotation
            // stays silent and is tried again later; the user is told to retry.
            if (trigger == WallpaperApplyTrigger::manual) setLastErrorMessage(L10n(language_).wallpaperApplyInterrupted());
        } else {
            setLastErrorMessage(L10n(language_).wallpaperApplyFailed(error));
        }
        setIsApplyingWallpaper(false);
        promise->finish();
    });
    return result;
}

void AppState::cancelConfirmation()
{
    if (cancelConfirmationTask_) {
        auto cancel = std::move(cancelConfirmationTask_);
        cancelConfirmationTask_ = nullptr;
        cancel();
    }
}

void AppState::showConfirmation(const QString& text)
{
    cancelConfirmation();
    setConfirmationMessage(text);
    const QPointer<AppState> self(this);
    cancelConfirmationTask_ = environment_.delayedCall(std::chrono::milliseconds(3000), [self] {
        if (!self) return;
        self->cancelConfirmationTask_ = nullptr;
        self->setConfirmationMessage(std::nullopt);
    });
}

QFuture<void> AppState::rotateNow()
{
    if (isApplyingWallpaper_) return finishedFuture();
    const ArtworkHandle candidate = previewNextRotationCandidate();
    if (!candidate) return finishedFuture();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    whenFinished<void>(apply(*candidate, UnitRect::full(), WallpaperApplyTrigger::rotation), this,
                       [this, promise](QFuture<void>, std::exception_ptr) {
                           if (scheduler_) scheduler_->runPrefetchAction();
                           scheduleCacheMaintenance();
                           promise->finish();
                       });
    return result;
}

QFuture<void> AppState::showNextArtwork()
{
    if (isApplyingWallpaper_) return finishedFuture();
    const ArtworkSelectionContext context = selectionContext();
    const ArtworkHandle preview = previewNextRotationCandidate();
    RandomBits random(*environment_.random);
    const ArtworkHandle next = RotationCandidatePicker::skipCandidate(preview, *catalog(), schedule_, context.date,
                                                                      *context.calendar, context.screen, random);
    if (!next) return finishedFuture();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    whenFinished<void>(apply(*next, UnitRect::full(), WallpaperApplyTrigger::manual), this,
                       [this, promise](QFuture<void>, std::exception_ptr) {
                           if (scheduler_) scheduler_->runPrefetchAction();
                           scheduleCacheMaintenance();
                           promise->finish();
                       });
    return result;
}

ArtworkHandle AppState::previewNextRotationCandidate()
{
    const ArtworkSelectionContext context = selectionContext();
    RotationCandidateKey key = candidateKey(context);
    if (pendingRotationCandidate_ && pendingRotationCandidate_->key == key && pendingRotationCandidate_->artworkId) {
        if (ArtworkHandle memo = catalog()->artworkHandle(*pendingRotationCandidate_->artworkId)) return memo;
    }
    ArtworkHandle candidate = computeNextRotationCandidate(context);
    pendingRotationCandidate_ =
        RotationCandidateMemo{std::move(key), candidate ? std::optional<std::string>(candidate->id) : std::nullopt};
    return candidate;
}

ArtworkHandle AppState::computeNextRotationCandidate(const ArtworkSelectionContext& context)
{
    RandomBits random(*environment_.random);
    return RotationCandidatePicker::nextCandidate(*catalog(), schedule_, context.date, *context.calendar, context.screen,
                                                  likedArtworkIds_, random);
}

void AppState::prefetchNextRotationCandidate()
{
    const ArtworkHandle candidate = previewNextRotationCandidate();
    if (!candidate) return;
    if (services_.networkMonitor->allowsAggressivePrefetch())
        services_.wallpaperCoordinator->beginPrefetch(*candidate, ImageLoadPriority::nextRotationWallpaper);
}

ArtworkHandle AppState::todaysPick()
{
    const ArtworkSelectionContext context = selectionContext();
    const std::optional<Instant> day = context.calendar->startOfDay(context.date);
    if (todaysPickMemo_ && todaysPickMemo_->day == day && todaysPickMemo_->screen == context.screen) {
        return todaysPickMemo_->artworkId ? catalog()->artworkHandle(*todaysPickMemo_->artworkId) : nullptr;
    }
    const auto recommendation =
        RecommendationEngine::dailyPick(*catalog(), context.date, *context.calendar, context.screen);
    ArtworkHandle pick = recommendation ? recommendation->artwork : nullptr;
    todaysPickMemo_ = TodaysPickMemo{day, context.screen, pick ? std::optional<std::string>(pick->id) : std::nullopt};
    return pick;
}

ArtworkHandle AppState::currentArtwork() const
{
    return schedule_.lastArtworkId ? catalog()->artworkHandle(*schedule_.lastArtworkId) : nullptr;
}

void AppState::updateFrequency(RotationFrequency frequency)
{
    if (frequency == schedule_.frequency) return;
    setSchedule(schedule_.withFrequency(frequency));
    store_.saveSchedule(schedule_);
    if (scheduler_) scheduler_->scheduleDidChange();
}

void AppState::updateSelectionMode(const SelectionMode& mode)
{
    setSchedule(schedule_.withSelectionMode(mode));
    store_.saveSchedule(schedule_);
    if (scheduler_) scheduler_->runPrefetchAction();
}

void AppState::updateWallpaperTarget(WallpaperTarget target)
{
    if (target == wallpaperTarget_) return;
    wallpaperTarget_ = target;
    emit wallpaperTargetChanged();
    store_.database().setString(PreferenceKey::wallpaperTarget, rawValue(target));
}

// MARK: - Preference writers

void AppState::updateLanguagePreference(LanguagePreference value)
{
    AppPreferences next = preferences_;
    next.languagePreference = value;
    if (!setPreferences(next)) return;
    store_.database().setString(PreferenceKey::language, rawValue(value));
    refreshResolvedLanguage();
}

void AppState::updateAppearancePreference(AppearancePreference value)
{
    AppPreferences next = preferences_;
    next.appearancePreference = value;
    if (!setPreferences(next)) return;
    store_.database().setString(PreferenceKey::appearance, rawValue(value));
    services_.appearance->apply(value);
}

void AppState::updateWindowOpacity(double value)
{
    AppPreferences next = preferences_;
    next.windowOpacity = WindowOpacity::clamped(value);
    if (!setPreferences(next)) return;
    store_.database().setDouble(PreferenceKey::windowOpacity, next.windowOpacity.value);
}

void AppState::updateShowMenuBarIcon(bool value)
{
    AppPreferences next = preferences_;
    next.showMenuBarIcon = value;
    if (!setPreferences(next)) return;
    store_.database().setBool(PreferenceKey::showMenuBarIcon, value);
}

void AppState::updateMenuBarTextScale(double value)
{
    AppPreferences next = preferences_;
    next.menuBarTextScale = MenuBarTextScale::clamped(value);
    if (!setPreferences(next)) return;
    store_.database().setDouble(PreferenceKey::menuBarTextScale, next.menuBarTextScale.value);
}

void AppState::updateDailyShuffleGallery(bool value)
{
    AppPreferences next = preferences_;
    next.dailyShuffleGallery = value;
    if (!setPreferences(next)) return;
    store_.database().setBool(PreferenceKey::dailyShuffle, value);
}

void AppState::updateGalleryZoom(GalleryZoom value)
{
    AppPreferences next = preferences_;
    next.galleryZoom = value;
    if (!setPreferences(next)) return;
    store_.database().setInteger(PreferenceKey::galleryZoomColumns, value.columns());
}

void AppState::updateTimelineZoom(ArtHistoryTimelineZoom value)
{
    AppPreferences next = preferences_;
    next.timelineZoom = value;
    if (!setPreferences(next)) return;
    store_.database().setInteger(PreferenceKey::timelineZoomPercentage, value.percentage());
}

void AppState::updateSharesAnonymousUsageData(bool value)
{
    AppPreferences next = preferences_;
    next.sharesAnonymousUsageData = value;
    if (!setPreferences(next)) return;
    store_.database().setBool(PreferenceKey::sharesAnonymousUsageData, value);
    services_.usage->setSharingEnabled(value);
}

void AppState::updateShowsSensitiveArtworks(bool value)
{
    AppPreferences next = preferences_;
    next.showsSensitiveArtworks = value;
    if (!setPreferences(next)) return;
    store_.database().setBool(PreferenceKey::showsSensitiveArtworks, value);

    // The snapshot follows as a whole. Without any sensitive artwork the
    // visible catalog is the bundled object itself, and nothing is notified.
    setCatalogSnapshot(fullSnapshot().showingSensitiveArtworks(value));
    setLikedArtworks(likedArtworksIn(*catalog()));
    setDetailNavigationState(ArtworkDetailNavigationState::empty(), DetailTransition::none());
    todaysPickMemo_.reset();
    pendingRotationCandidate_.reset();
    if (scheduler_) scheduler_->runPrefetchAction();
}

void AppState::updateAutomaticCacheCleanup(bool value)
{
    AppPreferences next = preferences_;
    next.automaticallyClearCache = value;
    if (!setPreferences(next)) return;
    store_.database().setBool(PreferenceKey::automaticallyClearCache, value);
    scheduleCacheMaintenance();
}

// MARK: - Likes, cache, export, welcome

void AppState::toggleLike(const std::string& artworkId)
{
    setLikedArtworkIds(SavedArtworkIDs{likedArtworkIds_}.toggling(artworkId).ids);
    setLikedArtworks(likedArtworksIn(*catalog()));
    std::vector<std::string> stored(likedArtworkIds_.begin(), likedArtworkIds_.end());
    std::sort(stored.begin(), stored.end());
    store_.database().setStringArray(PreferenceKey::favorites, stored);
    services_.usage->record({likedArtworkIds_.contains(artworkId) ? UsageEventName::artworkSaved
                                                                  : UsageEventName::artworkUnsaved,
                             std::nullopt});
    if (schedule_.selectionMode.kind() == SelectionMode::Kind::likes && scheduler_) scheduler_->runPrefetchAction();
}

void AppState::cancelMaintenance()
{
    if (cacheMaintenanceTask_) {
        cacheMaintenanceTask_->request_stop();
        cacheMaintenanceTask_.reset();
    }
}

void AppState::scheduleCacheMaintenance()
{
    cancelMaintenance();
    if (!preferences_.automaticallyClearCache) return;
    cacheMaintenanceTask_.emplace();
    services_.imageCache->performMaintenance(standardCachePolicy(), cacheContextSnapshot(),
                                             cacheMaintenanceTask_->get_token());
}

QFuture<void> AppState::clearCache()
{
    if (isClearingCache_) return finishedFuture();
    setIsClearingCache(true);
    cancelMaintenance();
    QFuture<void> operation;
    try {
        operation = services_.imageCache->clearCache();
    } catch (...) {
        operation = failedFuture<void>(std::current_exception());
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    whenFinished<void>(operation, this, [this, promise](QFuture<void>, std::exception_ptr) {
        setIsClearingCache(false);
        promise->finish();
    });
    return result;
}

CacheContextSnapshot AppState::cacheContextSnapshot() const
{
    CacheContextSnapshot snapshot;
    snapshot.currentArtworkId = schedule_.lastArtworkId;
    if (pendingRotationCandidate_ && pendingRotationCandidate_->key == currentRotationCandidateKey())
        snapshot.nextArtworkId = pendingRotationCandidate_->artworkId;
    snapshot.likedArtworkIds = likedArtworkIds_;
    return snapshot;
}

SavedArtworkCSVExport AppState::makeSavedArtworkCSVExport() const
{
    // The liked artworks belong to the visible catalog, which the export keeps.
    std::vector<const Artwork*> artworks;
    artworks.reserve(likedArtworks_.size());
    for (const ArtworkHandle& artwork : likedArtworks_) artworks.push_back(artwork.get());
    return {std::move(artworks), catalog(), language_, environment_.dateProvider(), environment_.calendar};
}

void AppState::recordWelcomeSeen()
{
    if (hasSeenWelcome_) return;
    hasSeenWelcome_ = true;
    emit hasSeenWelcomeChanged();
    store_.database().setBool(PreferenceKey::hasSeenWelcome, true);
}

// MARK: - Detail navigation

void AppState::showDetail(const Artwork& artwork, const std::vector<Artwork>& artworks)
{
    const DetailTransition transition = isDetailPresented() ? DetailTransition::none() : DetailTransition::spring();
    setDetailNavigationState({artwork, artworks.empty() ? std::vector<Artwork>{artwork} : artworks}, transition);
}

void AppState::showAdjacentDetail(int offset)
{
    const ArtworkDetailNavigationState& current = detailNavigationState_;
    if (!current.selectedArtwork || current.artworks.empty()) return;
    const auto found = std::find_if(current.artworks.begin(), current.artworks.end(),
                                     [&](const Artwork& a) { return a.id == current.selectedArtwork->id; });
    if (found == current.artworks.end()) return;
    const long long position = (found - current.artworks.begin()) + static_cast<long long>(offset);
    if (position < 0 || position >= static_cast<long long>(current.artworks.size())) return;
    setDetailNavigationState({current.artworks[std::size_t(position)], current.artworks}, DetailTransition::none());
}

void AppState::dismissDetail()
{
    if (!isDetailPresented()) return;
    setDetailNavigationState(ArtworkDetailNavigationState::empty(), DetailTransition::easeOut());
}

void AppState::followDetailLink(const BrowseDestination& destination, MainWindowTab fromTab)
{
    std::optional<ArtworkDetailOrigin> origin;
    if (detailNavigationState_.selectedArtwork)
        origin = ArtworkDetailOrigin{fromTab, *detailNavigationState_.selectedArtwork, detailNavigationState_};
    setPendingBrowseRequest(GalleryBrowseRequest{destination, std::move(origin)});
    dismissDetail();
}

void AppState::returnToDetail(const ArtworkDetailNavigationState& state)
{
    setDetailNavigationState(state, DetailTransition::spring());
}

}  // namespace ovra

// Compiled here, apart from the other meta-object code: the catalog names
// an enumeration Theme that another header uses for a class.
#include "moc_AppState.cpp"
