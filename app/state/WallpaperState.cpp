/*
 * Chooses artworks for the desktop, applies them and keeps the rotation schedule up to date. The
 * scheduler calls back through hooks: prefetch picks and remembers the next candidate, and rotate
 * later applies that same candidate as long as its key still matches. Every change of picture
 * passes through apply(), which lets one run at a time, records the change in the schedule and
 * turns the outcome into a message. Rotations and the next artwork then ask for a new prefetch.
 * The picks are stored as ids and looked up in the current catalog when they are needed.
 */
#include "state/WallpaperState.hpp"

#include <QPointer>
#include <QPromise>

#include "localization/L10n.hpp"
#include "state/FutureCompletion.hpp"
#include "support/RandomBits.hpp"
#include "wallpaper/RecommendationEngine.hpp"
#include "wallpaper/RotationCandidatePicker.hpp"

namespace ovra {

namespace {

// The type of a stored exception can only be learned by throwing it again. The pointer must not be
// null, so the caller tests for success first.
bool isCancellation(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

WallpaperState::WallpaperState(const AppStateEnvironment& environment, const AppStateServices& services,
                               PreferencesStore& store, const CatalogHolder& catalogs, StatusMessages& messages,
                               Context context, QObject* parent)
    : QObject(parent),
      environment_(environment),
      services_(services),
      store_(store),
      catalogs_(catalogs),
      messages_(messages),
      context_(std::move(context)),
      schedule_(store.loadSchedule()) {}

// The weak pointers in the hooks are cleared only in the QObject destructor, after the members of
// this class are gone. The scheduler is therefore ended here, while everything a hook could read
// still exists.
WallpaperState::~WallpaperState() { stopScheduler(); }

void WallpaperState::startScheduler() {
    const QPointer<WallpaperState> self(this);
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
    // The factory may be missing or return null. The state then works without a scheduler, which
    // is why each use of it is guarded.
    if (services_.rotationSchedulerFactory) scheduler_ = services_.rotationSchedulerFactory(std::move(hooks));
    if (scheduler_) scheduler_->start();
}

void WallpaperState::stopScheduler() { scheduler_.reset(); }

// Changes the schedule in memory and signals it, but does not store it; callers save it
// afterwards.
void WallpaperState::setSchedule(WallpaperSchedule schedule) {
    if (schedule == schedule_) return;
    schedule_ = std::move(schedule);
    emit scheduleChanged();
}

void WallpaperState::setIsApplyingWallpaper(bool value) {
    if (value == isApplyingWallpaper_) return;
    isApplyingWallpaper_ = value;
    emit isApplyingWallpaperChanged();
}

// MARK: - Selection context and memo keys

ArtworkSelectionContext WallpaperState::selectionContext() const {
    return {environment_.dateProvider(), environment_.calendar, environment_.screenProfileProvider()};
}

// Fills in only what can alter the choice in the current mode, because the whole key is compared.
// In likes mode a new like makes the remembered candidate stale, while midnight does not; in
// recommended mode it is the other way round.
RotationCandidateKey WallpaperState::candidateKey(const ArtworkSelectionContext& context) const {
    RotationCandidateKey key;
    key.selectionMode = schedule_.selectionMode;
    key.lastArtworkId = schedule_.lastArtworkId;
    key.screen = context.screen;
    if (schedule_.selectionMode.kind() == SelectionMode::Kind::recommended)
        key.day = context.calendar->startOfDay(context.date);
    if (schedule_.selectionMode.kind() == SelectionMode::Kind::likes) key.likedArtworkIds = context_.likedArtworkIds();
    return key;
}

RotationCandidateKey WallpaperState::currentRotationCandidateKey() const { return candidateKey(selectionContext()); }

void WallpaperState::addArtworksTo(CacheContextSnapshot& snapshot) const {
    snapshot.currentArtworkId = schedule_.lastArtworkId;
    // Only reports a candidate that still fits and never computes one, so taking a snapshot cannot
    // change the next pick.
    if (pendingRotationCandidate_ && pendingRotationCandidate_->key == currentRotationCandidateKey())
        snapshot.nextArtworkId = pendingRotationCandidate_->artworkId;
}

// The candidate key says nothing of the catalog, so a changed catalog has to clear the picks by
// hand. They go before the prefetch, which would otherwise be given the old candidate.
void WallpaperState::forgetPicks() {
    todaysPickMemo_.reset();
    pendingRotationCandidate_.reset();
    if (scheduler_) scheduler_->runPrefetchAction();
}

void WallpaperState::likesChanged() {
    // The remembered candidate needs no reset, since the liked ids are part of its key in this
    // mode.
    if (schedule_.selectionMode.kind() == SelectionMode::Kind::likes && scheduler_) scheduler_->runPrefetchAction();
}

// MARK: - Operations

QFuture<void> WallpaperState::apply(const Artwork& artwork, const UnitRect& crop, WallpaperApplyTrigger trigger) {
    // A second apply during a running one does nothing and returns a finished future, so a
    // finished result does not prove that the picture changed.
    if (isApplyingWallpaper_) return finishedFuture();
    setIsApplyingWallpaper(true);
    messages_.setLastErrorMessage(std::nullopt);
    messages_.clearConfirmation();

    QFuture<void> operation;
    try {
        operation = services_.wallpaperCoordinator->setWallpaper(artwork, crop);
    } catch (...) {
        // An exception thrown by the call itself becomes a failed future, so both kinds of failure
        // end in the one handler below.
        operation = failedFuture<void>(std::current_exception());
    }

    // The caller gets this separate promise, not the operation, so errors end in the message and
    // not in the result. The handler holds a copy of the artwork because the caller's reference
    // may be gone by then.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    whenFinished<void>(operation, this, [this, artwork, trigger, promise](QFuture<void>, std::exception_ptr error) {
        const AppLanguage language = context_.language();
        if (!error) {
            setSchedule(schedule_.recordingChange(artwork.id, environment_.dateProvider()));
            store_.saveSchedule(schedule_);
            services_.usage->record(
                {UsageEventName::wallpaperApplied,
                 UsageEventDetail::make(trigger == WallpaperApplyTrigger::rotation ? "rotation" : "manual")});
            messages_.showConfirmation(
                L10n(language).wallpaperSet(QString::fromStdString(catalog()->title(artwork, language))));
        } else if (isCancellation(error)) {
            // The loads were cancelled under us (a cache clear): a rotation
            // stays silent and is tried again later; the user is told to retry.
            if (trigger == WallpaperApplyTrigger::manual)
                messages_.setLastErrorMessage(L10n(language).wallpaperApplyInterrupted());
        } else {
            messages_.setLastErrorMessage(L10n(language).wallpaperApplyFailed(error));
        }
        // Released before the promise finishes, so that code waiting for the result can start the
        // next apply at once.
        setIsApplyingWallpaper(false);
        promise->finish();
    });
    return result;
}

QFuture<std::optional<WallpaperPresentation>> WallpaperState::presentationFor(const Artwork& artwork) const {
    QFuture<std::optional<WallpaperPresentation>> answer;
    try {
        if (services_.wallpaperCoordinator) answer = services_.wallpaperCoordinator->presentationFor(artwork);
    } catch (...) {}
    // Without a coordinator, or when its call threw, the answer was never set. A finished future
    // holding no value takes its place, so callers need no special case.
    if (answer.isValid()) return answer;
    QPromise<std::optional<WallpaperPresentation>> unknown;
    unknown.start();
    unknown.addResult(std::nullopt);
    unknown.finish();
    return unknown.future();
}

QFuture<void> WallpaperState::applyThenRefresh(const Artwork& artwork, WallpaperApplyTrigger trigger) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    // The steps after the apply run whether it succeeded or not, because its future carries no
    // error. On success the new last artwork is already in the schedule, so the prefetch looks for
    // the one after it.
    whenFinished<void>(apply(artwork, UnitRect::full(), trigger), this,
                       [this, promise](QFuture<void>, std::exception_ptr) {
                           if (scheduler_) scheduler_->runPrefetchAction();
                           if (context_.afterChange) context_.afterChange();
                           promise->finish();
                       });
    return result;
}

// Applies the candidate that was previewed and perhaps prefetched. With none, or during another
// apply, it ends without calling afterChange.
QFuture<void> WallpaperState::rotateNow() {
    if (isApplyingWallpaper_) return finishedFuture();
    const ArtworkHandle candidate = previewNextRotationCandidate();
    if (!candidate) return finishedFuture();
    return applyThenRefresh(*candidate, WallpaperApplyTrigger::rotation);
}

QFuture<void> WallpaperState::showNextArtwork() {
    if (isApplyingWallpaper_) return finishedFuture();
    const ArtworkSelectionContext context = selectionContext();
    const ArtworkHandle preview = previewNextRotationCandidate();
    RandomBits random(*environment_.random);
    const ArtworkHandle next = RotationCandidatePicker::skipCandidate(preview, *catalog(), schedule_, context.date,
                                                                      *context.calendar, context.screen, random);
    if (!next) return finishedFuture();
    // Counts as manual, so an interrupted load is reported to the user, where a rotation would
    // stay silent.
    return applyThenRefresh(*next, WallpaperApplyTrigger::manual);
}

ArtworkHandle WallpaperState::previewNextRotationCandidate() {
    const ArtworkSelectionContext context = selectionContext();
    RotationCandidateKey key = candidateKey(context);
    // The choice draws on random bits, so without the memo two calls could differ and the
    // prefetched picture might not be the one applied. A remembered absence, or an id the catalog
    // no longer finds, is computed again.
    if (pendingRotationCandidate_ && pendingRotationCandidate_->key == key && pendingRotationCandidate_->artworkId) {
        if (ArtworkHandle memo = catalog()->artworkHandle(*pendingRotationCandidate_->artworkId)) return memo;
    }
    // Uses the same context as the key, so a day that ends between the two steps cannot pair a
    // pick with the wrong key.
    ArtworkHandle candidate = computeNextRotationCandidate(context);
    pendingRotationCandidate_ =
        RotationCandidateMemo{std::move(key), candidate ? std::optional<std::string>(candidate->id) : std::nullopt};
    return candidate;
}

ArtworkHandle WallpaperState::computeNextRotationCandidate(const ArtworkSelectionContext& context) {
    RandomBits random(*environment_.random);
    return RotationCandidatePicker::nextCandidate(*catalog(), schedule_, context.date, *context.calendar,
                                                  context.screen, context_.likedArtworkIds(), random);
}

void WallpaperState::prefetchNextRotationCandidate() {
    const ArtworkHandle candidate = previewNextRotationCandidate();
    if (!candidate) return;
    // The candidate is already remembered at this point, so a network that forbids prefetching
    // delays only the download, not the choice.
    if (services_.networkMonitor->allowsAggressivePrefetch())
        services_.wallpaperCoordinator->beginPrefetch(*candidate, ImageLoadPriority::nextRotationWallpaper);
}

ArtworkHandle WallpaperState::todaysPick() {
    const ArtworkSelectionContext context = selectionContext();
    const std::optional<Instant> day = context.calendar->startOfDay(context.date);
    // Times are compared by the start of their day: 09:00 and 23:00 share one pick, and 00:10 the
    // next day gets a new one. Unlike the rotation candidate, a day without a pick is remembered
    // too and answers null until the day or screen changes or the picks are forgotten.
    if (todaysPickMemo_ && todaysPickMemo_->day == day && todaysPickMemo_->screen == context.screen) {
        return todaysPickMemo_->artworkId ? catalog()->artworkHandle(*todaysPickMemo_->artworkId) : nullptr;
    }
    const auto recommendation =
        RecommendationEngine::dailyPick(*catalog(), context.date, *context.calendar, context.screen);
    ArtworkHandle pick = recommendation ? recommendation->artwork : nullptr;
    todaysPickMemo_ = TodaysPickMemo{day, context.screen, pick ? std::optional<std::string>(pick->id) : std::nullopt};
    return pick;
}

ArtworkHandle WallpaperState::currentArtwork() const {
    return schedule_.lastArtworkId ? catalog()->artworkHandle(*schedule_.lastArtworkId) : nullptr;
}

void WallpaperState::updateFrequency(RotationFrequency frequency) {
    if (frequency == schedule_.frequency) return;
    setSchedule(schedule_.withFrequency(frequency));
    store_.saveSchedule(schedule_);
    // Told last, because the scheduler reads the schedule through its hook and must find the new
    // frequency there.
    if (scheduler_) scheduler_->scheduleDidChange();
}

void WallpaperState::updateSelectionMode(const SelectionMode& mode) {
    // There is no early return for the same mode: it is saved and prefetched again, while
    // setSchedule() stays silent if nothing differs.
    setSchedule(schedule_.withSelectionMode(mode));
    store_.saveSchedule(schedule_);
    if (scheduler_) scheduler_->runPrefetchAction();
}

}  // namespace ovra

// Compiled here, apart from the other meta-object code (see AppState.cpp).
#include "moc_WallpaperState.cpp"
