#include "support/RandomBits.hpp"

#include <cmath>

namespace ovra {

double RandomBits::unitInterval() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

double RandomBits::below(double upperBound) {
    if (!std::isfinite(upperBound) || !(upperBound > 0)) return 0;
    // The product of a value below 1 and the bound can round up to the bound;
    // such draws are discarded so that the bound itself never comes out.
    for (;;) {
        const double r = unitInterval() * upperBound;
        if (r < upperBound) return r;
    }
}

std::uint64_t RandomBits::index(std::uint64_t count) {
    if (count == 0) return 0;
    // Multiply-and-reject: every result is equally likely.
    const std::uint64_t threshold = (0 - count) % count;  // 2^64 mod count
    for (;;) {
        const unsigned __int128 product = static_cast<unsigned __int128>(next()) * count;
        if (static_cast<std::uint64_t>(product) >= threshold) return static_cast<std::uint64_t>(product >> 64);
    }
}

}  // namespace ovra
