// The masonry geometry: column maths, snapping, placement order, extension
// and the intersection query.
#include "gallery/model/MasonryGrid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "catalog/Artwork.hpp"

namespace ovra {
namespace {

// Checks the masonry geometry on small grids whose numbers can be worked out by hand: column
// widths and pixel snapping, placing items under the shortest column, extending an earlier layout,
// and finding the items a vertical range touches. Card heights come from a callback; Recorder
// supplies fixed heights and notes the indexes asked for, which shows whether a layout was
// extended or begun again. Recorder's callback points back to it, so the recorder must outlive the
// layout call.
std::vector<std::string> ids(int count, int from = 0) {
    std::vector<std::string> result;
    for (int i = from; i < from + count; ++i) result.push_back("a" + std::to_string(i));
    return result;
}

// A height function that records its calls.
struct Recorder {
    std::vector<std::size_t> calls;
    std::vector<double> heights;  // by index; 100 when missing
    auto function() {
        return [this](std::size_t i, double) {
            calls.push_back(i);
            return i < heights.size() ? heights[i] : 100.0;
        };
    }
};

TEST(MasonryGrid, WorkedExampleColumns) {
    // Five columns share 1000 - 4 × 20 = 920, so each is 184 wide and starts 204 after the one
    // before.
    const auto cols = MasonryGrid::columnsFor(1000, 5, 20, 2);
    ASSERT_EQ(cols.size(), 5u);
    const double xs[] = {0, 204, 408, 612, 816};
    for (int j = 0; j < 5; ++j) EXPECT_EQ(cols[j].minX, xs[j]) << j;
    for (int j = 0; j < 5; ++j) EXPECT_EQ(cols[j].width, 184);
    // 184.2 snaps down to 184 at scale 2, and the last column takes what is left up to the edge:
    // 1001 - 816 = 185.
    EXPECT_EQ(MasonryGrid::columnsFor(1001, 5, 20, 2).back().width, 185);
    // A 4000 × 3000 picture in a 184-wide column at scale 2.
    EXPECT_EQ(masonry::pictureHeight(184, masonry::pictureAspectRatio(4000, 3000), 2), 138);
}

TEST(MasonryGrid, ColumnCountsBelowTwoGiveOneFullWidthColumn) {
    for (int columns : {1, 0, -3}) {
        const auto cols = MasonryGrid::columnsFor(333.3, columns, 20, 2);
        ASSERT_EQ(cols.size(), 1u) << columns;
        // 333.3 stays unsnapped although the scale is 2: a single column takes the full width as
        // given.
        EXPECT_EQ(cols[0], (MasonryColumn{0, 333.3}));
    }
}

TEST(MasonryGrid, SnappingTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double scale;
        bool snaps;
    };
    for (const Case& c :
         {Case{2, true}, Case{1.5, true}, Case{0, false}, Case{-1, false}, Case{nan, false}, Case{inf, false}}) {
        // Column width: floor after adding 1e-6.
        const auto cols = MasonryGrid::columnsFor(1000.7, 3, 20, c.scale);
        const double raw = (1000.7 - 40) / 3;
        // Snapping needs a finite scale above zero; otherwise values pass through unchanged. The
        // raw width is about 320.23: at scale 2 that is 640.47 pixels, cut to 640, so 320.
        EXPECT_EQ(cols[0].width, c.snaps ? std::floor(raw * c.scale + 1e-6) / c.scale : raw) << c.scale;
        EXPECT_EQ(masonry::roundToPixels(10.25, c.scale), c.snaps ? std::round(10.25 * c.scale) / c.scale : 10.25);
        EXPECT_EQ(masonry::ceilToPixels(10.01, c.scale), c.snaps ? std::ceil(10.01 * c.scale - 1e-6) / c.scale : 10.01);
    }
    // Values that are exact on the pixel grid stay put despite the epsilon.
    EXPECT_EQ(masonry::ceilToPixels(138.0, 2), 138.0);
    // Without the added 1e-6, 367.9999998 pixels would floor to 367 and lose half a point.
    EXPECT_EQ(masonry::floorToPixels(183.9999999, 2), 184.0);
    EXPECT_EQ(masonry::roundToPixels(-0.25, 2), -0.5);  // half away from zero
}

TEST(MasonryGrid, PlacesUnderTheShortestColumnLowestIndexFirst) {
    Recorder r;
    const auto grid = MasonryGrid{}.laidOut(ids(4), 320, 3, 10, 1, r.function());
    EXPECT_EQ(r.calls, (std::vector<std::size_t>{0, 1, 2, 3}));
    ASSERT_EQ(grid.positions.size(), 4u);
    EXPECT_EQ(grid.positions[0], (MasonryPoint{0, 0}));
    EXPECT_EQ(grid.positions[1], (MasonryPoint{110, 0}));
    EXPECT_EQ(grid.positions[2], (MasonryPoint{220, 0}));
    EXPECT_EQ(grid.positions[3], (MasonryPoint{0, 110}));
    // All three columns stand at 110 after the first row, and the tie goes to the lowest index.
    // Column heights include the spacing after their last card, which the total drops: 220 - 10 =
    // 210.
    EXPECT_EQ(grid.columnHeights, (std::vector<double>{220, 110, 110}));
    EXPECT_EQ(grid.totalHeight, 210);
}

TEST(MasonryGrid, DegenerateWidthPlacesNothingAndMeasuresNothing) {
    for (double width : {0.0, -5.0, 30.0, std::numeric_limits<double>::quiet_NaN()}) {
        Recorder r;
        const auto grid = MasonryGrid{}.laidOut(ids(3), width, 3, 20, 1, r.function());
        EXPECT_TRUE(r.calls.empty()) << width;
        // Entries still exist for each item, so looking up by item index stays valid; the query
        // below reports none of them.
        EXPECT_EQ(grid.positions, std::vector<MasonryPoint>(3));
        EXPECT_EQ(grid.sizes, std::vector<MasonrySize>(3));
        EXPECT_EQ(grid.columnHeights, std::vector<double>(3, 0.0));
        EXPECT_EQ(grid.totalHeight, 0);
        EXPECT_TRUE(grid.indices({-1e9, 1e9}).empty());
    }
}

TEST(MasonryGrid, EmptyListTotalIsMinusSpacing) {
    Recorder r;
    const auto grid = MasonryGrid{}.laidOut({}, 500, 4, 20, 1, r.function());
    // The tallest column is 0 and the trailing spacing is taken off regardless; a caller showing
    // this height has to deal with the negative value.
    EXPECT_EQ(grid.totalHeight, -20);
    EXPECT_EQ(grid.columnHeights, std::vector<double>(4, 0.0));
}

TEST(MasonryGrid, ExtensionKeepsFramesAndMeasuresOnlyNewItems) {
    Recorder first;
    first.heights = {50, 70, 90, 30, 40};
    const auto grid = MasonryGrid{}.laidOut(ids(3), 600, 3, 20, 2, first.function());
    Recorder second;
    second.heights = first.heights;
    const auto extended = grid.laidOut(ids(5), 600, 3, 20, 2, second.function());
    // Only the appended items are measured, on top of the column heights the first grid kept.
    EXPECT_EQ(second.calls, (std::vector<std::size_t>{3, 4}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(extended.positions[i], grid.positions[i]);
        EXPECT_EQ(extended.sizes[i], grid.sizes[i]);
    }
    // The same list again: nothing placed, nothing measured.
    Recorder third;
    EXPECT_EQ(extended.laidOut(ids(5), 600, 3, 20, 2, third.function()), extended);
    EXPECT_TRUE(third.calls.empty());
}

TEST(MasonryGrid, ChangesThatRestartFromScratch) {
    Recorder base;
    const auto grid = MasonryGrid{}.laidOut(ids(4), 600, 3, 20, 2, base.function());
    auto changedID = ids(5);
    changedID[1] = "other";
    struct Case {
        const char* what;
        std::vector<std::string> ids;
        double width;
        int columns;
        double scale;
    };
    const Case cases[] = {
        {"width", ids(5), 600.5, 3, 2},       {"scale", ids(5), 600, 3, 1},        {"columns", ids(5), 600, 4, 2},
        {"earlier id", changedID, 600, 3, 2}, {"shorter list", ids(3), 600, 3, 2},
    };
    for (const Case& c : cases) {
        Recorder r;
        grid.laidOut(c.ids, c.width, c.columns, 20, c.scale, r.function());
        ASSERT_FALSE(r.calls.empty()) << c.what;
        // An extension of the four-item grid would ask for index 4 first; a first call for 0 shows
        // a restart. The shorter list restarts too, instead of being cut.
        EXPECT_EQ(r.calls.front(), 0u) << c.what;
    }
}

TEST(MasonryGrid, InPlaceExtensionMatchesTheValueResult) {
    Recorder a, b;
    a.heights = b.heights = {33.3, 71.7, 12.25, 80, 45.5, 60, 99.9};
    const auto start = MasonryGrid{}.laidOut(ids(4), 777, 3, 20, 1.5, a.function());
    const auto expected = start.laidOut(ids(7), 777, 3, 20, 1.5, a.function());
    MasonryGrid inPlace = start;
    MasonryHeightLambda height(b.function());
    inPlace.layOutInPlace(ids(7), 777, 3, 20, 1.5, height, true);
    EXPECT_EQ(inPlace, expected);
    // Extension works in place as well: the four items already placed aren't measured again.
    EXPECT_EQ(b.calls, (std::vector<std::size_t>{4, 5, 6}));
}

TEST(MasonryGrid, IntersectionCountsTouchingEdges) {
    const auto grid = MasonryGrid{}.laidOut(ids(2), 100, 1, 20, 1, [](std::size_t, double) { return 100.0; });
    // Item 0 spans 0…100, item 1 spans 120…220.
    EXPECT_EQ(grid.indices({100, 110}), (std::vector<std::size_t>{0}));
    EXPECT_EQ(grid.indices({110, 120}), (std::vector<std::size_t>{1}));
    EXPECT_EQ(grid.indices({101, 119}), (std::vector<std::size_t>{}));
    EXPECT_EQ(grid.indices({-50, 500}), (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(MasonryGrid{}.indices({0, 100}).empty());
}

TEST(MasonryGrid, CardHeightRule) {
    Artwork artwork;
    const ArtworkCardMetrics metrics{17, 13};
    struct Case {
        std::int64_t w, h;
        ArtworkCardTextWidths widths;
        double expected;
    };
    // Height is the picture, 8, the title's lines, 4 and the second text's lines. Text wraps only
    // when wider than the 184 column, so 184.5 takes two lines of 17 and 184 takes one. Without a
    // usable image width or height the picture counts as square: 184.
    const Case cases[] = {
        {4000, 3000, {100, 100}, 138 + 8 + 17 + 4 + 13},    // one line each
        {4000, 3000, {184.5, 100}, 138 + 8 + 34 + 4 + 13},  // title wraps
        {4000, 3000, {184, 200}, 138 + 8 + 17 + 4 + 26},    // equal width fits
        {0, 3000, {0, 0}, 184 + 8 + 17 + 4 + 13},           // no width → square
        {4000, 0, {0, 0}, 184 + 8 + 17 + 4 + 13},           // no height → square
    };
    for (const Case& c : cases) {
        artwork.imageWidth = c.w;
        artwork.imageHeight = c.h;
        EXPECT_EQ(masonry::cardHeight(artwork, 184, c.widths, metrics, 2), c.expected) << c.w << "x" << c.h;
    }
}

TEST(MasonryGrid, AbsurdImageSizesStayFinite) {
    Artwork artwork;
    artwork.imageWidth = 1;
    // The card comes to about 200 × 9.2e18 points, far outside 64-bit integers, so the height has
    // to be worked out in floating point.
    artwork.imageHeight = std::numeric_limits<std::int64_t>::max();
    const double h = masonry::cardHeight(artwork, 200, {}, {17, 13}, 2);
    EXPECT_TRUE(std::isfinite(h));
    EXPECT_GT(h, 1e17);
}

}  // namespace
}  // namespace ovra
