#pragma once
// What the graph screen's detail panel, walk bar and filter bar show, as
// plain values: the view lays them out and formats the shared texts. Each
// builder reads the kind-restricted graph, the curated timeline and the
// catalog; none keeps anything between calls.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/graph/model/ArtistGraph.hpp"
#include "arthistory/graph/model/ArtistGraphScene.hpp"
#include "arthistory/shared/model/ArtistGraphArtists.hpp"
#include "catalog/ArtworkCatalog.hpp"

namespace ovra {

// The kinds of an edge in display order and the summary of its years; the
// view joins the kind names and the years with " · ".
struct ArtistGraphLineSummary {
    std::vector<ArtHistoryTimelineConnectionKind> kinds;
    std::string years;
    bool operator==(const ArtistGraphLineSummary&) const = default;
};

struct ArtistGraphConnectionRow {
    ArtistRelationGraph::Pair pair;
    std::string otherArtistID;
    ArtistGraphLineSummary subtitle;
    bool operator==(const ArtistGraphConnectionRow&) const = default;
};

// The painters reachable from one artist and the picker over them.
struct ArtistGraphTraceSection {
    std::string originID;
    std::vector<std::string> artistIDs;           // ranked
    std::map<std::string, std::string> details;   // step counts as text
    std::optional<std::string> selectedArtistID;  // a path's last artist
    bool isEmpty() const { return artistIDs.empty(); }
};

struct ArtistGraphArtistDetails {
    std::string artistID;
    const ArtHistoryArtistProfile* profile = nullptr;
    std::optional<ArtistFace> face;
    std::string subtitle;  // nationality · lifespan; empty for an unknown artist
    std::int64_t artworkCount = 0;
    std::vector<ArtistGraphConnectionRow> connections;
    ArtistGraphTraceSection trace;
};

struct ArtistGraphConnectionDetails {
    ArtistRelationGraph::Pair pair;
    std::vector<const ArtHistoryConnection*> connections;  // in link order
    std::vector<std::string> participants;
};

struct ArtistGraphPathDetails {
    struct Entry {
        std::string artistID;
        // The connection to the next artist, when the graph has it.
        std::optional<ArtistRelationGraph::Edge> stepAfter;
        const ArtHistoryConnection* stepConnection = nullptr;
    };
    std::vector<std::string> ids;
    std::int64_t steps = 0;
    bool showsWalkButton = false;
    std::vector<Entry> entries;
    ArtistGraphTraceSection trace;
};

struct ArtistGraphWalkDetails {
    std::string first;
    std::string second;
    ArtistRelationGraph::Edge edge;
    const ArtHistoryConnection* connection = nullptr;  // the edge's first link
    std::int64_t linkCount = 0;
};

struct ArtistGraphWalkControlsModel {
    std::int64_t step = 0;   // shown as step + 1
    std::int64_t total = 0;  // the walk's steps
    bool canGoBack = false;
    bool canGoOn = false;
    bool operator==(const ArtistGraphWalkControlsModel&) const = default;
};

namespace ArtistGraphPanel {

ArtistGraphLineSummary lineSummary(const ArtistRelationGraph::Edge& edge, AppLanguage language);

// The edges of an artist ordered by the year of their first link (0 without
// links), then by the pair's ids in plain string order.
std::vector<ArtistGraphConnectionRow> connectionRows(const ArtistRelationGraph& restricted, const std::string& artistID,
                                                     AppLanguage language);

// The picture's height for an artwork of this size: 336 points wide, at most
// 288 high, 52 without an artwork; an unknown or extreme shape counts as the
// tallest.
double heroHeight(const Artwork* artwork);

// "Netherlandish · 1853–1890": nationality and lifespan of a catalog artist.
std::string artistSubtitle(const std::string& artistID, const ArtworkCatalog& catalog, AppLanguage language);

ArtistGraphTraceSection traceSection(const ArtistRelationGraph& restricted, const std::string& originID,
                                     const std::optional<ArtistGraphSelection>& selection,
                                     const ArtworkCatalog& catalog, const ArtistRelationGraph& whole,
                                     AppLanguage language);

ArtistGraphArtistDetails artistDetails(const std::string& artistID, const ArtistGraphState& state,
                                       const ArtistRelationGraph& restricted, const ArtistRelationGraph& whole,
                                       const ArtHistoryTimeline& timeline, const ArtworkCatalog& catalog,
                                       AppLanguage language);

ArtistGraphConnectionDetails connectionDetails(const ArtistRelationGraph::Pair& pair,
                                               const ArtistRelationGraph& restricted,
                                               const ArtHistoryTimeline& timeline);

std::optional<ArtistGraphPathDetails> pathDetails(const std::vector<std::string>& ids, const ArtistGraphState& state,
                                                  const ArtistRelationGraph& restricted,
                                                  const ArtistRelationGraph& whole, const ArtHistoryTimeline& timeline,
                                                  const ArtworkCatalog& catalog, AppLanguage language);

std::optional<ArtistGraphWalkDetails> walkDetails(const std::vector<std::string>& ids, std::int64_t step,
                                                  const ArtistRelationGraph& restricted,
                                                  const ArtHistoryTimeline& timeline);

// The walk bar; nothing when the selection is no walk.
std::optional<ArtistGraphWalkControlsModel> walkControls(const std::optional<ArtistGraphSelection>& selection);

// The featured artwork of a connection in the catalog.
const Artwork* featuredArtwork(const ArtHistoryConnection& connection, const ArtworkCatalog& catalog);

// Hover links: the target after the pointer enters or leaves a row of an
// artist. Leaving clears only the row's own artist, so a late exit leaves
// another row's or the map's target alone.
std::optional<ArtistGraphSceneTarget> hoverEntering(const std::optional<ArtistGraphSceneTarget>& target,
                                                    const std::string& artistID);
std::optional<ArtistGraphSceneTarget> hoverLeaving(const std::optional<ArtistGraphSceneTarget>& target,
                                                   const std::string& artistID);

// The filter bar's counts, over the whole graph.
std::map<Movement, std::int64_t> artistsPerMovement(const ArtistRelationGraph& graph);
std::map<ArtHistoryTimelineConnectionKind, std::int64_t> linesPerKind(const ArtistRelationGraph& graph);
// Height of a scrolling list of `rows` rows of 32 points, 4 apart, inside 8
// of padding, up to `limit`.
double listHeight(std::int64_t rows, double limit);

}  // namespace ArtistGraphPanel

// The artist picker's matches, with the folded names kept per name list so a
// keystroke folds only the query.
class ArtistGraphPickerIndex {
public:
    ArtistGraphPickerIndex(std::vector<std::string> artistIDs,
                           const std::unordered_map<std::string, std::string>& names);
    std::vector<std::string> matches(std::string_view query) const;
    const std::vector<std::string>& artistIDs() const { return ids_; }

private:
    std::vector<std::string> ids_;
    std::vector<std::string> folded_;
};

}  // namespace ovra
