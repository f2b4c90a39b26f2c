#pragma once
// What the timeline focuses, and how strongly each row and moment is shown.

#include <optional>
#include <string>

#include "arthistory/ArtHistoryTimelineMomentReference.hpp"

namespace ovra {

class ArtHistoryTimeline;

enum class ArtHistoryTimelineProminence { primary, related, subdued };

struct ArtHistoryTimelineFocus {
    enum class Kind { none, artist, event, connection };

    Kind kind = Kind::none;
    std::string id;

    static ArtHistoryTimelineFocus none() { return {}; }
    static ArtHistoryTimelineFocus artist(std::string artistID) { return {Kind::artist, std::move(artistID)}; }
    static ArtHistoryTimelineFocus event(std::string eventID) { return {Kind::event, std::move(eventID)}; }
    static ArtHistoryTimelineFocus connection(std::string connectionID) {
        return {Kind::connection, std::move(connectionID)};
    }

    // The focused artist, or the artist of the focused event.
    std::optional<std::string> artistID(const ArtHistoryTimeline& timeline) const;
    // True when the focus is this event or this connection.
    bool isOn(const ArtHistoryTimelineMomentReference& moment) const;
    ArtHistoryTimelineProminence prominence(const std::string& artistID, const ArtHistoryTimeline& timeline) const;
    ArtHistoryTimelineProminence prominence(const ArtHistoryTimelineMomentReference& moment,
                                            const std::string& lifelineArtistID) const;

    bool operator==(const ArtHistoryTimelineFocus&) const = default;
};

}  // namespace ovra
