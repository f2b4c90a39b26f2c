#include "arthistory/ArtistRelationGraph.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "arthistory/ArtHistoryTimelineDocument.hpp"

namespace ovra {

std::optional<std::string> ArtistRelationGraph::Pair::other(const std::string& artistID) const {
    if (artistID == first_) return second_;
    if (artistID == second_) return first_;
    return std::nullopt;
}

std::set<ArtistRelationGraph::ConnectionKind> ArtistRelationGraph::Edge::kinds() const {
    std::set<ConnectionKind> out;
    for (const auto& link : links) out.insert(link.kind);
    return out;
}

const ArtistRelationGraph& ArtistRelationGraph::empty() {
    static const ArtistRelationGraph graph;
    return graph;
}

ArtistRelationGraph::ArtistRelationGraph(const ArtHistoryTimelineDocument& document) {
    std::vector<Connection> connections;
    connections.reserve(document.connections.size());
    for (const auto& c : document.connections) connections.push_back({c.id, c.year, c.kind, c.artistIDs});
    std::unordered_map<std::string, Movement> movements;
    for (const auto& profile : document.profiles) movements.try_emplace(profile.artistID, profile.movement);
    *this = ArtistRelationGraph(connections, movements);
}

ArtistRelationGraph::ArtistRelationGraph(const std::vector<Connection>& connections,
                                         const std::unordered_map<std::string, Movement>& movements) {
    std::map<Pair, std::vector<Link>> linksByPair;
    std::vector<const std::string*> participants;
    for (const auto& connection : connections) {
        participants.clear();
        for (const auto& id : connection.artistIDs) {
            if (!movements.count(id)) continue;
            const bool seen =
                std::any_of(participants.begin(), participants.end(), [&](const std::string* p) { return *p == id; });
            if (!seen) participants.push_back(&id);
        }
        for (std::size_t i = 0; i + 1 < participants.size(); ++i) {
            for (std::size_t j = i + 1; j < participants.size(); ++j) {
                linksByPair[Pair(*participants[i], *participants[j])].push_back(
                    {connection.id, connection.year, connection.kind});
            }
        }
    }
    std::unordered_map<std::string, Movement> joined;
    for (const auto& [pair, links] : linksByPair) {
        joined.try_emplace(pair.first(), movements.at(pair.first()));
        joined.try_emplace(pair.second(), movements.at(pair.second()));
    }
    *this = ArtistRelationGraph(joined, std::move(linksByPair));
}

ArtistRelationGraph::ArtistRelationGraph(const std::unordered_map<std::string, Movement>& movements,
                                         std::map<Pair, std::vector<Link>> linksByPair) {
    edges_.reserve(linksByPair.size());
    for (auto& [pair, links] : linksByPair) {
        std::stable_sort(links.begin(), links.end(), [](const Link& a, const Link& b) {
            if (a.year != b.year) return a.year < b.year;
            return a.connectionID < b.connectionID;
        });
        edges_.push_back({pair, std::move(links)});
    }
    // The map iterates in pair order already; the edges are sorted by pair.
    for (const auto& edge : edges_) {
        neighborsByArtistID_[edge.pair.first()].push_back(edge.pair.second());
        neighborsByArtistID_[edge.pair.second()].push_back(edge.pair.first());
    }
    for (auto& [artist, neighbors] : neighborsByArtistID_) std::sort(neighbors.begin(), neighbors.end());

    nodes_.reserve(movements.size());
    for (const auto& [artist, movement] : movements) {
        auto found = neighborsByArtistID_.find(artist);
        const std::int64_t degree =
            found == neighborsByArtistID_.end() ? 0 : static_cast<std::int64_t>(found->second.size());
        nodes_.push_back({artist, movement, degree});
    }
    std::sort(nodes_.begin(), nodes_.end(), [](const Node& a, const Node& b) {
        const auto ma = caseIndex(a.movement), mb = caseIndex(b.movement);
        if (ma != mb) return ma < mb;
        return a.artistID < b.artistID;
    });

    nodesByArtistID_.reserve(nodes_.size());
    for (const auto& node : nodes_) nodesByArtistID_.emplace(node.artistID, node);
    for (const auto& edge : edges_) edgesByPair_.emplace(edge.pair, edge);
}

// MARK: Lookups

const ArtistRelationGraph::Node* ArtistRelationGraph::node(const std::string& artistID) const {
    auto found = nodesByArtistID_.find(artistID);
    return found == nodesByArtistID_.end() ? nullptr : &found->second;
}

const ArtistRelationGraph::Edge* ArtistRelationGraph::edge(const std::string& a, const std::string& b) const {
    return edge(Pair(a, b));
}

const ArtistRelationGraph::Edge* ArtistRelationGraph::edge(const Pair& pair) const {
    auto found = edgesByPair_.find(pair);
    return found == edgesByPair_.end() ? nullptr : &found->second;
}

const std::vector<std::string>& ArtistRelationGraph::neighbors(const std::string& artistID) const {
    static const std::vector<std::string> none;
    auto found = neighborsByArtistID_.find(artistID);
    return found == neighborsByArtistID_.end() ? none : found->second;
}

std::vector<ArtistRelationGraph::Edge> ArtistRelationGraph::edges(const std::string& artistID) const {
    std::vector<Edge> out;
    for (const auto& neighbor : neighbors(artistID)) {
        if (const Edge* found = edge(artistID, neighbor)) out.push_back(*found);
    }
    return out;
}

ArtistRelationGraph ArtistRelationGraph::restricted(const std::set<ConnectionKind>& kinds) const {
    if (kinds.empty()) return *this;
    std::map<Pair, std::vector<Link>> kept;
    for (const auto& edge : edges_) {
        std::vector<Link> links;
        for (const auto& link : edge.links) {
            if (kinds.count(link.kind)) links.push_back(link);
        }
        if (!links.empty()) kept.emplace(edge.pair, std::move(links));
    }
    std::unordered_map<std::string, Movement> movements;
    for (const auto& node : nodes_) movements.emplace(node.artistID, node.movement);
    return ArtistRelationGraph(movements, std::move(kept));
}

// MARK: Searches

std::unordered_map<std::string, std::string> ArtistRelationGraph::predecessors(const std::string& start,
                                                                               const std::string* target) const {
    std::unordered_map<std::string, std::string> predecessor;
    std::vector<const std::string*> frontier{&start};
    std::vector<const std::string*> next;
    while (!frontier.empty()) {
        if (target && predecessor.count(*target)) break;
        next.clear();
        for (const std::string* current : frontier) {
            for (const auto& neighbor : neighbors(*current)) {
                if (neighbor == start || predecessor.count(neighbor)) continue;
                predecessor.emplace(neighbor, *current);
                next.push_back(&neighbor);
            }
        }
        std::swap(frontier, next);
    }
    return predecessor;
}

std::optional<std::vector<std::string>> ArtistRelationGraph::shortestPath(const std::string& from,
                                                                          const std::string& to) const {
    if (!node(from) || !node(to)) return std::nullopt;
    if (from == to) return std::vector<std::string>{from};
    const auto predecessor = predecessors(from, &to);
    if (!predecessor.count(to)) return std::nullopt;
    std::vector<std::string> path{to};
    std::string current = to;
    while (current != from) {
        auto found = predecessor.find(current);
        if (found == predecessor.end()) break;
        current = found->second;
        path.push_back(current);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::unordered_map<std::string, std::int64_t> ArtistRelationGraph::stepCounts(const std::string& from) const {
    std::unordered_map<std::string, std::int64_t> counts;
    if (!node(from)) return counts;
    const auto predecessor = predecessors(from, nullptr);
    counts.reserve(predecessor.size());
    // Every predecessor was reached one level earlier, so counting along the
    // chain is the breadth-first level.
    for (const auto& [artist, previous] : predecessor) {
        std::int64_t steps = 1;
        std::string current = previous;
        while (current != from) {
            auto known = counts.find(current);
            if (known != counts.end()) {
                steps += known->second;
                break;
            }
            current = predecessor.at(current);
            ++steps;
        }
        counts.emplace(artist, steps);
    }
    return counts;
}

std::vector<std::string> ArtistRelationGraph::reachableArtistIDs(const std::string& from) const {
    const auto counts = stepCounts(from);
    std::vector<std::string> out;
    if (counts.empty()) return out;
    out.reserve(counts.size());
    for (const auto& node : nodes_) {
        if (counts.count(node.artistID)) out.push_back(node.artistID);
    }
    return out;
}

std::vector<std::vector<std::string>> ArtistRelationGraph::components() const {
    std::unordered_map<std::string, std::size_t> order;
    order.reserve(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) order.emplace(nodes_[i].artistID, i);

    std::vector<bool> placed(nodes_.size(), false);
    std::vector<std::vector<std::string>> groups;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (placed[i]) continue;
        const std::string& start = nodes_[i].artistID;
        std::vector<std::size_t> members{i};
        for (const auto& [artist, previous] : predecessors(start, nullptr)) members.push_back(order.at(artist));
        std::sort(members.begin(), members.end());
        std::vector<std::string> group;
        group.reserve(members.size());
        for (std::size_t member : members) {
            placed[member] = true;
            group.push_back(nodes_[member].artistID);
        }
        groups.push_back(std::move(group));
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return groups;
}

}  // namespace ovra
