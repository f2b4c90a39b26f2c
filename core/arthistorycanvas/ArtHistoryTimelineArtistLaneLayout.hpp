#pragma once
// Packing artists' lifespan bars into horizontal lanes.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ovra {

struct ArtHistoryTimelineArtistSpan {
    std::string artistID;
    double lowerBound = 0;
    double upperBound = 0;
    bool operator==(const ArtHistoryTimelineArtistSpan&) const = default;
};

// Two artists that must not share a lane. Only a set of exactly the two
// artists being compared takes effect.
struct ArtHistoryTimelineArtistLaneConflict {
    std::set<std::string> artistIDs;
    bool operator==(const ArtHistoryTimelineArtistLaneConflict&) const = default;
};

struct ArtHistoryTimelineArtistLaneAssignment {
    std::string artistID;
    std::int64_t lane = 0;
    bool operator==(const ArtHistoryTimelineArtistLaneAssignment&) const = default;
};

struct ArtHistoryTimelineArtistLaneLayout {
    // One assignment per span, in the order (start, end, artist) of the spans.
    static std::vector<ArtHistoryTimelineArtistLaneAssignment> assignments(
        const std::vector<ArtHistoryTimelineArtistSpan>& spans,
        const std::unordered_set<ArtHistoryTimelineArtistLaneConflict>& conflicts, double minimumGap);
    // The same with the conflicts as pairs of artists (an artist paired with
    // itself is a conflict of one artist); repeated pairs count once. For
    // layouts of thousands of artists, where a set per conflict costs more
    // than the packing.
    static std::vector<ArtHistoryTimelineArtistLaneAssignment> assignments(
        const std::vector<ArtHistoryTimelineArtistSpan>& spans,
        const std::vector<std::pair<std::string_view, std::string_view>>& conflictPairs, double minimumGap);
};

}  // namespace ovra

template <>
struct std::hash<ovra::ArtHistoryTimelineArtistLaneConflict> {
    std::size_t operator()(const ovra::ArtHistoryTimelineArtistLaneConflict& c) const noexcept {
        std::size_t h = 0;
        for (const auto& id : c.artistIDs) h = h * 1000003u ^ std::hash<std::string>{}(id);
        return h;
    }
};
