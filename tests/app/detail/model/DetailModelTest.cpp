// The detail overlay's pure models: card geometry, Escape order, the
// wallpaper button's decision, marker layout, placeholder palette and frames,
// hex colours and the panel's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "catalog/ArtworkCatalog.hpp"
#include "detail/model/ArtworkDetailPresentation.hpp"
#include "detail/model/ArtworkHighlightLayout.hpp"
#include "ui/model/ArtworkLoadingPalette.hpp"
#include "detail/model/DetailCardGeometry.hpp"
#include "detail/model/DetailInfoText.hpp"
#include "ui/model/DotMatrixFrame.hpp"
#include "ui/model/HexColor.hpp"
#include "detail/model/WallpaperApplyDecision.hpp"
#include "ui/model/ArtworkYearText.hpp"

namespace ovra {
namespace {

// NaN fails every ordered comparison, so a plain size or range check can let it through. The
// tables below feed it in to show that the code under test handles it on purpose.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The expected box leaves 456 × 72 around it outside focus mode: 1100 − 456 = 644 and 700 − 72 =
// 628. At 2000 × 1200 the same sums give 1544 × 1128, which the caps cut to 860 × 780.
TEST(DetailCardGeometry, BoxAndImageForTheWindowAndMode) {
    struct Case {
        const char* name;
        double w, h;
        std::int64_t iw, ih;
        bool focus;
        // Holds the box and the exact, unrounded fit of the image. The loop compares the box
        // exactly but allows the image a pixel for rounding.
        DetailCardGeometry expected;
    };
    const Case cases[] = {
        // 1100 × 700: box 644 × 628; a 3:2 image is width-limited.
        {"landscape", 1100, 700, 3000, 2000, false, {644, 628, 644, 429.3333333333333}},
        // Caps at 860 × 780 in a large window; a square image fills the height.
        {"caps", 2000, 1200, 1000, 1000, false, {860, 780, 780, 780}},
        // Unusable pixel size: laid out as a square.
        {"square fallback", 1100, 700, 0, 2000, false, {644, 628, 628, 628}},
        // Too narrow for margin and panel: box width 0, image 0 × 0.
        {"narrow", 400, 700, 3000, 2000, false, {0, 628, 0, 0}},
        // Focus mode: W − 72 × H − 48, no caps.
        {"focus", 2000, 1200, 1000, 1000, true, {1928, 1152, 1152, 1152}},
    };
    for (const Case& c : cases) {
        const auto g = DetailCardGeometry::make(c.w, c.h, c.iw, c.ih, c.focus, 1);
        EXPECT_DOUBLE_EQ(g.boxWidth, c.expected.boxWidth) << c.name;
        EXPECT_DOUBLE_EQ(g.boxHeight, c.expected.boxHeight) << c.name;
        // Whole pixels leaving even slack: within one pixel of the exact fit.
        EXPECT_NEAR(g.imageWidth, c.expected.imageWidth, 1.0) << c.name;
        // In the landscape row the exact height is 429.33. A height of 429 would leave an odd
        // slack of 199 in the 628 box, so 430 with a slack of 198 is the one value that meets this
        // check and the even-slack check below.
        EXPECT_NEAR(g.imageHeight, c.expected.imageHeight, 1.0) << c.name;
        EXPECT_EQ(std::fmod(g.boxWidth - g.imageWidth, 2.0), 0.0) << c.name;
        EXPECT_EQ(std::fmod(g.boxHeight - g.imageHeight, 2.0), 0.0) << c.name;
    }
}

TEST(ArtworkDetailPresentation, EscapeClosesPlacesThenTheHighlightThenNothing) {
    ArtworkDetailPresentation p;
    p.isPlacesPresented = true;
    p.presentedHighlightID = "h1";
    p.isRelatedArtworksPresented = true;  // sheets close by their own controls

    // The next state comes back as the result, so the steps are chained on first and second, not
    // on p. Each step may drop one layer only: the highlight has to survive the step that closes
    // the places.
    auto first = p.cancelling();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isPlacesPresented);
    EXPECT_EQ(first->presentedHighlightID, std::optional<std::string>("h1"));
    auto second = first->cancelling();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->presentedHighlightID);
    EXPECT_TRUE(second->isRelatedArtworksPresented);
    // The related artworks are still presented here, yet there is no further state. That flag must
    // not count as something Escape can undo.
    EXPECT_FALSE(second->cancelling()) << "nothing left: the detail closes";
    EXPECT_FALSE(ArtworkDetailPresentation().cancelling());
}

TEST(ArtworkDetailPresentation, AContextScopeWithoutContentIsNeverPresented) {
    ArtworkContextSelection none;
    ArtworkContextSelection workOnly;
    // A default-constructed context is enough: it is the presence of the optional that makes the
    // work scope presentable, not what its fields hold. The era stays unset, so asking for it on
    // the same selection is refused.
    workOnly.artwork = ArtworkContext{};
    const ArtworkDetailPresentation p;
    EXPECT_FALSE(p.presentingContext(ArtworkContextScope::work, none).presentedContextScope);
    EXPECT_FALSE(p.presentingContext(ArtworkContextScope::era, workOnly).presentedContextScope);
    EXPECT_EQ(p.presentingContext(ArtworkContextScope::work, workOnly).presentedContextScope,
              std::optional(ArtworkContextScope::work));
}

TEST(DetailArrowGate, AnyModalLayerStopsStepping) {
    EXPECT_TRUE(DetailArrowGate{}.allowsStepping());
    // Row n sets the nth flag and leaves the rest at their defaults, so each of the six flags is
    // shown to block on its own. The rows are positional: reordering the fields changes what a row
    // tests, and a new flag needs a row of its own.
    const DetailArrowGate blocked[] = {{true},
                                       {false, true},
                                       {false, false, true},
                                       {false, false, false, true},
                                       {false, false, false, false, true},
                                       {false, false, false, false, false, true}};
    for (const auto& gate : blocked) EXPECT_FALSE(gate.allowsStepping());
}

TEST(WallpaperApplyDecision, Table) {
    const WallpaperScreen large{2560, 1600, 1};
    struct Case {
        const char* name;
        std::int64_t w, h;
        bool current;
        // Set apart from the largest display, so that shape and enlargement can vary separately.
        // In the last two rows the image and the display are the same, and moving this from 1.6 to
        // 1.2 brings a square from 0.6 apart to 0.2 and flips the result.
        double screenAspect;
        std::optional<WallpaperScreen> largest;
        WallpaperApplyDecision expected;
    };
    // The first row is far from the screen's shape, 6.0 against 1.6, so being the current
    // wallpaper has to win over the shape test. The two wide images on the large display are both
    // 3:1 and differ only in pixels: filling its 1600 rows takes a factor of 1.6 from 1000 rows
    // but 0.8 from 2000. The height 1000 / 3 is integer division and gives 333.
    const Case cases[] = {
        {"current wallpaper", 6000, 1000, true, 1.6, large, WallpaperApplyDecision::nothing},
        {"same shape", 3200, 2000, false, 1.6, large, WallpaperApplyDecision::applyWholeImage},
        {"0.35 apart, inclusive", 1250, 1000, false, 0.9, large, WallpaperApplyDecision::applyWholeImage},
        {"1.95 on 1.6 (rounds under 0.35)", 1950, 1000, false, 1.6, large, WallpaperApplyDecision::applyWholeImage},
        // 1.25 − 1.6 is 0.35000000000000009 in doubles: the gallery's
        // fits-screen filter rejects it too, so the dialog opens.
        {"5:4 on 16:10", 5000, 4000, false, 1.6, large, WallpaperApplyDecision::chooseArea},
        {"wide, matted on the largest display", 3000, 1000, false, 1.6, large, WallpaperApplyDecision::applyWholeImage},
        {"wide, filled on the largest display", 6000, 2000, false, 1.6, large, WallpaperApplyDecision::chooseArea},
        // Without displays 1920 × 1200 @1 stands in: 1920/1000 = 1.92 > 1.2.
        {"no displays, matted", 1000, 1000 / 3, false, 1.6, std::nullopt, WallpaperApplyDecision::applyWholeImage},
        {"no displays, filled", 6000, 2000, false, 1.6, std::nullopt, WallpaperApplyDecision::chooseArea},
        // Unusable size: square, far from 1.6, and resolve() fills.
        {"no pixel size", 0, 0, false, 1.6, large, WallpaperApplyDecision::chooseArea},
        {"no pixel size, square screen", 0, 0, false, 1.2, large, WallpaperApplyDecision::applyWholeImage},
    };
    for (const Case& c : cases) {
        WallpaperApplyInput input{c.w, c.h, c.current, ScreenProfile{c.screenAspect, 3024}, c.largest};
        EXPECT_EQ(decideWallpaperApply(input), c.expected) << c.name;
    }
}

// The position is given as fractions of the image, not pixels: 0.5, 0.25 on a 400 × 300 image is
// the point 200, 75.
ArtworkHighlight highlight(double x, double y) {
    ArtworkHighlight h;
    h.id = "h";
    h.x = x;
    h.y = y;
    return h;
}

TEST(ArtworkHighlightLayout, RectangleTable) {
    struct Case {
        const char* name;
        double w, h, aspect;
        double x, y, width, height;
    };
    // The image is centred in the spare space: an aspect of 1 in 600 × 300 is 300 wide, with (600
    // − 300) / 2 = 150 on the left. With the aspect raised to 0.01, a height of 1000 gives a width
    // of 10 and x = 45. A box with a zero side gives an all-zero rectangle, not one centred along
    // the other side.
    const Case cases[] = {
        {"wider box: height-limited", 600, 300, 1.0, 150, 0, 300, 300},
        {"taller box: width-limited", 300, 600, 1.0, 0, 150, 300, 300},
        {"equal aspects: full box", 400, 200, 2.0, 0, 0, 400, 200},
        {"0.001 is treated as 0.01", 100, 1000, 0.001, 45, 0, 10, 1000},
        {"zero width", 0, 300, 1.5, 0, 0, 0, 0},
        {"zero height", 300, 0, 1.5, 0, 0, 0, 0},
        {"NaN aspect: square", 300, 600, nan, 0, 150, 300, 300},
    };
    for (const Case& c : cases) {
        const auto l = ArtworkHighlightLayout::resolved(c.w, c.h, c.aspect);
        EXPECT_DOUBLE_EQ(l.x(), c.x) << c.name;
        EXPECT_DOUBLE_EQ(l.y(), c.y) << c.name;
        EXPECT_DOUBLE_EQ(l.width(), c.width) << c.name;
        EXPECT_DOUBLE_EQ(l.height(), c.height) << c.name;
    }
}

// Marker centres stay 22 from each edge of the image, so on 400 × 300 they range over 22 to 378
// and 22 to 278. A side shorter than 44 leaves no such range, and the marker goes to the middle of
// it: 15 on a width of 30, whatever the fraction. Finite positions outside the image are clamped,
// while non-finite ones give no point at all.
TEST(ArtworkHighlightLayout, MarkerCentreTable) {
    const auto image = ArtworkHighlightLayout::resolved(400, 300, 4.0 / 3.0);  // the whole box
    const auto narrow = ArtworkHighlightLayout::resolved(30, 300, 0.1);        // 30 wide
    const auto empty = ArtworkHighlightLayout::resolved(0, 0, 1);
    struct Case {
        const char* name;
        const ArtworkHighlightLayout* layout;
        double hx, hy;
        std::optional<HighlightPoint> expected;
    };
    const Case cases[] = {
        {"top-left corner", &image, 0, 0, HighlightPoint{22, 22}},
        {"bottom-right corner", &image, 1, 1, HighlightPoint{378, 278}},
        {"inside", &image, 0.5, 0.25, HighlightPoint{200, 75}},
        {"outside the image", &image, -3, 7, HighlightPoint{22, 278}},
        {"30 wide: centre line", &narrow, 0.9, 0.5, HighlightPoint{15, 150}},
        {"30 wide, left edge", &narrow, 0, 0.5, HighlightPoint{15, 150}},
        {"empty box: origin", &empty, 0.7, 0.2, HighlightPoint{0, 0}},
        {"NaN x: skipped", &image, nan, 0.5, std::nullopt},
        {"infinite y: skipped", &image, 0.5, inf, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto p = c.layout->point(highlight(c.hx, c.hy));
        // Must come before the reads below: once both sides agree, skipping an empty p also means
        // that expected is never read while empty.
        ASSERT_EQ(p.has_value(), c.expected.has_value()) << c.name;
        if (!p) continue;
        EXPECT_DOUBLE_EQ(p->x, c.expected->x) << c.name;
        EXPECT_DOUBLE_EQ(p->y, c.expected->y) << c.name;
    }
}

TEST(ArtworkHighlightLayout, PositionLabelsAndStagger) {
    // The index counts from zero and the label from one, so index 2 of 5 reads "3 / 5". A lone
    // highlight gets no label.
    EXPECT_FALSE(ArtworkHighlightLayout::positionLabel(0, 1));
    EXPECT_EQ(ArtworkHighlightLayout::positionLabel(2, 5), std::optional<std::string>("3 / 5"));
    EXPECT_EQ(ArtworkHighlightLayout::positionLabel(1, 5), std::optional<std::string>("2 / 5"));
    // The offset grows by 0.55 for each index: 3 × 0.55 = 1.65.
    EXPECT_DOUBLE_EQ(ArtworkHighlightLayout::pulsePhaseOffset(3), 1.65);
}

// The defaults pass the palette's checks, so a test can change one value and know that it caused
// the result.
VisualStats stats(std::vector<double> weights, std::optional<double> chromatic = 0.5, double sat = 0.3,
                  double lum = 0.5) {
    VisualStats s;
    s.hueWeights = std::move(weights);
    s.chromaticShare = chromatic;
    s.meanSaturation = sat;
    s.meanLuminance = lum;
    return s;
}

// A histogram of 24 hue bins, the one length the palette accepts, with every bin not listed left
// at zero.
std::vector<double> bins(std::initializer_list<std::pair<int, double>> set) {
    std::vector<double> w(24, 0.0);
    for (auto [bin, value] : set) w[std::size_t(bin)] = value;
    return w;
}

TEST(ArtworkLoadingPalette, Cases) {
    const auto one = bins({{5, 0.6}});
    EXPECT_TRUE(ArtworkLoadingPalette::colors(std::nullopt).empty());
    // The weights of 0.3 are strong enough by themselves, so these two calls are refused for their
    // length of 23 and 25 alone.
    EXPECT_TRUE(ArtworkLoadingPalette::colors(stats(std::vector<double>(23, 0.3))).empty());
    EXPECT_TRUE(ArtworkLoadingPalette::colors(stats(std::vector<double>(25, 0.3))).empty());
    EXPECT_TRUE(ArtworkLoadingPalette::colors(stats(one, std::nullopt)).empty());
    EXPECT_TRUE(ArtworkLoadingPalette::colors(stats(one, 0.179)).empty());
    EXPECT_EQ(ArtworkLoadingPalette::colors(stats(one, 0.18)).size(), 1u) << "exactly 0.18 passes";
    // A flat histogram has no hue that stands out. Its bins of 0.05 give nothing, while a lone bin
    // of 0.1 still earns a colour in the wrap case below.
    EXPECT_TRUE(ArtworkLoadingPalette::colors(stats(std::vector<double>(24, 0.05))).empty());

    const auto single = ArtworkLoadingPalette::colors(stats(one));
    ASSERT_EQ(single.size(), 1u);
    // The hue is the middle of the bin, not its lower edge: bin 5 gives 5.5 / 24, about 0.229. A
    // single colour takes the whole weight, since weights are shares of the chosen scores.
    EXPECT_DOUBLE_EQ(single[0].hue, 5.5 / 24);
    EXPECT_DOUBLE_EQ(single[0].weight, 1.0);
    EXPECT_DOUBLE_EQ(single[0].saturation, 0.3 * 1.35 + 0.15);
    EXPECT_DOUBLE_EQ(single[0].brightness, 0.5 * 0.9 + 0.25);

    // Two strong bins two apart: the second goes with the first's neighbourhood.
    EXPECT_EQ(ArtworkLoadingPalette::colors(stats(bins({{10, 0.5}, {12, 0.4}}))).size(), 1u);

    // A peak at bin 0 scores bin 23 and clears 22, 23, 0, 1, 2.
    const auto wrap = ArtworkLoadingPalette::colors(stats(bins({{0, 0.4}, {23, 0.2}, {22, 0.3}, {3, 0.1}})));
    ASSERT_EQ(wrap.size(), 2u);
    EXPECT_DOUBLE_EQ(wrap[0].hue, 0.5 / 24);
    EXPECT_DOUBLE_EQ(wrap[1].hue, 3.5 / 24);
    // A bin scores its own weight plus half of each neighbour's, and bin 23 is a neighbour of bin
    // 0: 0.4 + 0.1 = 0.5. Bin 22 is heavier than bin 3 but lies within two bins of the first peak,
    // so bin 3 comes second with 0.1. The first share is 0.5 / 0.6, about 0.833.
    const double first = 0.4 + 0.5 * 0.2, second = 0.1;
    EXPECT_DOUBLE_EQ(wrap[0].weight, first / (first + second));

    // These three reach the limits. Saturation would be 0.9 × 1.35 + 0.15 = 1.365 and is cut to
    // 0.85. Brightness would be 0.25 for black, raised to 0.4, and 1.15 for white, cut to 0.8.
    EXPECT_DOUBLE_EQ(ArtworkLoadingPalette::colors(stats(one, 0.5, 0.9))[0].saturation, 0.85);
    EXPECT_DOUBLE_EQ(ArtworkLoadingPalette::colors(stats(one, 0.5, 0.3, 0.0))[0].brightness, 0.4);
    EXPECT_DOUBLE_EQ(ArtworkLoadingPalette::colors(stats(one, 0.5, 0.3, 1.0))[0].brightness, 0.8);
}

// The expected hashes are written out, not recomputed, so a change of integer width or of the
// order of operations shows up as a failure.
TEST(DotMatrixFrame, HashGoldenValuesUseUnsigned64BitArithmetic) {
    EXPECT_DOUBLE_EQ(DotMatrixFrame::dotHash(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(DotMatrixFrame::dotHash(1, 0), 0.90213);
    EXPECT_DOUBLE_EQ(DotMatrixFrame::dotHash(0, 1), 0.7935);
    EXPECT_DOUBLE_EQ(DotMatrixFrame::dotHash(12, 7), 0.31653);
    EXPECT_DOUBLE_EQ(DotMatrixFrame::dotHash(46, 42), 0.32219);
    EXPECT_DOUBLE_EQ(DotMatrixFrame::dotHash(137, 76), 0.66942);
    const std::vector<PaletteColor> palette{{0, 0, 0, 0.25}, {0, 0, 0, 0.75}};
    // The pick is the first colour whose running sum of weights reaches u, with equality counting:
    // 0.25 still takes index 0, while 0.3 passes it and takes index 1. Weights that sum to less
    // than u must still give a valid index.
    EXPECT_EQ(DotMatrixFrame::pick(palette, 0.0), 0);
    EXPECT_EQ(DotMatrixFrame::pick(palette, 0.25), 0);
    EXPECT_EQ(DotMatrixFrame::pick(palette, 0.3), 1);
    EXPECT_EQ(DotMatrixFrame::pick({{0, 0, 0, 0.2}, {0, 0, 0, 0.2}}, 0.9), 1) << "no sum reaches u: the last";
}

TEST(DotMatrixFrame, DrawsNothingForDegenerateOrAbsurdSizes) {
    struct Case {
        double w, h, s, r;
    };
    // At a spacing of 18, a width of 35 holds one column. A side of 1e12 would ask for over 5e10
    // columns, so the size has to be refused before any dots are built. In the last row the
    // division itself overflows to infinity.
    const Case cases[] = {
        {35, 300, 18, 1.6},  // fewer than two columns
        {300, 35, 18, 1.6},          {nan, 300, 18, 1.6},   {300, inf, 18, 1.6},
        {300, 300, 0, 1.6},          {300, 300, -18, 1.6},  {300, 300, nan, 1.6},
        {300, 300, 18, nan},         {1e12, 1e12, 18, 1.6},  // far beyond the dot budget
        {1e300, 1e300, 1e-300, 1.6},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(DotMatrixFrame::make(c.w, c.h, c.s, c.r, 0, {}, DotMatrixScheme::light).dots.empty())
            << c.w << " × " << c.h << " / " << c.s;
    }
    // Exactly two columns and two rows are enough. This also keeps the table above from passing if
    // the frame were empty for every size.
    EXPECT_FALSE(DotMatrixFrame::make(36, 36, 18, 1.6, 0, {}, DotMatrixScheme::light).dots.empty());
}

TEST(DotMatrixFrame, StillFrameFollowsTheFormula) {
    const double W = 180, H = 90, s = 18, R = 1.6;
    const auto frame = DotMatrixFrame::make(W, H, s, R, 0, {}, DotMatrixScheme::light);
    // At t = 0 the centre is (W/2, 0.58 H).
    const double cx = 90, cy = 90 * 0.58, reach = 0.5 * std::sqrt(W * W + H * H);
    ASSERT_FALSE(frame.dots.empty());
    for (const auto& dot : frame.dots) {
        const double d = std::hypot(dot.x - cx, dot.y - cy) / reach;
        // A wave between 0.25 and 1, times a falloff that reaches zero at d = 1 / 1.35. For the
        // dot at 81, 45, d is about 0.115 and v about 0.254, which gives a radius near 1.25 and an
        // opacity near 0.121. Dots with v of 0.02 or less are left out of the frame.
        const double v = ((std::sin(-7 * d) + 1) * 0.5 * 0.75 + 0.25) * std::pow(std::max(0.0, 1 - 1.35 * d), 2);
        EXPECT_GT(v, 0.02);
        EXPECT_NEAR(dot.radius, (1.1 * v + 0.5) * R, 1e-4);
        EXPECT_NEAR(dot.opacity, 0.32 * v + 0.04, 1e-5);
        // With an empty palette there is no colour to index, and −1 marks that. Code that draws
        // the dots must check for it before looking into colors.
        EXPECT_EQ(dot.color, -1);
    }
    // The grid is centred: 10 columns from x = 9, 5 rows from y = 9.
    EXPECT_FLOAT_EQ(frame.dots.front().y >= 9 ? 1 : 0, 1);
}

TEST(DotMatrixFrame, DarkSchemeBrightensPaletteColoursUpTo09) {
    const std::vector<PaletteColor> palette{{0.3, 0.5, 0.8, 1.0}};
    const auto dark = DotMatrixFrame::make(100, 100, 18, 1.6, 0, palette, DotMatrixScheme::dark);
    ASSERT_EQ(dark.colors.size(), 1u);
    // The dark scheme changes the colours in the frame, not just how they are drawn: brightness
    // goes from 0.8 to 0.9 and saturation from 0.5 to 0.45, with the hue kept. The light scheme
    // leaves the brightness as given.
    EXPECT_DOUBLE_EQ(dark.colors[0].brightness, 0.9);
    EXPECT_DOUBLE_EQ(dark.colors[0].saturation, 0.45);
    EXPECT_DOUBLE_EQ(dark.colors[0].hue, 0.3);
    const auto light = DotMatrixFrame::make(100, 100, 18, 1.6, 0, palette, DotMatrixScheme::light);
    EXPECT_DOUBLE_EQ(light.colors[0].brightness, 0.8);
    for (const auto& dot : light.dots) EXPECT_EQ(dot.color, 0);
}

TEST(HexColor, Cases) {
    const auto a = parseHexColor("#1E7B34");
    ASSERT_TRUE(a);
    // The leading sign is optional and the case of the digits does not matter. Each pair of digits
    // is divided by 255, so 1E is 30 / 255, about 0.118.
    EXPECT_EQ(a, parseHexColor("1e7b34"));
    EXPECT_DOUBLE_EQ(a->red, 0x1E / 255.0);
    EXPECT_DOUBLE_EQ(a->green, 0x7B / 255.0);
    EXPECT_DOUBLE_EQ(a->blue, 0x34 / 255.0);
    // Exactly six ASCII hex digits are accepted after at most one sign. A text that is too long is
    // refused as a whole, not cut to its first six digits.
    for (const char* bad : {"#1E7B3", "##1E7B34", "#1E7B34FF", "", "#", "1E7B3G",
                            "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94\xEF\xBC\x95\xEF\xBC\x96"}) {
        EXPECT_FALSE(parseHexColor(bad)) << bad;
    }
}

TEST(DetailInfoText, YearMediumAndMovementLead) {
    Artwork a;
    a.displayYear = "";
    // A dated year passes through as written, while "undated" is replaced by a phrase in the
    // reader's language.
    EXPECT_EQ(artworkYearText("c. 1665", AppLanguage::english), "c. 1665");
    EXPECT_EQ(artworkYearText("undated", AppLanguage::japanese), "制作年不明");
    // No medium and an empty year: no detail, so no leading separator.
    EXPECT_FALSE(DetailInfoText::metadataDetail(a, AppLanguage::english));
    // The lead is the separator before the movement, so it is empty when nothing stands in front
    // of it. The mark depends on the language, and only the English one carries a space.
    EXPECT_EQ(DetailInfoText::movementLead(false, AppLanguage::japanese), "");
    EXPECT_EQ(DetailInfoText::movementLead(true, AppLanguage::japanese), "、");
    EXPECT_EQ(DetailInfoText::movementLead(true, AppLanguage::english), ", ");
    a.displayYear = "1889";
    EXPECT_EQ(DetailInfoText::metadataDetail(a, AppLanguage::english), std::optional<std::string>("1889"));
    Artist artist;
    EXPECT_FALSE(DetailInfoText::artistDetail(artist, AppLanguage::english)) << "no nationality, no dates";
    EXPECT_EQ(DetailInfoText::displayedTitle("T", AppLanguage::japanese), "《T》");
    EXPECT_EQ(DetailInfoText::displayedTitle("T", AppLanguage::english), "T");
    // An empty first part does not drop the separator here, unlike the metadata detail above,
    // which leaves out what is missing.
    EXPECT_EQ(DetailInfoText::sourceByline("", "Catalog reference"), " \u00B7 Catalog reference");
}

TEST(ArtworkRightsLine, AttributionThenTheSourceLinkAsSeparateRuns) {
    Artwork a;
    a.id = "x";
    // The text holds characters that Markdown would read as emphasis or a link. It has to come out
    // unchanged, so the attribution must never be parsed as markup.
    a.attribution = "Public domain *via* [Commons]_";
    auto catalog = ArtworkCatalog::make({a}, {}, {});
    auto plain = ArtworkRightsLine::make(*catalog, a, AppLanguage::english);
    EXPECT_EQ(plain.attribution, "Public domain *via* [Commons]_");
    EXPECT_FALSE(plain.link) << "no source page: attribution alone";

    // The catalog already holds its own copy of the artwork, made without a page. The link below
    // therefore has to come from the artwork passed to make, not from the catalog's copy. The
    // brackets and underscore in the address must survive too, which is why the link is kept apart
    // from the text.
    a.sourcePageURL = Url::parse("https://commons.wikimedia.org/wiki/File:Vermeer_(detail).jpg");
    ASSERT_TRUE(a.sourcePageURL);
    auto withLink = ArtworkRightsLine::make(*catalog, a, AppLanguage::english);
    ASSERT_TRUE(withLink.link);
    EXPECT_EQ(withLink.link->url.text(), "https://commons.wikimedia.org/wiki/File:Vermeer_(detail).jpg");
}

}  // namespace
}  // namespace ovra
