/*
 * Checks the arithmetic behind a magnified round view of an artwork, using tables of inputs and
 * expected results with no widget involved. The geometry functions turn a diameter, an aspect
 * ratio and a scale into sizes, request widths and zoom factors. The state tests then chain that
 * arithmetic: zooming multiplies the scale and the offset together, and both zooming and panning
 * hold the offset to half of the rendered image. Non-finite inputs run through the tables, because
 * a result must stay usable whatever the input device or layout reports.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "viewers/model/ArtworkMonocularState.hpp"

namespace ovra {
namespace {

namespace G = ArtworkMonocularGeometry;
constexpr double infinite = std::numeric_limits<double>::infinity();
// NaN is unequal even to itself, so one that leaked into a numeric result would fail the
// comparison instead of slipping through.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(ArtworkMonocularGeometry, RenderedImageSize) {
    struct Case {
        double d, ratio, scale;
        MonocularSize want;
    };
    // Diameter times scale gives the shorter side: 400 x 2 = 800 high, and a ratio of 1.5 makes
    // the width 1200. With a ratio of 0.5 the width is the shorter side, so the height is 400 /
    // 0.5 = 800. A bad ratio or scale counts as 1, a bad diameter as an empty size.
    const Case cases[] = {
        {400, 1.5, 2, {1200, 800}}, {400, 0.5, 1, {400, 800}}, {400, 1, 1, {400, 400}},
        {400, nan, 1, {400, 400}},  {400, -2, 1, {400, 400}},  {nan, 1.5, 2, {0, 0}},
        {-10, 1, 1, {0, 0}},        {400, 1, 0.5, {400, 400}}, {400, 1, infinite, {400, 400}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G::renderedImageSize(c.d, c.ratio, c.scale), c.want) << c.d << " " << c.ratio << " " << c.scale;
}

TEST(ArtworkMonocularGeometry, ApertureDiameterAndRequestWidth) {
    struct Diameter {
        double w, h, want;
    };
    // Either side alone can close the aperture: 95 is too narrow despite a height of 900, and 179
    // too low despite a width of 1000.
    for (const Diameter& c : {Diameter{1000, 900, 720}, Diameter{1200, 1100, 760}, Diameter{95, 900, 0},
                              Diameter{1000, 179, 0}, Diameter{nan, 900, 0}, Diameter{1000, infinite, 0}})
        EXPECT_EQ(G::apertureDiameter(c.w, c.h), c.want) << c.w << "x" << c.h;

    struct Width {
        double d, b;
        std::int64_t imageWidth;
        int want;
    };
    // 720 x 5 x 2 = 7200, cut to 4000 when the image is no wider; an image width of 0 sets no
    // limit. The second factor is held to 1..16, so 1e300 gives 720 x 5 x 16 = 57600. The result
    // stays within 1..INT_MAX.
    const Width widths[] = {
        {720, 2, 0, 7200},   {720, 2, 4000, 4000},   {0, 2, 4000, 1},        {720, nan, 0, 3600},
        {720, 0.5, 0, 3600}, {720, 1e300, 0, 57600}, {1e300, 2, 0, INT_MAX}, {infinite, 1, 0, 1},
    };
    for (const Width& c : widths)
        EXPECT_EQ(G::inspectionImageWidth(c.d, c.b, c.imageWidth), c.want) << c.d << " @" << c.b;
}

TEST(ArtworkMonocularGeometry, ScrollMapping) {
    struct Factor {
        double delta;
        bool precise;
        double want;
    };
    // Ten precise units weigh as much as one wheel step, both 1.12. Large steps stop at 0.5 and
    // 1.5, and a non-finite delta leaves the zoom alone.
    for (const Factor& c : {Factor{0, true, 1}, Factor{10, true, 1.12}, Factor{10, false, 1.5}, Factor{-10, false, 0.5},
                            Factor{1, false, 1.12}, Factor{nan, false, 1}, Factor{infinite, true, 1}})
        EXPECT_NEAR(G::scrollZoomFactor(c.delta, c.precise), c.want, 1e-12) << c.delta << " " << c.precise;

    // A mouse notch is 120 eighths of a degree: one step. Precise devices
    // speak in pixels, or eighths of a degree when they give none.
    EXPECT_EQ(G::scrollDeltaY(0, 120, false, false), 1);
    EXPECT_EQ(G::scrollDeltaY(0, -240, false, false), -2);
    // A pixel delta wins over the angle, here 999. Without one, a precise device's angle is
    // divided by 8: 80 / 8 = 10.
    EXPECT_EQ(G::scrollDeltaY(10, 999, true, true), 10);
    EXPECT_EQ(G::scrollDeltaY(0, 80, false, true), 10);
}

TEST(ArtworkMonocularState, ZoomHoldsScaleAndScalesOffset) {
    const ArtworkMonocularState fresh;
    EXPECT_EQ(fresh.scale, 2);
    EXPECT_EQ(fresh.offset, MonocularSize{});
    EXPECT_EQ(fresh.percentage(), 200);

    struct Case {
        double scale;
        MonocularSize offset;
        double factor;
        double wantScale;
        MonocularSize wantOffset;
    };
    // The offset grows by the scale actually applied: 2 to 2.5 takes 40 to 50. Scales stop at 1
    // and 5, so 4.5 x 1.25 = 5.625 ends at 5. A zero, negative or non-finite factor changes
    // nothing, and a NaN offset component becomes 0 while the other is kept.
    const Case cases[] = {
        {1, {}, 0.8, 1, {}},
        {5, {}, 1.25, 5, {}},
        {4.5, {}, 1.25, 5, {}},
        {2, {40, 0}, 1.25, 2.5, {50, 0}},
        {2, {40, 10}, 0, 2, {40, 10}},
        {2, {40, 10}, -1, 2, {40, 10}},
        {2, {40, 10}, nan, 2, {40, 10}},
        {2, {40, 10}, infinite, 2, {40, 10}},
        {2, {nan, 10}, 1, 2, {0, 10}},
        {nan, {}, 2, 2, {}},
        {2, {800, 0}, 0.5, 1, {300, 0}},  // 400 at scale 1, held to half of 600
    };
    for (const Case& c : cases) {
        const auto next = ArtworkMonocularState{c.scale, c.offset}.zoomed(c.factor, 400, 1.5);
        EXPECT_DOUBLE_EQ(next.scale, c.wantScale) << c.scale << " x " << c.factor;
        EXPECT_DOUBLE_EQ(next.offset.width, c.wantOffset.width) << c.scale << " x " << c.factor;
        EXPECT_DOUBLE_EQ(next.offset.height, c.wantOffset.height) << c.scale << " x " << c.factor;
    }
}

TEST(ArtworkMonocularState, PanStopsAtHalfTheRenderedSize) {
    struct Case {
        ArtworkMonocularState start;
        MonocularSize t;
        double ratio;
        MonocularSize want;
    };
    // At scale 2 the image is 1200 x 800, so the offset stops at 600 and 400. Each axis is judged
    // alone: an infinite width step is dropped while the height still moves by 5. A scale of 9 is
    // cut to 5 first, giving half of 2000.
    const Case cases[] = {
        {{2, {}}, {5000, -5000}, 1.5, {600, -400}},
        {{1, {}}, {-5000, 5000}, 1, {-200, 200}},  // the edge reaches the centre
        {{2, {10, 10}}, {infinite, 5}, 1.5, {10, 15}},
        {{2, {10, 10}}, {nan, nan}, 1.5, {10, 10}},
        {{9, {}}, {5000, 0}, 1, {1000, 0}},  // scale carried over as 5
    };
    for (const Case& c : cases) {
        const auto next = c.start.panned(c.t, 400, c.ratio);
        EXPECT_EQ(next.offset, c.want) << c.t.width << "," << c.t.height;
        EXPECT_GE(next.scale, 1);
        EXPECT_LE(next.scale, 5);
    }
}

}  // namespace
}  // namespace ovra
