// Catalog loading and search on synthetic catalogs.
//
// CatalogLoad times decoding both files and building the catalog; in the same
// iteration it times a raw simdjson parse of the same bytes and reports the
// ratio of the two as the counter "vs_raw_parse".

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "catalog/ArtworkCatalog.hpp"
#include "data/SyntheticCatalog.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Files {
    std::string catalog;
    std::string overlay;
};

const Files& files(std::size_t count) {
    static std::map<std::size_t, Files> cache;
    auto it = cache.find(count);
    if (it == cache.end()) {
        it = cache.emplace(count, Files{ovra::bench::syntheticCatalogJson(count), ovra::bench::syntheticOverlayJson(count)})
                 .first;
    }
    return it->second;
}

std::shared_ptr<const ovra::ArtworkCatalog> searchableCatalog() {
    static const auto catalog = [] {
        const Files& f = files(100000);
        auto built = ovra::bench::syntheticCatalogFromJson(f.catalog, f.overlay);
        built->search("warm up");  // builds the search texts
        return built;
    }();
    return catalog;
}

void CatalogLoad(benchmark::State& state) {
    const Files& f = files(static_cast<std::size_t>(state.range(0)));
    simdjson::dom::parser parser;
    double rawSeconds = 0;
    double loadSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        simdjson::dom::element catalogRoot;
        simdjson::dom::parser overlayParser;
        auto e1 = parser.parse(f.catalog).get(catalogRoot);
        simdjson::dom::element overlayRoot;
        auto e2 = overlayParser.parse(f.overlay).get(overlayRoot);
        benchmark::DoNotOptimize(e1);
        benchmark::DoNotOptimize(e2);
        const auto t1 = Clock::now();
        auto catalog = ovra::bench::syntheticCatalogFromJson(f.catalog, f.overlay);
        benchmark::DoNotOptimize(catalog);
        const auto t2 = Clock::now();
        catalog.reset();
        const double load = std::chrono::duration<double>(t2 - t1).count();
        rawSeconds += std::chrono::duration<double>(t1 - t0).count();
        loadSeconds += load;
        state.SetIterationTime(load);
    }
    state.counters["raw_parse_ms"] = rawSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["vs_raw_parse"] = loadSeconds / rawSeconds;
    state.counters["MB"] = static_cast<double>(f.catalog.size() + f.overlay.size()) / 1e6;
}
BENCHMARK(CatalogLoad)->Arg(3000)->Arg(30000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Building the search texts, done once per catalog on its first search.
void SearchTextBuild(benchmark::State& state) {
    const Files& f = files(100000);
    for (auto _ : state) {
        state.PauseTiming();
        auto catalog = ovra::bench::syntheticCatalogFromJson(f.catalog, f.overlay);
        state.ResumeTiming();
        benchmark::DoNotOptimize(catalog->search(ovra::bench::syntheticMissingWord));
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(SearchTextBuild)->Iterations(3)->Unit(benchmark::kMillisecond);

// 40 distinct keys cycle through the cache of 32, so every search computes.
void SearchOneWordMiss(benchmark::State& state) {
    const auto catalog = searchableCatalog();
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = catalog->search(std::string(ovra::bench::syntheticMissingWord) + std::to_string(i++ % 40));
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(SearchOneWordMiss)->Unit(benchmark::kMillisecond);

void SearchOneWordHit(benchmark::State& state) {
    static constexpr std::array<const char*, 40> words{
        "portrait", "landscape", "garden", "river", "evening", "madonna", "still", "life", "flowers", "harbour",
        "cafe", "boulevard", "saint", "jerome", "young", "woman", "reading", "letter", "storm", "sea",
        "mountain", "village", "winter", "morning", "bridge", "water", "lilies", "etudes", "dancers", "forest",
        "cathedral", "sunset", "fete", "pastorale", "orchard", "mill", "shepherd", "nymphs", "tiger", "musee"};
    const auto catalog = searchableCatalog();
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        auto result = catalog->search(words[i++ % words.size()]);
        found += result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["results"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(SearchOneWordHit)->Unit(benchmark::kMillisecond);

void SearchCachedRepeat(benchmark::State& state) {
    const auto catalog = searchableCatalog();
    for (auto _ : state) {
        auto result = catalog->search(ovra::bench::syntheticCommonTitleWord);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(SearchCachedRepeat)->Unit(benchmark::kMicrosecond);

}  // namespace
