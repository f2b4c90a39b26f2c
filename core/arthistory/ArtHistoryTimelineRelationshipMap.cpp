#include "arthistory/ArtHistoryTimelineRelationshipMap.hpp"

#include "arthistory/ArtHistoryTimeline.hpp"

namespace ovra {

std::vector<ArtHistoryTimelineRelationshipSegment> ArtHistoryTimelineRelationshipMap::segments(
    const std::string& artistID, const ArtHistoryTimeline& timeline) {
    std::vector<ArtHistoryTimelineRelationshipSegment> out;
    for (const auto* connection : timeline.connectionsOf(artistID)) {
        out.push_back({connection->id, connection->year, connection->artistIDs});
    }
    return out;
}

}  // namespace ovra
