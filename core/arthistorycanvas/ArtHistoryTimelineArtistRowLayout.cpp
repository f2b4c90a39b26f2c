#include "arthistorycanvas/ArtHistoryTimelineArtistRowLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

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

    std::map<std::int64_t, std::vector<std::size_t>> byLane;
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        byLane[std::max<std::int64_t>(assignments[i].lane, 0)].push_back(i);
    }

    struct Band {
        double originY = 0;
        double height = 0;
    };
    std::map<std::int64_t, Band> bands;
    std::vector<std::int64_t> offsets(assignments.size(), 0);
    double y = 0;
    for (const auto& [laneNumber, members] : byLane) {
        std::int64_t expanded = 0;
        for (std::size_t index : members) {
            offsets[index] = expanded;
            auto found = expandedLaneCounts.find(assignments[index].artistID);
            // Counts add up to at most the largest integer instead of overflowing.
            if (found != expandedLaneCounts.end() && found->second > 0 &&
                __builtin_add_overflow(expanded, found->second, &expanded)) {
                expanded = std::numeric_limits<std::int64_t>::max();
            }
        }
        const double lanes = static_cast<double>(expanded);
        const double height = (expanded > 0 ? padding : 0.0) + lanes * lane + collapsed;
        bands[laneNumber] = {y, height};
        y += height;
    }

    std::vector<ArtHistoryTimelineArtistRowEntry> result;
    result.reserve(assignments.size());
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        const std::int64_t laneNumber = std::max<std::int64_t>(assignments[i].lane, 0);
        const Band& band = bands[laneNumber];
        result.push_back({assignments[i].artistID, laneNumber, band.originY, band.height,
                          collapsed * 0.5 + band.originY, offsets[i]});
    }
    return result;
}

}  // namespace ovra
