/*
 * Builds complete profiles, events and connections from the few values a test cares about and
 * fills the rest with values derived from the identifier. A test passes the results to a timeline
 * and reads the outcome back as plain lists of identifiers, which compare easily and keep the
 * timeline's order.
 */
#pragma once
// Small builders for timelines in the art-history tests.

#include <string>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"

namespace ovra::fixtures {

// An omitted Japanese text still differs from the English one, as "Birth" gives "Birth（日本語）", so a
// mix-up of languages is visible. An empty string counts as omitted.
inline ArtHistoryTimelineText text(const std::string& english, const std::string& japanese = "") {
    return {english, japanese.empty() ? english + "（日本語）" : japanese};
}

inline ArtHistoryArtistProfile profile(const std::string& artistID, Movement movement = Movement::impressionism,
                                       std::set<ArtHistoryTimelineRegion> regions = {ArtHistoryTimelineRegion::europe},
                                       const std::string& featuredArtworkID = "") {
    ArtHistoryArtistProfile p;
    p.artistID = artistID;
    // The default ties artworks to artists by name: profile "a" features "a-featured", and an
    // event given that artwork identifier becomes the featured one.
    p.featuredArtworkID = featuredArtworkID.empty() ? artistID + "-featured" : featuredArtworkID;
    p.portrait = ArtHistoryPortrait::unavailable();
    p.movement = movement;
    p.accent = ArtHistoryTimelineAccent::azure;
    p.summary = text(artistID);
    p.regions = std::move(regions);
    return p;
}

// The title falls back to the identifier, and the artwork stays absent unless it is passed, even
// for events of the artwork kind.
inline ArtHistoryEvent event(const std::string& id, const std::string& artistID, std::int64_t year,
                             ArtHistoryTimelineEventKind kind = ArtHistoryTimelineEventKind::life,
                             const std::string& title = "", std::optional<std::string> artworkID = std::nullopt) {
    ArtHistoryEvent e;
    e.id = id;
    e.artistID = artistID;
    e.year = year;
    e.kind = kind;
    e.title = text(title.empty() ? id : title);
    e.summary = text("About " + id);
    e.artworkID = std::move(artworkID);
    return e;
}

// The artist identifiers are kept in the order given, so a test can list the same pair either way
// round.
inline ArtHistoryConnection connection(
    const std::string& id, std::int64_t year, std::vector<std::string> artistIDs, const std::string& title = "",
    ArtHistoryTimelineConnectionKind kind = ArtHistoryTimelineConnectionKind::friendship) {
    ArtHistoryConnection c;
    c.id = id;
    c.year = year;
    c.kind = kind;
    c.artistIDs = std::move(artistIDs);
    c.featuredArtworkID = id + "-artwork";
    c.title = text(title.empty() ? id : title);
    c.summary = text("About " + id);
    c.sourceURL = Url::parse("https://example.org/" + id);
    return c;
}

inline std::vector<std::string> profileIDs(const ArtHistoryTimeline& timeline) {
    std::vector<std::string> out;
    for (const auto& p : timeline.profiles()) out.push_back(p->artistID);
    return out;
}
// Identifiers of a list of records held by pointers.
template <class List>
std::vector<std::string> ids(const List& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r->id);
    return out;
}

}  // namespace ovra::fixtures
