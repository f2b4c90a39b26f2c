// Wallpaper choices on synthetic catalogs of 3,000, 30,000 and 100,000
// artworks: the next rotation candidate per selection mode, "next artwork" in
// the recommended mode, and today's recommendations. The *Scaling runs time
// 3,000 and 100,000 artworks side by side and give the cost per artwork at
// each size and their ratio.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "catalog/ArtworkCatalog.hpp"
#include "data/PerArtworkScaling.hpp"
#include "data/SyntheticCatalog.hpp"
#include "wallpaper/RecommendationEngine.hpp"
#include "wallpaper/RotationCandidatePicker.hpp"
#include "services/locale/TimeZoneCalendar.hpp"

namespace {

using namespace ovra;

// Each size is built on first request and then shared by all benchmarks until the program ends.
// The map has no lock, so call this from one thread only. Where it is called ahead of the timed
// loop, the build stays out of the figures.
std::shared_ptr<const ArtworkCatalog> catalogOf(std::size_t count) {
    static std::map<std::size_t, std::shared_ptr<const ArtworkCatalog>> cache;
    auto it = cache.find(count);
    if (it == cache.end()) it = cache.emplace(count, bench::syntheticCatalog(count)).first;
    return it->second;
}

// A fixed zone keeps the results independent of the machine's own.
const TimeZoneCalendar& calendar() {
    static const TimeZoneCalendar berlin("Europe/Berlin");
    return berlin;
}

// A fixed day, so that runs on different dates do the same work.
Instant today() { return *calendar().instant(2026, 12, 16, 9); }

// Takes the id of the first artwork, so the catalog must not be empty.
WallpaperSchedule scheduleIn(SelectionMode mode, const ArtworkCatalog& catalog) {
    return WallpaperSchedule{RotationFrequency::daily, std::move(mode), today(), catalog.artworks().front().id};
}

void runNextCandidate(benchmark::State& state, SelectionMode mode) {
    const auto catalog = catalogOf(static_cast<std::size_t>(state.range(0)));
    const auto schedule = scheduleIn(std::move(mode), *catalog);
    const ScreenProfile screen = ScreenProfile::defaultProfile();
    // The fixed seed repeats the same draws each time the benchmark function is entered, while the
    // iterations within one run go on along the sequence.
    std::mt19937_64 generator(7);
    RandomBits random(generator);
    for (auto _ : state) {
        const ArtworkHandle chosen =
            RotationCandidatePicker::nextCandidate(*catalog, schedule, today(), calendar(), screen, {}, random);
        // Keeps the compiler from dropping a call whose result is not otherwise used.
        benchmark::DoNotOptimize(chosen);
    }
}

// BENCHMARK registers functions that take just the state, so each mode has a thin wrapper around
// the shared body.
void NextCandidateEntireCatalog(benchmark::State& state) { runNextCandidate(state, SelectionMode::entireCatalog()); }
void NextCandidateMovement(benchmark::State& state) {
    runNextCandidate(state, SelectionMode::forMovement(Movement::impressionism));
}
void NextCandidateRecommended(benchmark::State& state) { runNextCandidate(state, SelectionMode::recommended()); }

void SkipCandidateRecommended(benchmark::State& state) {
    const auto catalog = catalogOf(static_cast<std::size_t>(state.range(0)));
    const auto schedule = scheduleIn(SelectionMode::recommended(), *catalog);
    const ScreenProfile screen = ScreenProfile::defaultProfile();
    std::mt19937_64 generator(7);
    RandomBits random(generator);
    for (auto _ : state) {
        const ArtworkHandle chosen =
            RotationCandidatePicker::skipCandidate(nullptr, *catalog, schedule, today(), calendar(), screen, random);
        benchmark::DoNotOptimize(chosen);
    }
}

void TodaysRecommendations(benchmark::State& state) {
    const auto catalog = catalogOf(static_cast<std::size_t>(state.range(0)));
    const ScreenProfile screen = ScreenProfile::defaultProfile();
    std::size_t count = 0;
    for (auto _ : state) {
        const auto list = RecommendationEngine::recommendations(*catalog, today(), calendar(), screen);
        // Day and catalog stay the same in each iteration, so the last length stands for all. It
        // is reported after the loop, outside the timing.
        count = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["recommendations"] = static_cast<double>(count);
}

// A day on which nothing in the catalog falls gives the curator pick, which
// ranks every wallpaper candidate: the slowest path of the engine.
void CuratorPick(benchmark::State& state) {
    const auto source = catalogOf(static_cast<std::size_t>(state.range(0)));
    // A copy, because the cached catalog is constant and shared with the other benchmarks, which
    // need its dates. Copying and building the new catalog happen before the timed loop.
    std::vector<Artwork> undated = source->artworks();
    for (Artwork& artwork : undated) artwork.preciseCreationDate.reset();
    const auto catalog = ArtworkCatalog::make(std::move(undated), {}, {});
    const ScreenProfile screen = ScreenProfile::defaultProfile();
    for (auto _ : state) {
        const auto list = RecommendationEngine::recommendations(*catalog, today(), calendar(), screen);
        benchmark::DoNotOptimize(list.data());
    }
}

// Every day of a year: on one day a small catalog may have one match and a
// large one hundreds, while over the year both find about as many per
// artwork. "large_ms" is the average day at 100,000 artworks.
void TodaysRecommendationsScaling(benchmark::State& state) {
    const ScreenProfile screen = ScreenProfile::defaultProfile();
    static const std::vector<Instant> days = [] {
        std::vector<Instant> out;
        // Counts on the calendar carrying days past 31 into later months: day 60 of January 2024
        // is 29 February. 2024 is a leap year, hence 366.
        for (int day = 1; day <= 366; ++day) out.push_back(*calendar().instant(2024, 1, day, 9));
        return out;
    }();
    bench::perArtworkScaling(
        state, 3000, 100000,
        [&](std::size_t count) {
            const auto catalog = catalogOf(count);
            for (Instant day : days) {
                const auto list = RecommendationEngine::recommendations(*catalog, day, calendar(), screen);
                benchmark::DoNotOptimize(list.data());
            }
        },
        10, 1);
    // One call of the function above covers all 366 days, so 732 ms becomes 2 ms a day. This must
    // follow perArtworkScaling(), which sets the counter; the other counters still refer to the
    // whole year.
    state.counters["large_ms"] = state.counters["large_ms"] / static_cast<double>(days.size());
}

void NextCandidateScaling(benchmark::State& state, SelectionMode mode) {
    const ScreenProfile screen = ScreenProfile::defaultProfile();
    std::mt19937_64 generator(7);
    RandomBits random(generator);
    bench::perArtworkScaling(
        state, 3000, 100000,
        [&](std::size_t count) {
            const auto catalog = catalogOf(count);
            // The schedule depends on the catalog of the given size, so it is made in here. The
            // mode is copied and not moved, because the function runs many times.
            const auto schedule = scheduleIn(mode, *catalog);
            const ArtworkHandle chosen =
                RotationCandidatePicker::nextCandidate(*catalog, schedule, today(), calendar(), screen, {}, random);
            benchmark::DoNotOptimize(chosen);
        },
        20, 1);
}

}  // namespace

// The scaling runs fix both sizes themselves and take no Arg.
BENCHMARK(TodaysRecommendationsScaling)->Unit(benchmark::kMillisecond);
// The second argument becomes part of the reported name, as in
// NextCandidateScaling/entire_catalog, and the third is passed on as the mode.
BENCHMARK_CAPTURE(NextCandidateScaling, entire_catalog, SelectionMode::entireCatalog())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NextCandidateScaling, movement, SelectionMode::forMovement(Movement::impressionism))
    ->Unit(benchmark::kMillisecond);
// Each Arg is a separate run whose value the body reads with state.range(0), so a benchmark that
// reads it needs at least one.
BENCHMARK(NextCandidateEntireCatalog)->Arg(3000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(NextCandidateMovement)->Arg(3000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(NextCandidateRecommended)->Arg(3000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SkipCandidateRecommended)->Arg(3000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(TodaysRecommendations)->Arg(3000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(CuratorPick)->Arg(3000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
