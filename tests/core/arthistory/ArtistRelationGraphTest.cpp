/*
 * Checks with GoogleTest how ArtistRelationGraph turns connections and a movement for each artist
 * into nodes, edges, paths and components. Most tests build a small graph through link and
 * movements and compare complete, ordered results, so the tie-breaking orders are part of what is
 * fixed. One test builds from the timeline fixture instead, and others narrow a graph to certain
 * kinds of connection and query the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arthistory/ArtistRelationGraph.hpp"
#include "arthistory/ArtHistoryTimelineDocument.hpp"
#include "support/File.hpp"

namespace {

using namespace ovra;
using Graph = ArtistRelationGraph;
using CK = ArtHistoryTimelineConnectionKind;
using Path = std::vector<std::string>;

// The kind comes last here, unlike in the struct, so that tests which don't care about it can
// leave it out and get friendship.
Graph::Connection link(const std::string& id, std::int64_t year, std::vector<std::string> artists,
                       CK kind = CK::friendship) {
    return {id, year, kind, std::move(artists)};
}

std::unordered_map<std::string, Movement> movements(std::initializer_list<std::pair<const char*, Movement>> entries) {
    std::unordered_map<std::string, Movement> out;
    for (const auto& [id, movement] : entries) out.emplace(id, movement);
    return out;
}

std::vector<std::string> nodeIDs(const Graph& graph) {
    std::vector<std::string> out;
    for (const auto& node : graph.nodes()) out.push_back(node.artistID);
    return out;
}

// The square a-b, a-c, b-d, c-d plus a separate pair x-y; z has a movement but no connection.
Graph square() {
    // Two of the links name their artists in reverse, as in {"c", "a"}, so the square closes only
    // if the direction of a connection is ignored.
    const auto m = movements({{"a", Movement::impressionism},
                              {"b", Movement::impressionism},
                              {"c", Movement::impressionism},
                              {"d", Movement::impressionism},
                              {"x", Movement::baroque},
                              {"y", Movement::baroque},
                              {"z", Movement::realism}});
    return Graph({link("ab", 1860, {"a", "b"}), link("ac", 1861, {"c", "a"}), link("bd", 1862, {"b", "d"}),
                  link("cd", 1863, {"d", "c"}), link("xy", 1700, {"x", "y"})},
                 m);
}

TEST(ArtistRelationGraph, BuildsNodesEdgesAndOrders) {
    // "ghost" has no movement and is left out of every connection. "trio" therefore gives three
    // pairs, while "solo" has one artist left and gives none. "self" names the same artist twice,
    // which is no pair either.
    const auto m = movements({{"monet", Movement::impressionism},
                              {"renoir", Movement::impressionism},
                              {"courbet", Movement::realism},
                              {"rubens", Movement::baroque},
                              {"loner", Movement::cubism}});
    const Graph graph(
        {link("z-late", 1870, {"renoir", "monet"}, CK::rivalry), link("a-early", 1869, {"monet", "renoir"}),
         link("b-same-year", 1870, {"monet", "renoir", "monet"}, CK::circle),
         link("trio", 1850, {"courbet", "monet", "rubens", "ghost"}), link("solo", 1851, {"monet", "ghost"}),
         link("self", 1852, {"loner", "loner"})},
        m);
    // Movement order, then identifier; the loner has no pair and is no node.
    EXPECT_EQ(nodeIDs(graph), (std::vector<std::string>{"rubens", "courbet", "monet", "renoir"}));
    // The three connections of monet and renoir share one edge, and "trio" adds three more.
    ASSERT_EQ(graph.edges().size(), 4u);
    const auto* pair = graph.edge("renoir", "monet");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->pair.first(), "monet");
    // Both calls must return the same edge object, whichever artist is named first.
    EXPECT_EQ(pair, graph.edge(Graph::Pair("monet", "renoir")));
    std::vector<std::string> linkIDs;
    for (const auto& l : pair->links) linkIDs.push_back(l.connectionID);
    // Links are sorted by year and then by id: 1869 first, then the two of 1870. The connection
    // that names monet twice still adds a single link.
    EXPECT_EQ(linkIDs, (std::vector<std::string>{"a-early", "b-same-year", "z-late"}));
    EXPECT_EQ(pair->kinds(), (std::set<CK>{CK::circle, CK::friendship, CK::rivalry}));
    // The three-artist connection: three edges with one link each.
    for (auto [a, b] : std::vector<std::pair<const char*, const char*>>{
             {"courbet", "monet"}, {"courbet", "rubens"}, {"monet", "rubens"}}) {
        ASSERT_TRUE(graph.edge(a, b));
        EXPECT_EQ(graph.edge(a, b)->links.size(), 1u);
        EXPECT_EQ(graph.edge(a, b)->links[0].connectionID, "trio");
    }
    // Neighbours are sorted by id, unlike the nodes, where rubens comes first because of the
    // movement.
    EXPECT_EQ(graph.neighbors("monet"), (std::vector<std::string>{"courbet", "renoir", "rubens"}));
    // The degree counts neighbours, not links: monet has five links but only courbet, renoir and
    // rubens at the other ends.
    EXPECT_EQ(graph.node("monet")->degree, 3);
    EXPECT_EQ(graph.edges("monet").size(), 3u);
    EXPECT_EQ(graph.edges("monet")[1].pair, Graph::Pair("monet", "renoir"));
    EXPECT_FALSE(graph.node("loner"));
    EXPECT_TRUE(graph.neighbors("loner").empty());

    const Graph::Pair p("b", "a");
    EXPECT_EQ(p.first(), "a");
    EXPECT_TRUE(p.contains("b"));
    EXPECT_EQ(p.other("a"), "b");
    // Asking for the partner of someone outside the pair gives no value, while a pair of equal ids
    // answers with that same id.
    EXPECT_EQ(p.other("c"), std::nullopt);
    EXPECT_EQ(Graph::Pair("a", "a").other("a"), "a");
}

TEST(ArtistRelationGraph, FromDocumentUsesTheFirstProfile) {
    auto document = ArtHistoryTimelineDocument::decode(
        readFile(std::string(OVRA_TESTS_DIR) + "/core/arthistory/fixtures/valid-timeline.json"));
    // The copy of the first profile goes to the end with another movement, so the graph would show
    // renaissance for monet if later profiles replaced earlier ones.
    document.profiles.push_back(document.profiles[0]);
    document.profiles.back().movement = Movement::renaissance;
    const Graph graph(document);
    EXPECT_EQ(graph.node("monet")->movement, Movement::impressionism);
    EXPECT_EQ(nodeIDs(graph), (std::vector<std::string>{"monet", "renoir", "hokusai"}));
    // Reordering the connections and profiles gives the same graph.
    auto reordered = document;
    std::reverse(reordered.connections.begin(), reordered.connections.end());
    // Only the second and third profiles change places. Moving the first one behind its altered
    // copy would change monet's movement, and the graphs would rightly differ.
    std::swap(reordered.profiles[1], reordered.profiles[2]);
    EXPECT_EQ(Graph(reordered), graph);
}

TEST(ArtistRelationGraph, ShortestPathsAndStepCounts) {
    const Graph graph = square();
    struct Case {
        const char* from;
        const char* to;
        std::optional<Path> path;
    };
    // Opposite corners of the square are joined by two routes of equal length, and the one through
    // the smaller id wins: a to d goes by b, and c to b goes by a. A node reaches itself in a path
    // of one, but an id that is not a node has no path even to itself.
    for (const Case& c : std::vector<Case>{{"a", "d", Path{"a", "b", "d"}},
                                           {"d", "a", Path{"d", "b", "a"}},
                                           {"c", "b", Path{"c", "a", "b"}},
                                           {"a", "a", Path{"a"}},
                                           {"z", "z", std::nullopt},  // not a node
                                           {"a", "x", std::nullopt},
                                           {"a", "ghost", std::nullopt},
                                           {"ghost", "ghost", std::nullopt}}) {
        SCOPED_TRACE(std::string(c.from) + "→" + c.to);
        EXPECT_EQ(graph.shortestPath(c.from, c.to), c.path);
    }
    // The start is not among its own results, and the separate pair x and y is absent because it
    // can't be reached.
    EXPECT_EQ(graph.stepCounts("a"), (std::unordered_map<std::string, std::int64_t>{{"b", 1}, {"c", 1}, {"d", 2}}));
    EXPECT_EQ(graph.reachableArtistIDs("d"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(graph.stepCounts("z").empty());
    EXPECT_TRUE(graph.reachableArtistIDs("z").empty());
    EXPECT_TRUE(graph.stepCounts("ghost").empty());
}

TEST(ArtistRelationGraph, ComponentsLargestFirstThenNodeOrder) {
    // Nodes: x, y (baroque), z (realism), a, b, c, d (impressionism) — z is not a node: it has no pair.
    EXPECT_EQ(square().components(), (std::vector<std::vector<std::string>>{{"a", "b", "c", "d"}, {"x", "y"}}));
    const auto restricted = square().restricted({CK::rivalry});
    // All links of the square are friendships, so no edge survives and each node forms its own
    // component. With equal sizes, node order decides and x and y lead.
    EXPECT_EQ(restricted.components(),
              (std::vector<std::vector<std::string>>{{"x"}, {"y"}, {"a"}, {"b"}, {"c"}, {"d"}}));
    EXPECT_TRUE(Graph::empty().components().empty());
}

TEST(ArtistRelationGraph, RestrictionKeepsEveryNode) {
    const auto m = movements({{"a", Movement::realism}, {"b", Movement::realism}, {"c", Movement::realism}});
    const Graph graph({link("f", 1860, {"a", "b"}), link("r", 1861, {"b", "a"}, CK::rivalry),
                       link("m", 1862, {"b", "c"}, CK::mentorship)},
                      m);
    // An empty set of kinds means no restriction, not that nothing is allowed.
    EXPECT_EQ(graph.restricted({}), graph);
    const Graph rivals = graph.restricted({CK::rivalry});
    EXPECT_EQ(nodeIDs(rivals), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(rivals.node("c")->degree, 0);
    EXPECT_TRUE(rivals.neighbors("c").empty());
    // A node without edges has no key in the neighbour map, yet it still counts as a node, and so
    // the path from "c" to itself exists below.
    EXPECT_FALSE(rivals.neighborsByArtistID().count("c"));
    ASSERT_EQ(rivals.edges().size(), 1u);
    // The edge between "a" and "b" had a friendship and a rivalry; restriction removes single
    // links and keeps the edge while one remains.
    EXPECT_EQ(rivals.edges()[0].links.size(), 1u);
    EXPECT_EQ(rivals.shortestPath("c", "c"), Path{"c"});
    EXPECT_EQ(rivals.node("b")->degree, 1);

    // No connection has this kind, so all edges go while the three nodes stay with degree 0.
    const Graph none = graph.restricted({CK::exhibition});
    EXPECT_TRUE(none.edges().empty());
    EXPECT_EQ(none.nodes().size(), 3u);
    for (const auto& node : none.nodes()) EXPECT_EQ(node.degree, 0);
}

TEST(ArtistRelationGraph, EmptyGraphAnswersNothing) {
    const Graph& empty = Graph::empty();
    EXPECT_TRUE(empty.nodes().empty());
    EXPECT_FALSE(empty.node("a"));
    EXPECT_FALSE(empty.edge("a", "b"));
    EXPECT_TRUE(empty.neighbors("a").empty());
    EXPECT_TRUE(empty.edges("a").empty());
    EXPECT_FALSE(empty.shortestPath("a", "a"));
    EXPECT_TRUE(empty.stepCounts("a").empty());
    // A graph built from no connections must equal the shared empty graph.
    EXPECT_EQ(Graph(std::vector<Graph::Connection>{}, std::unordered_map<std::string, Movement>{}), empty);
}

}  // namespace
