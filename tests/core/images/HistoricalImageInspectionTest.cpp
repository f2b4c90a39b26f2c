#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "images/HistoricalImageInspection.hpp"

namespace ovra {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(HistoricalImageInspection, InitSanitisesScaleAndOffset) {
    struct Case {
        double scale;
        InspectionSize offset;
        double wantScale;
        InspectionSize wantOffset;
    };
    const Case cases[] = {
        {nan, {1, 2}, 1, {1, 2}},
        {inf, {}, 1, {}},
        {-3, {}, 1, {}},
        {0.5, {}, 1, {}},
        {9, {}, 8, {}},
        {8, {}, 8, {}},
        {2, {inf, nan}, 2, {0, 0}},
        {2, {-inf, 5}, 2, {0, 5}},
    };
    for (const Case& c : cases) {
        const HistoricalImageInspection value(c.scale, c.offset);
        EXPECT_EQ(value.scale(), c.wantScale) << c.scale;
        EXPECT_EQ(value.offset(), c.wantOffset) << c.scale;
    }
    // Equality sees every field.
    EXPECT_NE(HistoricalImageInspection(2, {1, 2}), HistoricalImageInspection(2, {1, 3}));
}

TEST(HistoricalImageInspection, FittedSize) {
    struct Case {
        double ratio;
        InspectionSize container;
        InspectionSize want;
    };
    const Case cases[] = {
        {2, {800, 600}, {800, 400}},   {0.5, {800, 600}, {300, 600}}, {0, {800, 600}, {600, 600}},
        {nan, {800, 600}, {600, 600}}, {-2, {800, 600}, {600, 600}},  {inf, {800, 600}, {600, 600}},
        {2, {0, 600}, {0, 0}},         {2, {800, -1}, {0, 0}},        {2, {inf, 600}, {0, 0}},
        {2, {800, nan}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoricalImageInspection::fittedSize(c.ratio, c.container), c.want)
            << c.ratio << " in " << c.container.width << "x" << c.container.height;
}

TEST(HistoricalImageInspection, Constrained) {
    const InspectionSize viewport{800, 600};
    struct Case {
        double scale;
        InspectionSize offset;
        InspectionSize viewport;
        InspectionSize want;
    };
    const Case cases[] = {
        {3, {1000, -50}, viewport, {800, -50}},  // limits 800 and 300
        {1.5, {-300, 40}, viewport, {-200, 0}},  // limits 200 and 0
        {1, {50, 50}, viewport, {0, 0}},         // centred at scale 1
        {3, {10, 10}, {0, 0}, {0, 0}},           // no viewport
        {3, {100, 20}, viewport, {100, 20}},     // already inside
    };
    for (const Case& c : cases) {
        const auto once = HistoricalImageInspection(c.scale, c.offset).constrained(c.viewport, 2);
        EXPECT_EQ(once.offset(), c.want) << c.scale;
        EXPECT_EQ(once.scale(), c.scale);
        EXPECT_EQ(once.constrained(c.viewport, 2), once) << "idempotent";
    }
}

TEST(HistoricalImageInspection, ZoomedAboutAnAnchor) {
    const InspectionSize viewport{800, 600};
    // The Part's example: about (600, 300) by 2 from the fit.
    const auto zoomed = HistoricalImageInspection().zoomed(2, InspectionPoint{600, 300}, viewport, 2);
    EXPECT_EQ(zoomed, HistoricalImageInspection(2, {-200, 0}));
    // At a bound the ratio actually applied counts: 4 x 3 stops at 8, r = 2.
    const auto capped = HistoricalImageInspection(4, {100, 50}).zoomed(3, std::nullopt, viewport, 2);
    EXPECT_EQ(capped, HistoricalImageInspection(8, {200, 100}));
    EXPECT_EQ(HistoricalImageInspection(1, {}).zoomed(0.5, std::nullopt, viewport, 2), HistoricalImageInspection());
    // Degenerate factors change only what constraining changes.
    for (double f : {0.0, -2.0, nan, inf}) {
        const HistoricalImageInspection start(3, {900, 10});
        EXPECT_EQ(start.zoomed(f, std::nullopt, viewport, 2), start.constrained(viewport, 2)) << f;
    }
    // The image point under the anchor stays there, to 1e-9.
    const HistoricalImageInspection start(1.7, {-40, 25});
    const InspectionPoint anchor{520, 210};
    const auto after = start.zoomed(1.9, anchor, viewport, 2);
    const auto imagePoint = [&](const HistoricalImageInspection& s) {
        // Image point (fraction of the drawn image) under the anchor.
        const auto fitted = HistoricalImageInspection::fittedSize(2, viewport);
        const double w = fitted.width * s.scale(), h = fitted.height * s.scale();
        const double left = viewport.width / 2 - w / 2 + s.offset().width;
        const double top = viewport.height / 2 - h / 2 + s.offset().height;
        return InspectionPoint{(anchor.x - left) / w, (anchor.y - top) / h};
    };
    EXPECT_NEAR(imagePoint(after).x, imagePoint(start).x, 1e-9);
    EXPECT_NEAR(imagePoint(after).y, imagePoint(start).y, 1e-9);
}

TEST(HistoricalImageInspection, Panned) {
    const InspectionSize viewport{800, 600};
    EXPECT_EQ(HistoricalImageInspection(3, {}).panned({inf, 10}, viewport, 2), HistoricalImageInspection(3, {0, 10}));
    EXPECT_EQ(HistoricalImageInspection(1, {}).panned({300, 300}, viewport, 2), HistoricalImageInspection());
    // At 200 % the image stops where its edge meets the viewport's edge.
    EXPECT_EQ(HistoricalImageInspection(2, {}).panned({5000, -5000}, viewport, 2),
              HistoricalImageInspection(2, {400, -100}));
}

TEST(HistoricalImageInspection, TargetPixelWidth) {
    struct Case {
        std::int64_t w, h;
        int want;
    };
    const Case cases[] = {
        {1000, 800, 1000},  {8000, 6000, 4096},
        {3000, 6000, 2048}, {7000, 9000, 3185},
        {3, 10000, 1},      {0, 100, 1280},
        {100, 0, 1280},     {-5, 100, 1280},
        {4096, 4096, 4096}, {4097, 4097, 4096},
        {10000, 1, 4096},   {1, 100000, 1},
        {4237, 4237, 4096}, {std::numeric_limits<std::int64_t>::max(), 2, 4096},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoricalImageInspection::targetPixelWidth(c.w, c.h), c.want) << c.w << "x" << c.h;
    // Every square side above the cap asks for the cap itself.
    for (std::int64_t side = 4097; side < 200000; side += 7)
        ASSERT_EQ(HistoricalImageInspection::targetPixelWidth(side, side), 4096) << side;
}

}  // namespace
}  // namespace ovra
