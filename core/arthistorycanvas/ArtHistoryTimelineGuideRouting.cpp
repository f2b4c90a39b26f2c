#include "arthistorycanvas/ArtHistoryTimelineGuideRouting.hpp"

#include <algorithm>

namespace ovra {

std::vector<ClosedRange<double>> ArtHistoryTimelineGuideRouting::visibleSegments(
    double x, double from, double to, const std::vector<Obstacle>& obstacles) {
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    std::vector<ClosedRange<double>> blocking;
    for (const auto& obstacle : obstacles) {
        if (!obstacle.x.contains(x)) continue;
        if (obstacle.y.upperBound < lo || obstacle.y.lowerBound > hi) continue;
        blocking.push_back(obstacle.y);
    }
    std::stable_sort(blocking.begin(), blocking.end(),
                     [](const auto& a, const auto& b) { return a.lowerBound < b.lowerBound; });

    std::vector<ClosedRange<double>> pieces;
    double cursor = lo;
    for (const auto& range : blocking) {
        if (range.lowerBound - cursor >= minimumSegmentLength) pieces.push_back({cursor, range.lowerBound});
        cursor = std::max(cursor, range.upperBound);
    }
    if (hi - cursor >= minimumSegmentLength) pieces.push_back({cursor, hi});
    return pieces;
}

}  // namespace ovra
