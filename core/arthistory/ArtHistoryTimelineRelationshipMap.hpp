#pragma once
// The connections of an artist as relationship line descriptions.

#include <cstdint>
#include <string>
#include <vector>

namespace ovra {

class ArtHistoryTimeline;

struct ArtHistoryTimelineRelationshipSegment {
    std::string id;
    std::int64_t year = 0;
    std::vector<std::string> artistIDs;
    bool operator==(const ArtHistoryTimelineRelationshipSegment&) const = default;
};

struct ArtHistoryTimelineRelationshipMap {
    // One segment per connection of the artist, in the artist's connection order.
    static std::vector<ArtHistoryTimelineRelationshipSegment> segments(const std::string& artistID,
                                                                       const ArtHistoryTimeline& timeline);
};

}  // namespace ovra
