/*
 * Sorts the artists and lines of a graph into emphasis sets for one navigation state, all within
 * the constructor. A selection takes precedence over a movement, and with neither only the
 * unconnected artists are collected. labelRank then reads those sets to decide which names are
 * shown and in what order of importance.
 */
#include "arthistory/graph/model/ArtistGraphHighlight.hpp"

namespace ovra {

ArtistGraphHighlight::ArtistGraphHighlight(const ArtistRelationGraph& graph, std::optional<Movement> movement,
                                           const std::optional<ArtistGraphSelection>& selection) {
    for (const auto& node : graph.nodes()) {
        if (node.degree == 0) unconnectedArtistIDs.insert(node.artistID);
    }
    auto consecutivePairs = [](const std::vector<std::string>& ids) {
        std::set<Pair> pairs;
        for (std::size_t i = 0; i + 1 < ids.size(); ++i) pairs.insert(Pair(ids[i], ids[i + 1]));
        return pairs;
    };
    if (!selection) {
        if (!movement) return;
        isFocused = true;
        spotlightedMovement = movement;
        for (const auto& node : graph.nodes()) {
            // Artists without edges stay out of the spotlight, so labelRank gives them no label
            // while it is on.
            if (node.movement == *movement && node.degree > 0) spotlightedArtistIDs.insert(node.artistID);
        }
        for (const auto& id : spotlightedArtistIDs) {
            for (const auto& n : graph.neighbors(id)) {
                if (!spotlightedArtistIDs.count(n)) relatedArtistIDs.insert(n);
            }
            for (const auto& edge : graph.edges(id)) standardLines.insert(edge.pair);
        }
        return;
    }
    isFocused = true;
    if (const auto* a = selection->as<ArtistGraphSelection::Artist>()) {
        primaryArtistIDs = {a->id};
        for (const auto& n : graph.neighbors(a->id)) {
            relatedArtistIDs.insert(n);
            // Maps each neighbour to the line that ties it to the selected artist.
            relationLines.emplace(n, Pair(a->id, n));
        }
        for (const auto& edge : graph.edges(a->id)) primaryLines.insert(edge.pair);
    } else if (const auto* c = selection->as<ArtistGraphSelection::Connection>()) {
        primaryArtistIDs = {c->pair.first(), c->pair.second()};
        primaryLines = {c->pair};
    } else if (const auto* p = selection->as<ArtistGraphSelection::Path>()) {
        primaryArtistIDs.insert(p->ids.begin(), p->ids.end());
        primaryLines = consecutivePairs(p->ids);
        // Each artist after the first maps to the line back to its predecessor: A, B, C gives B
        // the pair A-B and C the pair B-C.
        for (std::size_t i = 1; i < p->ids.size(); ++i)
            relationLines.emplace(p->ids[i], Pair(p->ids[i], p->ids[i - 1]));
    } else if (const auto* w = selection->as<ArtistGraphSelection::Walk>()) {
        auto current = selection->artistIDs();
        primaryArtistIDs.insert(current.begin(), current.end());
        for (const auto& id : w->ids) {
            if (!primaryArtistIDs.count(id)) relatedArtistIDs.insert(id);
        }
        if (current.size() == 2) primaryLines = {Pair(current[0], current[1])};
        for (const auto& pair : consecutivePairs(w->ids)) {
            // The current step's line is already primary, so the two line sets stay disjoint.
            if (!primaryLines.count(pair)) standardLines.insert(pair);
        }
    }
}

std::optional<int> ArtistGraphHighlight::labelRank(const std::string& id) const {
    if (primaryArtistIDs.count(id)) return 3;
    // Related artists rank 2 beside a selection but 1 beside a spotlight, where the spotlighted
    // artists themselves take 2. The spotlight set is filled only when there is no selection, so
    // it tells the two cases apart.
    if (relatedArtistIDs.count(id)) return spotlightedArtistIDs.empty() ? 2 : 1;
    if (spotlightedArtistIDs.count(id)) return 2;
    if (isFocused || unconnectedArtistIDs.count(id)) return std::nullopt;
    return 0;
}

}  // namespace ovra
