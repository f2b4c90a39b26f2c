#pragma once
// The visible pieces of a vertical line that must not cross obstacles.

#include <vector>

#include "catalog/ClosedRange.hpp"

namespace ovra {

struct ArtHistoryTimelineGuideRouting {
    struct Obstacle {
        ClosedRange<double> x;
        ClosedRange<double> y;
        bool operator==(const Obstacle&) const = default;
    };

    // Pieces shorter than this are not drawn.
    static constexpr double minimumSegmentLength = 3;

    // The pieces of the line at `x` between `from` and `to` that no obstacle
    // covers, top to bottom.
    static std::vector<ClosedRange<double>> visibleSegments(double x, double from, double to,
                                                            const std::vector<Obstacle>& obstacles);
};

}  // namespace ovra
