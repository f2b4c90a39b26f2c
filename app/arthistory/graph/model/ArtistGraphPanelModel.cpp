/*
 * Gathers what the map's detail panel shows from the graph, the timeline and the catalogue. Each
 * selection has its own builder, for an artist, a connection, a path or a walk step, and the
 * artist and path builders share traceSection. Steps and links come from the restricted graph,
 * while the whole graph only supplies the ids used for ranking. Connections are kept as pointers
 * obtained from the timeline, not as copies, so the details must not outlive them.
 * ArtistGraphPickerIndex separately answers name searches over a fixed list of artists.
 */
#include "arthistory/graph/model/ArtistGraphPanelModel.hpp"

#include <algorithm>
#include <cmath>

#include "arthistory/shared/model/ArtistGraphArtists.hpp"
#include "catalog/CatalogVocabulary.hpp"
#include "localization/GraphText.hpp"
#include "support/StringMap.hpp"
#include "support/Text.hpp"

namespace ovra {

namespace ArtistGraphPanel {

ArtistGraphLineSummary lineSummary(const ArtistRelationGraph::Edge& edge, AppLanguage language) {
    std::vector<std::int64_t> years;
    years.reserve(edge.links.size());
    // One year per link, repeats included; an edge without links hands over an empty list.
    for (const auto& link : edge.links) years.push_back(link.year);
    return {ArtistGraph::orderedKinds(edge), ArtistGraphYears::summary(years, language)};
}

std::vector<ArtistGraphConnectionRow> connectionRows(const ArtistRelationGraph& restricted, const std::string& artistID,
                                                     AppLanguage language) {
    std::vector<ArtistRelationGraph::Edge> edges = restricted.edges(artistID);
    // The first link stands for the whole edge. An edge without links counts as year 0 and so
    // sorts ahead of any later year.
    const auto year = [](const ArtistRelationGraph::Edge& e) { return e.links.empty() ? 0 : e.links.front().year; };
    std::stable_sort(edges.begin(), edges.end(), [&](const auto& a, const auto& b) {
        if (year(a) != year(b)) return year(a) < year(b);
        // Ties on the year fall back to the pair's ids, so the rows do not depend on the order in
        // which the graph lists its edges.
        if (a.pair.first() != b.pair.first()) return a.pair.first() < b.pair.first();
        return a.pair.second() < b.pair.second();
    });
    std::vector<ArtistGraphConnectionRow> rows;
    rows.reserve(edges.size());
    for (const auto& edge : edges) {
        std::optional<std::string> other = edge.pair.other(artistID);
        if (!other || !edge.pair.contains(artistID)) continue;
        rows.push_back({edge.pair, *other, lineSummary(edge, language)});
    }
    return rows;
}

// Scales the picture to a width of 336 and caps the height at 288: 1600 by 800 gives 168, while
// 800 by 1000 would need 420 and gets 288. Unknown dimensions count as square, which also ends at
// the cap. Without an artwork the height is 52.
double heroHeight(const Artwork* artwork) {
    if (!artwork) return 52;
    double aspect = 1;
    if (artwork->imageWidth > 0 && artwork->imageHeight > 0)
        aspect = static_cast<double>(artwork->imageWidth) / static_cast<double>(artwork->imageHeight);
    if (!std::isfinite(aspect) || !(aspect > 0)) return 288;
    // In doubles: a very wide picture rounds to 0, a very tall one to a height
    // no integer holds; both stay within the frame.
    return std::min(std::round(336.0 / aspect), 288.0);
}

std::string artistSubtitle(const std::string& artistID, const ArtworkCatalog& catalog, AppLanguage language) {
    const Artist* artist = findIn(catalog.artistsById(), artistID);
    if (!artist) return {};
    std::vector<std::string> parts;
    if (artist->nationality && !artist->nationality->empty())
        parts.push_back(CatalogVocabulary::nationality(*artist->nationality, language));
    parts.push_back(artist->lifespan());
    std::string line;
    for (const auto& part : parts) {
        // Empty parts are dropped before the separator is added, so a missing lifespan leaves no
        // dangling dot. An artist not in the catalogue gives an empty line.
        if (part.empty()) continue;
        if (!line.empty()) line += " · ";
        line += part;
    }
    return line;
}

// Lists the artists that stepCounts reports from the origin, with their step counts as text. Reach
// is judged in the restricted graph, so artists cut off by the restriction do not appear.
ArtistGraphTraceSection traceSection(const ArtistRelationGraph& restricted, const std::string& originID,
                                     const std::optional<ArtistGraphSelection>& selection,
                                     const ArtworkCatalog& catalog, const ArtistRelationGraph& whole,
                                     AppLanguage language) {
    ArtistGraphTraceSection section;
    section.originID = originID;
    const auto steps = restricted.stepCounts(originID);
    std::vector<std::string> ids;
    ids.reserve(steps.size());
    for (const auto& [id, count] : steps) ids.push_back(id);
    // Sorted first so that the ranking starts from a fixed order instead of the map's iteration
    // order.
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> graphIDs;
    graphIDs.reserve(whole.nodes().size());
    for (const auto& node : whole.nodes()) graphIDs.push_back(node.artistID);
    section.artistIDs = ArtistGraphArtists::ranked(ids, catalog, graphIDs);
    // The lookup relies on the ranking returning only ids that it was given from steps.
    for (const auto& id : section.artistIDs) section.details[id] = graphStepCount(steps.at(id), language);
    if (selection) {
        // Only a path marks a selected artist, namely its last id; other selections leave the
        // field unset.
        if (const auto* path = selection->as<ArtistGraphSelection::Path>(); path && !path->ids.empty())
            section.selectedArtistID = path->ids.back();
    }
    return section;
}

// Without a profile only the face is left out, and the other fields are still filled. The artwork
// count comes from the catalogue and ignores the restriction, unlike the connections and the
// trace.
ArtistGraphArtistDetails artistDetails(const std::string& artistID, const ArtistGraphState& state,
                                       const ArtistRelationGraph& restricted, const ArtistRelationGraph& whole,
                                       const ArtHistoryTimeline& timeline, const ArtworkCatalog& catalog,
                                       AppLanguage language) {
    ArtistGraphArtistDetails details;
    details.artistID = artistID;
    details.profile = timeline.profile(artistID);
    if (details.profile) details.face = ArtistGraphArtists::faceArtwork(*details.profile, catalog);
    details.subtitle = artistSubtitle(artistID, catalog, language);
    details.artworkCount = static_cast<std::int64_t>(catalog.artworksByArtist(artistID).size());
    details.connections = connectionRows(restricted, artistID, language);
    details.trace = traceSection(restricted, artistID, state.selection, catalog, whole, language);
    return details;
}

// The participants begin with the pair itself, in its own order, and others follow once each as
// they are met: pair A, B and a connection naming B, C, A give A, B, C. If the restricted graph
// has no such edge, the connections stay empty and only the pair remains. Links whose connection
// the timeline does not know are passed over.
ArtistGraphConnectionDetails connectionDetails(const ArtistRelationGraph::Pair& pair,
                                               const ArtistRelationGraph& restricted,
                                               const ArtHistoryTimeline& timeline) {
    ArtistGraphConnectionDetails details{pair, {}, {pair.first(), pair.second()}};
    if (const auto* edge = restricted.edge(pair)) {
        for (const auto& link : edge->links) {
            if (const auto* connection = timeline.connection(link.connectionID))
                details.connections.push_back(connection);
        }
    }
    for (const auto* connection : details.connections) {
        for (const auto& id : connection->artistIDs) {
            if (std::find(details.participants.begin(), details.participants.end(), id) == details.participants.end())
                details.participants.push_back(id);
        }
    }
    return details;
}

std::optional<ArtistGraphPathDetails> pathDetails(const std::vector<std::string>& ids, const ArtistGraphState& state,
                                                  const ArtistRelationGraph& restricted,
                                                  const ArtistRelationGraph& whole, const ArtHistoryTimeline& timeline,
                                                  const ArtworkCatalog& catalog, AppLanguage language) {
    if (ids.empty()) return std::nullopt;
    ArtistGraphPathDetails details;
    details.ids = ids;
    // Steps lie between artists, so three ids give two steps. A single id gives zero steps and no
    // walk button.
    details.steps = static_cast<std::int64_t>(ids.size()) - 1;
    details.showsWalkButton = ids.size() >= 2;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ArtistGraphPathDetails::Entry entry{ids[i], std::nullopt, nullptr};
        // Each entry carries the step that leads to the next artist, so the last has none. A
        // missing edge leaves the step empty but keeps the entry, and the entries still match the
        // ids one to one.
        if (i + 1 < ids.size()) {
            if (const auto* edge = restricted.edge(ids[i], ids[i + 1])) {
                entry.stepAfter = *edge;
                if (!edge->links.empty()) entry.stepConnection = timeline.connection(edge->links.front().connectionID);
            }
        }
        details.entries.push_back(std::move(entry));
    }
    details.trace = traceSection(restricted, ids.front(), state.selection, catalog, whole, language);
    return details;
}

// Step s joins ids[s] and ids[s + 1], so three ids allow steps 0 and 1. The result is all or
// nothing: without an edge, a link or a known connection there are no details. Only the first
// link's connection is carried, and the link count tells how many the edge has.
std::optional<ArtistGraphWalkDetails> walkDetails(const std::vector<std::string>& ids, std::int64_t step,
                                                  const ArtistRelationGraph& restricted,
                                                  const ArtHistoryTimeline& timeline) {
    const auto count = static_cast<std::int64_t>(ids.size());
    if (step < 0 || step >= count || step + 1 >= count) return std::nullopt;
    const std::string& a = ids[static_cast<std::size_t>(step)];
    const std::string& b = ids[static_cast<std::size_t>(step + 1)];
    const auto* edge = restricted.edge(a, b);
    if (!edge || edge->links.empty()) return std::nullopt;
    const auto* connection = timeline.connection(edge->links.front().connectionID);
    if (!connection) return std::nullopt;
    return ArtistGraphWalkDetails{a, b, *edge, connection, static_cast<std::int64_t>(edge->links.size())};
}

// Gives the step, the number of steps, and whether a step before and one after exist. Four ids
// make three steps: at step 0 only forward is possible, at step 2 only back. The step is passed on
// as stored, without clamping, and a selection that is not a walk has no controls.
std::optional<ArtistGraphWalkControlsModel> walkControls(const std::optional<ArtistGraphSelection>& selection) {
    if (!selection) return std::nullopt;
    const auto* walk = selection->as<ArtistGraphSelection::Walk>();
    if (!walk) return std::nullopt;
    const auto n = static_cast<std::int64_t>(walk->ids.size());
    const std::int64_t s = walk->step;
    return ArtistGraphWalkControlsModel{s, n - 1, s - 1 >= 0 && s - 1 < n - 1, s + 1 < n - 1};
}

const Artwork* featuredArtwork(const ArtHistoryConnection& connection, const ArtworkCatalog& catalog) {
    return catalog.artwork(connection.featuredArtworkID);
}

std::optional<ArtistGraphSceneTarget> hoverEntering(const std::optional<ArtistGraphSceneTarget>& target,
                                                    const std::string& artistID) {
    (void)target;
    // The artist just entered replaces any earlier target, even if that one's leave event has not
    // arrived yet.
    return ArtistGraphSceneTarget::artist(artistID);
}

std::optional<ArtistGraphSceneTarget> hoverLeaving(const std::optional<ArtistGraphSceneTarget>& target,
                                                   const std::string& artistID) {
    // Clears the target only if it is still this artist. When the pointer enters B before the
    // leave event of A arrives, B stays highlighted.
    if (target && *target == ArtistGraphSceneTarget::artist(artistID)) return std::nullopt;
    return target;
}

std::map<Movement, std::int64_t> artistsPerMovement(const ArtistRelationGraph& graph) {
    std::map<Movement, std::int64_t> counts;
    // Movements without artists get no entry, so a reader must treat a missing key as zero.
    for (const auto& node : graph.nodes()) ++counts[node.movement];
    return counts;
}

std::map<ArtHistoryTimelineConnectionKind, std::int64_t> linesPerKind(const ArtistRelationGraph& graph) {
    std::map<ArtHistoryTimelineConnectionKind, std::int64_t> counts;
    for (const auto& edge : graph.edges()) {
        // A line of two kinds adds to both, so the counts can sum to more than the number of
        // lines.
        for (auto kind : edge.kinds()) ++counts[kind];
    }
    return counts;
}

// Rows of 32 with gaps of 4 between them and 16 in addition: three rows need 96 + 8 + 16 = 120. An
// empty list keeps the height of one row, 48, and the limit caps a long one.
double listHeight(std::int64_t rows, double limit) {
    const double r = static_cast<double>(std::max<std::int64_t>(rows, 1));
    return std::min(limit, 32 * r + 4 * (r - 1) + 16);
}

}  // namespace ArtistGraphPanel

// folded_ runs parallel to ids_, entry for entry, and matches() depends on that. The parameter has
// been moved from by the time the body runs, so the loop must read ids_. An artist without a name
// is searchable by id.
ArtistGraphPickerIndex::ArtistGraphPickerIndex(std::vector<std::string> artistIDs,
                                               const std::unordered_map<std::string, std::string>& names)
    : ids_(std::move(artistIDs)) {
    folded_.reserve(ids_.size());
    for (const auto& id : ids_) {
        const auto found = names.find(id);
        folded_.push_back(ArtistGraphArtistSearch::fold(found == names.end() ? id : found->second));
    }
}

// The query is folded just like the stored names, so both sides compare in the same form, and it
// may match anywhere in a name. A blank query returns all ids; in either case the original order
// is kept.
std::vector<std::string> ArtistGraphPickerIndex::matches(std::string_view query) const {
    const std::string folded = ArtistGraphArtistSearch::fold(text::trimWhitespace(query));
    if (folded.empty()) return ids_;
    std::vector<std::string> result;
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        if (folded_[i].find(folded) != std::string::npos) result.push_back(ids_[i]);
    }
    return result;
}

}  // namespace ovra
