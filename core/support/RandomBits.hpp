#pragma once
// A borrowed source of uniformly random 64-bit words: any generator whose
// call operator yields every value from 0 to 2^64 − 1, such as
// std::mt19937_64 or a seeded generator of the caller. Pure choices take one
// so that a seeded generator repeats them.

#include <concepts>
#include <cstdint>
#include <limits>

namespace ovra {

template <class G>
concept FullRangeRandomGenerator = requires(G& g) {
    { g() } -> std::convertible_to<std::uint64_t>;
    requires G::min()
    == 0;
    requires G::max()
    == std::numeric_limits<std::uint64_t>::max();
};

class RandomBits {
public:
    template <FullRangeRandomGenerator G>
    explicit RandomBits(G& generator)
        : generator_(&generator), next_([](void* g) { return static_cast<std::uint64_t>((*static_cast<G*>(g))()); }) {}

    std::uint64_t next() { return next_(generator_); }

    // Uniform in [0, 1): 53 random bits.
    double unitInterval();

    // Uniform in [0, upperBound), never the bound itself; 0 unless the bound
    // is a finite number greater than 0.
    double below(double upperBound);

    // Uniform integer in [0, count); 0 when count is 0.
    std::uint64_t index(std::uint64_t count);

private:
    void* generator_;
    std::uint64_t (*next_)(void*);
};

}  // namespace ovra
