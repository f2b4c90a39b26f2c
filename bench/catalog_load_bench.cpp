// Loading a catalog from its bundle files, and the indexes built after load,
// at 30,000 and 100,000 artworks.
//
// CatalogLoadFromBundle reads "catalog.json" and "catalog.ja.json" from a
// bundle directory written once per size and builds the catalog, as the
// application does at start. Besides the time it reports "peak_MB": the
// largest amount of memory allocated through operator new at any moment of
// one load, above what was allocated before it began; run one size alone
// under /usr/bin/time -v to see the process's peak resident memory.
//
// ContentCatalogsLoadBundled reads the bundled content catalogs (highlights,
// relations, contexts checked against the bundled catalog, attribute guides),
// as the application does again when its window comes back after they were
// let go while it idled.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/ArtworkSearchSuggestionIndex.hpp"
#include "content/ArtworkAttributeGuideCatalog.hpp"
#include "content/ArtworkContextCatalog.hpp"
#include "content/ArtworkHighlightCatalog.hpp"
#include "content/ArtworkRelationCatalog.hpp"
#include "data/SyntheticCatalog.hpp"
#include "support/OvraCoreResources.hpp"

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void noteAllocation(void* pointer) {
    const std::size_t now = liveBytes.fetch_add(malloc_usable_size(pointer)) + malloc_usable_size(pointer);
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {}
}

void* allocate(std::size_t size, std::size_t alignment = 0) {
    void* pointer = alignment > alignof(std::max_align_t)
                        ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                        : std::malloc(size ? size : 1);
    if (pointer) noteAllocation(pointer);
    return pointer;
}

void release(void* pointer) {
    if (!pointer) return;
    liveBytes.fetch_sub(malloc_usable_size(pointer));
    std::free(pointer);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = allocate(size, static_cast<std::size_t>(alignment))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = allocate(size, static_cast<std::size_t>(alignment))) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }

namespace {

// A bundle directory holding the synthetic catalog and overlay of `count`
// artworks, written on first use.
const ovra::ResourceBundle& bundle(std::size_t count) {
    static std::map<std::size_t, ovra::ResourceBundle> bundles;
    auto it = bundles.find(count);
    if (it == bundles.end()) {
        const auto directory = std::filesystem::temp_directory_path() / ("ovra-bench-" + std::to_string(count)) /
                               ovra::ResourceBundle::directoryName;
        // The data is the same for every run: files left by an earlier run
        // are kept, so that a run's peak memory is the loader's.
        std::filesystem::create_directories(directory);
        if (!std::filesystem::exists(directory / "catalog.ja.json")) {
            std::ofstream(directory / "catalog.json", std::ios::binary) << ovra::bench::syntheticCatalogJson(count);
            std::ofstream(directory / "catalog.ja.json", std::ios::binary) << ovra::bench::syntheticOverlayJson(count);
        }
        it = bundles.emplace(count, ovra::ResourceBundle(directory)).first;
    }
    return it->second;
}

void CatalogLoadFromBundle(benchmark::State& state) {
    const ovra::ResourceBundle& source = bundle(static_cast<std::size_t>(state.range(0)));
    double peak = 0;
    for (auto _ : state) {
        const std::size_t before = liveBytes.load();
        peakBytes.store(before);
        auto catalog = ovra::ArtworkCatalog::load(source);
        benchmark::DoNotOptimize(catalog);
        peak = std::max(peak, static_cast<double>(peakBytes.load() - before));
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak / 1e6;
}
BENCHMARK(CatalogLoadFromBundle)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

void SuggestionIndexBuild(benchmark::State& state) {
    const auto catalog = ovra::ArtworkCatalog::load(bundle(100000));
    const auto language = state.range(0) == 0 ? ovra::AppLanguage::english : ovra::AppLanguage::japanese;
    for (auto _ : state) {
        ovra::ArtworkSearchSuggestionIndex index(*catalog, language);
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(SuggestionIndexBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The search texts, built on a catalog's first search.
void SearchTextBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto catalog = ovra::ArtworkCatalog::load(bundle(100000));
        state.ResumeTiming();
        benchmark::DoNotOptimize(catalog->search(ovra::bench::syntheticMissingWord));
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(SearchTextBuild)->Iterations(5)->Unit(benchmark::kMillisecond);

void ContentCatalogsLoadBundled(benchmark::State& state) {
    const auto catalog = ovra::ArtworkCatalog::loadBundled();
    for (auto _ : state) {
        auto highlights = ovra::ArtworkHighlightCatalog::loadBundled();
        auto relations = ovra::ArtworkRelationCatalog::loadBundled();
        auto contexts = ovra::ArtworkContextCatalog::loadBundled(*catalog);
        auto guides = ovra::ArtworkAttributeGuideCatalog::loadBundled();
        benchmark::DoNotOptimize(highlights);
        benchmark::DoNotOptimize(relations);
        benchmark::DoNotOptimize(contexts);
        benchmark::DoNotOptimize(guides);
    }
}
BENCHMARK(ContentCatalogsLoadBundled)->Unit(benchmark::kMillisecond);

}  // namespace
