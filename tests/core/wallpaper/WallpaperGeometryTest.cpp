/*
 * Checks the geometry for placing an image on a screen: which part of it is shown, the pixels this
 * covers, and whether the image fills the screen or is matted. The crop is a UnitRect in fractions
 * of the image, which pixelRect turns into whole pixels; one case passes a cropRect result
 * straight on to it. Unusable input is handled in two ways: the aspect and presentation functions
 * fall back to a plain result, while pixelRect and fromPoints throw WallpaperGeometryError. The
 * last test covers a UnitRect's JSON form and hash.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/Json.hpp"
#include "wallpaper/SRGBColor.hpp"
#include "wallpaper/WallpaperCrop.hpp"
#include "wallpaper/WallpaperGeometryError.hpp"
#include "wallpaper/WallpaperPresentation.hpp"
#include "wallpaper/UnitRectJson.hpp"

namespace ovra {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
// Declared inside the namespace, so that it is found before the function of the same name that
// <cmath> may declare globally.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(WallpaperCropRect, WindowFollowsThePanAlongTheFreeAxis) {
    struct Case {
        double image, target, pan;
        UnitRect expected;
    };
    const std::vector<Case> cases = {
        {2.0, 1.6, 0.5, {0.1, 0, 0.8, 1}}, {2.0, 1.6, -3, {0, 0, 0.8, 1}},    {2.0, 1.6, 7, {0.2, 0, 0.8, 1}},
        {2.0, 1.6, nan, {0, 0, 0.8, 1}},   {0.8, 1.6, 1, {0, 0.5, 1, 0.5}},   {0.8, 1.6, 0, {0, 0, 1, 0.5}},
        {1.6, 1.6, 0.5, {0, 0, 1, 1}},     {0, 1.6, 0.7, UnitRect::full()},   {2.0, 0, 0.7, UnitRect::full()},
        {-1, 1.6, 0.7, UnitRect::full()},  {nan, 1.6, 0.7, UnitRect::full()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.image) + " on " + std::to_string(c.target) + " pan " + std::to_string(c.pan));
        const UnitRect r = WallpaperCrop::cropRect(c.image, c.target, c.pan);
        EXPECT_NEAR(r.x, c.expected.x, 1e-12);
        EXPECT_NEAR(r.y, c.expected.y, 1e-12);
        EXPECT_NEAR(r.width, c.expected.width, 1e-12);
        EXPECT_NEAR(r.height, c.expected.height, 1e-12);
    }
}

// A wider image pans horizontally and a narrower one vertically. A difference of 0.01 to either
// side stays within the tolerance of 0.02 and counts as no free axis.
TEST(WallpaperCropRect, PanAxisWithTolerance) {
    using WallpaperCrop::PanAxis;
    struct Case {
        double image;
        PanAxis expected;
    };
    for (const Case c : {Case{1.61, PanAxis::none}, Case{1.59, PanAxis::none}, Case{1.7, PanAxis::horizontal},
                         Case{1.0, PanAxis::vertical}}) {
        SCOPED_TRACE(c.image);
        EXPECT_EQ(WallpaperCrop::panAxis(c.image, 1.6, 0.02), c.expected);
    }
}

// The width at which the scaled image covers both sides: the larger of the target width and height
// times aspect, rounded up. For 2.0 on 3024 x 1964 that is 3928; for 1.0 the height needs only
// 1964, so 3024 stays. Input that gives no usable number returns the target width.
TEST(WallpaperCropRect, CoveringPixelWidth) {
    struct Case {
        double aspect;
        std::int64_t width, height, expected;
    };
    const std::vector<Case> cases = {
        {2.0, 3024, 1964, 3928}, {1.0, 3024, 1964, 3024},   {1.5001, 100, 10, 100},
        {20.0001, 100, 10, 201},  // rounded up
        {0, 3024, 1964, 3024},   {inf, 3024, 1964, 3024},   {nan, 3024, 1964, 3024},
        {2.0, 3024, 0, 3024},    {1e300, 3024, 1964, 3024},  // beyond 64 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        EXPECT_EQ(WallpaperCrop::coveringPixelWidth(c.aspect, c.width, c.height), c.expected);
    }
}

// The near edge is rounded down and the far edge up, so no partly covered pixel is lost. For x
// 0.1001 and width 0.5 on 1000 pixels, the edges 100.1 and 600.1 become 100 and 601, a width of
// 501. Rounding the width by itself would give 500.
TEST(WallpaperCropPixels, RoundsOutwardAndClipsToTheImage) {
    using WallpaperCrop::PixelRect;
    struct Case {
        UnitRect crop;
        std::int64_t w, h;
        PixelRect expected;
    };
    const std::vector<Case> cases = {
        {UnitRect::full(), 4000, 2000, {0, 0, 4000, 2000}},
        {{0.1, 0, 0.8, 1}, 4000, 2000, {400, 0, 3200, 2000}},
        {{0.1001, 0.25, 0.5, 0.5}, 1000, 999, {100, 249, 501, 501}},
        // A window that ends a hair beyond the edge after floating-point arithmetic.
        {WallpaperCrop::cropRect(2.0, 1.6, 1), 4001, 2000, {800, 0, 3201, 2000}},
        {{0.9999, 0.9999, 1, 1}, 100, 100, {99, 99, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crop.x);
        EXPECT_EQ(WallpaperCrop::pixelRect(c.crop, c.w, c.h), c.expected);
    }
}

// An origin must lie from 0 up to but not including 1, and a size above 0 and up to 1. Their sum
// may exceed 1; that is clipped, as the test above shows. The largest 64-bit width is refused
// because a double rounds it up to 2^63, which no longer fits.
TEST(WallpaperCropPixels, RefusesRectanglesThatAreNotFiniteOrOutOfRange) {
    struct Case {
        const char* name;
        UnitRect crop;
        std::int64_t w, h;
    };
    const std::vector<Case> cases = {
        {"NaN x", {nan, 0, 1, 1}, 100, 100},
        {"infinite width", {0, 0, inf, 1}, 100, 100},
        {"NaN height", {0, 0, 1, nan}, 100, 100},
        {"negative x", {-0.1, 0, 0.5, 1}, 100, 100},
        {"y beyond the image", {0, 1.5, 1, 0.5}, 100, 100},
        {"zero width", {0, 0, 0, 1}, 100, 100},
        {"negative height", {0, 0, 1, -1}, 100, 100},
        {"width above 1", {0, 0, 1.01, 1}, 100, 100},
        {"origin at the far edge", {1, 0, 0.5, 1}, 100, 100},
        {"image without pixels", UnitRect::full(), 0, 100},
        {"image of negative height", UnitRect::full(), 100, -5},
        {"image too wide for a double round trip", UnitRect::full(), std::numeric_limits<std::int64_t>::max(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(WallpaperCrop::pixelRect(c.crop, c.w, c.h), WallpaperGeometryError);
    }
}

// Enlargement is measured in points per image pixel. On the screen of scale 2, 2500 x 1600 needs
// 1964 / 1600 / 2 = 0.61 and fills, while 1000 x 800 needs 3024 / 1000 / 2 = 1.51 and is matted.
// The matted size is 0.8 of the largest fit: 0.8 * 1964 / 800 = 1.964 pixels per image pixel,
// giving 1964 x 1571.
TEST(WallpaperPresentationResolve, MatsWhenFillingEnlargesAboveOnePointTwo) {
    const WallpaperScreen retina{3024, 1964, 2};
    struct Case {
        const char* name;
        std::int64_t w, h;
        WallpaperScreen screen;
        WallpaperPresentation expected;
    };
    // The limit of one point per pixel takes effect for 100 x 100, where 0.8 of the fit would
    // enlarge it 16 times. Very thin images would round to a side of 0, so that side is held at 1.
    // A size or scale that cannot be used gives the filled presentation instead of an error.
    const std::vector<Case> cases = {
        {"small image matted at the screen-fit scale", 1000, 800, retina, WallpaperPresentation::matted(1964, 1571)},
        {"large image fills", 2500, 1600, retina, WallpaperPresentation::filled()},
        // 2400 / 2000 = 1.2 exactly fills; one pixel less needs more.
        {"enlargement of exactly 1.2 fills", 2000, 1000, WallpaperScreen{2400, 1000, 1},
         WallpaperPresentation::filled()},
        {"enlargement just above 1.2 mats", 1999, 1000, WallpaperScreen{2400, 1000, 1},
         WallpaperPresentation::matted(1599, 800)},
        {"never above one point per pixel", 100, 100, WallpaperScreen{2000, 2000, 1},
         WallpaperPresentation::matted(100, 100)},
        {"matted width at least one pixel", 1, 10000, WallpaperScreen{3000, 100, 1},
         WallpaperPresentation::matted(1, 80)},
        {"matted height at least one pixel", 10000, 1, WallpaperScreen{100, 3000, 1},
         WallpaperPresentation::matted(80, 1)},
        {"scale 0", 1000, 800, WallpaperScreen{3024, 1964, 0}, WallpaperPresentation::filled()},
        {"infinite scale", 1000, 800, WallpaperScreen{3024, 1964, inf}, WallpaperPresentation::filled()},
        {"NaN scale", 1000, 800, WallpaperScreen{3024, 1964, nan}, WallpaperPresentation::filled()},
        {"no image width", 0, 800, retina, WallpaperPresentation::filled()},
        {"no screen height", 1000, 800, WallpaperScreen{3024, 0, 2}, WallpaperPresentation::filled()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = WallpaperPresentation::resolve(c.w, c.h, c.screen);
        EXPECT_EQ(result, c.expected) << result.pixelWidth() << "x" << result.pixelHeight();
        EXPECT_EQ(result.isMatted(), c.expected.isMatted());
    }
    EXPECT_NE(WallpaperPresentation::matted(1, 2), WallpaperPresentation::matted(2, 1));
    EXPECT_EQ(WallpaperMat::color, (SRGBColor{1, 1, 1}));
}

// Points times scale, rounded to whole pixels. 100.25 * 2 = 200.5 becomes 201, where rounding
// halves to even would give 200.
TEST(WallpaperScreenFromPoints, RoundsOrRefuses) {
    const auto screen = WallpaperScreen::fromPoints(1512, 982, 2);
    EXPECT_EQ(screen, (WallpaperScreen{3024, 1964, 2}));
    EXPECT_EQ(WallpaperScreen::fromPoints(100.25, 50.75, 2), (WallpaperScreen{201, 102, 2}));  // halves away from 0

    struct Case {
        const char* name;
        double w, h, scale;
    };
    // The result is checked as well as the input: 0.2 points at scale 1 is finite and positive but
    // rounds to 0 pixels, and 1e19 is above the 64-bit limit of about 9.22e18.
    const std::vector<Case> bad = {
        {"NaN width", nan, 982, 2},         {"infinite height", 1512, inf, 2}, {"zero scale", 1512, 982, 0},
        {"infinite scale", 1512, 982, inf}, {"negative width", -1512, 982, 2}, {"beyond 64 bits", 1e19, 982, 1},
        {"below one pixel", 0.2, 982, 1},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(WallpaperScreen::fromPoints(c.w, c.h, c.scale), WallpaperGeometryError);
    }
}

TEST(WallpaperUnitRect, JsonAndHash) {
    // These fractions are exact in binary, so the text is short and reading it back gives an equal
    // rectangle.
    const UnitRect rect{0.125, 0, 0.75, 1};
    const std::string text = json::dump(toJson(rect));
    EXPECT_EQ(text, R"({"x":0.125,"y":0.0,"width":0.75,"height":1.0})");
    EXPECT_EQ(json::decode(text, fromJson<UnitRect>), rect);
    // All four members are required; this text lacks the height.
    EXPECT_THROW(json::decode(R"({"x":0,"y":0,"width":1})", fromJson<UnitRect>), json::JsonError);
    EXPECT_THROW(toJson(UnitRect{nan, 0, 1, 1}), std::invalid_argument);
    // -0.0 and 0.0 compare equal, so their hashes must agree even though their bits differ.
    // Hashing the raw bytes would break lookups in unordered containers.
    EXPECT_EQ(std::hash<UnitRect>{}(UnitRect{-0.0, 0, 1, 1}), std::hash<UnitRect>{}(UnitRect::full()));
}

}  // namespace
}  // namespace ovra
