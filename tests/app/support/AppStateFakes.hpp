/*
 * Runs the application state without real network, image, timer or wallpaper work, and lets a test
 * steer what each of these answers. World gives one log to every fake, so entries from different
 * services keep their relative order. Its environment() supplies lambdas that read World's fields
 * when called, so a test can change the clock or the languages after the state is built;
 * services() hands out the fakes themselves. Those lambdas hold a plain pointer to World, which
 * must therefore outlive any state made from it. Delayed calls, background work and some futures
 * wait until the test runs or finishes them.
 */
#pragma once
// Fakes of the application state's services and environment, recording
// what is asked of them in one shared call log, and a fixture that builds an
// AppState over a temporary preferences file.

#include <QPromise>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fastimagepipeline/CancellationError.hpp"
#include "state/AppState.hpp"
#include "state/FutureCompletion.hpp"
#include "services/locale/TimeZoneCalendar.hpp"

namespace ovra::fakes {

using CallLog = std::shared_ptr<std::vector<std::string>>;

inline Artwork artwork(std::string id, bool sensitive = false, std::int64_t width = 3000, std::int64_t height = 2000) {
    Artwork a;
    a.id = std::move(id);
    // Built from a.id because id has already been moved from.
    a.title = "Title " + a.id;
    a.artistId = "artist";
    a.displayYear = "1880";
    a.description = "A painting.";
    a.museumId = "museum";
    a.imageWidth = width;
    a.imageHeight = height;
    a.isSensitive = sensitive;
    return a;
}

// Logs every event but keeps only those that arrive while sharing is on. Sharing starts off, so an
// event before setSharingEnabled(true) shows up in the log and not in `recorded`.
class Usage final : public UsageRecording {
public:
    explicit Usage(CallLog log) : log_(std::move(log)) {}
    void record(const UsageEvent& event) override {
        // An event without a detail gives "usage.record app_launched"; a detail follows after one
        // more space.
        log_->push_back("usage.record " + std::string(rawValue(event.name)) +
                        (event.detail ? " " + event.detail->value() : ""));
        if (sharing) recorded.push_back(event);
    }
    void setSharingEnabled(bool enabled) override {
        log_->push_back(std::string("usage.sharing ") + (enabled ? "on" : "off"));
        sharing = enabled;
        // Switching sharing off also drops the events kept so far; the log keeps its entries.
        if (!enabled) recorded.clear();
    }
    QFuture<void> flush() override { return finishedFuture(); }
    bool sharing = false;
    std::vector<UsageEvent> recorded;

private:
    CallLog log_;
};

class Appearance final : public ApplicationAppearanceApplying {
public:
    explicit Appearance(CallLog log) : log_(std::move(log)) {}
    void apply(AppearancePreference preference) override {
        // The entry ends with the preference's raw value, as in "appearance.apply system".
        log_->push_back("appearance.apply " + std::string(rawValue(preference)));
    }

private:
    CallLog log_;
};

class LocaleObserver final : public LocaleChangeObserving {
public:
    explicit LocaleObserver(CallLog log) : log_(std::move(log)) {}
    void start(std::function<void()> action) override {
        log_->push_back("locale.start");
        action_ = std::move(action);
    }
    // Drops the action, so a later fire() does nothing. Stopping leaves no log entry.
    void stop() override { action_ = nullptr; }
    void fire() {
        if (action_) action_();
    }

private:
    CallLog log_;
    std::function<void()> action_;
};

class Network final : public NetworkMonitoring {
public:
    explicit Network(CallLog log) : log_(std::move(log)) {}
    void start(std::function<void()> pathDidChange) override {
        log_->push_back("network.start");
        handler = std::move(pathDidChange);
    }
    void stop() override { handler = nullptr; }
    bool allowsAggressivePrefetch() const override { return allowsPrefetch; }
    std::optional<bool> pathIsSatisfied() const override { return satisfied; }
    // The path changes and the state hears of it.
    void setSatisfied(std::optional<bool> value) {
        // Stored before the handler runs, so a handler that asks pathIsSatisfied() gets the new
        // value.
        satisfied = value;
        if (handler) handler();
    }
    // Changing this field directly tells nobody; only setSatisfied() calls the handler.
    bool allowsPrefetch = true;
    std::optional<bool> satisfied;
    std::function<void()> handler;

private:
    CallLog log_;
};

// setWallpaper answers with the next queued outcome, or leaves the apply
// pending until the test finishes `pending`.
class Coordinator final : public WallpaperCoordinating {
public:
    explicit Coordinator(CallLog log) : log_(std::move(log)) {}
    QFuture<void> setWallpaper(const Artwork& artwork, const UnitRect& crop) override {
        log_->push_back("coordinator.set " + artwork.id);
        lastCrop = crop;
        // Each apply gets a new promise. One still pending from an earlier apply is released here,
        // and Qt cancels the future of a promise destroyed unfinished.
        pending = std::make_shared<QPromise<void>>();
        pending->start();
        // Taken before the promise may be reset below; the future keeps the shared result alive by
        // itself.
        QFuture<void> future = pending->future();
        // The error has to be set before finish(). It is not cleared here, so later applies fail
        // as well until the test resets nextError.
        if (nextError) pending->setException(nextError);
        if (finishAtOnce) {
            pending->finish();
            // With finishAtOnce on, `pending` is null again on return, so a non-null value means
            // an apply was left open.
            pending.reset();
        }
        return future;
    }
    void beginPrefetch(const Artwork& artwork, ImageLoadPriority priority) override {
        log_->push_back("coordinator.prefetch " + artwork.id + " " + std::to_string(priority.rawValue));
    }
    QFuture<std::optional<WallpaperPresentation>> presentationFor(const Artwork&) override {
        pendingPresentation = std::make_shared<QPromise<std::optional<WallpaperPresentation>>>();
        pendingPresentation->start();
        QFuture<std::optional<WallpaperPresentation>> future = pendingPresentation->future();
        // The future was taken first, so the caller gets one that is already finished.
        if (answerPresentationAtOnce) answerPresentation();
        return future;
    }
    // Needs an earlier presentationFor(), as the promise is null until then. It reads
    // `presentation` at this moment, so a test that holds the answer back can still change it
    // after the request.
    void answerPresentation() {
        pendingPresentation->addResult(presentation);
        pendingPresentation->finish();
    }
    // Set to false before the apply to keep its future open and finish it through `pending`.
    bool finishAtOnce = true;
    std::optional<UnitRect> lastCrop;
    // What presentationFor answers: unknown unless a test says otherwise.
    std::optional<WallpaperPresentation> presentation;
    bool answerPresentationAtOnce = true;
    std::shared_ptr<QPromise<std::optional<WallpaperPresentation>>> pendingPresentation;
    std::exception_ptr nextError;
    std::shared_ptr<QPromise<void>> pending;

private:
    CallLog log_;
};

// One object plays three services, and World passes the same instance for each. Image requests
// fail at once with CancellationError and the peeks find nothing, so no test gets a picture from
// it.
class ImageCache final : public ImageCacheManaging,
                         public ArtworkImageProviding,
                         public HistoricalSourceImageProviding {
public:
    explicit ImageCache(CallLog log) : log_(std::move(log)) {}
    QFuture<void> performMaintenance(const CachePolicy&, CacheContextSnapshot context, std::stop_token stop) override {
        log_->push_back("cache.maintenance");
        // The context and the stop token of one maintenance run share an index in the two vectors.
        // Keeping the token lets a test see whether that run was asked to stop.
        snapshots.push_back(context);
        stops.push_back(stop);
        return finishedFuture();
    }
    QFuture<void> clearCache() override {
        log_->push_back("cache.clear");
        // Clearing stays unfinished until the test finishes this promise, which leaves time to
        // look at the state in between.
        clearing = std::make_shared<QPromise<void>>();
        clearing->start();
        return clearing->future();
    }
    QFuture<CachedImage> thumbnail(const Artwork&, ImageLoadPriority, std::function<void()>, std::stop_token) override {
        return failedFuture<CachedImage>(std::make_exception_ptr(CancellationError()));
    }
    QFuture<CachedImage> preview(const Artwork&, ImageLoadPriority, int, std::stop_token) override {
        return failedFuture<CachedImage>(std::make_exception_ptr(CancellationError()));
    }
    QFuture<CachedImage> inspectionImage(const Artwork&, ImageLoadPriority, int, std::stop_token) override {
        return failedFuture<CachedImage>(std::make_exception_ptr(CancellationError()));
    }
    std::optional<QImage> peekMemoryCachedPreview(const std::string&, int) override { return std::nullopt; }
    std::optional<QImage> peekMemoryCachedThumbnail(const std::string&) override { return std::nullopt; }
    std::optional<QImage> peekMemoryCachedImage(const std::string&, const std::string&, int) override {
        return std::nullopt;
    }
    QFuture<std::optional<std::string>> averageColorHex(const std::string&) override {
        return failedFuture<std::optional<std::string>>(std::make_exception_ptr(CancellationError()));
    }
    QFuture<QImage> image(const HistoricalSourceImage&, int, ImageLoadPriority, std::stop_token) override {
        return failedFuture<QImage>(std::make_exception_ptr(CancellationError()));
    }
    std::vector<CacheContextSnapshot> snapshots;
    std::vector<std::stop_token> stops;
    std::shared_ptr<QPromise<void>> clearing;

private:
    CallLog log_;
};

class Scheduler final : public RotationScheduling {
public:
    // Inside the parentheses `hooks` is the parameter, which hides the member of the same name.
    Scheduler(CallLog log, RotationSchedulerHooks hooks) : hooks(std::move(hooks)), log_(std::move(log)) {}
    void start() override { log_->push_back("scheduler.start"); }
    void scheduleDidChange() override { log_->push_back("scheduler.scheduleDidChange"); }
    void checkIfDue() override { log_->push_back("scheduler.checkIfDue"); }
    void runPrefetchAction() override {
        log_->push_back("scheduler.prefetch");
        // Calls straight back into whoever supplied the hooks. An empty prefetch hook would throw
        // std::bad_function_call here.
        hooks.prefetch();
    }
    RotationSchedulerHooks hooks;

private:
    CallLog log_;
};

// Delayed calls that run only when the test says so.
struct ManualDelayedCalls {
    struct Call {
        // Recorded for tests to check; nothing waits for it.
        std::chrono::milliseconds delay;
        std::function<void()> action;
        bool cancelled = false;
    };
    // Shared with the functions made by delayedCall(), so calls scheduled through them show up
    // here and the list lives as long as any of them.
    std::shared_ptr<std::vector<std::shared_ptr<Call>>> calls = std::make_shared<std::vector<std::shared_ptr<Call>>>();

    DelayedCall delayedCall() const {
        return [calls = calls](std::chrono::milliseconds delay, std::function<void()> action) {
            auto call = std::make_shared<Call>(Call{delay, std::move(action)});
            calls->push_back(call);
            // Cancelling marks the call and leaves it in the list, so the indices of the other
            // calls stay the same.
            return std::function<void()>([call] { call->cancelled = true; });
        };
    }
    // Runs the call as its timer would, unless it was cancelled.
    void run(std::size_t index) const {
        // Copies the pointer because the action may schedule another call and make the vector
        // reallocate. A bad index throws, and running the same index twice runs the action twice.
        auto call = calls->at(index);
        if (!call->cancelled) call->action();
    }
};

// Member order matters: the log comes first because the fakes are built from it, and the folder
// comes before the database so that it is removed after World lets go of the database.
struct World {
    CallLog log = std::make_shared<std::vector<std::string>>();
    QTemporaryDir dir;
    std::shared_ptr<PreferencesDatabase> database;
    std::shared_ptr<Usage> usage = std::make_shared<Usage>(log);
    std::shared_ptr<Appearance> appearance = std::make_shared<Appearance>(log);
    std::shared_ptr<LocaleObserver> locale = std::make_shared<LocaleObserver>(log);
    std::shared_ptr<Network> network = std::make_shared<Network>(log);
    std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>(log);
    std::shared_ptr<ImageCache> cache = std::make_shared<ImageCache>(log);
    // Null until the state calls the scheduler factory. The state's side owns the object, so this
    // pointer must not be used after its owner is gone.
    Scheduler* scheduler = nullptr;
    ManualDelayedCalls delayed;
    Instant now = Instant(std::chrono::milliseconds(1741147200000));  // 2025-03-05 04:00 UTC
    ScreenProfile screen = ScreenProfile::defaultProfile();
    std::vector<std::string> languages{"en-US"};
    std::vector<Artwork> artworks;
    std::vector<Artist> artists;
    std::vector<Museum> museums;
    bool catalogMissing = false;
    // Holds the artwork ids of the catalog last given to loadContexts: six for the default
    // artworks, none for an empty catalog.
    std::unordered_set<std::string> contextKnownIds;
    // Work the state handed to a worker thread, not yet run.
    std::vector<std::function<void()>> backgroundWork;

    World() {
        // Makes the artworks "a0" to "a5".
        for (int i = 0; i < 6; ++i) artworks.push_back(artwork("a" + std::to_string(i)));
        database = std::make_shared<PreferencesDatabase>(dir.path() + QStringLiteral("/preferences.json"),
                                                         std::chrono::milliseconds(0));
    }

    AppStateEnvironment environment() {
        AppStateEnvironment e;
        // A fixed zone keeps calendar results independent of the machine running the tests.
        e.calendar = std::make_shared<TimeZoneCalendar>("UTC");
        e.dateProvider = [this] { return now; };
        e.screenProfileProvider = [this] { return screen; };
        e.preferredLanguages = [this] { return languages; };
        // The fixed seed gives the same sequence in each run, and each environment() call starts
        // it afresh.
        e.random = std::make_shared<std::mt19937_64>(7);
        e.delayedCall = delayed.delayedCall();
        e.resources.loadCatalog = [this]() -> std::shared_ptr<const ArtworkCatalog> {
            // Checked when the catalog is loaded, so set catalogMissing before the state is made.
            if (catalogMissing) throw std::runtime_error("resource not found: catalog.json");
            return ArtworkCatalog::make(artworks, artists, museums);
        };
        e.resources.loadHighlights = [] { return ArtworkHighlightCatalog::empty(); };
        // Fails on each call, so a state over this environment has to start without loaded
        // relations. The return type is spelled out because a body that only throws would be
        // deduced as void.
        e.resources.loadRelations = []() -> std::shared_ptr<const ArtworkRelationCatalog> {
            throw std::runtime_error("broken");
        };
        e.resources.loadContexts = [this](const ArtworkCatalog& catalog) {
            // Cleared first, so ids from an earlier load do not mix with those of this catalog.
            contextKnownIds.clear();
            for (const Artwork& artwork : catalog.artworks()) contextKnownIds.insert(artwork.id);
            return ArtworkContextCatalog::empty();
        };
        // Only queues the work; a test has to call the queued functions itself for their effects
        // to appear.
        e.backgroundWork = [this](std::function<void()> work) { backgroundWork.push_back(std::move(work)); };
        e.resources.loadAttributeGuides = [] { return ArtworkAttributeGuideCatalog::empty(); };
        return e;
    }

    AppStateServices services() {
        AppStateServices s;
        // Each call makes a new store over the same database, so a second state sees what the
        // first one saved there.
        s.preferencesStore = std::make_shared<PreferencesStore>(database);
        s.wallpaperCoordinator = coordinator;
        s.artworkImages = cache;
        s.historicalImages = cache;
        s.imageCache = cache;
        s.appearance = appearance;
        s.localeObserver = locale;
        s.networkMonitor = network;
        s.usage = usage;
        s.rotationSchedulerFactory = [this](RotationSchedulerHooks hooks) {
            auto made = std::make_unique<Scheduler>(log, std::move(hooks));
            // The plain pointer is taken before ownership leaves with the return. If several
            // states are made, it points to the scheduler made last.
            scheduler = made.get();
            return made;
        };
        return s;
    }

    std::unique_ptr<AppState> makeState() { return std::make_unique<AppState>(environment(), services()); }

    // Compares whole entries: "usage.record" does not match "usage.record app_launched".
    bool logged(const std::string& entry) const { return std::find(log->begin(), log->end(), entry) != log->end(); }
    std::size_t count(const std::string& entry) const {
        return std::size_t(std::count(log->begin(), log->end(), entry));
    }
};

}  // namespace ovra::fakes
