// The optimised routing and label placement against the plain reference
// ports, on the synthetic 300- and 1,000-artist graphs at several zooms.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ArtistGraphFixtures.hpp"
#include "ArtistGraphReference.hpp"
#include "arthistory/graph/model/ArtistGraphSceneCache.hpp"
#include "data/SyntheticTimeline.hpp"

namespace ovra {
namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Two missing points count as equal, and one missing point is a mismatch. The check for an empty a
// must come before the coordinates are read.
bool sameBits(const std::optional<PointD>& a, const std::optional<PointD>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (sameBits(a->x, b->x) && sameBits(a->y, b->y));
}

// The parameter is the number of artists passed to the synthetic timeline.
class ArtistGraphEquivalence : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ArtistGraphEquivalence, RoutingAndPlacementMatchTheReference) {
    auto document = bench::syntheticTimeline(GetParam()).document;
    ArtistRelationGraph graph(document);
    ArtistRelationGraphLayout layout(graph, ArtistRelationGraphLayout::Configuration::standard());
    ArtistGraphViewport base{{1200, 800}, layout.bounds(), {40, 64, 64, 64}, 1, {}, 0, 0};
    // The counters run across all zooms and are checked once at the end, so a broken router
    // reports one total instead of a failure for each line.
    int routed = 0, bent = 0, routingMismatches = 0, sceneMismatches = 0, labelled = 0, placementMismatches = 0;
    for (double zoom : {1.0, 1.5, 2.0, 4.0}) {
        // Each zoom starts again from the base viewport, so the factors do not multiply: the third
        // pass is at 2, not at 1 × 1.5 × 2.
        auto viewport = base.zoomed(zoom, {layout.bounds().midX(), layout.bounds().midY()}, {600, 420}).atRest();
        auto scene = ArtistGraphScene::make(viewport, graph, {}, layout, {}, ArtistGraphHighlight(graph, {}, {}),
                                            fixtures::plainText(), fixtures::plainMetrics());
        // The same discs, with radius half the diameter, go to the router and to the reference.
        // The centres are also kept by id, because edges name their ends that way; at() throws if
        // the scene lacks one of them.
        std::vector<ArtistGraphDisc> discs;
        std::unordered_map<std::string, PointD> centers;
        for (const auto& a : scene.artists()) {
            discs.push_back({a.center, a.diameter / 2});
            centers[a.id] = a.center;
        }
        // The scene routes its lines on several threads: each line must
        // still be bent exactly where the reference bends it.
        for (const auto& line : scene.lines()) {
            const auto* a1 = scene.artist(line.segment.pair.first());
            const auto* a2 = scene.artist(line.segment.pair.second());
            bool bends = reference::control(a1->center, a2->center, discs).has_value();
            if (bends != line.segment.control.has_value()) ++sceneMismatches;
            if (!bends) {
                double dx = a2->center.x - a1->center.x, dy = a2->center.y - a1->center.y;
                // A straight line starts 3 points outside its first artist's disc. For a diameter
                // of 20 and a distance of 30, 40, the length is 50 and c1 is 13, so the start lies
                // 7.8, 10.4 from the centre. The bits are compared, so dividing by the length
                // before multiplying by c1 is part of the expectation.
                double length = std::sqrt(dx * dx + dy * dy), c1 = a1->diameter / 2 + 3;
                PointD start{a1->center.x + c1 * (dx / length), a1->center.y + c1 * (dy / length)};
                if (!sameBits(start.x, line.segment.start.x) || !sameBits(start.y, line.segment.start.y))
                    ++sceneMismatches;
            }
        }
        // One router serves all edges of this zoom, so anything it keeps between calls is tested
        // too, while the reference gets the full disc list each time.
        ArtistGraphLineRouter router(discs);
        for (const auto& edge : graph.edges()) {
            auto from = centers.at(edge.pair.first()), to = centers.at(edge.pair.second());
            auto expected = reference::control(from, to, discs);
            auto got = router.control(from, to);
            ++routed;
            if (expected) ++bent;
            if (!sameBits(expected, got)) ++routingMismatches;
        }
        std::vector<ArtistGraphLabelCandidate> candidates;
        for (std::size_t i = 0; i < scene.artists().size(); ++i) {
            const auto& a = scene.artists()[i];
            // Label widths grow with the id: four characters give 6 × 4 + 10 = 34 points. Every
            // tenth candidate has its flag set, so both values take part, and each may use all the
            // placements.
            candidates.push_back({{a.id, ArtistGraphLabelContent::Role::name},
                                  a.center,
                                  a.diameter,
                                  {6.0 * static_cast<double>(a.id.size()) + 10, 15},
                                  a.degree,
                                  i % 10 == 0,
                                  std::vector<ArtistGraphLabelPlacement>(std::begin(kArtistGraphLabelPlacements),
                                                                         std::end(kArtistGraphLabelPlacements))});
        }
        std::vector<RectD> obstacles{{100, 100, 120, 24}, {500, 300, 90, 24}};
        RectD bounds{0, 0, scene.size().width, scene.size().height};
        auto expected = reference::placements(candidates, obstacles, bounds);
        auto got = ArtistGraphLabels::placements(candidates, obstacles, bounds);
        labelled += static_cast<int>(expected.size());
        // Equal sizes plus a match for each expected label mean that the two results are the same.
        // The size check catches labels that only the optimised version placed, which the loop
        // below would not visit.
        if (expected.size() != got.size()) ++placementMismatches;
        for (const auto& [id, placed] : expected) {
            auto found = got.find(id);
            if (found == got.end() || !(found->second == placed)) ++placementMismatches;
        }
    }
    EXPECT_EQ(routingMismatches, 0);
    EXPECT_EQ(sceneMismatches, 0);
    EXPECT_EQ(placementMismatches, 0);
    // The graphs exercise the search: many lines bend, many labels are placed.
    EXPECT_GT(bent, routed / 20);
    // Without this, two empty results would agree and the placement check would pass without
    // comparing a single label.
    EXPECT_GT(labelled, 0);
    // The totals go into the test report as properties and decide nothing.
    RecordProperty("routed", routed);
    RecordProperty("bent", bent);
}

INSTANTIATE_TEST_SUITE_P(SyntheticGraphs, ArtistGraphEquivalence, ::testing::Values(300u, 1000u));

}  // namespace
}  // namespace ovra
