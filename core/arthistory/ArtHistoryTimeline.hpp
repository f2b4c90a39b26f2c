#pragma once
// The application's immutable copy of the curated art-history timeline, with
// lookups by identifier and by artist and the list of events to present.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "arthistory/ArtHistoryTimelineDocument.hpp"
#include "arthistory/ArtHistoryTimelineFilter.hpp"
#include "arthistory/ArtHistoryTimelineMomentReference.hpp"
#include "arthistory/YearRange.hpp"
#include "catalog/AppLanguage.hpp"
#include "catalog/Movement.hpp"

namespace ovra {

// The fixed accent colour of a movement.
ArtHistoryTimelineAccent accentForMovement(Movement movement);

// The region's name in English or Japanese.
std::string displayName(ArtHistoryTimelineRegion region, AppLanguage language);

struct ArtHistoryArtistProfile {
    std::string artistID;
    std::string featuredArtworkID;
    ArtHistoryPortrait portrait;
    Movement movement{};
    ArtHistoryTimelineAccent accent = ArtHistoryTimelineAccent::azure;
    ArtHistoryTimelineText summary;
    std::optional<ArtHistoryTimelineText> shortName;
    std::set<ArtHistoryTimelineRegion> regions;

    // The accent of the profile's movement (not the stored accent).
    ArtHistoryTimelineAccent movementAccent() const { return accentForMovement(movement); }
    bool operator==(const ArtHistoryArtistProfile&) const = default;
};

struct ArtHistoryConnection {
    std::string id;
    std::int64_t year = 0;
    ArtHistoryTimelineConnectionKind kind = ArtHistoryTimelineConnectionKind::circle;
    std::vector<std::string> artistIDs;
    std::string featuredArtworkID;
    ArtHistoryTimelineText title;
    ArtHistoryTimelineText summary;
    std::optional<Url> sourceURL;
    bool operator==(const ArtHistoryConnection&) const = default;
};

class ArtHistoryTimeline {
public:
    ArtHistoryTimeline() = default;
    explicit ArtHistoryTimeline(const ArtHistoryTimelineDocument& document);
    ArtHistoryTimeline(YearRange years, std::vector<ArtHistoryArtistProfile> profiles,
                       std::vector<ArtHistoryEvent> events, std::vector<ArtHistoryConnection> connections);

    // The timeline document of the core resources, loaded once per process
    // on first use; null when it could not be loaded (see
    // curatedDocumentError).
    static const std::shared_ptr<const ArtHistoryTimelineDocument>& curatedDocument();
    // Why the curated document could not be loaded; null when it loaded.
    static std::exception_ptr curatedDocumentError();
    // The model of the curated document; an empty timeline when the document
    // could not be loaded.
    static const ArtHistoryTimeline& curated();

    const YearRange& years() const { return years_; }
    const std::vector<ArtHistoryArtistProfile>& profiles() const { return profiles_; }
    const std::vector<ArtHistoryEvent>& events() const { return events_; }
    const std::vector<ArtHistoryConnection>& connections() const { return connections_; }
    const std::vector<ArtHistoryEvent>& presentationEvents() const { return presentationEvents_; }
    const std::unordered_map<std::string, ArtHistoryArtistProfile>& profilesByArtistID() const {
        return profilesByArtistID_;
    }
    const std::unordered_map<std::string, ArtHistoryEvent>& eventsByID() const { return eventsByID_; }
    const std::unordered_map<std::string, ArtHistoryConnection>& connectionsByID() const { return connectionsByID_; }
    const std::unordered_map<std::string, std::vector<ArtHistoryEvent>>& eventsByArtistID() const {
        return eventsByArtistID_;
    }
    const std::unordered_map<std::string, std::vector<ArtHistoryEvent>>& presentationEventsByArtistID() const {
        return presentationEventsByArtistID_;
    }
    const std::unordered_map<std::string, std::vector<ArtHistoryConnection>>& connectionsByArtistID() const {
        return connectionsByArtistID_;
    }

    // Convenience lookups; a missing entry is an empty list.
    const std::vector<ArtHistoryEvent>& presentationEventsOf(const std::string& artistID) const;
    const std::vector<ArtHistoryConnection>& connectionsOf(const std::string& artistID) const;

    std::optional<ArtHistoryTimelineText> title(const ArtHistoryTimelineMomentReference& moment) const;
    std::vector<std::string> artistIDs(const ArtHistoryTimelineMomentReference& moment) const;
    // Movements of the profiles, in declaration order, each once.
    std::vector<Movement> movements() const;

    // The timeline reduced to a filter; every derived field is recomputed.
    ArtHistoryTimeline filtered(const ArtHistoryTimelineFilter& filter) const;
    // Artists with more than 10 catalog artworks and their connection partners.
    std::set<std::string> overviewArtistIDs(const std::unordered_map<std::string, std::int64_t>& artworkCounts) const;
    // The profiles the artist picker offers for a filter and a typed query.
    std::vector<ArtHistoryArtistProfile> artistChoices(const ArtHistoryTimelineFilter& filter, const std::string& query,
                                                       const std::vector<std::string>& orderedArtistIDs,
                                                       const std::unordered_map<std::string, std::string>& names) const;

    bool operator==(const ArtHistoryTimeline&) const = default;

private:
    YearRange years_;
    std::vector<ArtHistoryArtistProfile> profiles_;
    std::vector<ArtHistoryEvent> events_;
    std::vector<ArtHistoryConnection> connections_;
    std::vector<ArtHistoryEvent> presentationEvents_;
    std::unordered_map<std::string, ArtHistoryArtistProfile> profilesByArtistID_;
    std::unordered_map<std::string, ArtHistoryEvent> eventsByID_;
    std::unordered_map<std::string, ArtHistoryConnection> connectionsByID_;
    std::unordered_map<std::string, std::vector<ArtHistoryEvent>> eventsByArtistID_;
    std::unordered_map<std::string, std::vector<ArtHistoryEvent>> presentationEventsByArtistID_;
    std::unordered_map<std::string, std::vector<ArtHistoryConnection>> connectionsByArtistID_;
};

}  // namespace ovra
