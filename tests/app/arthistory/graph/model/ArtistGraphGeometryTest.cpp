// Viewport arithmetic, line routing and hit testing, label and region
// placement, line breaking: the worked numbers of the map's geometry.

#include <gtest/gtest.h>

#include <cmath>

#include "ArtistGraphFixtures.hpp"
#include "ArtistGraphReference.hpp"
#include "arthistory/graph/model/ArtistGraphSceneCache.hpp"

namespace ovra {
namespace {

using P = ArtistGraphLabelPlacement;
using Role = ArtistGraphLabelContent::Role;

// Leaves the insets empty and centres on the middle of the bounds, so the numbers in the tests
// below follow from size, bounds and zoom alone.
ArtistGraphViewport bare(SizeD size, ArtistRelationGraphLayout::Bounds bounds, double zoom = 1) {
    return ArtistGraphViewport{size, bounds, {}, zoom, {bounds.midX(), bounds.midY()}, 0, 0};
}

TEST(ArtistGraphViewport, FitScale) {
    struct Case {
        SizeD size;
        ArtistRelationGraphLayout::Bounds bounds;
        ArtistGraphViewport::Insets insets;
        double fit;
    };
    // The tighter axis sets the scale: in the first case 1000 / 10 = 100 and 500 / 10 = 50, so 50
    // wins. In the last case the insets take 120 of 100 points on both axes, which would leave a
    // negative free size, yet the scale has to stay positive.
    for (const auto& c : std::vector<Case>{{{1000, 500}, {0, 0, 10, 10}, {}, 50},
                                           {{1000, 500}, {0, 0, 0, 10}, {}, 250},
                                           {{100, 100}, {0, 0, 10, 10}, {60, 60, 60, 60}, 12}}) {
        EXPECT_EQ(ArtistGraphViewport::fitPointsPerStep(c.size, c.bounds, c.insets), c.fit);
    }
    // Zoom multiplies the fitted scale: 50 × 2 = 100.
    EXPECT_EQ(bare({1000, 500}, {0, 0, 10, 10}, 2).pointsPerStep(), 100);
}

TEST(ArtistGraphViewport, ZoomIsAlwaysClamped) {
    auto v = bare({1000, 500}, {0, 0, 10, 10});
    for (double wild : {0.5, 7.0}) {
        // Writing the field directly bypasses the range of 1 to 4, so the operations below have to
        // bring the value back themselves: 0.5 becomes 1 and 7 becomes 4.
        v.zoom = wild;
        double expected = wild < 1 ? 1 : 4;
        EXPECT_EQ(v.resized({900, 500}).zoom, expected);
        EXPECT_EQ(v.panned({5, 5}).zoom, expected);
        EXPECT_EQ(v.withTrailingOcclusion(10).zoom, expected);
        EXPECT_EQ(bare({1000, 500}, {0, 0, 10, 10}).zoomed(wild, {5, 5}, {500, 250}).zoom, expected);
    }
    // A step that has nowhere to go hands back the viewport unchanged, so here even the zoom of
    // 0.5 survives unclamped.
    v.zoom = 0.5;
    EXPECT_EQ(v.stepped(ZoomShortcutDirection::zoomOut), v);
}

TEST(ArtistGraphViewport, Steps) {
    struct Case {
        double from;
        ZoomShortcutDirection direction;
        std::optional<double> to;  // nothing: unchanged
    };
    using D = ZoomShortcutDirection;
    // A zoom very close to a step counts as standing on it. 1.996 is taken as 2, so zooming in
    // goes on to 3 rather than making a barely visible move to 2; 3.998 counts as the top step 4
    // and 1.003 as the bottom step 1, and neither can go further.
    for (const auto& c : std::vector<Case>{{1, D::zoomIn, 1.5},
                                           {1.996, D::zoomIn, 3},
                                           {4, D::zoomIn, std::nullopt},
                                           {3.998, D::zoomIn, std::nullopt},
                                           {1.5, D::zoomOut, 1},
                                           {1.003, D::zoomOut, std::nullopt}}) {
        auto v = bare({1000, 500}, {0, 0, 40, 20}, c.from);
        auto stepped = v.stepped(c.direction);
        if (c.to) {
            EXPECT_EQ(stepped.zoom, *c.to) << c.from;
        } else {
            // Compares the whole viewport, so a refused step may not shift the centre either.
            EXPECT_EQ(stepped, v) << c.from;
        }
    }
}

TEST(ArtistGraphViewport, PanningStopsAtTheLayoutAndTheOcclusion) {
    auto v = bare({1000, 500}, {0, 0, 10, 10});  // fit 50, free 1000 × 500, zoom 1
    // At 50 points a unit the layout is 500 × 500 points and fits into the free area, so there is
    // nothing to pan to and the centre stays at (5, 5).
    EXPECT_EQ(v.panned({300, -200}).center, (ArtistRelationGraphLayout::Point{5, 5}));
    auto occluded = v.withTrailingOcclusion(200);
    // Towards the trailing side by up to 200 / 50 = 4 units.
    EXPECT_EQ(occluded.panned({-1000, 0}).center.x, 9);
    // The extra room exists on one side only. Dragging the other way leaves the centre at 5,
    // because the occlusion hides nothing there.
    EXPECT_EQ(occluded.panned({1000, 0}).center.x, 5);
    // A point inside a large layout is drawn exactly at the pinned position.
    auto big = bare({1000, 500}, {0, 0, 100, 100});
    // The fit is 500 / 100 = 5, so zoom 4 draws 20 points a unit. Pinning (40, 60) at (300, 200)
    // needs the centre at 40 + (500 − 300) / 20 = 50 and 60 + (250 − 200) / 20 = 62.5, far enough
    // inside the layout that the pan limits leave it alone.
    auto zoomed = big.zoomed(4, {40, 60}, {300, 200});
    auto at = zoomed.viewPosition({40, 60});
    EXPECT_DOUBLE_EQ(at.x, 300);
    EXPECT_DOUBLE_EQ(at.y, 200);
}

TEST(ArtistGraphViewport, RestOffsetsAndExactEquality) {
    auto v = bare({1000, 500}, {0, 0, 100, 100}, 3).panned({120, 40}).withTrailingOcclusion(300);
    auto rest = v.atRest();
    EXPECT_EQ(rest.center, (ArtistRelationGraphLayout::Point{50, 50}));
    EXPECT_EQ(rest.trailingOcclusion, 0);
    EXPECT_EQ(rest.offsetFromRest(), (SizeD{0, 0}));
    // The offset is in points, not layout units. The scale is 5 × 3 = 15, so a drag of 120 to the
    // right moves the centre 8 units left to 42, and (50 − 42) × 15 gives the 120 back.
    EXPECT_EQ(v.offsetFromRest().width, (50 - v.center.x) * v.pointsPerStep());
    auto nudged = v;
    // Moves the centre by the smallest step a double can take. Equality has to notice even that,
    // so it can't use a tolerance.
    nudged.center.x = std::nextafter(v.center.x, 1e9);
    EXPECT_NE(nudged, v);
}

TEST(ArtistGraphViewport, RevealingAndFraming) {
    auto v = bare({1000, 500}, {0, 0, 100, 100}, 4);
    // The point is already drawn in the middle, well clear of the 96 point margin, so revealing
    // must not move the map at all.
    auto inside = v.revealing({{50, 50}}, 96);
    EXPECT_EQ(inside, v);
    // At 20 points a unit, (10, 10) starts off screen at (−300, −550). The map moves just far
    // enough to bring it to the margin: the centre ends at 10 + (500 − 96) / 20 = 30.2 across and
    // 10 + (250 − 96) / 20 = 17.7 down.
    auto far = v.revealing({{10, 10}}, 96);
    auto drawn = far.viewPosition({10, 10});
    EXPECT_NEAR(drawn.x, 96, 1e-9);
    EXPECT_NEAR(drawn.y, 96, 1e-9);
    // The points lie 40 × 20 = 800 apart and the margins leave 1000 − 192 = 808, so both fit, at
    // 100 and 900, with their middle at 500.
    auto wide = v.revealing({{30, 50}, {70, 50}}, 96);
    EXPECT_NEAR((wide.viewPosition({30, 50}).x + wide.viewPosition({70, 50}).x) / 2, 500, 1e-9);

    // A single point has no spread that could limit the zoom, so the requested 2 is reached and
    // the point goes to the middle.
    auto one = bare({1000, 500}, {0, 0, 100, 100}).framing({{50, 50}}, 2, 40);
    EXPECT_EQ(one.zoom, 2);
    EXPECT_NEAR(one.viewPosition({50, 50}).x, 500, 1e-9);
    auto apart = bare({1000, 500}, {0, 0, 100, 100}).framing({{0, 50}, {100, 50}}, 2, 40);
    EXPECT_EQ(apart.zoom, 1);
}

TEST(ArtistGraphSurfaceMaths, ARestingCameraShowsTheViewportsOwnZoom) {
    // exp(log(3)) is not 3: a resting frame must not go through it.
    ASSERT_NE(std::exp(std::log(3.0)), 3.0);
    auto v = bare({1200, 800}, {0, 0, 30, 20}, 3).panned({40, 10});
    ArtistGraphCamera camera{std::log(v.zoom), v.center.x, v.center.y, 0, 1};
    auto shown = ArtistGraphSurfaceMaths::showing(v, camera, false);
    // Resting viewports are compared exactly and also serve as scene cache keys. A zoom that
    // differs in its last bit would therefore count as another scene and miss the cache.
    EXPECT_EQ(shown.atRest(), v.atRest());
    EXPECT_EQ(shown.center, v.center);
    // While moving the zoom comes from the camera, clamped.
    camera.zoomLog = 9;
    // exp(9) is about 8103, far above the top zoom, so the result is cut to 4.
    EXPECT_EQ(ArtistGraphSurfaceMaths::showing(v, camera, true).zoom, 4);
    camera.occlusion = -5;
    EXPECT_EQ(ArtistGraphSurfaceMaths::showing(v, camera, true).trailingOcclusion, 0);
    // The origin sits on whole device pixels.
    auto origin = ArtistGraphSurfaceMaths::origin(v, 2);
    // With two device pixels a point, whole pixels are multiples of half a point, so doubling the
    // origin must give whole numbers.
    EXPECT_EQ(origin.x * 2, std::round(origin.x * 2));
    // Half a unit short of the second argument gives one half; 1.8 short gives nothing.
    EXPECT_EQ(ArtistGraphSurfaceMaths::blend(4.5, 5), 0.5);
    EXPECT_EQ(ArtistGraphSurfaceMaths::blend(3.2, 5), 0);
}

// ---------------------------------------------------------------- routing

TEST(ArtistGraphLineRouting, StraightOrBent) {
    PointD a{0, 0}, b{400, 0};
    struct Case {
        const char* what;
        std::vector<ArtistGraphDisc> discs;
        bool bends;
    };
    // A disc blocks the line when its centre is nearer than radius + 6, here 26 points, so a
    // centre 25 away bends the line and one 27 away does not. Discs centred exactly on an end are
    // the line's own portraits and are ignored.
    for (const auto& c : std::vector<Case>{
             {"no discs", {}, false},
             {"only its own discs", {{a, 20}, {b, 20}}, false},
             {"rim 5 points away", {{{200, 25}, 20}}, true},
             {"rim 7 points away", {{{200, 27}, 20}}, false},
             {"just beyond the end, farther than r + 6 from the segment", {{{-20, 20}, 10}}, false},
         }) {
        EXPECT_EQ(ArtistGraphLineRouting::control(a, b, c.discs).has_value(), c.bends) << c.what;
    }
    // A line of zero length has no direction to bow away from, so the disc beside it must not
    // matter.
    EXPECT_FALSE(ArtistGraphLineRouting::control(a, a, {{{1, 1}, 5}}).has_value());
}

TEST(ArtistGraphLineRouting, BowsAwayFromAnOffCentrePortrait) {
    // Centre slightly on the positive side: the smallest candidate is side −1,
    // factor 1; the curve passes at radius + 7 across, the control twice as far.
    auto control = ArtistGraphLineRouting::control({0, 0}, {400, 0}, {{{200, 1}, 20}});
    ASSERT_TRUE(control);
    EXPECT_DOUBLE_EQ(control->x, 200);
    // The disc sits halfway along, where the curve is at half the control's height. It must pass
    // 20 + 6 + 1 = 27 from the centre at 1, so at −26, which puts the control at −52. The other
    // side would need +56, the larger bend.
    EXPECT_DOUBLE_EQ(control->y, 2 * (1 - 27));
    // Exactly on the line: the +1 side is listed first and wins.
    auto centred = ArtistGraphLineRouting::control({0, 0}, {400, 0}, {{{200, 0}, 20}});
    ASSERT_TRUE(centred);
    // Both sides need a control of 54 here. The sort by size is stable, so equal bends keep their
    // listed order.
    EXPECT_GT(centred->y, 0);
}

TEST(ArtistGraphLineRouting, StaysStraightWhenNoBendIsClear) {
    // A wall of portraits across the whole line: no candidate clears them.
    std::vector<ArtistGraphDisc> wall;
    // Centres 10 apart leave no gap, as a radius of 8 plus even the smallest room of 1 reaches 9.
    // The wall extends to ±208, while a bend may bulge by at most 0.3 × 200 = 60, so none gets
    // around it.
    for (int y = -200; y <= 200; y += 10) wall.push_back({{100, static_cast<double>(y)}, 8});
    EXPECT_FALSE(ArtistGraphLineRouting::control({0, 0}, {200, 0}, wall).has_value());
    EXPECT_FALSE(reference::control({0, 0}, {200, 0}, wall).has_value());
}

TEST(ArtistGraphCurve, PointsDistancesAndHits) {
    ArtistGraphCurve curve{{0, 0}, {100, 100}, {200, 0}};
    EXPECT_EQ(curve.point(0), (PointD{0, 0}));
    EXPECT_EQ(curve.point(1), (PointD{200, 0}));
    // The ends weigh a quarter each and the control a half, so the top of the curve is at 50, half
    // the control's height. The distance test below measures straight up from there: 60 − 50 = 10.
    EXPECT_EQ(curve.point(0.5), (PointD{100, 50}));
    EXPECT_NEAR(curve.distance({100, 60}), 10, 0.01);

    using Pair = ArtistRelationGraph::Pair;
    std::vector<ArtistGraphLineSegment> lines{{Pair("a", "b"), {0, 0}, {100, 0}, std::nullopt},
                                              {Pair("c", "d"), {0, 10}, {100, 10}, std::nullopt}};
    // Halfway between the lines both are 5 away, and the tie goes to the one listed first. At y =
    // 7 the second is nearer, 3 against 7, and wins although the first is within reach too. At
    // −7.5 the nearest line is beyond the tolerance of 7.
    EXPECT_EQ(ArtistGraphHitTesting::line({50, 5}, lines, 7), Pair("a", "b"));
    EXPECT_EQ(ArtistGraphHitTesting::line({50, 7}, lines, 7), Pair("c", "d"));
    EXPECT_FALSE(ArtistGraphHitTesting::line({50, -7.5}, lines, 7));
}

// ---------------------------------------------------------------- placement

ArtistGraphLabelCandidate candidate(std::string id, PointD center, std::int64_t priority = 0, bool required = false,
                                    std::vector<P> placements = {P::below}, Role role = Role::name) {
    // The disc is 20 across and the label 40 × 14; the frames worked out in the tests below all
    // rest on these sizes.
    return {{std::move(id), role}, center, 20, {40, 14}, priority, required, std::move(placements)};
}

TEST(ArtistGraphLabels, FramesAroundTheDisc) {
    auto c = candidate("a", {100, 100});
    // below: centred, top edge r + 4 = 14 under the centre.
    EXPECT_EQ(ArtistGraphLabels::frame(c, P::below), (RectD{80, 114, 40, 14}));
    // Beside the disc the label starts at 100 + 10 + 4 = 114 and is centred on its height: 100 −
    // 14 / 2 = 93.
    EXPECT_EQ(ArtistGraphLabels::frame(c, P::trailing), (RectD{114, 93, 40, 14}));
    auto diagonal = ArtistGraphLabels::frame(c, P::aboveLeading);
    // On a diagonal the rim lies 10 × cos 45° ≈ 7.07 from the centre along both axes. With the gap
    // of 4 the label's nearest corner sits about 11.07 up and to the leading side.
    double k = 10 * 0.7071067811865476 + 4;
    EXPECT_DOUBLE_EQ(diagonal.maxX(), 100 - k);
    EXPECT_DOUBLE_EQ(diagonal.maxY(), 100 - k);
}

TEST(ArtistGraphLabels, OrderRequirementAndCollisions) {
    // Equal rank: artist id order decides; the relation label comes after every name label.
    auto placed = ArtistGraphLabels::placements(
        {candidate("b", {100, 100}), candidate("a", {100, 100}),
         candidate("z", {300, 300}, 999, false, {P::below}, Role::relation), candidate("y", {300, 300})},
        {}, std::nullopt);
    EXPECT_TRUE(placed.count({"a", Role::name}));
    EXPECT_FALSE(placed.count({"b", Role::name}));
    EXPECT_TRUE(placed.count({"y", Role::name}));
    // A priority of 999 does not help the relation label: role is compared first, so y takes the
    // shared place before z is tried.
    EXPECT_FALSE(placed.count({"z", Role::relation}));

    // A required candidate is placed anyway and then blocks the others.
    auto forced =
        ArtistGraphLabels::placements({candidate("a", {100, 100}, 0, true), candidate("b", {100, 100}, 5, false)},
                                      {{0, 0, 1000, 1000}}, std::nullopt);
    // The obstacle covers both frames. The optional b finds no free place in spite of its higher
    // priority, while a falls back to its first placement without passing the test.
    EXPECT_TRUE(forced.count({"a", Role::name}));
    EXPECT_FALSE(forced.count({"b", Role::name}));

    // 3 points of gap are needed around labels and obstacles: 2.9 is too close, 3.1 is not.
    auto below = ArtistGraphLabels::frame(candidate("a", {100, 100}), P::below);
    for (double gap : {2.9, 3.1}) {
        // The frame ends at x = 120 and is tested grown by 3, to 123. An obstacle starting at
        // 122.9 overlaps that, one at 123.1 does not.
        RectD obstacle{below.maxX() + gap, below.y, 10, 10};
        auto result = ArtistGraphLabels::placements({candidate("a", {100, 100})}, {obstacle}, std::nullopt);
        EXPECT_EQ(result.count({"a", Role::name}), gap > 3 ? 1u : 0u) << gap;
    }
    // Out of bounds by any amount: rejected.
    EXPECT_TRUE(ArtistGraphLabels::placements({candidate("a", {100, 100})}, {}, RectD{0, 0, 120, 128}).size() == 1);
    // The frame's lower right corner is (120, 128). Bounds ending exactly there still hold it, but
    // 127.9 cuts off a tenth of a point.
    EXPECT_TRUE(ArtistGraphLabels::placements({candidate("a", {100, 100})}, {}, RectD{0, 0, 120, 127.9}).empty());
    // Its own disc never blocks; another disc only when it reaches into the frame.
    auto other = candidate("b", {100, 135});
    // With no placements it gets no label of its own, but its disc still counts as a portrait.
    // That disc reaches up to 135 − 10 = 125 and so into the frame, which ends at 128.
    other.placements = {};
    auto blocked = ArtistGraphLabels::placements({candidate("a", {100, 100}), other}, {}, std::nullopt);
    EXPECT_FALSE(blocked.count({"a", Role::name}));
}

TEST(ArtistGraphPortraitGrid, EmptyAndTouching) {
    ArtistGraphPortraitGrid empty(std::vector<ArtistGraphDisc>{});
    EXPECT_EQ(empty.columns(), 0);
    EXPECT_FALSE(empty.touches({0, 0, 1e6, 1e6}, 10, std::nullopt));
    // Squares span x −10 … 210: ⌊220 ÷ 72⌋ + 1 = 4 columns, one row.
    ArtistGraphPortraitGrid grid(std::vector<ArtistGraphDisc>{{{0, 0}, 10}, {{200, 0}, 10}});
    EXPECT_EQ(grid.columns(), 4);
    EXPECT_EQ(grid.rows(), 1);
    // The rectangle's nearest point to the first centre is (12, 0), 2 points outside the rim of
    // radius 10. A margin of 0 therefore misses and 2.5 touches.
    EXPECT_TRUE(grid.touches({12, -5, 10, 10}, 0, std::nullopt) == false);
    EXPECT_TRUE(grid.touches({12, -5, 10, 10}, 2.5, std::nullopt));
    // This rectangle does overlap disc 0, but that index is excluded, the way a label ignores its
    // own portrait.
    EXPECT_FALSE(grid.touches({5, -5, 10, 10}, 0, std::size_t{0}));
    // Non-finite discs still answer, from one cell holding everything.
    ArtistGraphPortraitGrid odd(std::vector<ArtistGraphDisc>{{{0, 0}, 10}, {{1e308, std::nan("")}, 10}});
    // Turning a NaN or a huge coordinate into an integer cell number is undefined in C++, so such
    // input must not go through the usual cell arithmetic. The finite disc still has to be found.
    EXPECT_TRUE(odd.touches({5, -5, 10, 10}, 0, std::nullopt));
}

TEST(ArtistGraphRegions, GatheringsAndTitles) {
    using Pt = ArtistRelationGraphLayout::Point;
    // Three artists farther than 2.2 apart: the first point alone.
    auto gathering = ArtistGraphRegions::largestGathering({{0, 0}, {5, 0}, {10, 0}});
    // An assertion that stops the test, since the next line reads the optional's value.
    ASSERT_TRUE(gathering);
    EXPECT_EQ(*gathering, (std::vector<Pt>{{0, 0}}));
    EXPECT_EQ(ArtistGraphRegions::searchOffsets().size(), 689u);
    EXPECT_NEAR(ArtistGraphRegions::searchOffsets()[1].y, 12, 1e-12);  // ring 1 starts straight down

    ArtistGraphRegions::Label label{Movement::cubism, {200, 200}, {80, 24}, 3};
    auto free = ArtistGraphRegions::placements({label}, std::vector<ArtistGraphDisc>{}, {0, 0, 400, 400});
    EXPECT_EQ(free.at(Movement::cubism), (RectD{160, 188, 80, 24}));
    auto moved = ArtistGraphRegions::placements({label}, {{{200, 200}, 10}}, {0, 0, 400, 400});
    // The portrait lies right under the title's preferred centre. Only y is compared, so the title
    // must leave its row and not merely slide sideways.
    EXPECT_NE(moved.at(Movement::cubism).y, 188);
}

TEST(ArtistGraphLabelLines, Breaking) {
    auto width = [](std::string_view s) { return 6.0 * static_cast<double>(s.size()); };
    struct Case {
        std::string text;
        double maximum;
        std::string expected;
    };
    // At 6 points a character, "Pierre-" and "Auguste Renoir" are 42 and 84 wide and both fit 90;
    // the hyphen stays on the first line. "Henri de" and "Toulouse-Lautrec" are 48 and 96, the one
    // split within 100. The alphabet is 156 wide but has no place to break, so it stays whole and
    // too wide.
    for (const auto& c : std::vector<Case>{
             {"Jan Vermeer", 112, "Jan Vermeer"},
             {"Pierre-Auguste Renoir", 90, "Pierre-\nAuguste Renoir"},
             {"Abcdefghijklmnopqrstuvwxyz", 60, "Abcdefghijklmnopqrstuvwxyz"},
             {"Henri de Toulouse-Lautrec", 100, "Henri de\nToulouse-Lautrec"},
         }) {
        EXPECT_EQ(ArtistGraphLabelLines::broken(c.text, c.maximum, width), c.expected) << c.text;
    }
    // "・" may not start the second line: the split before it is not offered.
    auto cjkWidth = [](std::string_view s) { return 10.0 * static_cast<double>(s.size()) / 3; };
    EXPECT_EQ(ArtistGraphLabelLines::broken("ab ・cd", 5, cjkWidth), "ab ・cd");
}

}  // namespace
}  // namespace ovra
