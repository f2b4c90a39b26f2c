#include "arthistorycanvas/ArtHistoryTimelineScale.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ovra {

namespace {

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (__builtin_add_overflow(a, b, &out)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return out;
}

std::int64_t saturatingSubtract(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (__builtin_sub_overflow(a, b, &out)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return out;
}

}  // namespace

std::int64_t ArtHistoryTimelineScale::year(double x) const {
    if (!std::isfinite(x) || !std::isfinite(pointsPerYear) || !(pointsPerYear > 0)) return years.lowerBound;
    const double value = std::round(x / pointsPerYear + static_cast<double>(years.lowerBound));
    if (std::isnan(value) || !(value > static_cast<double>(years.lowerBound))) return years.lowerBound;
    if (!(value < static_cast<double>(years.upperBound))) return std::max(years.upperBound, years.lowerBound);
    // Strictly between two int64 values, so the conversion is in range.
    return std::clamp(static_cast<std::int64_t>(value), years.lowerBound, std::max(years.upperBound, years.lowerBound));
}

YearRange ArtHistoryTimelineScale::focusedYears(const YearRange& range, const std::vector<YearRange>& lifespans,
                                                std::int64_t padding) {
    bool any = false, anyOverlaps = false;
    std::int64_t lo = 0, hi = 0;
    for (const auto& lifespan : lifespans) {
        if (lifespan.lowerBound > lifespan.upperBound) continue;
        if (!(lifespan.upperBound < range.lowerBound || lifespan.lowerBound > range.upperBound)) anyOverlaps = true;
        lo = any ? std::min(lo, lifespan.lowerBound) : lifespan.lowerBound;
        hi = any ? std::max(hi, lifespan.upperBound) : lifespan.upperBound;
        any = true;
    }
    // With every lifespan outside the range the padded bounds would cross.
    if (!any || !anyOverlaps) return range;
    const std::int64_t p = std::max<std::int64_t>(padding, 0);
    return {std::max(range.lowerBound, saturatingSubtract(lo, p)), std::min(range.upperBound, saturatingAdd(hi, p))};
}

}  // namespace ovra
