// Catalog loading and search on synthetic catalogs.
//
// CatalogLoad times decoding both files (catalog and Japanese overlay) and
// building the catalog; in the same iterations it times a raw simdjson parse
// of the same bytes and reports the ratios as "vs_raw_parse" (new parser each
// time) and "vs_warm_parse" (one reused parser).

#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "catalog/ArtworkCatalog.hpp"
#include "data/PerArtworkScaling.hpp"
#include "data/SyntheticCatalog.hpp"
#include "support/OvraCoreResources.hpp"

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
        Files f{ovra::bench::syntheticCatalogJson(count), ovra::bench::syntheticOverlayJson(count)};
        // Like bytes read from a file: no spare capacity, so simdjson copies
        // them into a padded buffer in the raw parse as in the loader.
        f.catalog.shrink_to_fit();
        f.overlay.shrink_to_fit();
        it = cache.emplace(count, std::move(f)).first;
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

double parseSeconds(simdjson::dom::parser& parser, const Files& f) {
    const auto start = Clock::now();
    simdjson::dom::element root;
    auto error = parser.parse(f.catalog).get(root);
    benchmark::DoNotOptimize(error);
    error = parser.parse(f.overlay).get(root);
    benchmark::DoNotOptimize(error);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void CatalogLoad(benchmark::State& state) {
    const Files& f = files(static_cast<std::size_t>(state.range(0)));
    simdjson::dom::parser warmParser;
    parseSeconds(warmParser, f);
    double rawSeconds = 0;
    double warmSeconds = 0;
    double loadSeconds = 0;
    for (auto _ : state) {
        // The reference: a raw DOM parse of both files with a new parser, as
        // a one-time load must do, and with a parser whose buffers are warm.
        {
            simdjson::dom::parser parser;
            rawSeconds += parseSeconds(parser, f);
        }
        warmSeconds += parseSeconds(warmParser, f);

        const auto start = Clock::now();
        auto catalog = ovra::bench::syntheticCatalogFromJson(f.catalog, f.overlay);
        benchmark::DoNotOptimize(catalog);
        const double load = std::chrono::duration<double>(Clock::now() - start).count();
        catalog.reset();
        loadSeconds += load;
        state.SetIterationTime(load);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_parse_ms"] = rawSeconds * 1000.0 / n;
    state.counters["warm_parse_ms"] = warmSeconds * 1000.0 / n;
    state.counters["vs_raw_parse"] = loadSeconds / rawSeconds;
    state.counters["vs_warm_parse"] = loadSeconds / warmSeconds;
    state.counters["MB"] = static_cast<double>(f.catalog.size() + f.overlay.size()) / 1e6;
}
BENCHMARK(CatalogLoad)->Arg(3000)->Arg(30000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A bundle directory holding the catalog file and Japanese overlay of
// `count` artworks, written once per run and removed at exit.
ovra::ResourceBundle bundle(std::size_t count) {
    struct Written {
        std::map<std::size_t, std::filesystem::path> roots;
        ~Written() {
            std::error_code ignored;
            for (const auto& [size, root] : roots) std::filesystem::remove_all(root, ignored);
        }
    };
    static Written written;
    auto it = written.roots.find(count);
    if (it == written.roots.end()) {
        const auto root = std::filesystem::temp_directory_path() /
                          ("ovra-catalog-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count));
        const auto directory = root / ovra::ResourceBundle::directoryName;
        std::filesystem::create_directories(directory);
        const Files& f = files(count);
        std::ofstream(directory / "catalog.json", std::ios::binary) << f.catalog;
        std::ofstream(directory / "catalog.ja.json", std::ios::binary) << f.overlay;
        it = written.roots.emplace(count, root).first;
    }
    return ovra::ResourceBundle(it->second / ovra::ResourceBundle::directoryName);
}

// Loading the catalog as the application does (reading both files of the
// bundle, decoding them and building the catalog) at 3,000 and 100,000
// artworks side by side: the cost per artwork at each size and their ratio.
void CatalogLoadScaling(benchmark::State& state) {
    bundle(3000);
    bundle(100000);
    ovra::bench::perArtworkScaling(
        state, 3000, 100000,
        [](std::size_t count) {
            auto catalog = ovra::ArtworkCatalog::load(bundle(count));
            benchmark::DoNotOptimize(catalog);
        },
        10, 1);
}
BENCHMARK(CatalogLoadScaling)->Unit(benchmark::kMillisecond);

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

// The search texts built at 3,000 and 100,000 artworks side by side: the cost
// per artwork at each size and their ratio. Each build starts from a released
// index, as a catalog's first search does, and each size is built once a
// turn: a build that followed a build of the same catalog would find its
// records in the caches, which a one-time build never does.
void SearchTextBuildScaling(benchmark::State& state) {
    static std::map<std::size_t, std::shared_ptr<const ovra::ArtworkCatalog>> catalogs;
    for (std::size_t count : {std::size_t(3000), std::size_t(100000)}) {
        const Files& f = files(count);
        catalogs[count] = ovra::bench::syntheticCatalogFromJson(f.catalog, f.overlay);
    }
    ovra::bench::perArtworkScaling(
        state, 3000, 100000,
        [](std::size_t count) {
            const auto& catalog = catalogs.at(count);
            catalog->releaseSearch();
            catalog->prepareSearch();
        },
        1, 1);
}
BENCHMARK(SearchTextBuildScaling)->Unit(benchmark::kMillisecond);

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
        "portrait", "landscape", "garden",  "river",     "evening",  "madonna", "still",     "life",
        "flowers",  "harbour",   "cafe",    "boulevard", "saint",    "jerome",  "young",     "woman",
        "reading",  "letter",    "storm",   "sea",       "mountain", "village", "winter",    "morning",
        "bridge",   "water",     "lilies",  "etudes",    "dancers",  "forest",  "cathedral", "sunset",
        "fete",     "pastorale", "orchard", "mill",      "shepherd", "nymphs",  "tiger",     "musee"};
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
