#pragma once
// The year axis of the timeline.

#include <cstdint>
#include <vector>

#include "arthistory/YearRange.hpp"

namespace ovra {

struct ArtHistoryTimelineScale {
    YearRange years;
    double pointsPerYear = 1;

    // The year at a horizontal offset from the start of the axis, rounded
    // half away from zero and clamped into `years`; the first year when the
    // offset or the scale cannot place one.
    std::int64_t year(double x) const;

    // The span from the earliest lifespan start to the latest lifespan end,
    // widened by `padding` years and kept inside `range`. The range itself
    // when no lifespan overlaps it; inverted lifespans count as none.
    static YearRange focusedYears(const YearRange& range, const std::vector<YearRange>& lifespans,
                                  std::int64_t padding);

    bool operator==(const ArtHistoryTimelineScale&) const = default;
};

}  // namespace ovra
