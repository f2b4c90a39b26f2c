#pragma once
// The undirected graph of artists joined by the timeline's connections.

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "arthistory/ArtHistoryTimelineVocabulary.hpp"
#include "catalog/Movement.hpp"

namespace ovra {

struct ArtHistoryTimelineDocument;

class ArtistRelationGraph {
public:
    using ConnectionKind = ArtHistoryTimelineConnectionKind;

    struct Connection {
        std::string id;
        std::int64_t year = 0;
        ConnectionKind kind = ConnectionKind::circle;
        std::vector<std::string> artistIDs;
        bool operator==(const Connection&) const = default;
    };

    // Two artists, the smaller identifier first.
    class Pair {
    public:
        Pair(const std::string& a, const std::string& b) : first_(b < a ? b : a), second_(b < a ? a : b) {}
        const std::string& first() const { return first_; }
        const std::string& second() const { return second_; }
        bool contains(const std::string& artistID) const { return artistID == first_ || artistID == second_; }
        std::optional<std::string> other(const std::string& artistID) const;
        bool operator==(const Pair&) const = default;
        auto operator<=>(const Pair&) const = default;

    private:
        std::string first_;
        std::string second_;
    };

    struct Link {
        std::string connectionID;
        std::int64_t year = 0;
        ConnectionKind kind = ConnectionKind::circle;
        bool operator==(const Link&) const = default;
    };

    struct Edge {
        Pair pair;
        std::vector<Link> links;  // by year, then connection identifier
        const Pair& id() const { return pair; }
        std::set<ConnectionKind> kinds() const;
        bool operator==(const Edge&) const = default;
    };

    struct Node {
        std::string artistID;
        Movement movement{};
        std::int64_t degree = 0;
        bool operator==(const Node&) const = default;
    };

    ArtistRelationGraph() = default;
    explicit ArtistRelationGraph(const ArtHistoryTimelineDocument& document);
    ArtistRelationGraph(const std::vector<Connection>& connections,
                        const std::unordered_map<std::string, Movement>& movements);

    static const ArtistRelationGraph& empty();

    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<Edge>& edges() const { return edges_; }
    const std::unordered_map<std::string, Node>& nodesByArtistID() const { return nodesByArtistID_; }
    const std::map<Pair, Edge>& edgesByPair() const { return edgesByPair_; }
    const std::unordered_map<std::string, std::vector<std::string>>& neighborsByArtistID() const {
        return neighborsByArtistID_;
    }

    const Node* node(const std::string& artistID) const;
    const Edge* edge(const std::string& a, const std::string& b) const;
    const Edge* edge(const Pair& pair) const;
    // Ascending identifier order; empty for an unknown or isolated artist.
    const std::vector<std::string>& neighbors(const std::string& artistID) const;
    std::vector<Edge> edges(const std::string& artistID) const;
    ArtistRelationGraph restricted(const std::set<ConnectionKind>& kinds) const;
    std::optional<std::vector<std::string>> shortestPath(const std::string& from, const std::string& to) const;
    std::unordered_map<std::string, std::int64_t> stepCounts(const std::string& from) const;
    std::vector<std::string> reachableArtistIDs(const std::string& from) const;
    std::vector<std::vector<std::string>> components() const;

    bool operator==(const ArtistRelationGraph&) const = default;

private:
    ArtistRelationGraph(const std::unordered_map<std::string, Movement>& movements,
                        std::map<Pair, std::vector<Link>> linksByPair);
    // Breadth-first predecessors from `start`, stopping after the level that
    // reaches `target` when one is given.
    std::unordered_map<std::string, std::string> predecessors(const std::string& start,
                                                              const std::string* target) const;

    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    std::unordered_map<std::string, Node> nodesByArtistID_;
    std::map<Pair, Edge> edgesByPair_;
    std::unordered_map<std::string, std::vector<std::string>> neighborsByArtistID_;
};

}  // namespace ovra

template <>
struct std::hash<ovra::ArtistRelationGraph::Pair> {
    std::size_t operator()(const ovra::ArtistRelationGraph::Pair& p) const noexcept {
        std::size_t h = std::hash<std::string>{}(p.first());
        return h ^ (std::hash<std::string>{}(p.second()) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    }
};
