#pragma once
// What the graph screen's detail panel shows for the selection, every text
// in the current language: the corner buttons, the hero with its caption,
// and the rows, links and buttons of an artist, a connection, a traced path
// or a walk step. The panel's widgets lay it out and wire the actions; they
// choose no text of their own. Rebuilt on every change of selection, filter,
// language or catalog; the artworks it points to belong to the catalog it
// was built from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arthistory/graph/model/ArtistGraphPanelModel.hpp"

namespace ovra {

// A link or button: its words and what a screen reader says for it.
struct ArtistGraphDetailLink {
    std::string title;
    std::string accessibleName;
    bool operator==(const ArtistGraphDetailLink&) const = default;
};

// The title and year of a connection, over its hero (connection and walk)
// and over every further connection of a pair.
struct ArtistGraphDetailHeading {
    std::string title;
    std::string year;
    bool operator==(const ArtistGraphDetailHeading&) const = default;
};

struct ArtistGraphDetailHero {
    std::optional<Artwork> artwork;  // none: the accent's gradient
    std::optional<ArtHistoryTimelineAccent> accent;
    double height = 52;
    bool opensArtwork = false;
    std::string openTitle;
    std::string workTitle;
    // What a screen reader says for the caption under the picture, read as
    // one element.
    std::string captionAccessibleName;
};

// A row of an artist: their name, an optional line under it, and where a
// click goes (the pair's connection, or else the artist).
struct ArtistGraphDetailArtistRow {
    std::string artistID;
    std::string name;
    std::optional<std::string> subtitle;
    std::optional<ArtistRelationGraph::Pair> connection;
    bool operator==(const ArtistGraphDetailArtistRow&) const = default;
};

// One connection of the connection and walk panels.
struct ArtistGraphDetailConnectionBlock {
    std::string connectionID;
    std::optional<ArtistGraphDetailHeading> heading;  // every connection after the first
    ArtHistoryTimelineConnectionKind kind = ArtHistoryTimelineConnectionKind::friendship;
    std::string kindName;
    std::string summary;
    std::optional<std::string> artworkID;  // with its link, after a heading
    ArtistGraphDetailLink artworkLink;
    std::optional<std::string> sourceURL;  // web addresses only
    ArtistGraphDetailLink sourceLink;
};

// A step between two painters of a traced path.
struct ArtistGraphDetailPathStep {
    ArtistRelationGraph::Pair pair;
    std::string summary;  // kinds and years
    std::optional<std::string> title;
};

struct ArtistGraphDetailPathEntry {
    ArtistGraphDetailArtistRow artist;
    std::optional<ArtistGraphDetailPathStep> stepAfter;
};

struct ArtistGraphDetailTrace {
    std::string title;
    std::string emptyText;  // shown when no painter can be reached
    std::string rowTitle;
    std::string hint;
    std::string noMatches;  // the picker's list when a search matches no painter
    ArtistGraphTraceSection section;
};

struct ArtistGraphDetailModel {
    enum class Content { none, artist, connection, path, walk };

    Content content = Content::none;
    std::string backTitle;
    bool showsBack = false;
    std::string closeTitle;
    std::optional<ArtistGraphDetailHero> hero;  // none: a plain gap under the corner buttons

    // Artist.
    std::string artistID;
    std::string name;
    std::string subtitle;
    std::optional<ArtHistoryTimelineAccent> dotAccent;  // none: the secondary colour
    std::optional<std::string> movement;
    ArtistGraphDetailLink artworks;
    ArtistGraphDetailLink timeline;
    std::optional<std::string> summary;
    std::string connectionsTitle;
    std::vector<ArtistGraphDetailArtistRow> connections;

    // Connection and walk: the hero's caption, the connections, the
    // participants (a walk step's two painters) and the row to every
    // connection of the pair.
    std::optional<ArtistGraphDetailHeading> heading;
    std::vector<ArtistGraphDetailConnectionBlock> blocks;
    std::vector<ArtistGraphDetailArtistRow> participants;
    struct AllConnections {
        std::string title;
        ArtistRelationGraph::Pair pair;
    };
    std::optional<AllConnections> allConnections;

    // Path.
    std::string pathKind;
    std::string from;
    std::string to;
    std::string pathLength;
    std::string pathAccessibleName;
    std::optional<std::string> walkButton;
    std::vector<ArtistGraphDetailPathEntry> path;

    // Artist and path.
    std::optional<ArtistGraphDetailTrace> trace;
};

namespace ArtistGraphDetail {

// "Friendship · 1870": the kind names and the years of a line.
std::string lineSummary(const ArtistGraphLineSummary& summary, AppLanguage language);

// The panel for the state's selection; `catalog` may be absent before the
// catalog has loaded (names are then the artists' ids).
ArtistGraphDetailModel model(const ArtistGraphState& state, const ArtistRelationGraph& restricted,
                             const ArtistRelationGraph& whole, const ArtHistoryTimeline& timeline,
                             const ArtworkCatalog* catalog, AppLanguage language);

}  // namespace ArtistGraphDetail

}  // namespace ovra
