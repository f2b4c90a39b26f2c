#include "arthistorycanvas/ArtHistoryTimelineArtistRowLayout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace ovra {

namespace {
double nonNegative(double value) { return std::isnan(value) ? 0.0 : std::max(value, 0.0); }
}  // namespace

std::vector<ArtHistoryTimelineArtistRowEntry> ArtHistoryTimelineArtistRowLayout::entries(
    const std::vector<ArtHistoryTimelineArtistLaneAssignment>& assignments,
    const std::unordered_map<std::string, std::int64_t>& expandedLaneCounts, double collapsedHeight, double laneHeight,
    double expandedBottomPadding) {
    const double lane = nonNegative(laneHeight);
    const double padding = nonNegative(expandedBottomPadding);
    const double collapsed = nonNegative(collapsedHeight);

    // The assignments by lane (lanes ascending, each lane's artists in their
    // order), in one array: no tree of lanes.
    const auto laneOf = [&](std::size_t i) { return std::max<std::int64_t>(assignments[i].lane, 0); };
    std::vector<std::size_t> order(assignments.size());
    std::int64_t lastLane = 0;
    for (std::size_t i = 0; i < assignments.size(); ++i) lastLane = std::max(lastLane, laneOf(i));
    if (static_cast<std::uint64_t>(lastLane) <= 2 * assignments.size() + 16) {
        // Lanes are numbered from 0 without large gaps: placed by counting.
        std::vector<std::size_t> laneStart(static_cast<std::size_t>(lastLane) + 2, 0);
        for (std::size_t i = 0; i < assignments.size(); ++i) ++laneStart[static_cast<std::size_t>(laneOf(i)) + 1];
        for (std::size_t k = 1; k < laneStart.size(); ++k) laneStart[k] += laneStart[k - 1];
        for (std::size_t i = 0; i < assignments.size(); ++i)
            order[laneStart[static_cast<std::size_t>(laneOf(i))]++] = i;
    } else {
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return laneOf(a) < laneOf(b); });
    }

    struct Band {
        double originY = 0;
        double height = 0;
    };
    std::vector<Band> bands(assignments.size());
    std::vector<std::int64_t> offsets(assignments.size(), 0);
    double y = 0;
    for (std::size_t first = 0; first < order.size();) {
        const std::int64_t laneNumber = laneOf(order[first]);
        std::size_t end = first;
        std::int64_t expanded = 0;
        for (; end < order.size() && laneOf(order[end]) == laneNumber; ++end) {
            const std::size_t index = order[end];
            offsets[index] = expanded;
            if (expandedLaneCounts.empty()) continue;
            auto found = expandedLaneCounts.find(assignments[index].artistID);
            // Counts add up to at most the largest integer instead of overflowing.
            if (found != expandedLaneCounts.end() && found->second > 0 &&
                __builtin_add_overflow(expanded, found->second, &expanded)) {
                expanded = std::numeric_limits<std::int64_t>::max();
            }
        }
        const double lanes = static_cast<double>(expanded);
        const double height = (expanded > 0 ? padding : 0.0) + lanes * lane + collapsed;
        for (std::size_t k = first; k < end; ++k) bands[order[k]] = {y, height};
        y += height;
        first = end;
    }

    std::vector<ArtHistoryTimelineArtistRowEntry> result;
    result.reserve(assignments.size());
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        const Band& band = bands[i];
        result.push_back({assignments[i].artistID, laneOf(i), band.originY, band.height, collapsed * 0.5 + band.originY,
                          offsets[i]});
    }
    return result;
}

}  // namespace ovra
