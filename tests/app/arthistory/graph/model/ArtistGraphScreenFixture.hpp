/*
 * Builds the catalog, timeline, relation graph and layout that the graph screen tests run against,
 * plus a navigation port that records requests. One list of connections feeds both timeline and
 * graph, and the layout is derived from the graph's own nodes, so all three agree on ids. Tests
 * build a world, hand pointers into it and the port to a controller, then read the port's fields
 * to see what was taken or sent. Expected numbers in the tests follow from the ids, years and
 * kinds here, so changing one entry can move counts and row orders.
 */
#pragma once
// A small curated world for the graph screen's tests: ten painters, a square
// a–b, a–c, b–d, c–d, a three-painter connection, a pair joined three times
// (listed out of year order in the document), a painter without a profile and
// one without a catalog entry.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtistRelationGraph.hpp"
#include "arthistory/graph/model/ArtistGraphScreenController.hpp"
#include "catalog/ArtworkCatalog.hpp"

namespace ovra::fixtures {

struct GraphScreenWorld {
    std::shared_ptr<const ArtworkCatalog> catalog;
    ArtHistoryTimeline timeline;
    ArtistRelationGraph graph;
    ArtistRelationGraphLayout layout;

    // Both pointers aim at members of this very object, so it must stay in place and outlive
    // whoever holds them; a copied world has its own graph and timeline at other addresses.
    ArtistGraphWorld world() const { return {&graph, &timeline}; }
};

inline Artwork fixtureArtwork(const std::string& id, const std::string& artist, std::int64_t w, std::int64_t h) {
    Artwork a;
    a.id = id;
    a.title = "Work " + id;
    a.artistId = artist;
    a.imageWidth = w;
    a.imageHeight = h;
    return a;
}

inline ArtHistoryConnection fixtureConnection(std::string id, std::int64_t year, ArtHistoryTimelineConnectionKind kind,
                                              std::vector<std::string> artists, std::string artwork = {}) {
    ArtHistoryConnection c;
    c.id = id;
    c.year = year;
    c.kind = kind;
    // Only the artist list and the artwork id are moved; id is read again for the title and
    // summary below, so it has to stay intact.
    c.artistIDs = std::move(artists);
    c.featuredArtworkID = std::move(artwork);
    c.title = {"Title " + id, "題 " + id};
    c.summary = {"Summary " + id, "要約 " + id};
    return c;
}

inline GraphScreenWorld makeGraphScreenWorld() {
    using K = ArtHistoryTimelineConnectionKind;
    std::vector<Artist> artists;
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h", "j"}) {
        Artist artist;
        artist.id = id;
        // Turns "a" into 'A' and "j" into 'J'. The arithmetic yields an int, and the cast back to
        // char is what lets it be appended to the string.
        artist.name = std::string("Painter ") + static_cast<char>(id[0] - 'a' + 'A');
        artist.nationality = "French";
        artist.birthDate = DayDate{1840, 1, 1};
        artist.deathDate = DayDate{1900, 1, 1};
        artists.push_back(artist);
    }
    artists[4].birthDate.reset();  // e: no dates
    artists[4].deathDate.reset();
    std::vector<Artwork> artworks = {fixtureArtwork("w1", "a", 3000, 2000), fixtureArtwork("w2", "b", 2000, 2000),
                                     fixtureArtwork("w3", "e", 1000, 3000), fixtureArtwork("w4", "a", 10, 10)};
    auto catalog = ArtworkCatalog::make(artworks, artists, {});

    std::vector<ArtHistoryArtistProfile> profiles;
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h", "k"}) {  // j has none; k is not in the catalog
        ArtHistoryArtistProfile p;
        p.artistID = id;
        p.movement = Movement::impressionism;
        p.summary = {std::string("About ") + id, std::string("概要 ") + id};
        profiles.push_back(p);
    }
    profiles[0].featuredArtworkID = "w1";
    std::vector<ArtHistoryConnection> connections = {
        fixtureConnection("ab", 1870, K::friendship, {"a", "b"}, "w2"),
        fixtureConnection("ac", 1871, K::mentorship, {"a", "c"}),
        fixtureConnection("bd", 1872, K::rivalry, {"b", "d"}),
        fixtureConnection("cd", 1873, K::friendship, {"c", "d"}),
        fixtureConnection("efg", 1880, K::circle, {"e", "f", "g"}),
        // Three between e and h, listed out of year order.
        fixtureConnection("eh3", 1890, K::influence, {"e", "h"}),
        fixtureConnection("eh1", 1860, K::exhibition, {"e", "h"}, "w3"),
        fixtureConnection("eh2", 1875, K::friendship, {"e", "h"}, "missing"),
        fixtureConnection("dj", 1874, K::parallel, {"d", "j"}),
        fixtureConnection("jk", 1876, K::friendship, {"j", "k"}),
    };
    connections[0].sourceURL = Url::parse("https://example.org/ab");
    ArtHistoryTimeline timeline(YearRange{1800, 1950}, profiles, {}, connections);

    std::vector<ArtistRelationGraph::Connection> graphConnections;
    std::unordered_map<std::string, Movement> movements;
    for (const auto& c : connections) graphConnections.push_back({c.id, c.year, c.kind, c.artistIDs});
    for (const auto& p : profiles) movements[p.artistID] = p.movement;
    // Without a profile j gets no movement from the loop above; set here, it is the single realism
    // node beside nine impressionist ones.
    movements["j"] = Movement::realism;
    ArtistRelationGraph graph(graphConnections, movements);

    std::unordered_map<std::string, ArtistRelationGraphLayout::Point> positions;
    double x = 0;
    // Places the nodes on one straight line: the first at (0, 0), the second at (100, 50), the
    // tenth at (900, 450), so no two share a point.
    for (const auto& node : graph.nodes()) {
        positions[node.artistID] = {x, x * 0.5};
        x += 100;
    }
    return {catalog, timeline, graph, ArtistRelationGraphLayout(positions)};
}

// The application state's side of the requests, recorded.
struct FakeNavigationPort : ArtistGraphNavigationPort {
    // A test posts a request by setting this or viewRequest; an empty value afterwards means the
    // controller has cleared it.
    std::optional<std::string> graphArtist;
    std::optional<ArtistGraphHandOver::ViewRequest> viewRequest;
    std::vector<ArtistGraphHandOver::Value> handOvers;

    std::optional<std::string> pendingGraphArtist() const override { return graphArtist; }
    void clearPendingGraphArtist() override { graphArtist.reset(); }
    std::optional<ArtistGraphHandOver::ViewRequest> pendingViewRequest() const override { return viewRequest; }
    void clearPendingViewRequest() override { viewRequest.reset(); }
    void handOver(const ArtistGraphHandOver::Value& value) override { handOvers.push_back(value); }
};

}  // namespace ovra::fixtures
