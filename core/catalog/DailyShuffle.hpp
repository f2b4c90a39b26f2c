#pragma once
// The daily gallery order: a seed from the calendar day, and a deterministic
// shuffle driven by it.

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "support/SplitMix64.hpp"

namespace ovra {

struct DailyShuffle {
    // year × 1000 + the day's ordinal within its year (1 for 1 January), for a
    // date of the caller's calendar; an invalid date counts as day 1.
    static std::uint64_t seed(std::chrono::year_month_day date);

    // The same elements in the order of forward swaps with bounded draws from
    // a generator started at `seed`.
    template <class T>
    static std::vector<T> shuffled(std::vector<T> items, std::uint64_t seed) {
        if (items.size() < 2) return items;
        SplitMix64 generator(seed);
        const std::uint64_t count = items.size();
        for (std::uint64_t i = 0; i + 1 < count; ++i) {
            const std::uint64_t j = i + generator.below(count - i);
            if (j != i) std::swap(items[i], items[j]);
        }
        return items;
    }
};

}  // namespace ovra
