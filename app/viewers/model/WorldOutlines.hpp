#pragma once
// The world's country outlines the places map draws where it has no map
// pictures: Natural Earth's 1:110m countries, read from the small file that
// scripts/update-world-vectors writes, each ring already in Web Mercator
// units with its bounds, so that a frame only places and culls them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewers/model/MapCamera.hpp"

namespace ovra {

struct WorldRing {
    std::vector<WebMercator::Unit> points;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct WorldOutlines {
    std::vector<WorldRing> rings;

    // Reads the file's bytes; an error names what is wrong (bad header,
    // truncated ring, coordinate out of range). Nothing is read partly.
    static std::optional<WorldOutlines> parse(std::string_view bytes, std::string* error = nullptr);
};

}  // namespace ovra

namespace ovra {

struct MapPoint {
    double x = 0;
    double y = 0;
    bool operator==(const MapPoint&) const = default;
};

// A closed polygon cut to a rectangle (Sutherland-Hodgman): what lies
// outside is replaced by runs along the rectangle's edges, so the filled
// area inside is unchanged and no coordinate strays far from the rectangle.
std::vector<MapPoint> clippedPolygon(const std::vector<MapPoint>& polygon, double left, double top, double right,
                                     double bottom);

}  // namespace ovra
