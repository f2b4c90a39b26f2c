#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>
#include <set>

#include "viewers/model/ArtworkPlacesPresentation.hpp"
#include "viewers/model/MapCamera.hpp"
#include "viewers/model/WorldOutlines.hpp"

namespace ovra {
namespace {

ArtworkPlace place(std::string id, ArtworkPlace::Kind kind) {
    ArtworkPlace p;
    p.id = std::move(id);
    p.kind = kind;
    return p;
}

TEST(ArtworkPlacesPresentation, ChoosesAndReplacesCredit) {
    const auto creation = place("made", ArtworkPlace::Kind::creation);
    const auto collection = place("held", ArtworkPlace::Kind::collection);
    struct Case {
        std::vector<ArtworkPlace> places;
        std::optional<std::string> chosen;
        const char* want;  // nullptr: none
        bool replaces;
    };
    const Case cases[] = {
        {{creation, collection}, std::nullopt, "held", true}, {{creation, collection}, "made", "made", true},
        {{creation, collection}, "elsewhere", "held", true},  {{creation}, std::nullopt, "made", false},
        {{collection}, std::nullopt, "held", true},           {{}, "made", nullptr, false},
    };
    for (const Case& c : cases) {
        const ArtworkPlacesPresentation p{c.places, c.chosen};
        const ArtworkPlace* shown = p.selectedPlace();
        if (c.want) {
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->id, c.want);
        } else {
            EXPECT_EQ(shown, nullptr);
        }
        EXPECT_EQ(p.replacesMuseumCredit(), c.replaces);
    }
}

TEST(MapCamera, RegionSpanAndCircleAtTrueScale) {
    // 14 km over 300 points: 46.67 m a point; the 2,200 m circle is 47.14 pt.
    const auto city = MapCamera::region(48.8606, 2.3376, 14000, 620, 300);
    EXPECT_NEAR(city.metresPerPoint(), 14000.0 / 300, 1e-6);
    EXPECT_NEAR(city.pointsForMetres(2200), 47.142857, 1e-4);
    const auto building = MapCamera::region(48.8606, 2.3376, 1800, 620, 300);
    EXPECT_NEAR(building.metresPerPoint(), 6, 1e-9);
    EXPECT_NEAR(building.zoom() - city.zoom(), std::log2(14000.0 / 1800), 1e-9);
    // The centre lies in the middle of the viewport.
    double x = 0, y = 0;
    city.point(48.8606, 2.3376, x, y);
    EXPECT_NEAR(x, 310, 1e-9);
    EXPECT_NEAR(y, 150, 1e-9);
}

TEST(MapCamera, DegenerateInputsStayFinite) {
    for (double lat : {90.0, -90.0, std::numeric_limits<double>::quiet_NaN(), 1e9}) {
        const auto camera = MapCamera::region(lat, 12, 14000, 620, 300);
        EXPECT_TRUE(std::isfinite(camera.zoom())) << lat;
        EXPECT_LE(std::abs(camera.latitude()), WebMercator::maximumLatitude) << lat;
        double x = 0, y = 0;
        camera.point(lat, 12, x, y);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << lat;
    }
    EXPECT_EQ(MapCamera::region(0, 0, 14000, 0, 0).zoom(), MapCamera::minimumZoom);
}

TEST(MapCamera, ProjectionRoundTripAndWrap) {
    for (double lat : {-85.0, -33.9, 0.0, 35.68, 60.17, 85.0})
        for (double lon : {-179.9, -74.0, 0.0, 139.7, 179.9}) {
            double la = 0, lo = 0;
            WebMercator::unproject(WebMercator::project(lat, lon), la, lo);
            EXPECT_NEAR(la, lat, 1e-9);
            EXPECT_NEAR(lo, lon, 1e-9);
        }
    EXPECT_NEAR(WebMercator::wrappedLongitude(190), -170, 1e-12);
    EXPECT_NEAR(WebMercator::wrappedLongitude(-540), -180, 1e-12);

    // Across the antimeridian: a point just east of it is drawn to the right
    // of a centre just west of it, not a world away.
    const MapCamera camera(0, 179.9, 8, 600, 300);
    double x = 0, y = 0;
    camera.point(0, -179.9, x, y);
    EXPECT_GT(x, 300);
    EXPECT_LT(x, 600);
    // Dragging left moves east and wraps.
    const auto moved = camera.panned(-200, 0);
    EXPECT_LT(moved.longitude(), 0);
}

TEST(MapCamera, ZoomKeepsTheAnchorAndStaysInRange) {
    const MapCamera camera(41.9, 12.5, 10, 620, 300);
    double lat = 0, lon = 0;
    camera.coordinate(100, 80, lat, lon);
    const auto zoomed = camera.zoomedBy(1, 100, 80);
    EXPECT_NEAR(zoomed.zoom(), 11, 1e-12);
    double x = 0, y = 0;
    zoomed.point(lat, lon, x, y);
    EXPECT_NEAR(x, 100, 1e-6);
    EXPECT_NEAR(y, 80, 1e-6);
    EXPECT_EQ(camera.zoomedBy(-50).zoom(), MapCamera::minimumZoom);
    EXPECT_EQ(camera.zoomedBy(50).zoom(), camera.maximumZoom());
    EXPECT_EQ(camera.zoomedBy(std::numeric_limits<double>::quiet_NaN()), camera);
}

TEST(MapCamera, VisibleTilesCoverTheViewportOnly) {
    const MapCamera camera(48.8606, 2.3376, 12.5, 620, 300);
    const auto tiles = camera.visibleTiles(19);
    ASSERT_FALSE(tiles.empty());
    std::set<MapTileID> unique;
    for (const auto& t : tiles) {
        EXPECT_EQ(t.tile.z, 12);
        EXPECT_LT(t.left, 620);
        EXPECT_LT(t.top, 300);
        EXPECT_GT(t.left + t.size, 0);
        EXPECT_GT(t.top + t.size, 0);
        unique.insert(t.tile);
    }
    EXPECT_EQ(unique.size(), tiles.size());
    // 362-point tiles over 620 x 300: at most 3 x 2.
    EXPECT_LE(tiles.size(), 6u);
    // The first tile holds the centre.
    EXPECT_LE(tiles.front().left, 310);
    EXPECT_GE(tiles.front().left + tiles.front().size, 310);
    // The tile zoom stops at the source's maximum; rows past the poles are
    // never asked for.
    for (const auto& t : MapCamera(41.9, 12.5, 18.7, 620, 300).visibleTiles(16)) EXPECT_EQ(t.tile.z, 16);
    for (const auto& t : MapCamera(85, 0, 1, 620, 300).visibleTiles(19)) {
        EXPECT_GE(t.tile.y, 0);
        EXPECT_LT(t.tile.y, 2);
        EXPECT_GE(t.tile.x, 0);
        EXPECT_LT(t.tile.x, 2);
    }
}

// Cutting a polygon to the rectangle 0..10: inside is kept as it is,
// outside is replaced by runs along the edges, wholly outside is empty.
TEST(WorldOutlines, PolygonsAreCutToTheRectangle) {
    using P = std::vector<MapPoint>;
    const struct {
        P polygon;
        P expected;
    } cases[] = {
        {{{2, 2}, {8, 2}, {8, 8}}, {{2, 2}, {8, 2}, {8, 8}}},
        {{{-5, 2}, {5, 2}, {5, 8}, {-5, 8}}, {{0, 2}, {5, 2}, {5, 8}, {0, 8}}},
        {{{20, 20}, {30, 20}, {30, 30}}, {}},
        {{{-1e9, -1e9}, {1e9, -1e9}, {1e9, 1e9}, {-1e9, 1e9}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
    };
    for (const auto& c : cases) {
        P cut = clippedPolygon(c.polygon, 0, 0, 10, 10);
        // Same ring, whatever point it starts at.
        if (!cut.empty() && !c.expected.empty()) {
            const auto first = std::find(cut.begin(), cut.end(), c.expected.front());
            ASSERT_NE(first, cut.end());
            std::rotate(cut.begin(), first, cut.end());
        }
        EXPECT_EQ(cut, c.expected);
    }
}

}  // namespace
}  // namespace ovra
