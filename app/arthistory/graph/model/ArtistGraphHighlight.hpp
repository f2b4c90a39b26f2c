#pragma once
// Which artists and lines of the map stand out for one navigation state.

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "arthistory/graph/model/ArtistGraph.hpp"

namespace ovra {

struct ArtistGraphHighlight {
    using Pair = ArtistRelationGraph::Pair;

    std::set<std::string> primaryArtistIDs;
    std::set<std::string> relatedArtistIDs;
    std::set<Pair> primaryLines;
    std::set<Pair> standardLines;
    std::set<std::string> unconnectedArtistIDs;
    bool isFocused = false;
    std::set<std::string> spotlightedArtistIDs;
    std::optional<Movement> spotlightedMovement;
    std::map<std::string, Pair> relationLines;

    ArtistGraphHighlight() = default;
    // `graph` is the kind-restricted graph.
    ArtistGraphHighlight(const ArtistRelationGraph& graph, std::optional<Movement> movement,
                         const std::optional<ArtistGraphSelection>& selection);

    // 0 to 3, higher first; nothing for an artist without a name label.
    std::optional<int> labelRank(const std::string& artistID) const;

    bool operator==(const ArtistGraphHighlight&) const = default;
};

}  // namespace ovra
