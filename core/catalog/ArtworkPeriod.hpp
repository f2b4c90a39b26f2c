#pragma once
// Century buckets of the gallery's period filter. The two open ends reach the
// limits of a signed 64-bit year, so every year is in exactly one period.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "catalog/ClosedRange.hpp"
#include "support/Enum.hpp"

namespace ovra {

enum class ArtworkPeriod {
    before1500,
    sixteenthCentury,
    seventeenthCentury,
    eighteenthCentury,
    nineteenthCentury,
    twentiethCentury,
    twentyFirstCentury,
};

template <>
struct EnumTraits<ArtworkPeriod> {
    static constexpr std::array<std::pair<ArtworkPeriod, std::string_view>, 7> cases{{
        {ArtworkPeriod::before1500, "before1500"},
        {ArtworkPeriod::sixteenthCentury, "sixteenthCentury"},
        {ArtworkPeriod::seventeenthCentury, "seventeenthCentury"},
        {ArtworkPeriod::eighteenthCentury, "eighteenthCentury"},
        {ArtworkPeriod::nineteenthCentury, "nineteenthCentury"},
        {ArtworkPeriod::twentiethCentury, "twentiethCentury"},
        {ArtworkPeriod::twentyFirstCentury, "twentyFirstCentury"},
    }};
};

constexpr ClosedRange<std::int64_t> yearRange(ArtworkPeriod period) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    switch (period) {
    case ArtworkPeriod::before1500: return {lowest, 1499};
    case ArtworkPeriod::sixteenthCentury: return {1500, 1599};
    case ArtworkPeriod::seventeenthCentury: return {1600, 1699};
    case ArtworkPeriod::eighteenthCentury: return {1700, 1799};
    case ArtworkPeriod::nineteenthCentury: return {1800, 1899};
    case ArtworkPeriod::twentiethCentury: return {1900, 1999};
    case ArtworkPeriod::twentyFirstCentury: return {2000, highest};
    }
    return {lowest, highest};
}

// True when the years overlap the period; false without years.
constexpr bool periodContains(ArtworkPeriod period, const std::optional<ClosedRange<std::int64_t>>& years) {
    if (!years) return false;
    const ClosedRange<std::int64_t> range = yearRange(period);
    return years->upperBound >= range.lowerBound && years->lowerBound <= range.upperBound;
}

}  // namespace ovra
