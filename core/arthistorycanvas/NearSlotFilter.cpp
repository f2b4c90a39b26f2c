#include "arthistorycanvas/NearSlotFilter.hpp"

#include <cmath>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace ovra {

namespace {

// One candidate at a time.
template <NearSlotFilter::Reach reach>
std::size_t keepNearOne(const std::size_t* runs, std::size_t runCount, const std::uint32_t* node, const double* x,
                        const double* y, std::int32_t above, std::int32_t below, double xk, double yk, double limit,
                        std::uint32_t* found, std::size_t count) {
    for (std::size_t run = 0; run < runCount; ++run) {
        for (std::size_t slot = runs[2 * run]; slot != runs[2 * run + 1]; ++slot) {
            const double dx = x[slot] - xk;
            const double dy = y[slot] - yk;
            found[count] = static_cast<std::uint32_t>(slot);
            const bool near = reach == NearSlotFilter::Reach::disc ? dy * dy + dx * dx < limit
                                                                   : (std::fabs(dx) < limit) & (std::fabs(dy) < limit);
            const auto index = static_cast<std::int32_t>(node[slot]);
            count += (index > above) & (index < below) & near;
        }
    }
    return count;
}

#if defined(__SSE2__)
// For each mask of four lanes, the lanes that are set, first to last.
struct LaneTable {
    alignas(16) std::uint32_t lanes[16][4] = {};
    std::uint8_t counts[16] = {};
    constexpr LaneTable() {
        for (unsigned mask = 0; mask < 16; ++mask) {
            unsigned c = 0;
            for (unsigned lane = 0; lane < 4; ++lane) {
                if (mask & (1u << lane)) lanes[mask][c++] = lane;
            }
            counts[mask] = static_cast<std::uint8_t>(c);
        }
    }
};
constexpr LaneTable laneTable;

// The lanes of one pair of candidates within reach, as bits.
template <NearSlotFilter::Reach reach>
inline int nearLanesSse2(__m128d dx, __m128d dy, __m128d limit) {
    if constexpr (reach == NearSlotFilter::Reach::disc) {
        return _mm_movemask_pd(_mm_cmplt_pd(_mm_add_pd(_mm_mul_pd(dy, dy), _mm_mul_pd(dx, dx)), limit));
    } else {
        const __m128d sign = _mm_set1_pd(-0.0);
        return _mm_movemask_pd(
            _mm_and_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, dx), limit), _mm_cmplt_pd(_mm_andnot_pd(sign, dy), limit)));
    }
}

// Four candidates at a time, `lanes` of them counted; the same arithmetic as
// keepNearOne.
template <NearSlotFilter::Reach reach>
inline std::size_t keepFourSse2(std::size_t slot, int lanes, const std::uint32_t* node, const double* x,
                                const double* y, __m128i floor, __m128i bound, __m128d cx, __m128d cy, __m128d limit,
                                std::uint32_t* found, std::size_t count) {
    const __m128d dx0 = _mm_sub_pd(_mm_loadu_pd(x + slot), cx);
    const __m128d dx1 = _mm_sub_pd(_mm_loadu_pd(x + slot + 2), cx);
    const __m128d dy0 = _mm_sub_pd(_mm_loadu_pd(y + slot), cy);
    const __m128d dy1 = _mm_sub_pd(_mm_loadu_pd(y + slot + 2), cy);
    const int near = nearLanesSse2<reach>(dx0, dy0, limit) | (nearLanesSse2<reach>(dx1, dy1, limit) << 2);
    const __m128i nodes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(node + slot));
    const __m128i between = _mm_and_si128(_mm_cmpgt_epi32(nodes, floor), _mm_cmplt_epi32(nodes, bound));
    const int mask = near & _mm_movemask_ps(_mm_castsi128_ps(between)) & lanes;
    const __m128i kept = _mm_load_si128(reinterpret_cast<const __m128i*>(laneTable.lanes[mask]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(found + count),
                     _mm_add_epi32(kept, _mm_set1_epi32(static_cast<int>(slot))));
    return count + laneTable.counts[mask];
}

template <NearSlotFilter::Reach reach>
std::size_t keepNearSse2(const std::size_t* runs, std::size_t runCount, const std::uint32_t* node, const double* x,
                         const double* y, std::int32_t above, std::int32_t below, double xk, double yk, double limit,
                         std::uint32_t* found, std::size_t count) {
    const __m128d cx = _mm_set1_pd(xk), cy = _mm_set1_pd(yk), bounds = _mm_set1_pd(limit);
    const __m128i floor = _mm_set1_epi32(above), bound = _mm_set1_epi32(below);
    for (std::size_t run = 0; run < runCount; ++run) {
        std::size_t slot = runs[2 * run];
        const std::size_t last = runs[2 * run + 1];
        for (; slot + 4 <= last; slot += 4) {
            count = keepFourSse2<reach>(slot, 15, node, x, y, floor, bound, cx, cy, bounds, found, count);
        }
        // The last one to three slots, read past the end, the lanes beyond it masked.
        if (slot != last) {
            count = keepFourSse2<reach>(slot, (1 << (last - slot)) - 1, node, x, y, floor, bound, cx, cy, bounds, found,
                                        count);
        }
    }
    return count;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define OVRA_NEAR_SLOT_FILTER_AVX2 1
// Four candidates in one register where the processor has AVX2 (chosen when
// the program runs): the same arithmetic per lane.
template <NearSlotFilter::Reach reach>
__attribute__((target("avx2"))) inline std::size_t keepFourAvx2(std::size_t slot, int lanes, const std::uint32_t* node,
                                                                const double* x, const double* y, __m128i floor,
                                                                __m128i bound, __m256d cx, __m256d cy, __m256d limit,
                                                                std::uint32_t* found, std::size_t count) {
    const __m256d dx = _mm256_sub_pd(_mm256_loadu_pd(x + slot), cx);
    const __m256d dy = _mm256_sub_pd(_mm256_loadu_pd(y + slot), cy);
    int near;
    if constexpr (reach == NearSlotFilter::Reach::disc) {
        const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(dy, dy), _mm256_mul_pd(dx, dx));
        near = _mm256_movemask_pd(_mm256_cmp_pd(d2, limit, _CMP_LT_OQ));
    } else {
        const __m256d sign = _mm256_set1_pd(-0.0);
        near = _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, dx), limit, _CMP_LT_OQ),
                                                _mm256_cmp_pd(_mm256_andnot_pd(sign, dy), limit, _CMP_LT_OQ)));
    }
    const __m128i nodes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(node + slot));
    const __m128i between = _mm_and_si128(_mm_cmpgt_epi32(nodes, floor), _mm_cmplt_epi32(nodes, bound));
    const int mask = near & _mm_movemask_ps(_mm_castsi128_ps(between)) & lanes;
    const __m128i kept = _mm_load_si128(reinterpret_cast<const __m128i*>(laneTable.lanes[mask]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(found + count),
                     _mm_add_epi32(kept, _mm_set1_epi32(static_cast<int>(slot))));
    return count + laneTable.counts[mask];
}

template <NearSlotFilter::Reach reach>
__attribute__((target("avx2"))) std::size_t keepNearAvx2(const std::size_t* runs, std::size_t runCount,
                                                         const std::uint32_t* node, const double* x, const double* y,
                                                         std::int32_t above, std::int32_t below, double xk, double yk,
                                                         double limit, std::uint32_t* found, std::size_t count) {
    const __m256d cx = _mm256_set1_pd(xk), cy = _mm256_set1_pd(yk), bounds = _mm256_set1_pd(limit);
    const __m128i floor = _mm_set1_epi32(above), bound = _mm_set1_epi32(below);
    for (std::size_t run = 0; run < runCount; ++run) {
        std::size_t slot = runs[2 * run];
        const std::size_t last = runs[2 * run + 1];
        for (; slot + 4 <= last; slot += 4) {
            count = keepFourAvx2<reach>(slot, 15, node, x, y, floor, bound, cx, cy, bounds, found, count);
        }
        // The last one to three slots, read past the end, the lanes beyond it masked.
        if (slot != last) {
            count = keepFourAvx2<reach>(slot, (1 << (last - slot)) - 1, node, x, y, floor, bound, cx, cy, bounds, found,
                                        count);
        }
    }
    return count;
}
#endif

template <NearSlotFilter::Reach reach>
auto runFor(NearSlotFilter::Width width) {
    switch (width) {
#if defined(__SSE2__)
    case NearSlotFilter::Width::sse2: return keepNearSse2<reach>;
#endif
#if defined(OVRA_NEAR_SLOT_FILTER_AVX2)
    case NearSlotFilter::Width::avx2: return keepNearAvx2<reach>;
#endif
    default: return keepNearOne<reach>;
    }
}

}  // namespace

NearSlotFilter::NearSlotFilter(Reach reach, Width width)
    : run_(reach == Reach::disc ? runFor<Reach::disc>(width) : runFor<Reach::square>(width)) {}

bool NearSlotFilter::runsHere(Width width) {
    switch (width) {
    case Width::one: return true;
#if defined(__SSE2__)
    case Width::sse2: return true;
#endif
#if defined(OVRA_NEAR_SLOT_FILTER_AVX2)
    case Width::avx2:
        // The processor's features may not be read yet this early in a program's start.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#endif
    default: return false;
    }
}

NearSlotFilter NearSlotFilter::widest(Reach reach) {
    for (Width width : {Width::avx2, Width::sse2}) {
        if (runsHere(width)) return NearSlotFilter(reach, width);
    }
    return NearSlotFilter(reach, Width::one);
}

}  // namespace ovra
