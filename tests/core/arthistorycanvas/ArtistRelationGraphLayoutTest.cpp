/*
 * Checks that the relation graph layout is reproducible to the last bit and leaves room between
 * its discs. A generator builds graphs of chosen size and crowding, and a bitwise comparison sets
 * layouts against each other. The grid search must agree with the search over every pair, and both
 * must agree with a plain reimplementation kept in this file. Because positions are updated in
 * place, the order of pairs and the grouping of sums are part of the expected result. The
 * remaining tests cover separation, centring, degenerate input and the fixed constants.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "arthistorycanvas/ArtistRelationGraphLayout.hpp"

namespace {

using namespace ovra;
using Graph = ArtistRelationGraph;
using Layout = ArtistRelationGraphLayout;
using CK = ArtHistoryTimelineConnectionKind;

// A deterministic graph of `n` artists over every movement (or the first
// `movementCount`): a ring, chords every seventh artist and a hub joined to a
// dozen others.
Graph generatedGraph(int n, bool reversed = false, std::size_t movementCount = 0) {
    std::vector<Graph::Connection> connections;
    std::unordered_map<std::string, Movement> movements;
    const auto all = allCases<Movement>();
    // Zero means every movement. A smaller number crowds the same artists around fewer homes,
    // which gives the pair searches more close neighbours.
    const std::size_t used = movementCount == 0 ? all.size() : std::min(movementCount, all.size());
    // Starting at 1000 keeps the IDs equally long for the sizes used here, so their text order
    // equals their numeric order.
    auto id = [](int i) { return "artist" + std::to_string(1000 + i); };
    for (int i = 0; i < n; ++i) movements.emplace(id(i), all[static_cast<std::size_t>(i * 7) % used]);
    for (int i = 0; i < n; ++i) {
        // The modulo closes the ring: the last artist is joined to the first.
        connections.push_back({"ring" + std::to_string(i), 1800 + i, CK::friendship, {id(i), id((i + 1) % n)}});
        if (i % 7 == 0)
            connections.push_back({"chord" + std::to_string(i), 1850, CK::influence, {id(i), id((i * 5 + 3) % n)}});
    }
    // With n = 60 the hub, artist 0, is joined to artists 3, 6 and so on up to 36, which gives it
    // a far higher degree than the ring members.
    for (int k = 1; k <= 12 && k < n; ++k)
        connections.push_back({"hub" + std::to_string(k), 1900, CK::circle, {id(0), id(k * 3 % n)}});
    // Only the order of the connections changes, not their content, so the graph describes the
    // same relations.
    if (reversed) std::reverse(connections.begin(), connections.end());
    return Graph(connections, movements);
}

// Compares bytes rather than values, so even 0.0 and -0.0 count as different. Equal sizes plus a
// lookup of each artist of one layout in the other prove that both hold the same artists.
bool bitIdentical(const Layout& a, const Layout& b) {
    if (a.positions().size() != b.positions().size()) return false;
    for (const auto& [artist, point] : a.positions()) {
        auto other = b.positions().find(artist);
        if (other == b.positions().end()) return false;
        if (std::memcmp(&point, &other->second, sizeof point) != 0) return false;
    }
    return std::memcmp(&a.bounds(), &b.bounds(), sizeof(Layout::Bounds)) == 0;
}

TEST(ArtistRelationGraphLayout, RepeatsBitForBitAndIgnoresInputOrder) {
    const Graph graph = generatedGraph(60);
    const Layout first(graph, Layout::Configuration::standard());
    const Layout second(graph, Layout::Configuration::standard());
    EXPECT_TRUE(bitIdentical(first, second));
    // The graph is rebuilt from reversed connections. A layout that depended on input order would
    // add its forces in another order and differ in the last bits.
    EXPECT_TRUE(bitIdentical(first, Layout(generatedGraph(60, true), Layout::Configuration::standard())));
    EXPECT_EQ(first.positions().size(), 60u);
}

// The exact positions of a small graph, the same in optimised and
// sanitizer builds; a change in the order of any operation moves them.
TEST(ArtistRelationGraphLayout, PinnedPositionsOfASmallGraph) {
    const Graph graph({{"c1", 1870, CK::friendship, {"monet", "renoir", "bazille"}},
                       {"c2", 1880, CK::influence, {"hokusai", "monet"}},
                       {"c3", 1600, CK::rivalry, {"rubens", "monet"}}},
                      std::unordered_map<std::string, Movement>{{"monet", Movement::impressionism},
                                                                {"renoir", Movement::impressionism},
                                                                {"bazille", Movement::impressionism},
                                                                {"hokusai", Movement::japanesePainting},
                                                                {"rubens", Movement::baroque}});
    const Layout layout(graph, Layout::Configuration::standard());
    // Hexadecimal literals state the exact bits of each double. The outermost coordinates mirror
    // each other, "bazille" and "hokusai" in x, "rubens" and "renoir" in y, because the layout is
    // centred on its bounding box.
    const std::unordered_map<std::string, Layout::Point> expected = {
        {"rubens", {0x1.1458c824ab2b8p-3, -0x1.fc2df57504093p-1}},
        {"bazille", {-0x1.1c0fca178a3cp+0, 0x1.772f1bb355e0cp-4}},
        {"monet", {0x1.1770295d76454p-3, 0x1.fc68fbd030fap-6}},
        {"renoir", {-0x1.2c4dfb1effcdep-1, 0x1.fc2df57504093p-1}},
        {"hokusai", {0x1.1c0fca178a3cp+0, 0x1.9682b45986d5ap-2}},
    };
    EXPECT_TRUE(bitIdentical(layout, Layout(expected)));
}

TEST(ArtistRelationGraphLayout, GridAndEveryPairGiveTheSamePositions) {
    using Configuration = Layout::Configuration;
    struct Case {
        const char* name;
        int artists;
        std::size_t movements;
        Configuration configuration;
    };
    // Large clearances make discs interact far beyond their edges: two hubs with a diameter of 0.8
    // need 0.4 + 0.4 + 1.5 + 0.9 = 3.2 between centres.
    Configuration wideDiscs = Configuration::standard();
    wideDiscs.clearance = 1.5;
    wideDiscs.hubClearance = 0.9;
    // A range of 0.05 is far below the smallest disc diameter, 0.44, so separation has to look
    // further than repulsion does.
    Configuration shortRange = Configuration::standard();
    shortRange.repulsionRange = 0.05;
    shortRange.iterations = 60;
    // The plain formula below squares the range, so -1.7 reaches as far as 1.7. A grid must not
    // derive a negative cell size from it.
    Configuration negativeRange = Configuration::standard();
    negativeRange.repulsionRange = -1.7;
    negativeRange.iterations = 60;
    // With -5 the required distance is negative for every pair, so no two discs ever count as too
    // close.
    Configuration noRoom = Configuration::standard();
    noRoom.clearance = -5;
    noRoom.iterations = 60;
    const std::vector<Case> cases = {
        {"every movement", 300, 0, Configuration::standard()},
        {"three crowded movements", 240, 3, Configuration::standard()},
        {"one movement, wide discs", 200, 1, wideDiscs},
        {"range shorter than a disc", 260, 0, shortRange},
        {"negative range", 150, 2, negativeRange},
        {"negative clearance", 120, 0, noRoom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Graph graph = generatedGraph(c.artists, false, c.movements);
        const Layout grid(graph, c.configuration, Layout::PairSearch::grid);
        const Layout everyPair(graph, c.configuration, Layout::PairSearch::everyPair);
        // Agreement alone would also hold for two empty layouts, so the number of placed artists
        // is checked as well.
        EXPECT_EQ(grid.positions().size(), static_cast<std::size_t>(c.artists));
        EXPECT_TRUE(bitIdentical(grid, everyPair));
    }
}

// Crowded graphs where a push carries a node out of its list's allowance and
// a later push of the same turn carries it back, next to a partner it had
// not visited yet.
TEST(ArtistRelationGraphLayout, GridFindsPartnersOfANodePushedBackInsideItsAllowance) {
    using Configuration = Layout::Configuration;
    Configuration wideDiscs = Configuration::standard();
    wideDiscs.clearance = 1.5;
    wideDiscs.hubClearance = 0.9;
    Configuration moreClearance = Configuration::standard();
    moreClearance.clearance = 0.9;
    // The cases are told apart by their artist count, which is also the trace printed on failure.
    const struct {
        int artists;
        std::size_t movements;
        Configuration configuration;
    } cases[] = {{320, 0, wideDiscs}, {340, 2, moreClearance}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.artists);
        const Graph graph = generatedGraph(c.artists, false, c.movements);
        EXPECT_TRUE(bitIdentical(Layout(graph, c.configuration, Layout::PairSearch::grid),
                                 Layout(graph, c.configuration, Layout::PairSearch::everyPair)));
    }
}

// The layout written out plainly: every pair in every step and every pass,
// one pair at a time. Kept here, apart from the layout and its searches, so
// that arithmetic both of the layout's pair searches share is checked too.
std::unordered_map<std::string, Layout::Point> plainLayout(const Graph& graph, const Layout::Configuration& c) {
    // Node order fixes the start positions and the order in which pairs are visited, so the
    // indices here must follow the graph's own order.
    const auto& nodes = graph.nodes();
    const std::size_t n = nodes.size();
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < n; ++i) index.emplace(nodes[i].artistID, i);
    struct Spring {
        std::size_t a, b;
        double strength;
    };
    std::vector<Spring> springs;
    for (const auto& edge : graph.edges()) {
        const std::size_t a = index.at(edge.pair.first()), b = index.at(edge.pair.second());
        // The less connected end sets the strength: a hub of degree 14 joined to an artist of
        // degree 2 gets 1 / 2. Many links on one side therefore do not weaken the pull on a
        // sparsely linked partner.
        springs.push_back({a, b, 1.0 / std::max(1.0, static_cast<double>(std::min(nodes[a].degree, nodes[b].degree)))});
    }
    // Maps the degree to 0 through 1, reaching 1 at degree 8; degree 4 gives 0.5.
    const auto degreeShare = [](std::int64_t degree) {
        return static_cast<double>(std::clamp<std::int64_t>(degree, 0, 8)) * 0.125;
    };
    // The span grows with the square root of the node count, so the area grows in step with the
    // number of artists.
    const double span = std::sqrt(static_cast<double>(n)) * c.historySpanPerRootArtist;
    std::vector<double> homeX(n), homeY(n), x(n), y(n), fx(n), fy(n), radius(n), extra(n);
    for (std::size_t i = 0; i < n; ++i) {
        int tradition = -1;
        switch (nodes[i].movement) {
        case Movement::indianPainting: tradition = 0; break;
        case Movement::chinesePainting: tradition = 1; break;
        case Movement::koreanPainting: tradition = 2; break;
        case Movement::japanesePainting: tradition = 3; break;
        default: break;
        }
        // Four movements have their homes on a row of their own, offset vertically. Their x runs
        // from -0.35 to 0.35 of the span in the order assigned above.
        if (tradition >= 0) {
            homeX[i] = ((static_cast<double>(tradition) / 3.0) + (-0.5)) * span * 0.7;
            homeY[i] = c.traditionsOffsetRatio * span;
        } else {
            // The slot counts the other movements that come earlier in enum order. Slot 0 lies at
            // -0.5 of the span, slot 7 at 0 and slot 14 at 0.5, so reordering the enum would move
            // the homes.
            int slot = 0;
            for (Movement m : allCases<Movement>()) {
                if (m == nodes[i].movement) break;
                if (m != Movement::indianPainting && m != Movement::chinesePainting && m != Movement::koreanPainting &&
                    m != Movement::japanesePainting) {
                    ++slot;
                }
            }
            homeX[i] = ((static_cast<double>(slot) / 14.0) + (-0.5)) * span;
            homeY[i] = 0.0;
        }
        // Artists of one movement share a home, so each starts at its own angle, with a radius
        // from 0.4 to 1.12 that repeats every seven nodes. No random numbers are involved, which
        // keeps runs repeatable.
        const double theta = static_cast<double>(i) * 2.399963229728653;
        const double r = static_cast<double>(i % 7) * 0.12 + 0.4;
        x[i] = homeX[i] + r * std::cos(theta);
        y[i] = homeY[i] + r * std::sin(theta);
        radius[i] = Layout::portraitDiameter(nodes[i].degree) * 0.5;
        extra[i] = degreeShare(nodes[i].degree) * c.hubClearance;
    }
    // Pushes apart pairs that are too close, updating positions at once so that later pairs see
    // earlier pushes. The visiting order therefore affects the result. A pass that moves nothing
    // ends the work early.
    const auto separate = [&](double strength, int passes) {
        for (int pass = 0; pass < passes; ++pass) {
            bool moved = false;
            for (std::size_t i = 0; i + 1 < n; ++i) {
                for (std::size_t k = i + 1; k < n; ++k) {
                    // Only the larger hub allowance is added, not both. The brackets matter,
                    // because regrouping a floating-point sum can change its last bit.
                    const double need = ((radius[k] + radius[i]) + c.clearance) + std::max(extra[i], extra[k]);
                    const double dx = x[k] - x[i];
                    const double dy = y[k] - y[i];
                    // A difference on one axis that already reaches the required distance rules
                    // the pair out before the square root is taken.
                    if (!(std::fabs(dx) < need && std::fabs(dy) < need)) continue;
                    const double d = std::sqrt(dy * dy + dx * dx);
                    if (!(d < need)) continue;
                    // Nearly coincident centres have no usable direction, so the pair's indices
                    // supply a repeatable unit vector in place of a division by almost zero.
                    const double ux = d > 1e-9 ? dx / d : std::cos(static_cast<double>(i + k));
                    const double uy = d > 1e-9 ? dy / d : std::sin(static_cast<double>(i + k));
                    // Each disc takes half of the shortfall. At full strength, a need of 1 and a
                    // distance of 0.8 give 0.100001 each, leaving them 1.000002 apart. The small
                    // surplus keeps rounding from leaving the pair just too close.
                    const double push = ((need - d) * 0.5) * strength + 1e-6;
                    x[i] -= push * ux;
                    y[i] -= push * uy;
                    x[k] += push * ux;
                    y[k] += push * uy;
                    moved = true;
                }
            }
            if (!moved) return;
        }
    };
    // Zero and negative counts still run one step, which also keeps the division by steps below
    // valid.
    const std::int64_t steps = std::max<std::int64_t>(c.iterations, 1);
    const double range = c.repulsionRange;
    for (std::int64_t t = 0; t < steps; ++t) {
        // The largest permitted move shrinks as the layout settles: 0.604 at the first step and
        // 0.304 halfway through.
        const double step = (1.0 - static_cast<double>(t) / static_cast<double>(steps)) * 0.6 + 0.004;
        for (std::size_t i = 0; i < n; ++i) {
            fx[i] = (homeX[i] - x[i]) * c.horizontalAnchorStrength;
            fy[i] = (homeY[i] - y[i]) * c.verticalAnchorStrength;
        }
        // Forces are summed for all nodes before any node moves, so every pair in this step sees
        // the same positions, unlike in the separation passes.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            for (std::size_t k = i + 1; k < n; ++k) {
                const double dx = x[i] - x[k];
                const double dy = y[i] - y[k];
                const double d2 = dy * dy + dx * dx;
                if (!(d2 < range * range)) continue;
                const double d = std::max(0.01, std::sqrt(d2));
                // The push fades to zero at the range: at distance 1 and range 2 it is 0.5 times
                // the strength. The floor of 0.01 on the distance keeps the division finite when
                // two nodes coincide.
                const double magnitude = (1.0 / d - 1.0 / range) * c.repulsionStrength;
                fx[i] += (dx / d) * magnitude;
                fy[i] += (dy / d) * magnitude;
                fx[k] -= (dx / d) * magnitude;
                fy[k] -= (dy / d) * magnitude;
            }
        }
        for (const Spring& spring : springs) {
            const double dx = x[spring.b] - x[spring.a];
            const double dy = y[spring.b] - y[spring.a];
            const double d = std::max(0.01, std::sqrt(dy * dy + dx * dx));
            // The pull grows with the square of the distance, so long links tighten strongly:
            // strength 0.5 at distance 2 gives 2.
            const double magnitude = spring.strength * d * d;
            fx[spring.a] += (dx / d) * magnitude;
            fy[spring.a] += (dy / d) * magnitude;
            fx[spring.b] -= (dx / d) * magnitude;
            fy[spring.b] -= (dy / d) * magnitude;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double f2 = fy[i] * fy[i] + fx[i] * fx[i];
            // A node without any net force has no direction to move in; dividing by zero would
            // turn its position into NaN.
            if (!(f2 > 0)) continue;
            const double force = std::sqrt(f2);
            // A node moves by its force, but no further than the current step, so a strong force
            // sets the direction without throwing the node far away.
            x[i] += (fx[i] / force) * std::min(step, force);
            y[i] += (fy[i] / force) * std::min(step, force);
        }
        // Gentle separation joins in after the halfway point: with 60 steps it first runs at t =
        // 31. A single step never reaches it.
        if (2 * t > steps) separate(0.5, 1);
    }
    // A final run at full strength follows the last forces, because those could pull discs
    // together again.
    separate(1.0, 200);
    // Moves the middle of the bounding box, not the average position, to the origin.
    const double cx = (*std::min_element(x.begin(), x.end()) + *std::max_element(x.begin(), x.end())) * 0.5;
    const double cy = (*std::min_element(y.begin(), y.end()) + *std::max_element(y.begin(), y.end())) * 0.5;
    std::unordered_map<std::string, Layout::Point> positions;
    for (std::size_t i = 0; i < n; ++i) positions.emplace(nodes[i].artistID, Layout::Point{x[i] - cx, y[i] - cy});
    return positions;
}

TEST(ArtistRelationGraphLayout, BothPairSearchesMatchThePlainLayout) {
    using Configuration = Layout::Configuration;
    Configuration wideDiscs = Configuration::standard();
    wideDiscs.clearance = 1.5;
    wideDiscs.hubClearance = 0.9;
    // A range of 4.5 puts many more pairs within reach of each other, which tests the repulsion
    // sums in particular.
    Configuration longRange = Configuration::standard();
    longRange.repulsionRange = 4.5;
    longRange.iterations = 120;
    const struct {
        const char* name;
        int artists;
        std::size_t movements;
        Configuration configuration;
    } cases[] = {
        {"every movement", 260, 0, Configuration::standard()},
        {"two crowded movements", 220, 2, Configuration::standard()},
        {"one movement, wide discs", 150, 1, wideDiscs},
        {"long range", 200, 3, longRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Graph graph = generatedGraph(c.artists, false, c.movements);
        // Building a layout from finished positions derives its bounds too, so the comparison
        // covers both.
        const Layout plain(plainLayout(graph, c.configuration));
        EXPECT_TRUE(bitIdentical(Layout(graph, c.configuration, Layout::PairSearch::grid), plain));
        EXPECT_TRUE(bitIdentical(Layout(graph, c.configuration, Layout::PairSearch::everyPair), plain));
    }
}

TEST(ArtistRelationGraphLayout, DiscsAreSeparatedAndBoundsSymmetric) {
    const Graph graph = generatedGraph(80);
    const auto configuration = Layout::Configuration::standard();
    const Layout layout(graph, configuration);
    const auto& nodes = graph.nodes();
    // Starts above any margin expected here and ends as the smallest gap beyond the required
    // distance over all pairs.
    double closestMargin = 1e9;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t k = i + 1; k < nodes.size(); ++k) {
            const auto& p = layout.positions().at(nodes[i].artistID);
            const auto& q = layout.positions().at(nodes[k].artistID);
            const auto extra = [&](std::int64_t degree) {
                return (static_cast<double>(std::clamp<std::int64_t>(degree, 0, 8)) * 0.125) *
                       configuration.hubClearance;
            };
            // The same requirement as in the layout, though summed in a different order. That and
            // the separate distance calculation are why the check below allows 1e-9.
            const double need = Layout::portraitDiameter(nodes[i].degree) * 0.5 +
                                Layout::portraitDiameter(nodes[k].degree) * 0.5 + configuration.clearance +
                                std::max(extra(nodes[i].degree), extra(nodes[k].degree));
            closestMargin = std::min(closestMargin, std::hypot(p.x - q.x, p.y - q.y) - need);
        }
    }
    EXPECT_GE(closestMargin, -1e-9);

    const auto& b = layout.bounds();
    // Centring makes the minimum and maximum opposites, up to the rounding of the final
    // subtraction.
    EXPECT_NEAR(b.minX, -b.maxX, 1e-12);
    EXPECT_NEAR(b.minY, -b.maxY, 1e-12);
    EXPECT_NEAR(b.midX(), 0, 1e-12);
    EXPECT_GT(b.width(), 0);
}

TEST(ArtistRelationGraphLayout, SmallGraphsAndIterationCounts) {
    EXPECT_EQ(Layout(Graph::empty(), Layout::Configuration::standard()), Layout::empty());
    EXPECT_EQ(Layout::empty().bounds(), Layout::Bounds::zero());

    auto configuration = Layout::Configuration::standard();
    const Graph graph = generatedGraph(12);
    configuration.iterations = 1;
    const Layout oneStep(graph, configuration);
    // Counts of 0 and -5 must give exactly the single-step layout.
    for (std::int64_t iterations : {0, -5}) {
        configuration.iterations = iterations;
        EXPECT_TRUE(bitIdentical(Layout(graph, configuration), oneStep));
    }
    configuration.iterations = 2;
    // Two steps must differ from one; otherwise the equality above would also hold for a layout
    // that ignored the count.
    EXPECT_FALSE(bitIdentical(Layout(graph, configuration), oneStep));
}

TEST(ArtistRelationGraphLayout, TwoNodesAndGivenPositions) {
    // Two artists of one movement share one home and end mirrored about the origin.
    const Graph pair({{"c", 1900, CK::circle, {"p", "q"}}},
                     std::unordered_map<std::string, Movement>{{"p", Movement::cubism}, {"q", Movement::cubism}});
    ArtistRelationGraphLayout::Configuration configuration;
    const Layout layout(pair, configuration);
    EXPECT_EQ(layout.positions().size(), 2u);
    // With only two nodes, centring the box forces their x values to be opposites.
    EXPECT_NEAR(layout.positions().at("p").x, -layout.positions().at("q").x, 1e-12);

    const Layout fromOne(std::unordered_map<std::string, Layout::Point>{{"a", {3, -2}}});
    // One point gives a box of no size at that point; the order is minX, minY, maxX, maxY. Given
    // positions are kept as they are and not moved to the origin.
    EXPECT_EQ(fromOne.bounds(), (Layout::Bounds{3, -2, 3, -2}));
    const Layout fromTwo(std::unordered_map<std::string, Layout::Point>{{"a", {3, -2}}, {"b", {-1, 5}}});
    EXPECT_EQ(fromTwo.bounds(), (Layout::Bounds{-1, -2, 3, 5}));
    EXPECT_EQ(fromTwo.positions().at("b"), (Layout::Point{-1, 5}));
    // An empty map gives zero bounds, since there is no point to take a minimum or maximum from.
    EXPECT_EQ(Layout(std::unordered_map<std::string, Layout::Point>{}).bounds(), Layout::Bounds::zero());
}

TEST(ArtistRelationGraphLayout, PortraitDiameter) {
    struct Case {
        std::int64_t degree;
        double diameter;
    };
    // The diameter grows by 0.045 per degree from 0.44, so degree 1 gives 0.485 and degree 8 gives
    // 0.80. Degrees outside 0 to 8 are clamped.
    for (const Case& c : std::vector<Case>{{-3, 0.44}, {0, 0.44}, {1, 0.485}, {8, 0.80}, {20, 0.80}}) {
        SCOPED_TRACE(c.degree);
        EXPECT_NEAR(Layout::portraitDiameter(c.degree), c.diameter, 1e-12);
    }
    EXPECT_EQ(Layout::portraitDiameter(20), Layout::portraitDiameter(8));
}

TEST(ArtistRelationGraphLayout, StandardConfiguration) {
    // The values are matched by position, so reordering the fields would change their meaning
    // here. The pinned positions above also use this configuration, and a change to it can move
    // them.
    EXPECT_EQ(Layout::Configuration::standard(),
              (Layout::Configuration{400, 0.38, 0.15, 2.6, 1.2, 0.07, 0.15, 1.0, 0.2}));
}

}  // namespace
