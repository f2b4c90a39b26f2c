// The gallery's queries on synthetic catalogs of 30,000 and 100,000 artworks:
// browse results with and without a query, facet counts under a heavy
// filter, one keystroke (a new query's browse results plus the facet counts)
// a search suggestion query that matches nothing, and the one-time builds of
// the facet index and the suggestion index, at 3,000 and 100,000 artworks
// side by side. Every keystroke's query misses the recent-query cache.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/ArtworkFacetIndex.hpp"
#include "catalog/ArtworkSearchSuggestionIndex.hpp"
#include "data/PerArtworkScaling.hpp"
#include "data/SyntheticCatalog.hpp"

namespace {

using ovra::ArtworkCatalog;
using ovra::ArtworkFilter;

const ovra::ScreenProfile kScreen{1.6, 3024};

std::shared_ptr<const ArtworkCatalog> catalogOf(std::size_t count) {
    static std::map<std::size_t, std::shared_ptr<const ArtworkCatalog>> cache;
    auto it = cache.find(count);
    if (it == cache.end()) {
        auto catalog = ovra::bench::syntheticCatalog(count);
        catalog->search("warm up");  // builds the search texts
        it = cache.emplace(count, std::move(catalog)).first;
    }
    return it->second;
}

// Queries as typed, more of them than the search cache keeps, so that every
// iteration misses the cache like a new keystroke does.
const std::vector<std::string>& typedQueries() {
    static const std::vector<std::string> queries = [] {
        std::vector<std::string> out;
        for (const char* word :
             {"gar",     "garden", "port",    "portrait", "riv",   "river",    "even",      "evening", "mad",
              "madonna", "harb",   "harbour", "cafe",     "café",  "boul",     "saint",     "jero",    "young",
              "woman",   "read",   "letter",  "storm",    "sea",   "moun",     "village",   "winter",  "morn",
              "bridge",  "water",  "lil",     "etudes",   "danc",  "forest",   "cath",      "sunset",  "fete",
              "orch",    "mill",   "shep",    "nymph",    "tiger", "van gogh", "garden sea"}) {
            out.emplace_back(word);
        }
        return out;
    }();
    return queries;
}

// Several conditions in most facets: the slow end of what a user sets.
ArtworkFilter heavyFilter() {
    return ArtworkFilter{}
        .toggling(ovra::Movement::baroque)
        .toggling(ovra::Movement::impressionism)
        .toggling(ovra::Movement::romanticism)
        .toggling(ovra::Theme::landscape)
        .toggling(ovra::Theme::figurative)
        .toggling(ovra::Theme::religion)
        .toggling(ovra::ArtworkAttribute::book)
        .toggling(ovra::ArtworkAttribute::ship)
        .toggling(ovra::ArtColor::blue)
        .toggling(ovra::ArtColor::gold)
        .withPeriod(ovra::ArtworkPeriod::nineteenthCentury)
        .withOrientation(ovra::ArtworkOrientation::landscape);
}

void BrowseResultsNoQuery(benchmark::State& state) {
    const auto catalog = catalogOf(static_cast<std::size_t>(state.range(0)));
    const ArtworkFilter filter = ArtworkFilter{}.toggling(ovra::Theme::landscape);
    const ovra::GuideArtworkIDs guides;
    for (auto _ : state) {
        auto results = catalog->gallery().browseResults("", filter, kScreen, 2025001, guides);
        benchmark::DoNotOptimize(results.data());
    }
}

void BrowseResultsWithQuery(benchmark::State& state) {
    const auto catalog = catalogOf(static_cast<std::size_t>(state.range(0)));
    const ArtworkFilter filter = ArtworkFilter{}.toggling(ovra::Theme::landscape);
    const ovra::GuideArtworkIDs guides;
    const auto& queries = typedQueries();
    std::size_t next = 0;
    for (auto _ : state) {
        auto results =
            catalog->gallery().browseResults(queries[next++ % queries.size()], filter, kScreen, 2025001, guides);
        benchmark::DoNotOptimize(results.data());
    }
}

void FacetCountsHeavyFilter(benchmark::State& state) {
    const auto catalog = catalogOf(static_cast<std::size_t>(state.range(0)));
    const ArtworkFilter filter = heavyFilter();
    const ovra::GuideArtworkIDs guides;
    for (auto _ : state) {
        auto counts = catalog->gallery().facetCounts(filter, kScreen, guides);
        benchmark::DoNotOptimize(counts.artists.size());
    }
}

// What one keystroke in the search field costs the gallery.
void KeystrokeBrowsePlusFacets(benchmark::State& state) {
    const auto catalog = catalogOf(static_cast<std::size_t>(state.range(0)));
    const ArtworkFilter filter = heavyFilter();
    const ovra::GuideArtworkIDs guides;
    const auto& queries = typedQueries();
    std::size_t next = 0;
    for (auto _ : state) {
        auto results =
            catalog->gallery().browseResults(queries[next++ % queries.size()], filter, kScreen, std::nullopt, guides);
        auto counts = catalog->gallery().facetCounts(filter, kScreen, guides);
        benchmark::DoNotOptimize(results.data());
        benchmark::DoNotOptimize(counts.artists.size());
    }
}

void SuggestionNoMatch(benchmark::State& state) {
    const auto catalog = catalogOf(static_cast<std::size_t>(state.range(0)));
    const ovra::ArtworkSearchSuggestionIndex index(*catalog, ovra::AppLanguage::japanese);
    for (auto _ : state) {
        auto suggestions = index.suggestions(ovra::bench::syntheticMissingWord);
        benchmark::DoNotOptimize(suggestions.data());
    }
}

// The one-time cost a catalog pays on its first filtered browse or facet count.
void FacetIndexBuild(benchmark::State& state) {
    const auto catalog = catalogOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        ovra::ArtworkFacetIndex index(catalog->artworks(), catalog->artworksById());
        benchmark::DoNotOptimize(&index);
    }
}

// The one-time builds at 3,000 and 100,000 artworks side by side: the cost
// per artwork at each size and their ratio. One build of each size per
// iteration, in turn: a build that followed a build of the same catalog
// would find its records in the caches, which a one-time build never does,
// and the large build in between pushes the small catalog out of them.
void FacetIndexBuildScaling(benchmark::State& state) {
    ovra::bench::perArtworkScaling(
        state, 3000, 100000,
        [](std::size_t count) {
            const auto catalog = catalogOf(count);
            ovra::ArtworkFacetIndex index(catalog->artworks(), catalog->artworksById());
            benchmark::DoNotOptimize(&index);
        },
        1, 1);
}

// The suggestion index built at 3,000 and 100,000 artworks, each once a
// turn, as the facet index above.
void SuggestionIndexBuildScaling(benchmark::State& state) {
    const auto language = state.range(0) == 0 ? ovra::AppLanguage::english : ovra::AppLanguage::japanese;
    ovra::bench::perArtworkScaling(
        state, 3000, 100000,
        [&](std::size_t count) {
            const ovra::ArtworkSearchSuggestionIndex index(*catalogOf(count), language);
            benchmark::DoNotOptimize(&index);
        },
        1, 1);
}

}  // namespace

BENCHMARK(FacetIndexBuildScaling)->Unit(benchmark::kMillisecond);
BENCHMARK(SuggestionIndexBuildScaling)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BrowseResultsNoQuery)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BrowseResultsWithQuery)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FacetCountsHeavyFilter)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(KeystrokeBrowsePlusFacets)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SuggestionNoMatch)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FacetIndexBuild)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
