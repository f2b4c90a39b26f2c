#pragma once
// The six zoom levels of the timeline (50 to 300 percent).

#include <array>
#include <cstdint>

namespace ovra {

struct ArtHistoryTimelineZoom {
    static constexpr std::array<double, 6> levels{0.5, 0.75, 1.0, 1.5, 2.0, 3.0};

    std::int64_t levelIndex = 2;

    // The level nearest to the percentage; a tie takes the lower level.
    static ArtHistoryTimelineZoom fromPercentage(std::int64_t percentage);

    double multiplier() const;
    std::int64_t percentage() const;

    bool operator==(const ArtHistoryTimelineZoom&) const = default;
};

}  // namespace ovra
