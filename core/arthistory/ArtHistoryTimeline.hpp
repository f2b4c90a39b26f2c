#pragma once
// The application's immutable copy of the curated art-history timeline, with
// lookups by identifier and by artist and the list of events to present.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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

// Copies of a timeline share one immutable store; reduced timelines share
// the records of the timeline they were made from.
class ArtHistoryTimeline {
public:
    using ProfileList = std::vector<std::shared_ptr<const ArtHistoryArtistProfile>>;
    using EventList = std::vector<std::shared_ptr<const ArtHistoryEvent>>;
    using ConnectionList = std::vector<std::shared_ptr<const ArtHistoryConnection>>;
    // Lookups by identifier; keys and values point into the timeline's
    // records. They live in one arena per timeline store.
    template <class T>
    using IdentifierMap = std::pmr::unordered_map<std::string_view, const T*>;
    template <class T>
    using RecordList = std::pmr::vector<const T*>;
    template <class T>
    using ArtistMap = std::pmr::unordered_map<std::string_view, RecordList<T>>;

    // The empty timeline of the year 0.
    ArtHistoryTimeline();
    explicit ArtHistoryTimeline(const ArtHistoryTimelineDocument& document);
    ArtHistoryTimeline(YearRange years, std::vector<ArtHistoryArtistProfile> profiles,
                       std::vector<ArtHistoryEvent> events, std::vector<ArtHistoryConnection> connections);
    // The same from records shared with another timeline.
    static ArtHistoryTimeline sharing(YearRange years, ProfileList profiles, EventList events,
                                      ConnectionList connections);

    // The timeline document of the core resources, loaded once per process
    // on first use; null when it could not be loaded (see
    // curatedDocumentError).
    static const std::shared_ptr<const ArtHistoryTimelineDocument>& curatedDocument();
    // Why the curated document could not be loaded; null when it loaded.
    static std::exception_ptr curatedDocumentError();
    // The model of the curated document; an empty timeline when the document
    // could not be loaded.
    static const ArtHistoryTimeline& curated();

    const YearRange& years() const { return store_->years; }
    const ProfileList& profiles() const { return store_->profiles; }
    const EventList& events() const { return lookups().events; }
    const ConnectionList& connections() const { return store_->connections; }
    // The events without those that repeat a connection of their artist.
    const EventList& presentationEvents() const { return lookups().presentationEvents; }
    const IdentifierMap<ArtHistoryArtistProfile>& profilesByArtistID() const { return lookups().profilesByArtistID; }
    const IdentifierMap<ArtHistoryEvent>& eventsByID() const { return lookups().eventsByID; }
    const IdentifierMap<ArtHistoryConnection>& connectionsByID() const { return lookups().connectionsByID; }
    // Per artist, ascending by year, then identifier.
    const ArtistMap<ArtHistoryEvent>& eventsByArtistID() const { return lookups().eventsByArtistID; }
    const ArtistMap<ArtHistoryEvent>& presentationEventsByArtistID() const {
        return lookups().presentationEventsByArtistID;
    }
    const ArtistMap<ArtHistoryConnection>& connectionsByArtistID() const { return lookups().connectionsByArtistID; }
    // Artists numbered by the index of their first profile: per profile, the
    // number of its artist; per connection, the numbers of its artists (-1
    // for an artist without a profile).
    const std::vector<std::int32_t>& profileArtistNumbers() const { return store_->profileArtist; }
    const std::vector<std::vector<std::int32_t>>& connectionArtistNumbers() const { return store_->connectionArtists; }
    // The number of an artist with a profile; -1 for any other.
    std::int32_t artistNumber(std::string_view artistID) const;

    // Single lookups: null for an unknown identifier.
    const ArtHistoryArtistProfile* profile(std::string_view artistID) const;
    const ArtHistoryEvent* event(std::string_view eventID) const;
    const ArtHistoryConnection* connection(std::string_view connectionID) const;
    // Per-artist lists; a missing entry is an empty list.
    const RecordList<ArtHistoryEvent>& eventsOf(std::string_view artistID) const;
    const RecordList<ArtHistoryEvent>& presentationEventsOf(std::string_view artistID) const;
    const RecordList<ArtHistoryConnection>& connectionsOf(std::string_view artistID) const;

    std::optional<ArtHistoryTimelineText> title(const ArtHistoryTimelineMomentReference& moment) const;
    std::vector<std::string> artistIDs(const ArtHistoryTimelineMomentReference& moment) const;
    // Movements of the profiles, in declaration order, each once.
    std::vector<Movement> movements() const;

    // The timeline reduced to a filter; every derived field is recomputed.
    ArtHistoryTimeline filtered(const ArtHistoryTimelineFilter& filter) const;
    // The timeline reduced to a filter, then to the artists of the profiles
    // `keepProfile` accepts: those profiles, the kept events of those artists
    // and the kept connections among them.
    ArtHistoryTimeline filtered(const ArtHistoryTimelineFilter& filter,
                                const std::function<bool(const ArtHistoryArtistProfile&)>& keepProfile) const;
    // The same with the artists to keep as flags by artist number (see
    // profileArtistNumbers; an artist past the flags is not kept).
    ArtHistoryTimeline filtered(const ArtHistoryTimelineFilter& filter, const std::vector<char>& keepArtist) const;
    // The records filtered() keeps, without building their lookups.
    struct Records {
        ProfileList profiles;
        EventList events;
        ConnectionList connections;
    };
    Records filteredRecords(const ArtHistoryTimelineFilter& filter) const;
    // Artists with more than 10 catalog artworks and their connection partners.
    std::unordered_set<std::string> overviewArtistIDs(
        const std::unordered_map<std::string, std::int64_t>& artworkCounts) const;
    // The profiles the artist picker offers for a filter and a typed query.
    std::vector<ArtHistoryArtistProfile> artistChoices(const ArtHistoryTimelineFilter& filter, const std::string& query,
                                                       const std::vector<std::string>& orderedArtistIDs,
                                                       const std::unordered_map<std::string, std::string>& names) const;

    // Compares the years and the records; the derived fields follow from them.
    bool operator==(const ArtHistoryTimeline& other) const;

private:
    // The lists and lookups by identifier. A timeline read from records
    // makes them at once; a reduced timeline makes them when first asked
    // for (a filter change needs few of them).
    struct Lookups {
        // Declared first: the maps below allocate from it and go before it.
        std::pmr::monotonic_buffer_resource arena;
        EventList events;
        EventList presentationEvents;
        IdentifierMap<ArtHistoryArtistProfile> profilesByArtistID{&arena};
        IdentifierMap<ArtHistoryEvent> eventsByID{&arena};
        IdentifierMap<ArtHistoryConnection> connectionsByID{&arena};
        ArtistMap<ArtHistoryEvent> eventsByArtistID{&arena};
        ArtistMap<ArtHistoryEvent> presentationEventsByArtistID{&arena};
        ArtistMap<ArtHistoryConnection> connectionsByArtistID{&arena};
    };
    // Per artist number, the lists of a reduced timeline, made when first
    // asked for (an expanded row asks for its artist's).
    struct ArtistLists {
        std::pmr::monotonic_buffer_resource arena;
        std::vector<RecordList<ArtHistoryEvent>> events, presentationEvents;
        std::vector<RecordList<ArtHistoryConnection>> connections;
    };
    struct Store {
        // Declared first: the tables below allocate from it and go before it.
        std::pmr::monotonic_buffer_resource arena;
        YearRange years;
        ProfileList profiles;
        ConnectionList connections;
        // A reduced timeline names its events by their index in the timeline
        // it was reduced from first (`origin`, which holds them); a timeline
        // read from records has no origin and holds its events itself (in
        // `made`).
        std::shared_ptr<const Store> origin;
        std::vector<std::uint32_t> originEvent;
        // Each artist with a profile and its number, in a store without
        // origin; a reduced store finds an artist by its number in the
        // origin: per origin number, its own (-1 for an artist it lacks).
        std::pmr::unordered_map<std::string_view, std::int32_t> artistNumbers{&arena};
        std::vector<std::int32_t> numberOfOriginArtist;
        // Per profile of a reduced store, the number of its artist in the origin.
        std::vector<std::int32_t> originProfileArtist;
        // Artists numbered by the index of their first profile: the number
        // of each profile's artist, of each event's artist and of each
        // connection's artists (-1 for an artist without a profile).
        std::vector<std::int32_t> profileArtist;
        std::vector<std::int32_t> eventArtist;
        std::vector<std::vector<std::int32_t>> connectionArtists;
        // Lists by position, each list from its start to the next one's:
        // per artist number, the indexes of its events and of its connections
        // in the order of eventsByArtistID and connectionsByArtistID; per
        // event, the connections that repeat it (see presentationEvents).
        std::vector<std::uint32_t> artistEventStart, artistEvents;
        std::vector<std::uint32_t> artistConnectionStart, artistConnections;
        std::vector<std::uint32_t> repeaterStart, repeaters;
        // Made once, on first use, for reduced timelines.
        mutable std::once_flag lookupsMade;
        mutable Lookups made;
        mutable std::once_flag artistListsMade;
        mutable ArtistLists artistLists;

        std::size_t eventCount() const { return origin ? originEvent.size() : made.events.size(); }
        // The event at an index of this store's events.
        const std::shared_ptr<const ArtHistoryEvent>& eventAt(std::size_t i) const {
            return origin ? origin->made.events[originEvent[i]] : made.events[i];
        }
        // The index in the origin's events (this store's own for a store
        // without origin).
        std::uint32_t originEventIndex(std::size_t i) const {
            return origin ? originEvent[i] : static_cast<std::uint32_t>(i);
        }
    };
    // Indexes into a store's profiles, events and connections, ascending.
    struct Selection {
        std::vector<std::uint32_t> profiles, events, connections;
    };
    explicit ArtHistoryTimeline(std::shared_ptr<const Store> store) : store_(std::move(store)) {}
    Selection filteredSelection(const ArtHistoryTimelineFilter& filter) const;
    // The timeline of the selected records, its lookups carried over from
    // this one's; the same as sharing() over those records.
    ArtHistoryTimeline selected(const Selection& selection) const;
    const Lookups& lookups() const;
    const ArtistLists& artistLists() const;

    std::shared_ptr<const Store> store_;
};

}  // namespace ovra
