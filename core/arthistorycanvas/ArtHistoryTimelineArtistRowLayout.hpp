#pragma once
// Vertical geometry of the timeline's artist bands.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "arthistorycanvas/ArtHistoryTimelineArtistLaneLayout.hpp"

namespace ovra {

struct ArtHistoryTimelineArtistRowEntry {
    std::string artistID;
    std::int64_t lane = 0;
    double originY = 0;
    double height = 0;
    double barCenterY = 0;
    std::int64_t expandedLaneOffset = 0;
    bool operator==(const ArtHistoryTimelineArtistRowEntry&) const = default;
};

struct ArtHistoryTimelineArtistRowLayout {
    // One entry per assignment, in the order of the assignments.
    static std::vector<ArtHistoryTimelineArtistRowEntry> entries(
        const std::vector<ArtHistoryTimelineArtistLaneAssignment>& assignments,
        const std::unordered_map<std::string, std::int64_t>& expandedLaneCounts, double collapsedHeight,
        double laneHeight, double expandedBottomPadding);
};

}  // namespace ovra
