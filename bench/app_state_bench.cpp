// The application state and its preferences file, each beside its reference
// measured in the same run:
// - a preference change on the GUI thread against one synchronous atomic file
//   commit, and the commits of a 20-step slider drag;
// - reading preferences with 5,000 liked artworks;
// - memo hits of the next rotation candidate and today's pick against a
//   recomputation, on a 5,000-artwork catalog;
// - liking an artwork with 1,000 likes.
#include <QApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "catalog/ArtworkCatalog.hpp"
#include "window/BenchWindow.hpp"
#include "data/SyntheticCatalog.hpp"
#include "services/preferences/PreferencesStore.hpp"
#include "state/AppState.hpp"
#include "state/FutureCompletion.hpp"
#include "wallpaper/RecommendationEngine.hpp"
#include "services/locale/TimeZoneCalendar.hpp"

namespace ovra {
namespace {

// The application on the same platform as the frame benchmarks (a real
// window's X server, or offscreen where OVRA_BENCH_OFFSCREEN=1).
QApplication& application() { return bench::windowApplication("app_state_bench"); }

// Times the setDouble call alone. The write to disk that flush() asks for comes after the loop,
// outside the measured time.
void BM_PreferenceChangeOnTheGuiThread(benchmark::State& state) {
    QTemporaryDir dir;
    PreferencesDatabase db(dir.path() + QStringLiteral("/preferences.json"));
    double value = 0.5;
    for (auto _ : state) {
        db.setDouble(PreferenceKey::windowOpacity, value);
        // The value climbs from 0.5 in steps of 0.001 and starts again once it has reached 1.0,
        // about 500 changes a round. Two calls in a row therefore never store the same number, and
        // each iteration is a real change.
        value = value >= 1.0 ? 0.5 : value + 0.001;
    }
    db.flush();
}
BENCHMARK(BM_PreferenceChangeOnTheGuiThread);

// The reference: writing the file synchronously on every change.
void BM_SynchronousAtomicCommit(benchmark::State& state) {
    QTemporaryDir dir;
    // A ready-made 400-byte payload keeps serialization out of the figure, which covers only
    // opening, writing and committing.
    const QByteArray text(400, 'x');
    for (auto _ : state) {
        // QSaveFile writes to a temporary file and commit() renames it over the target, so from
        // the second iteration on each pass replaces an existing file.
        QSaveFile file(dir.path() + QStringLiteral("/preferences.json"));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        benchmark::DoNotOptimize(file.commit());
    }
}
BENCHMARK(BM_SynchronousAtomicCommit)->Unit(benchmark::kMillisecond);

// Twenty steps 20 ms apart, as a quick drag of the opacity slider.
void BM_SliderDragCommits(benchmark::State& state) {
    // The sleeps are inside the timed loop: 20 steps of 20 ms make at least 400 ms an iteration
    // whatever the database costs. The result to read is the commits counter, not the time.
    for (auto _ : state) {
        QTemporaryDir dir;
        // A new database for each drag, so that the count read below belongs to this drag alone.
        PreferencesDatabase db(dir.path() + QStringLiteral("/preferences.json"));
        for (int step = 0; step < 20; ++step) {
            // Runs from 0.5 at step 0 to 0.975 at step 19, a different value at each step.
            db.setDouble(PreferenceKey::windowOpacity, 0.5 + step * 0.025);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Must come before the count is read, so that a change still waiting to be written is
        // included.
        db.flush();
        // Assigned, not added up: the report shows the last drag's count.
        state.counters["commits"] = double(db.commitCount());
    }
}
BENCHMARK(BM_SliderDragCommits)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LoadPreferencesWith5000Likes(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/preferences.json");
    {
        // The inner block ends this database's life before the loop opens the same path. Nothing
        // here calls flush(), so the loop relies on the likes being in the file once the
        // destructor has run.
        PreferencesDatabase db(path);
        std::vector<std::string> ids;
        for (int i = 0; i < 5000; ++i) ids.push_back("artwork-" + std::to_string(i));
        db.setStringArray(PreferenceKey::favorites, ids);
    }
    for (auto _ : state) {
        // A new database and store in each pass make every read start from the file instead of
        // values an earlier object holds.
        auto db = std::make_shared<PreferencesDatabase>(path);
        PreferencesStore store(db);
        benchmark::DoNotOptimize(store.loadAppPreferences());
        benchmark::DoNotOptimize(db->stringArray(PreferenceKey::favorites));
    }
}
BENCHMARK(BM_LoadPreferencesWith5000Likes)->Unit(benchmark::kMillisecond);

// An application state over a synthetic catalog with inert services.
struct Inert final : UsageRecording,
                     ApplicationAppearanceApplying,
                     LocaleChangeObserving,
                     NetworkMonitoring,
                     WallpaperCoordinating,
                     ImageCacheManaging {
    void record(const UsageEvent&) override {}
    void setSharingEnabled(bool) override {}
    // The futures in this struct are already finished, so nothing that waits on one holds up a
    // measured call.
    QFuture<void> flush() override { return finishedFuture(); }
    void apply(AppearancePreference) override {}
    // Drops the callback, so no locale change reaches the state during a run.
    void start(std::function<void()>) override {}
    void stop() override {}
    bool allowsAggressivePrefetch() const override { return false; }
    QFuture<void> setWallpaper(const Artwork&, const UnitRect&) override { return finishedFuture(); }
    void beginPrefetch(const Artwork&, ImageLoadPriority) override {}
    QFuture<void> performMaintenance(const CachePolicy&, CacheContextSnapshot, std::stop_token) override {
        return finishedFuture();
    }
    QFuture<void> clearCache() override { return finishedFuture(); }
};

// Member order matters: state is destroyed first, while the catalog and the preferences folder
// still exist. The loadCatalog closure keeps `this`, so a fixture must stay where it was built.
struct StateFixture {
    QTemporaryDir dir;
    std::shared_ptr<const ArtworkCatalog> catalog = bench::syntheticCatalog(5000);
    std::unique_ptr<AppState> state;

    // The mode and the likes go into the database before AppState is built on it, so the state
    // starts with them. `likes` indexes the catalog and must not exceed its 5,000 artworks.
    explicit StateFixture(const char* mode, int likes = 0) {
        application();
        auto db = std::make_shared<PreferencesDatabase>(dir.path() + QStringLiteral("/preferences.json"));
        db->setString(PreferenceKey::wallpaperSelectionMode, mode);
        std::vector<std::string> liked;
        for (int i = 0; i < likes; ++i) liked.push_back(catalog->artworks()[std::size_t(i)].id);
        db->setStringArray(PreferenceKey::favorites, liked);
        AppStateEnvironment e;
        e.calendar = std::make_shared<TimeZoneCalendar>("UTC");
        // A clock that stands still, so the day cannot change in mid-run. The benchmarks below
        // pass the same instant when they recompute.
        e.dateProvider = [] { return Instant(std::chrono::milliseconds(1741147200000)); };
        e.screenProfileProvider = [] { return ScreenProfile::defaultProfile(); };
        e.preferredLanguages = [] { return std::vector<std::string>{"en"}; };
        e.random = std::make_shared<std::mt19937_64>(1);
        // Delayed calls are dropped, and the function handed back does nothing.
        e.delayedCall = [](std::chrono::milliseconds, std::function<void()>) { return std::function<void()>([] {}); };
        // No index building beside the measured calls.
        e.backgroundWork = [](std::function<void()>) {};
        e.resources.loadCatalog = [this] { return catalog; };
        e.resources.loadHighlights = [] { return ArtworkHighlightCatalog::empty(); };
        e.resources.loadRelations = [] { return ArtworkRelationCatalog::empty(); };
        e.resources.loadContexts = [](const ArtworkCatalog&) { return ArtworkContextCatalog::empty(); };
        e.resources.loadAttributeGuides = [] { return ArtworkAttributeGuideCatalog::empty(); };
        auto inert = std::make_shared<Inert>();
        AppStateServices s;
        s.preferencesStore = std::make_shared<PreferencesStore>(db);
        s.wallpaperCoordinator = inert;
        s.imageCache = inert;
        s.appearance = inert;
        s.localeObserver = inert;
        s.networkMonitor = inert;
        s.usage = inert;
        state = std::make_unique<AppState>(e, s);
    }
};

void BM_NextCandidate(benchmark::State& state, bool memo) {
    StateFixture fixture("entireCatalog");
    // Same instant, time zone and screen profile as the fixture's environment, so the
    // recomputation works from the same inputs as the memo.
    ArtworkSelectionContext context{Instant(std::chrono::milliseconds(1741147200000)),
                                    std::make_shared<TimeZoneCalendar>("UTC"), ScreenProfile::defaultProfile()};
    // Fills the memo before timing starts; otherwise the first memo_hit iteration would time a
    // computation.
    fixture.state->wallpaper().previewNextRotationCandidate();
    for (auto _ : state) {
        benchmark::DoNotOptimize(memo ? fixture.state->wallpaper().previewNextRotationCandidate()
                                      : fixture.state->wallpaper().computeNextRotationCandidate(context));
    }
}
BENCHMARK_CAPTURE(BM_NextCandidate, memo_hit, true);
// Reported in microseconds, while memo_hit keeps the default nanoseconds: convert before comparing
// the two rows.
BENCHMARK_CAPTURE(BM_NextCandidate, recomputation, false)->Unit(benchmark::kMicrosecond);

void BM_TodaysPick(benchmark::State& state, bool memo) {
    StateFixture fixture("recommended");
    const auto calendar = std::make_shared<TimeZoneCalendar>("UTC");
    fixture.state->wallpaper().todaysPick();
    for (auto _ : state) {
        if (memo) {
            benchmark::DoNotOptimize(fixture.state->wallpaper().todaysPick());
        } else {
            // Calls the engine directly with the fixture's catalog, instant and screen, so no memo
            // in the state can answer.
            benchmark::DoNotOptimize(RecommendationEngine::dailyPick(*fixture.state->catalog(),
                                                                     Instant(std::chrono::milliseconds(1741147200000)),
                                                                     *calendar, ScreenProfile::defaultProfile()));
        }
    }
}
BENCHMARK_CAPTURE(BM_TodaysPick, memo_hit, true);
BENCHMARK_CAPTURE(BM_TodaysPick, recomputation, false)->Unit(benchmark::kMicrosecond);

void BM_ToggleLikeWith1000Likes(benchmark::State& state) {
    StateFixture fixture("entireCatalog", 1000);
    // Artwork 4000 is outside the likes set up by the fixture (0 to 999), so the first toggle adds
    // a like and the next removes it. The list alternates between 1,001 and 1,000 entries, and the
    // figure averages both directions.
    const std::string id = fixture.catalog->artworks()[4000].id;
    for (auto _ : state) fixture.state->library().toggleLike(id);
}
BENCHMARK(BM_ToggleLikeWith1000Likes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ovra
