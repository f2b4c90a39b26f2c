#pragma once
// The places map's camera on a Web Mercator plane of 256-point tiles: a
// centre, a fractional zoom and a viewport. Pure maths; the map widget draws
// from it and asks it which tiles are in view.

#include <cstdint>
#include <vector>

namespace ovra {

namespace WebMercator {

inline constexpr double maximumLatitude = 85.05112878;
inline constexpr double tileSize = 256;
// Metres per point at zoom 0 on the equator (256-point tiles).
inline constexpr double metresPerPointAtZoom0 = 156543.03392;

struct Unit {
    double x = 0;  // 0 at 180 W, 1 at 180 E
    double y = 0;  // 0 at the north edge, 1 at the south edge
};

// Latitude held to the projection's range; non-finite input gives 0.
double clampedLatitude(double latitude);
// Longitude brought into -180...180.
double wrappedLongitude(double longitude);
Unit project(double latitude, double longitude);
void unproject(Unit unit, double& latitude, double& longitude);

}  // namespace WebMercator

struct MapTileID {
    int z = 0;
    int x = 0;
    int y = 0;
    bool operator==(const MapTileID&) const = default;
    bool operator<(const MapTileID& o) const { return z != o.z ? z < o.z : (x != o.x ? x < o.x : y < o.y); }
};

// Where a tile lands in the viewport, for drawing: the tile to fetch
// (x wrapped into the world) and its rectangle in viewport points.
struct MapTilePlacement {
    MapTileID tile;
    double left = 0;
    double top = 0;
    double size = 0;
};

class MapCamera {
public:
    static constexpr double minimumZoom = 1;

    MapCamera() = default;
    MapCamera(double latitude, double longitude, double zoom, double viewportWidth, double viewportHeight,
              double maximumZoom = 19);

    // The camera that shows `spanMetres` north-south and east-west around the
    // point in the smaller side of the viewport.
    static MapCamera region(double latitude, double longitude, double spanMetres, double viewportWidth,
                            double viewportHeight, double maximumZoom = 19);

    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }
    double zoom() const { return zoom_; }
    double maximumZoom() const { return maximumZoom_; }
    double viewportWidth() const { return width_; }
    double viewportHeight() const { return height_; }

    // Ground metres per viewport point at the centre's latitude.
    double metresPerPoint() const;
    // A length on the ground as viewport points at the centre.
    double pointsForMetres(double metres) const;

    // The viewport point of a coordinate (x may lie outside the viewport).
    void point(double latitude, double longitude, double& x, double& y) const;
    void coordinate(double x, double y, double& latitude, double& longitude) const;

    MapCamera resized(double viewportWidth, double viewportHeight) const;
    // Moved so that the map follows a drag of (dx, dy) points; the longitude
    // wraps round the world, the latitude stops at the projection's edge.
    MapCamera panned(double dx, double dy) const;
    // Zoomed by `delta` levels, keeping the map point under (x, y) in place.
    MapCamera zoomedBy(double delta, double anchorX, double anchorY) const;
    MapCamera zoomedBy(double delta) const { return zoomedBy(delta, width_ / 2, height_ / 2); }

    // The tiles at the integer zoom that covers the viewport, nearest the
    // centre first; rows beyond the poles are left out, columns wrap.
    std::vector<MapTilePlacement> visibleTiles(int maximumTileZoom) const;

    bool operator==(const MapCamera&) const = default;

private:
    double worldSize() const;

    double latitude_ = 0;
    double longitude_ = 0;
    double zoom_ = minimumZoom;
    double width_ = 0;
    double height_ = 0;
    double maximumZoom_ = 19;
};

}  // namespace ovra
