// The kit's pure rules: pixel grid, pointer feedback, scroller, mark, colours,
// banner and motion curves.
#include "ui/model/MarkGeometry.hpp"
#include "ui/model/Motion.hpp"
#include "ui/model/PixelGrid.hpp"
#include "ui/model/PointerFeedback.hpp"
#include "ui/model/ScrollerMetrics.hpp"
#include "ui/model/StatusBannerContent.hpp"
#include "ui/model/ThemeColors.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ovra {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// A centred length needs an even number of leftover device pixels, or its two margins cannot both
// be whole. The length is first rounded to pixels. If the slack is then odd, it moves by one
// pixel, back against the direction it was rounded in. A length of 4 in 10 leaves 6, 3 on each
// side, and stays.
TEST(PixelGrid, CenteredLengthTable) {
    struct Case {
        double length, container, scale, expected;
    };
    const Case cases[] = {
        {100.3, 200, 2, 100},  // 201 px in 400: odd, rounded up → 200 px
        {10.2, 21, 1, 11},     // 10 px in 21: odd, rounded down, room → 11 px
        {5, -3, 1, 0},         // negative container
        {0, 10, 1, 0},
        {-4, 10, 1, 0},
        {7, 10, 0, 7},  // invalid scale keeps a positive length
        {7, 10, std::nan(""), 7},
        {inf, 10, 1, 0},
        {4, 10, 1, 4},             // even slack
        {1e300, 1e300, 2, 1e300},  // huge: no integer overflow
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(PixelGrid::centeredLength(c.length, c.container, c.scale), c.expected)
            << c.length << " in " << c.container << " @" << c.scale;
    }
}

TEST(PixelGrid, SnapRangesAndRects) {
    // At scale 2 the ends become 0.52 and 21.48 pixels, round to 1 and 21, and return as 0.5 and
    // 10.5. A scale of 0 on the next line leaves the range untouched.
    EXPECT_EQ(PixelGrid::snap(PixelRange{0.26, 10.74}, 2), (PixelRange{0.5, 10.5}));
    EXPECT_EQ(PixelGrid::snap(PixelRange{0.26, 10.74}, 0), (PixelRange{0.26, 10.74}));
    // An inverted range does not stay inverted here: both ends round to 5 and it becomes empty.
    EXPECT_EQ(PixelGrid::snap(PixelRange{5.2, 5.1}, 1), (PixelRange{5, 5}));
    // Halves round away from zero, so a range symmetric about zero stays symmetric.
    EXPECT_EQ(PixelGrid::snap(PixelRange{-2.5, 2.5}, 1), (PixelRange{-3, 3}));
    // An infinite end passes through, and the finite end is still rounded.
    const auto lower = PixelGrid::snap(PixelRange{-inf, 1.4}, 1);
    EXPECT_EQ(lower.lower, -inf);
    EXPECT_EQ(lower.upper, 1);
    // The edges are snapped, not the size. Vertically, 0.7 and 0.7 + 5.2 = 5.9 become 0.5 and 6,
    // so the height is 5.5. Rounding 5.2 by itself would give 5 and could leave a gap to a
    // neighbour that starts at 5.9.
    EXPECT_EQ(PixelGrid::snap(PixelRect{0.3, 0.7, 10.1, 5.2}, 2), (PixelRect{0.5, 0.5, 10, 5.5}));
    EXPECT_EQ(PixelGrid::snap(PixelRect{0.3, 0.7, inf, 5.2}, 2).width, inf);
}

TEST(PointerFeedback, Table) {
    using T = ControlHighlightTreatment;
    struct Case {
        const char* name;
        T treatment;
        ControlPointerInput input;
        ControlPointerFeedback expected;
    };
    // The expected values are the wash's strength, the change to an opaque fill, the scale and
    // whether the dark variant applies. Inputs left out of a row keep their defaults, under which
    // a control responds and shrinks when pressed. Disabled or unavailable controls get no
    // feedback, and pressed wins over hovered. A surface that is dark in the light scheme uses the
    // dark strengths. Reduced motion drops only the shrinking to 0.96, so the wash still shows the
    // press.
    const Case cases[] = {
        {"disabled pressed", T::wash, {.enabled = false, .pressed = true}, {0, 0, 1, false}},
        {"unavailable hovered", T::wash, {.available = false, .hovered = true, .darkScheme = true}, {0, 0, 1, true}},
        {"dark pressed wash", T::wash, {.pressed = true, .darkScheme = true}, {0.17, 0, 0.96, true}},
        {"light pressed wash", T::wash, {.pressed = true}, {0.11, 0, 0.96, false}},
        {"light hovered wash", T::wash, {.hovered = true}, {0.06, 0, 1, false}},
        {"over dark in light scheme hovered", T::washOverDarkSurface, {.hovered = true}, {0.10, 0, 1, true}},
        {"over dark in light scheme pressed", T::washOverDarkSurface, {.pressed = true}, {0.17, 0, 0.96, true}},
        {"opaque hovered", T::opaqueFill, {.hovered = true}, {0, 0.06, 1, false}},
        {"opaque pressed", T::opaqueFill, {.pressed = true, .hovered = true}, {0, -0.05, 0.96, false}},
        {"reduced motion pressed", T::wash, {.pressed = true, .reduceMotion = true}, {0.11, 0, 1, false}},
        {"no shrink requested", T::wash, {.pressed = true, .scalesOnPress = false}, {0.11, 0, 1, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(pointerFeedback(c.treatment, c.input), c.expected) << c.name;
}

TEST(ScrollerMetrics, KnobTrackAndCapsule) {
    // Each paint is a thickness and an opacity, and the two are chosen separately. Hover or press
    // widens the knob from 7 to 10 even when it is disabled, while being disabled sets the faint
    // 0.16 whatever else holds.
    EXPECT_EQ(ScrollerMetrics::knob({.enabled = false, .hovered = true, .pressed = true}), (ScrollerPaint{10, 0.16}));
    EXPECT_EQ(ScrollerMetrics::knob({.increaseContrast = true}), (ScrollerPaint{7, 0.85}));
    EXPECT_EQ(ScrollerMetrics::knob({.pressed = true}), (ScrollerPaint{10, 0.76}));
    EXPECT_EQ(ScrollerMetrics::knob({.hovered = true}), (ScrollerPaint{10, 0.62}));
    EXPECT_EQ(ScrollerMetrics::knob({}), (ScrollerPaint{7, 0.48}));
    EXPECT_EQ(ScrollerMetrics::track({.enabled = false, .hovered = true}), (ScrollerPaint{5, 0.1}));
    EXPECT_EQ(ScrollerMetrics::track({.increaseContrast = true}), (ScrollerPaint{3, 0.22}));
    EXPECT_EQ(ScrollerMetrics::track({}), (ScrollerPaint{3, 0.06}));

    // A knob with no width or no height yields no capsule, so callers have to check the optional
    // before they draw.
    EXPECT_FALSE(ScrollerMetrics::capsule({0, 0, 0, 100}, 7, true, 2));
    EXPECT_FALSE(ScrollerMetrics::capsule({0, 0, 10, 0}, 7, true, 2));
    // A 5-wide vertical knob keeps its width.
    EXPECT_EQ(*ScrollerMetrics::capsule({0, 0, 5, 100}, 7, true, 1), (PixelRect{0, 0, 5, 100}));
    // The thickness is centred across the knob: (15 - 7) / 2 = 4. The next case is horizontal, so
    // the height shrinks instead, and (15 - 10) / 2 = 2.5 is a whole 5 pixels at scale 2.
    EXPECT_EQ(*ScrollerMetrics::capsule({0, 0, 15, 100}, 7, true, 1), (PixelRect{4, 0, 7, 100}));
    EXPECT_EQ(*ScrollerMetrics::capsule({0, 0, 100, 15}, 10, false, 2), (PixelRect{0, 2.5, 100, 10}));
}

TEST(MarkGeometry, FitsCentredInItsRectangle) {
    // 18 × 18: inset to 16, scale 16/596, centred.
    EXPECT_DOUBLE_EQ(MarkGeometry::scale({0, 0, 18, 18}), 16.0 / 596.0);
    // Starting from the opposite infinities lets the first point set all four bounds.
    double minX = inf, maxX = -inf, minY = inf, maxY = -inf;
    for (const auto& s : MarkGeometry::path({0, 0, 18, 18})) {
        // A close segment adds no point to measure, so its end must not count towards the bounds.
        if (s.kind == MarkSegment::Kind::close) continue;
        minX = std::min(minX, s.end.x);
        maxX = std::max(maxX, s.end.x);
        minY = std::min(minY, s.end.y);
        maxY = std::max(maxY, s.end.y);
    }
    // The 16-wide mark leaves 1 on each side of the 18. It is slightly lower than wide, 580 to
    // 596, so its top lies below 1 while its middle stays at 9.
    EXPECT_NEAR(minX, 1, 0.01);
    EXPECT_NEAR(maxX, 17, 0.01);
    EXPECT_GT(minY, 1);
    EXPECT_NEAR((minY + maxY) / 2, 9, 0.05);
    // Very wide: proportions kept, centred horizontally.
    const auto wide = MarkGeometry::path({0, 0, 1000, 60});
    const double s = MarkGeometry::scale({0, 0, 1000, 60});
    // Here the height decides: 60 less 1 on each side is 58, and 58 / 580 = 0.1. Filling the width
    // would give 998 / 596, far too tall for the rectangle.
    EXPECT_DOUBLE_EQ(s, 58.0 / 580.0);
    // With s = 0.1 the mark is 59.6 wide and starts at 500 - 29.8 = 470.2. Its first point lies
    // 31.0235 further right, at 501.2235.
    EXPECT_NEAR(wide.front().end.x, 500 - 596 * s / 2 + s * (524.235 - 214), 1e-9);
    EXPECT_EQ(wide.size(), 4u * 9u);
    EXPECT_NEAR(wordmarkWidth(20), 51.70, 0.005);
}

// The light colours are pinned value by value. Of the dark scheme only the canvas is looked at,
// and only for being different.
TEST(ThemeColors, LightValuesAreExact) {
    EXPECT_EQ(ThemeColors::resolve(NamedColor::canvas, ColorScheme::light), (Rgba{252, 252, 251, 1}));
    EXPECT_EQ(ThemeColors::resolve(NamedColor::secondaryText, ColorScheme::light), (Rgba{107, 107, 107, 1}));
    EXPECT_EQ(ThemeColors::resolve(NamedColor::errorText, ColorScheme::light), (Rgba{215, 0, 21, 1}));
    EXPECT_EQ(ThemeColors::resolve(NamedColor::confirmationText, ColorScheme::light), (Rgba{30, 123, 52, 1}));
    EXPECT_NE(ThemeColors::resolve(NamedColor::canvas, ColorScheme::dark),
              ThemeColors::resolve(NamedColor::canvas, ColorScheme::light));
    EXPECT_EQ(typeSpec(TextStyle::artworkCaption), (TypeSpec{14, true, false}));
    EXPECT_EQ(typeSpec(TextStyle::sectionTitle), (TypeSpec{15, false, true}));
}

TEST(StatusBannerContent, ChoiceTable) {
    const std::optional<std::string> ok = "Set", err = "Failed", none;
    // The flag alone picks which message counts. When that message is absent no banner appears,
    // even if the other one is set: a failure that has only a success text shows nothing.
    EXPECT_EQ(StatusBannerContent::choose(true, ok, err),
              (StatusBannerContent{StatusBannerContent::Kind::confirmation, "Set", "checkmark.circle.fill"}));
    EXPECT_EQ(StatusBannerContent::choose(false, ok, err),
              (StatusBannerContent{StatusBannerContent::Kind::error, "Failed", "exclamationmark.triangle.fill"}));
    EXPECT_EQ(StatusBannerContent::choose(false, ok, none), std::nullopt);
    EXPECT_EQ(StatusBannerContent::choose(true, none, none), std::nullopt);
}

// The curves must hit 0 and 1 exactly, so an animation neither jumps at its start nor stops short.
// Halfway, easeOut is ahead of linear, easeIn is behind and easeInOut is in the middle. The spring
// starts at exactly 0 but only approaches 1, hence the tolerance, and a zero duration counts as no
// animation.
TEST(Motion, CurvesAndSpring) {
    for (auto curve : {MotionCurve::easeOut, MotionCurve::easeIn, MotionCurve::easeInOut}) {
        EXPECT_EQ(motionProgress(curve, 0), 0);
        EXPECT_EQ(motionProgress(curve, 1), 1);
    }
    EXPECT_GT(motionProgress(MotionCurve::easeOut, 0.5), 0.5);
    EXPECT_LT(motionProgress(MotionCurve::easeIn, 0.5), 0.5);
    EXPECT_NEAR(motionProgress(MotionCurve::easeInOut, 0.5), 0.5, 1e-9);
    EXPECT_NEAR(springPosition(0.42, 0.86, 5), 1, 1e-6);
    EXPECT_EQ(springPosition(0.42, 0.86, 0), 0);
    EXPECT_TRUE(MotionSpec::easeOut(0).isImmediate());
}

}  // namespace
}  // namespace ovra
