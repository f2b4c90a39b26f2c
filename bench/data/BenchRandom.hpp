#pragma once
// The random source of the synthetic benchmark data: the same sequence on
// every platform, so that every run builds the same data. Draws by
// remainder, which is close enough to uniform for test data.

#include <concepts>
#include <cstdint>

#include "support/SplitMix64.hpp"

namespace ovra::bench {

class BenchRandom {
public:
    explicit BenchRandom(std::uint64_t seed) : generator_(seed) {}

    std::uint64_t next() { return generator_.next(); }
    // A number from 0 to bound - 1, of the bound's type; bound > 0.
    template <std::integral I>
    I below(I bound) {
        return static_cast<I>(next() % static_cast<std::uint64_t>(bound));
    }
    // True in `percent` cases of a hundred.
    bool chance(unsigned percent) { return below(100u) < percent; }
    template <class Items>
    const auto& pick(const Items& items) {
        return items[below(std::size(items))];
    }

private:
    SplitMix64 generator_;
};

}  // namespace ovra::bench
