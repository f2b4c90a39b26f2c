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
    case Kind::artist:
        return id;
    case Kind::event: {
        auto found = timeline.eventsByID().find(id);
        if (found != timeline.eventsByID().end()) return found->second.artistID;
        return std::nullopt;
    }
    default:
        return std::nullopt;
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
    case Kind::none:
        return P::primary;
    case Kind::artist: {
        if (artist == id) return P::primary;
        for (const auto& connection : timeline.connectionsOf(id)) {
            if (lists(connection.artistIDs, artist)) return P::related;
        }
        return P::subdued;
    }
    case Kind::event: {
        auto found = timeline.eventsByID().find(id);
        return found != timeline.eventsByID().end() && found->second.artistID == artist ? P::primary : P::subdued;
    }
    case Kind::connection: {
        auto found = timeline.connectionsByID().find(id);
        return found != timeline.connectionsByID().end() && lists(found->second.artistIDs, artist) ? P::primary
                                                                                                   : P::subdued;
    }
    }
    return P::primary;
}

ArtHistoryTimelineProminence ArtHistoryTimelineFocus::prominence(const ArtHistoryTimelineMomentReference& moment,
                                                                 const std::string& lifelineArtistID) const {
    using P = ArtHistoryTimelineProminence;
    switch (kind) {
    case Kind::none:
        return P::primary;
    case Kind::artist:
        return lifelineArtistID == id ? P::primary : P::subdued;
    case Kind::event:
    case Kind::connection:
        return isOn(moment) ? P::primary : P::subdued;
    }
    return P::primary;
}

}  // namespace ovra
