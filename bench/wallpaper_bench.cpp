// Wallpaper choices on synthetic catalogs of 30,000 and 100,000 artworks:
// the next rotation candidate per selection mode, "next artwork" in the
// recommended mode, and today's recommendations.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

#include "catalog/ArtworkCatalog.hpp"
#include "data/SyntheticCatalog.hpp"
#include "wallpaper/RecommendationEngine.hpp"
#include "wallpaper/RotationCandidatePicker.hpp"
#include "services/locale/TimeZoneCalendar.hpp"

namespace {

using namespace ovra;

std::shared_ptr<const ArtworkCatalog> catalogOf(std::size_t count) {
    static std::map<std::size_t, std::shared_ptr<const ArtworkCatalog>> cache;
    auto it = cache.find(count);
    if (it == cache.end()) it = cache.emplace(count, bench::syntheticCatalog(count)).first;
    return it->second;
}

const TimeZoneCalendar& calendar() {
    static const TimeZoneCalendar berlin("Europe/Berlin");
    return berlin;
}

Instant today() { return *calendar().instant(2026, 12, 16, 9); }

WallpaperSchedule scheduleIn(SelectionMode mode, const ArtworkCatalog& catalog) {
    return WallpaperSchedule{RotationFrequency::daily, std::move(mode), today(), catalog.artworks().front().id};
}

void runNextCandidate(benchmark::State& state, SelectionMode mode) {
    const auto catalog = catalogOf(static_cast<std::size_t>(state.range(0)));
    const auto schedule = scheduleIn(std::move(mode), *catalog);
    const ScreenProfile screen = ScreenProfile::defaultProfile();
    std::mt19937_64 generator(7);
    RandomBits random(generator);
    for (auto _ : state) {
        const ArtworkHandle chosen =
            RotationCandidatePicker::nextCandidate(*catalog, schedule, today(), calendar(), screen, {}, random);
        benchmark::DoNotOptimize(chosen);
    }
}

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
        count = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["recommendations"] = static_cast<double>(count);
}

// A day on which nothing in the catalog falls gives the curator pick, which
// ranks every wallpaper candidate: the slowest path of the engine.
void CuratorPick(benchmark::State& state) {
    const auto source = catalogOf(static_cast<std::size_t>(state.range(0)));
    std::vector<Artwork> undated = source->artworks();
    for (Artwork& artwork : undated) artwork.preciseCreationDate.reset();
    const auto catalog = ArtworkCatalog::make(std::move(undated), {}, {});
    const ScreenProfile screen = ScreenProfile::defaultProfile();
    for (auto _ : state) {
        const auto list = RecommendationEngine::recommendations(*catalog, today(), calendar(), screen);
        benchmark::DoNotOptimize(list.data());
    }
}

}  // namespace

BENCHMARK(NextCandidateEntireCatalog)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(NextCandidateMovement)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(NextCandidateRecommended)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SkipCandidateRecommended)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(TodaysRecommendations)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(CuratorPick)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
