/*
 * Checks the artist graph's selection logic on plain values: a state is built from a filter, a
 * selection and a trail of earlier selections, one operation is called, and the returned state is
 * compared with the expected one. Operations that need routes, tracing a path and applying a
 * filter, also take a small graph built from a list of links. The remaining tests cover an edge's
 * line style and kind order, the summary of years and the artist name search, which need no state.
 */
#include <gtest/gtest.h>

#include "ArtistGraphFixtures.hpp"
#include "arthistory/graph/model/ArtistGraph.hpp"

namespace ovra {
namespace {

using fixtures::graphOf;
using fixtures::Kind;
using Sel = ArtistGraphSelection;
using Pair = ArtistRelationGraph::Pair;

const std::unordered_map<std::string, Movement> kSampleMovements{{"a", Movement::impressionism},
                                                                 {"b", Movement::impressionism},
                                                                 {"c", Movement::realism},
                                                                 {"d", Movement::realism},
                                                                 {"e", Movement::cubism}};

// a–b friendship, b–c influence, a–c parallel, c–d mentorship; e unconnected.
ArtistRelationGraph sampleGraph() {
    // Two routes lead from a to d: a, c, d with two links, and a, b, c, d with three. Tests take
    // the parallel link a–c away to force the longer one.
    return graphOf({{"a", "b", Kind::friendship},
                    {"b", "c", Kind::influence},
                    {"a", "c", Kind::parallel},
                    {"c", "d", Kind::mentorship}},
                   kSampleMovements);
}

TEST(ArtistGraphState, TogglingAndDrillingAndGoingBack) {
    // Starts with a filled trail, so the first toggle shows that picking an artist on the map also
    // drops the trail.
    ArtistGraphState path{{}, Sel::path({"a", "b", "c"}), {Sel::artist("d")}};
    auto selected = path.togglingOnMap("a");
    EXPECT_EQ(selected.selection, Sel::artist("a"));
    EXPECT_TRUE(selected.trail.empty());
    auto cleared = selected.togglingOnMap("a");
    EXPECT_FALSE(cleared.selection.has_value());
    EXPECT_TRUE(cleared.trail.empty());

    // Drilling into the current selection changes nothing; with none it pushes nothing.
    EXPECT_EQ(selected.drillingInto(Sel::artist("a")), selected);
    auto fromNothing = ArtistGraphState::initial().drillingInto(Sel::artist("b"));
    EXPECT_TRUE(fromNothing.trail.empty());
    // Drilling pushes the old selection on the trail and going back pops it, so the two together
    // give the first state again.
    auto deeper = selected.drillingInto(Sel::connection(Pair("b", "a")));
    ASSERT_EQ(deeper.trail.size(), 1u);
    EXPECT_EQ(deeper.trail.back(), Sel::artist("a"));
    EXPECT_EQ(deeper.goingBack(), selected);
    EXPECT_EQ(selected.goingBack(), selected);  // empty trail keeps the selection
}

TEST(ArtistGraphState, WalkSteps) {
    // The number is the current leg, counted from 0. Four artists make three legs, so 2 is the
    // last and a step past either end returns an equal state.
    ArtistGraphState walk{{}, Sel::walk({"a", "b", "c", "d"}, 0), {}};
    EXPECT_EQ(walk.steppingWalk(-1), walk);
    auto last = walk.steppingWalk(2);
    EXPECT_EQ(last.selection, Sel::walk({"a", "b", "c", "d"}, 2));
    EXPECT_EQ(last.steppingWalk(1), last);
    // One artist makes no leg at all, so both directions must leave the walk as it is.
    ArtistGraphState shortWalk{{}, Sel::walk({"a"}, 0), {}};
    EXPECT_EQ(shortWalk.steppingWalk(1), shortWalk);
    EXPECT_EQ(shortWalk.steppingWalk(-1), shortWalk);
    // The IDs are the two ends of the current leg. Leg 1 of a, b would need a third artist, so the
    // result is empty; leg 1 of a, b, c is b and c.
    EXPECT_TRUE(Sel::walk({"a", "b"}, 1).artistIDs().empty());
    EXPECT_EQ(Sel::walk({"a", "b", "c"}, 1).artistIDs(), (std::vector<std::string>{"b", "c"}));
}

TEST(ArtistGraphState, TracingPaths) {
    auto g = sampleGraph();
    struct Case {
        const char* what;
        ArtistGraphState from;
        std::string target;
        ArtistGraphState expected;
    };
    ArtistGraphState artistA{{}, Sel::artist("a"), {}};
    ArtistGraphFilter influenceOnly{std::nullopt, {Kind::influence}};
    // A found route becomes the selection and the old selection goes on the trail. Without a
    // usable start or route the target is simply selected with an empty trail: a connection gives
    // no start, influence alone leaves only b–c, and zz is not in the graph. A walk starts from
    // its first artist d, not from its current leg.
    std::vector<Case> cases{
        {"to the selected artist", artistA, "a", artistA},
        {"from an artist", artistA, "d", {{}, Sel::path({"a", "c", "d"}), {Sel::artist("a")}}},
        {"from a connection", {{}, Sel::connection(Pair("a", "b")), {}}, "d", {{}, Sel::artist("d"), {}}},
        {"kinds separate them", {influenceOnly, Sel::artist("a"), {}}, "d", {influenceOnly, Sel::artist("d"), {}}},
        {"from a walk's first artist",
         {{}, Sel::walk({"d", "c", "b"}, 1), {}},
         "a",
         {{}, Sel::path({"d", "c", "a"}), {Sel::walk({"d", "c", "b"}, 1)}}},
        {"unknown target", artistA, "zz", {{}, Sel::artist("zz"), {}}},
    };
    // The label is printed on failure, since the loop goes on through the other cases.
    for (const auto& c : cases) EXPECT_EQ(c.from.tracingPath(c.target, g), c.expected) << c.what;
}

TEST(ArtistGraphState, ApplyingFilters) {
    auto g = sampleGraph();
    // The first filter leaves only a–c of the sample graph; the second removes just that link.
    ArtistGraphFilter parallelOnly{std::nullopt, {Kind::parallel}};
    ArtistGraphFilter noParallel{std::nullopt, {Kind::friendship, Kind::influence, Kind::mentorship}};

    // A connection with no link left: selection and trail cleared.
    ArtistGraphState connection{{}, Sel::connection(Pair("a", "b")), {Sel::artist("c")}};
    EXPECT_EQ(connection.applying(parallelOnly, g), (ArtistGraphState{parallelOnly, std::nullopt, {}}));

    // A path needing another route: the new shortest path, empty trail.
    ArtistGraphState path{{}, Sel::path({"a", "c", "d"}), {Sel::artist("b")}};
    EXPECT_EQ(path.applying(noParallel, g), (ArtistGraphState{noParallel, Sel::path({"a", "b", "c", "d"}), {}}));

    // Only the movement changes: trail kept except a last element equal to the selection.
    ArtistGraphFilter spotlight{Movement::realism, {}};
    // The last element c equals the selection and goes; the two equal neighbours a, a then shrink
    // to one.
    ArtistGraphState same{{}, Sel::artist("c"), {Sel::artist("a"), Sel::artist("a"), Sel::artist("c")}};
    EXPECT_EQ(same.applying(spotlight, g), (ArtistGraphState{spotlight, Sel::artist("c"), {Sel::artist("a")}}));

    // Trail [a, path a→b] whose path loses its edge with no other route: [a].
    auto split = graphOf({{"a", "b", Kind::parallel}, {"c", "d", Kind::friendship}}, kSampleMovements);
    ArtistGraphFilter friendship{std::nullopt, {Kind::friendship}};
    ArtistGraphState trail{{}, Sel::artist("c"), {Sel::artist("a"), Sel::path({"a", "b"})}};
    EXPECT_EQ(trail.applying(friendship, split), (ArtistGraphState{friendship, Sel::artist("c"), {Sel::artist("a")}}));

    // A walk whose route stays keeps its step; one whose route changes becomes a path.
    ArtistGraphState walk{{}, Sel::walk({"a", "b", "c"}, 1), {}};
    // The walk uses friendship and influence, which both pass the filter. The other walk loses
    // a–c, and its step would not fit the longer route.
    EXPECT_EQ(walk.applying(noParallel, g).selection, Sel::walk({"a", "b", "c"}, 1));
    ArtistGraphState walkAcross{{}, Sel::walk({"a", "c", "d"}, 1), {}};
    EXPECT_EQ(walkAcross.applying(noParallel, g).selection, Sel::path({"a", "b", "c", "d"}));
}

TEST(ArtistGraphLines, StylesAndKindOrder) {
    // Only the kinds differ between these edges; the other link fields are fillers.
    auto edgeOf = [](std::vector<Kind> kinds) {
        ArtistRelationGraph::Edge e{Pair("a", "b"), {}};
        for (auto k : kinds) e.links.push_back({"x", 1900, k});
        return e;
    };
    // One stronger kind decides for the whole edge: adding mentorship turns dashed into solid, and
    // dotted needs parallel links alone. An edge without links falls back to solid.
    EXPECT_EQ(ArtistGraph::lineStyle(edgeOf({Kind::influence, Kind::parallel})), ArtistGraphLineStyle::dashed);
    EXPECT_EQ(ArtistGraph::lineStyle(edgeOf({Kind::influence, Kind::parallel, Kind::mentorship})),
              ArtistGraphLineStyle::solid);
    EXPECT_EQ(ArtistGraph::lineStyle(edgeOf({Kind::parallel, Kind::parallel})), ArtistGraphLineStyle::dotted);
    EXPECT_EQ(ArtistGraph::lineStyle(edgeOf({})), ArtistGraphLineStyle::solid);
    // The order is fixed whatever the order of the links, and the repeated circle is listed once.
    EXPECT_EQ(ArtistGraph::orderedKinds(edgeOf({Kind::parallel, Kind::circle, Kind::mentorship, Kind::circle})),
              (std::vector<Kind>{Kind::mentorship, Kind::circle, Kind::parallel}));
}

TEST(ArtistGraphYears, Summaries) {
    struct Case {
        std::vector<std::int64_t> years;
        AppLanguage language;
        std::string expected;
    };
    // Years are sorted and repeats dropped first. One year stands alone, two are joined by a comma
    // in the language's own form, and three become a range from first to last, so 1901 vanishes
    // from 1890–1910.
    for (const auto& c : std::vector<Case>{{{}, AppLanguage::english, ""},
                                           {{1890, 1890}, AppLanguage::english, "1890"},
                                           {{1901, 1890}, AppLanguage::english, "1890, 1901"},
                                           {{1901, 1890}, AppLanguage::japanese, "1890\u30011901"},
                                           {{1910, 1890, 1901}, AppLanguage::japanese, "1890\u20131910"}}) {
        EXPECT_EQ(ArtistGraphYears::summary(c.years, c.language), c.expected);
    }
}

TEST(ArtistGraphArtistSearch, FoldsCaseDiacriticsAndWidth) {
    std::vector<std::string> ids{"monet", "manet", "durer", "nameless"};
    // The ID nameless has no entry here, so the last check can only match on the ID itself.
    std::unordered_map<std::string, std::string> names{
        {"monet", "Claude Monet"}, {"manet", "Édouard Manet"}, {"durer", "Albrecht Dürer"}};
    using V = std::vector<std::string>;
    // A query of blanks counts as empty and returns all IDs in their given order.
    EXPECT_EQ(ArtistGraphArtistSearch::matches("   ", ids, names), ids);
    EXPECT_EQ(ArtistGraphArtistSearch::matches("ＭＯＮＥＴ", ids, names), V{"monet"});
    EXPECT_EQ(ArtistGraphArtistSearch::matches(" edouard ", ids, names), V{"manet"});
    EXPECT_EQ(ArtistGraphArtistSearch::matches("DÜRER", ids, names), V{"durer"});
    // A match may lie inside a word, and results keep the order of the ID list.
    EXPECT_EQ(ArtistGraphArtistSearch::matches("net", ids, names), (V{"monet", "manet"}));
    EXPECT_EQ(ArtistGraphArtistSearch::matches("NAMELESS", ids, names), V{"nameless"});
}

}  // namespace
}  // namespace ovra
