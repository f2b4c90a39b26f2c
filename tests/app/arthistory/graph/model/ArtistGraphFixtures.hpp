#pragma once
// Small relation graphs and a plain text and metrics service for the map's
// model tests.

#include <string>
#include <unordered_map>
#include <vector>

#include "arthistory/ArtistRelationGraph.hpp"
#include "arthistory/graph/model/ArtistGraphScene.hpp"

namespace ovra::fixtures {

using Kind = ArtHistoryTimelineConnectionKind;

struct Link {
    std::string a;
    std::string b;
    Kind kind = Kind::friendship;
    std::int64_t year = 1880;
};

inline ArtistRelationGraph graphOf(const std::vector<Link>& links,
                                   const std::unordered_map<std::string, Movement>& movements) {
    std::vector<ArtistRelationGraph::Connection> connections;
    int n = 0;
    for (const auto& l : links) {
        connections.push_back({"c" + std::to_string(n++), l.year, l.kind, {l.a, l.b}});
    }
    return ArtistRelationGraph(connections, movements);
}

// Names are the identifiers; every character is 6 points wide, 13 high.
inline ArtistGraphSceneText plainText() {
    return {[](const std::string& id) { return id; }, [](Movement m) { return std::string(rawValue(m)); },
            [](Kind k) { return std::string(rawValue(k)); }};
}

inline ArtistGraphSceneMetrics plainMetrics() {
    auto size = [](const std::string& s) { return SizeD{6.0 * static_cast<double>(s.size()), 13}; };
    return {size, size, [](const std::string& s) { return SizeD{6.0 * static_cast<double>(s.size()) + 28, 24}; }};
}

}  // namespace ovra::fixtures
