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

// A span of an artist known by number (below the artist count given with
// the spans); the identifier only orders spans that start and end together.
struct ArtHistoryTimelineNumberedArtistSpan {
    std::uint32_t artist = 0;
    double lowerBound = 0;
    double upperBound = 0;
    std::string_view artistID;
};

// A span's lane: `span` indexes the spans given.
struct ArtHistoryTimelineNumberedLane {
    std::uint32_t span = 0;
    std::int64_t lane = 0;
    bool operator==(const ArtHistoryTimelineNumberedLane&) const = default;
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
    // The same packing over numbered artists, with no identifier copied or
    // hashed: one lane per span, in the order (start, end, artist) of the
    // spans. Conflicts name artist numbers (a number paired with itself is
    // a conflict of one artist; repeats are harmless); pairs with a number
    // at or beyond `artistCount` are ignored.
    static std::vector<ArtHistoryTimelineNumberedLane> lanes(
        const std::vector<ArtHistoryTimelineNumberedArtistSpan>& spans, std::size_t artistCount,
        const std::vector<std::pair<std::uint32_t, std::uint32_t>>& conflictPairs, double minimumGap);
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
