// Highlights, scenes built from a small graph, and the scene cache.

#include <gtest/gtest.h>

#include "ArtistGraphFixtures.hpp"
#include "arthistory/graph/model/ArtistGraphSceneCache.hpp"

namespace ovra {
namespace {

using fixtures::graphOf;
using fixtures::Kind;
using Pair = ArtistRelationGraph::Pair;
using Sel = ArtistGraphSelection;
using Pt = ArtistRelationGraphLayout::Point;

const std::unordered_map<std::string, Movement> kMovements{{"a", Movement::impressionism},
                                                           {"b", Movement::impressionism},
                                                           {"c", Movement::realism},
                                                           {"d", Movement::realism},
                                                           {"e", Movement::cubism}};

// The lines form one chain, e – a – b – c – d. a, b and c have two connections, d and e one, and b
// – c is the line that joins impressionism to realism.
ArtistRelationGraph chain() {
    return graphOf({{"a", "b", Kind::friendship},
                    {"b", "c", Kind::influence},
                    {"c", "d", Kind::parallel},
                    {"a", "e", Kind::parallel}},
                   kMovements);
}

TEST(ArtistGraphHighlight, Cases) {
    auto g = chain();
    ArtistGraphHighlight none(g, std::nullopt, std::nullopt);
    EXPECT_FALSE(none.isFocused);
    EXPECT_EQ(none.labelRank("a"), 0);

    ArtistGraphHighlight path(g, std::nullopt, Sel::path({"a", "b", "c"}));
    EXPECT_EQ(path.primaryLines, (std::set<Pair>{Pair("a", "b"), Pair("b", "c")}));
    // The artists after the first are mapped to the line by which the path reaches them; a starts
    // the path and has no entry.
    EXPECT_EQ(path.relationLines, (std::map<std::string, Pair>{{"b", Pair("a", "b")}, {"c", Pair("b", "c")}}));

    ArtistGraphHighlight walk(g, std::nullopt, Sel::walk({"a", "b", "c", "d"}, 1));
    // Index 1 is the step from b to c, so its two ends are primary, and the rest of the walk is
    // related and keeps standard lines.
    EXPECT_EQ(walk.primaryArtistIDs, (std::set<std::string>{"b", "c"}));
    EXPECT_EQ(walk.relatedArtistIDs, (std::set<std::string>{"a", "d"}));
    EXPECT_EQ(walk.standardLines, (std::set<Pair>{Pair("a", "b"), Pair("c", "d")}));
    ArtistGraphHighlight outOfRange(g, std::nullopt, Sel::walk({"a", "b", "c"}, 5));
    // Three artists make two steps, so index 5 names none of them. Nothing becomes primary, and
    // both lines are still shown as part of the walk.
    EXPECT_TRUE(outOfRange.primaryArtistIDs.empty());
    EXPECT_EQ(outOfRange.standardLines.size(), 2u);

    // Spotlight: members 2, their neighbours of other movements 1, others nothing.
    ArtistGraphHighlight spot(g, Movement::realism, std::nullopt);
    EXPECT_EQ(spot.labelRank("c"), 2);
    EXPECT_EQ(spot.labelRank("b"), 1);
    // a touches only b and e, neither of them a realist, so it gets no rank at all, which differs
    // from a rank of 0.
    EXPECT_EQ(spot.labelRank("a"), std::nullopt);
    EXPECT_EQ(spot.standardLines, (std::set<Pair>{Pair("b", "c"), Pair("c", "d")}));
    // Selecting while a movement is spotlighted: no spotlight, neighbours rank 2.
    ArtistGraphHighlight selected(g, Movement::realism, Sel::artist("c"));
    EXPECT_FALSE(selected.spotlightedMovement);
    EXPECT_EQ(selected.labelRank("b"), 2);
    // A kind filter leaving an artist without lines.
    auto friendsOnly = g.restricted({Kind::friendship});
    ArtistGraphHighlight filtered(friendsOnly, std::nullopt, Sel::artist("d"));
    // Only a – b is left after the filter. The selected d still ranks highest although nothing
    // connects to it, while e, equally without lines, is not selected and gets no rank.
    EXPECT_TRUE(filtered.unconnectedArtistIDs.count("d"));
    EXPECT_EQ(filtered.labelRank("d"), 3);
    EXPECT_EQ(filtered.labelRank("e"), std::nullopt);
}

// Members are initialised in the order they are declared, and viewport reads layout.bounds(), so
// layout has to stay above it.
struct SceneFixture {
    ArtistRelationGraph graph = chain();
    ArtistRelationGraphLayout layout{
        std::unordered_map<std::string, Pt>{{"a", {0, 0}}, {"b", {4, 0}}, {"c", {8, 0}}, {"d", {8, 4}}, {"e", {0, 4}}}};
    ArtistGraphViewport viewport{{600, 400}, layout.bounds(), {40, 64, 64, 64}, 1, {4, 2}, 0, 0};

    // An empty set of kinds means no filter, not that every line is hidden. The viewport is put at
    // rest first, so scenes don't depend on panning.
    ArtistGraphScene make(const ArtistGraphHighlight& h, std::set<Kind> kinds = {}) const {
        return ArtistGraphScene::make(viewport.atRest(), graph, kinds, layout, {}, h, fixtures::plainText(),
                                      fixtures::plainMetrics());
    }
};

TEST(ArtistGraphScene, DiscsLinesAndLabels) {
    SceneFixture f;
    auto scene = f.make(ArtistGraphHighlight(f.graph, std::nullopt, Sel::artist("b")));
    ASSERT_EQ(scene.artists().size(), 5u);
    const auto* b = scene.artist("b");
    EXPECT_EQ(b->prominence, ArtistGraphProminence::primary);
    EXPECT_EQ(scene.artist("a")->prominence, ArtistGraphProminence::related);
    EXPECT_EQ(scene.artist("e")->prominence, ArtistGraphProminence::subdued);
    // fit = min(472 / 8, 296 / 4) = 59; a layout point maps to (p − min) × 59 + insets.
    EXPECT_EQ(scene.artist("a")->center, (PointD{64, 40}));
    // b has two connections, so its diameter is 59 × 0.53 = 31.27.
    EXPECT_EQ(b->diameter, 59 * (0.44 + 0.045 * 2));
    EXPECT_EQ(scene.artist("a")->relation, (ArtistGraphScene::Relation{"friendship", "b"}));
    ASSERT_TRUE(scene.artist("a")->relationLabel);
    EXPECT_TRUE(b->label->content.isEmphasized);
    EXPECT_EQ(scene.line(Pair("a", "b"))->prominence, ArtistGraphProminence::primary);
    EXPECT_EQ(scene.line(Pair("c", "d"))->prominence, ArtistGraphProminence::subdued);
    EXPECT_EQ(scene.line(Pair("c", "d"))->style, ArtistGraphLineStyle::dotted);
    // Lines start outside the clearance circle of their discs.
    const auto& ab = scene.line(Pair("a", "b"))->segment;
    // a has the same diameter as b, so the line starts 15.635 + 3 points right of its centre, at
    // about 82.6.
    EXPECT_DOUBLE_EQ(ab.start.x, 64 + scene.artist("a")->diameter / 2 + 3);
    // Painting order: subdued first, primary last.
    EXPECT_EQ(scene.paintingOrder().back()->id, "b");
    // Printed labels: a name and a relation label for a.
    EXPECT_TRUE(scene.printedLabels().count({"a", ArtistGraphLabelContent::Role::relation, "friendship"}));
    EXPECT_EQ(scene.printedContents().size(), scene.printedLabels().size());
}

TEST(ArtistGraphScene, KindFilterAndTouchingDiscs) {
    SceneFixture f;
    auto filtered = f.make(ArtistGraphHighlight(f.graph.restricted({Kind::friendship}), std::nullopt, std::nullopt),
                           {Kind::friendship});
    EXPECT_EQ(filtered.lines().size(), 1u);
    // d's only connection is the parallel to c, which the filter removes. The degree still counts
    // it, so a portrait keeps its size when kinds are switched off.
    EXPECT_EQ(filtered.artist("d")->degree, 1);  // full-graph degree
    // Discs exactly c1 + c2 + 1 apart get no line; a hair farther they get one.
    for (double extra : {0.0, 1e-6}) {
        double diameter = 16;  // degree 1 at fit 12: max(16, 12 × 0.485)
        // Both clearance circles have radius 8 + 3 = 11, so together with the extra point the
        // limit is 22 + 1 = 23 between centres.
        double gap = diameter + 6 + 1 + extra;
        ArtistRelationGraph pair = graphOf({{"a", "b"}}, kMovements);
        ArtistRelationGraphLayout layout(std::unordered_map<std::string, Pt>{{"a", {0, 0}}, {"b", {gap / 12, 0}}});
        // At a fit of 12 points a unit, the gap / 12 units set above are drawn gap points apart
        // again.
        ArtistGraphViewport tiny{{24, 24}, layout.bounds(), {}, 1, {}, 0, 0};
        auto scene = ArtistGraphScene::make(tiny.atRest(), pair, {}, layout, {}, ArtistGraphHighlight(pair, {}, {}),
                                            fixtures::plainText(), fixtures::plainMetrics());
        ASSERT_EQ(scene.artists()[0].diameter, 16);
        double distance = scene.artists()[1].center.x - scene.artists()[0].center.x;
        // The expected count follows the measured distance and not extra, because dividing by 12
        // and scaling back may round to either side of 23.
        EXPECT_EQ(scene.lines().size(), distance > 23 ? 1u : 0u) << extra;
    }
}

TEST(ArtistGraphScene, TargetsAndEmphasis) {
    SceneFixture f;
    auto scene = f.make(ArtistGraphHighlight(f.graph, std::nullopt, std::nullopt));
    const auto* a = scene.artist("a");
    EXPECT_EQ(scene.target(a->center), ArtistGraphSceneTarget::artist("a"));
    auto mid = scene.line(Pair("a", "b"))->segment;
    // Six points below the line's middle at x = 182, far from both portraits, so it is the line's
    // own tolerance that catches it.
    PointD onLine{(mid.start.x + mid.end.x) / 2, (mid.start.y + mid.end.y) / 2 + 6};
    EXPECT_EQ(scene.target(onLine), ArtistGraphSceneTarget::line(Pair("a", "b")));
    EXPECT_FALSE(scene.target({599, 399}));

    auto e = scene.emphasis(ArtistGraphSceneTarget::artist("a"));
    // Hovering an artist rings its direct neighbours too: a is connected to b and e.
    EXPECT_EQ(e.ringedArtistIDs, (std::set<std::string>{"a", "b", "e"}));
    EXPECT_EQ(scene.emphasis(ArtistGraphSceneTarget::line(Pair("x", "y"))), ArtistGraphSceneEmphasis::none());
    auto layers = scene.hoverLayers({{ArtistGraphSceneTarget::line(Pair("x", "y")), 1},
                                     {ArtistGraphSceneTarget::artist("a"), 0},
                                     {ArtistGraphSceneTarget::artist("b"), 0.5}});
    ASSERT_EQ(layers.size(), 1u);
    // The unknown line has nothing to emphasise and the layer for a has strength 0, so both drop
    // out. The one that is left keeps its position in the input list, 2, rather than being
    // renumbered to 0.
    EXPECT_EQ(layers[0].index, 2u);
    EXPECT_EQ(ArtistGraphScene().printedLabelsSignature(), 0u);
}

TEST(ArtistGraphSceneCache, KeepsFourMostRecentlyUsed) {
    SceneFixture f;
    ArtistGraphSceneCache cache;
    auto keyAt = [&](double zoom) {
        auto v = f.viewport;
        v.zoom = zoom;
        // Keys hold the resting viewport, so two keys built from the same zoom are equal wherever
        // the map was panned.
        return ArtistGraphSceneCache::Key{v.atRest(), {}, {}, AppLanguage::english};
    };
    // An empty scene is enough, since the test counts builds and looks at which keys are kept, not
    // at what the scenes contain.
    auto build = [] { return std::make_shared<const ArtistGraphScene>(); };
    // Used from latest to oldest, the zooms are now 3, 2, 1.5, 1. The hit on 1 below moves it to
    // the front and leaves 1.5 as the oldest, so 1.5 goes when 4 arrives.
    for (double z : {1.0, 1.5, 2.0, 3.0}) cache.scene(keyAt(z), build);
    EXPECT_EQ(cache.buildCount(), 4);
    cache.scene(keyAt(1.0), build);  // hit: to the front, no build
    EXPECT_EQ(cache.buildCount(), 4);
    cache.scene(keyAt(4.0), build);  // fifth key evicts the least recently used (1.5)
    EXPECT_EQ(cache.buildCount(), 5);
    EXPECT_EQ(cache.entries().size(), 4u);
    EXPECT_FALSE(cache.peek(keyAt(1.5)));
    EXPECT_TRUE(cache.peek(keyAt(1.0)));
    // Panning keeps the resting key: no build.
    auto panned = f.viewport.panned({30, 10});
    // The fixture's zoom is 1, so this key equals keyAt(1.0), which is still held.
    cache.scene({panned.atRest(), {}, {}, AppLanguage::english}, build);
    EXPECT_EQ(cache.buildCount(), 5);
    // Another language misses.
    cache.scene({keyAt(1.0).viewport, {}, {}, AppLanguage::japanese}, build);
    // The viewport is the same as in a stored key, but the language is part of the key as well, so
    // the Japanese scene is built separately.
    EXPECT_EQ(cache.buildCount(), 6);
}

}  // namespace
}  // namespace ovra
