#include "arthistory/ArtHistoryTimelineFocus.hpp"

#include <algorithm>

#include "arthistory/ArtHistoryTimeline.hpp"

namespace ovra {

namespace {
bool lists(const std::vector<std::string>& artistIDs, const std::string& artistID) {
    return std::find(artistIDs.begin(), artistIDs.end(), artistID) != artistIDs.end();
}
}  // namespace

std::optional<std::string> ArtHistoryTimelineFocus::artistID(const ArtHistoryTimeline& timeline) const {
    switch (kind) {
    case Kind::artist: return id;
    case Kind::event:
        if (const auto* found = timeline.event(id)) return found->artistID;
        return std::nullopt;
    default: return std::nullopt;
    }
}

bool ArtHistoryTimelineFocus::isOn(const ArtHistoryTimelineMomentReference& moment) const {
    if (kind == Kind::event) return moment.isEvent() && moment.id == id;
    if (kind == Kind::connection) return moment.isConnection() && moment.id == id;
    return false;
}

ArtHistoryTimelineProminence ArtHistoryTimelineFocus::prominence(const std::string& artist,
                                                                 const ArtHistoryTimeline& timeline) const {
    using P = ArtHistoryTimelineProminence;
    switch (kind) {
    case Kind::none: return P::primary;
    case Kind::artist: {
        if (artist == id) return P::primary;
        for (const auto* connection : timeline.connectionsOf(id)) {
            if (lists(connection->artistIDs, artist)) return P::related;
        }
        return P::subdued;
    }
    case Kind::event: {
        const auto* found = timeline.event(id);
        return found && found->artistID == artist ? P::primary : P::subdued;
    }
    case Kind::connection: {
        const auto* found = timeline.connection(id);
        return found && lists(found->artistIDs, artist) ? P::primary : P::subdued;
    }
    }
    return P::primary;
}

ArtHistoryTimelineProminence ArtHistoryTimelineFocus::prominence(const ArtHistoryTimelineMomentReference& moment,
                                                                 const std::string& lifelineArtistID) const {
    using P = ArtHistoryTimelineProminence;
    switch (kind) {
    case Kind::none: return P::primary;
    case Kind::artist: return lifelineArtistID == id ? P::primary : P::subdued;
    case Kind::event:
    case Kind::connection: return isOn(moment) ? P::primary : P::subdued;
    }
    return P::primary;
}

}  // namespace ovra
