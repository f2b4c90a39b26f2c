#pragma once
// Side-by-side timing of one operation on a small and a large catalog: each
// iteration runs it on both, interleaved, so that the machine's noise falls
// on both alike. Reports the processor time per artwork at each size and
// their ratio ("large_vs_small"); a cost that grows with the catalog and no
// faster has a ratio near 1.

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstddef>

namespace ovra::bench {

// Processor time of this thread, in seconds.
inline double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// `run(size)` performs the operation once on the catalog of `size` artworks;
// `repeat` runs at each size per iteration (more for the small one keeps
// short operations measurable).
template <class Run>
void perArtworkScaling(benchmark::State& state, std::size_t small, std::size_t large, Run&& run, int smallRepeat = 1,
                       int largeRepeat = 1) {
    run(small);  // builds whatever is built once per catalog
    run(large);
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state) {
        double start = threadSeconds();
        for (int i = 0; i < smallRepeat; ++i) run(small);
        smallSeconds += threadSeconds() - start;
        start = threadSeconds();
        for (int i = 0; i < largeRepeat; ++i) run(large);
        largeSeconds += threadSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    const double smallPer = smallSeconds / (n * smallRepeat * static_cast<double>(small));
    const double largePer = largeSeconds / (n * largeRepeat * static_cast<double>(large));
    state.counters["small_ns_per_artwork"] = smallPer * 1e9;
    state.counters["large_ns_per_artwork"] = largePer * 1e9;
    state.counters["large_ms"] = largeSeconds * 1e3 / (n * largeRepeat);
    state.counters["large_vs_small"] = largePer / smallPer;
}

}  // namespace ovra::bench
