#include "viewers/model/MapCamera.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ovra {

namespace WebMercator {

double clampedLatitude(double latitude) {
    if (!std::isfinite(latitude)) return 0;
    return std::clamp(latitude, -maximumLatitude, maximumLatitude);
}

double wrappedLongitude(double longitude) {
    if (!std::isfinite(longitude)) return 0;
    double l = std::fmod(longitude + 180, 360);
    if (l < 0) l += 360;
    return l - 180;
}

Unit project(double latitude, double longitude) {
    const double phi = clampedLatitude(latitude) * std::numbers::pi / 180;
    Unit u;
    u.x = (wrappedLongitude(longitude) + 180) / 360;
    u.y = (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / std::numbers::pi) / 2;
    return u;
}

void unproject(Unit unit, double& latitude, double& longitude) {
    longitude = wrappedLongitude(unit.x * 360 - 180);
    const double n = std::numbers::pi * (1 - 2 * unit.y);
    latitude = clampedLatitude(std::atan(std::sinh(n)) * 180 / std::numbers::pi);
}

}  // namespace WebMercator

namespace {

double finiteLength(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

}  // namespace

MapCamera::MapCamera(double latitude, double longitude, double zoom, double viewportWidth, double viewportHeight,
                     double maximumZoom) {
    maximumZoom_ = std::isfinite(maximumZoom) ? std::clamp(maximumZoom, minimumZoom, 22.0) : 19;
    latitude_ = WebMercator::clampedLatitude(latitude);
    longitude_ = WebMercator::wrappedLongitude(longitude);
    zoom_ = std::isfinite(zoom) ? std::clamp(zoom, minimumZoom, maximumZoom_) : minimumZoom;
    width_ = finiteLength(viewportWidth);
    height_ = finiteLength(viewportHeight);
}

MapCamera MapCamera::region(double latitude, double longitude, double spanMetres, double viewportWidth,
                            double viewportHeight, double maximumZoom) {
    const double side = std::min(finiteLength(viewportWidth), finiteLength(viewportHeight));
    const double lat = WebMercator::clampedLatitude(latitude);
    double zoom = minimumZoom;
    if (side > 0 && std::isfinite(spanMetres) && spanMetres > 0) {
        const double mpp = spanMetres / side;
        zoom = std::log2(WebMercator::metresPerPointAtZoom0 * std::cos(lat * std::numbers::pi / 180) / mpp);
    }
    return MapCamera(lat, longitude, zoom, viewportWidth, viewportHeight, maximumZoom);
}

double MapCamera::worldSize() const { return WebMercator::tileSize * std::exp2(zoom_); }

double MapCamera::metresPerPoint() const {
    return WebMercator::metresPerPointAtZoom0 * std::cos(latitude_ * std::numbers::pi / 180) / std::exp2(zoom_);
}

double MapCamera::pointsForMetres(double metres) const {
    const double mpp = metresPerPoint();
    return mpp > 0 && std::isfinite(metres) ? metres / mpp : 0;
}

void MapCamera::point(double latitude, double longitude, double& x, double& y) const {
    const auto c = WebMercator::project(latitude_, longitude_);
    const auto p = WebMercator::project(latitude, longitude);
    double dx = p.x - c.x;
    // The nearer copy of the point across the antimeridian.
    if (dx > 0.5) dx -= 1;
    if (dx < -0.5) dx += 1;
    x = width_ / 2 + dx * worldSize();
    y = height_ / 2 + (p.y - c.y) * worldSize();
}

void MapCamera::coordinate(double x, double y, double& latitude, double& longitude) const {
    const auto c = WebMercator::project(latitude_, longitude_);
    WebMercator::Unit u{c.x + (x - width_ / 2) / worldSize(), c.y + (y - height_ / 2) / worldSize()};
    u.y = std::clamp(u.y, 0.0, 1.0);
    WebMercator::unproject(u, latitude, longitude);
}

MapCamera MapCamera::resized(double viewportWidth, double viewportHeight) const {
    return MapCamera(latitude_, longitude_, zoom_, viewportWidth, viewportHeight, maximumZoom_);
}

MapCamera MapCamera::panned(double dx, double dy) const {
    double lat = latitude_, lon = longitude_;
    coordinate(width_ / 2 - (std::isfinite(dx) ? dx : 0), height_ / 2 - (std::isfinite(dy) ? dy : 0), lat, lon);
    return MapCamera(lat, lon, zoom_, width_, height_, maximumZoom_);
}

MapCamera MapCamera::zoomedBy(double delta, double anchorX, double anchorY) const {
    if (!std::isfinite(delta)) return *this;
    if (!std::isfinite(anchorX) || !std::isfinite(anchorY)) {
        anchorX = width_ / 2;
        anchorY = height_ / 2;
    }
    double anchorLat = 0, anchorLon = 0;
    coordinate(anchorX, anchorY, anchorLat, anchorLon);
    MapCamera next(latitude_, longitude_, zoom_ + delta, width_, height_, maximumZoom_);
    // Move the centre so that the anchor's coordinate is back under the anchor.
    double ax = 0, ay = 0;
    next.point(anchorLat, anchorLon, ax, ay);
    return next.panned(anchorX - ax, anchorY - ay);
}

std::vector<MapTilePlacement> MapCamera::visibleTiles(int maximumTileZoom) const {
    std::vector<MapTilePlacement> tiles;
    if (width_ <= 0 || height_ <= 0) return tiles;
    const int z = std::clamp(int(std::floor(zoom_ + 1e-9)), 0, std::max(0, maximumTileZoom));
    const int count = 1 << z;
    const double size = WebMercator::tileSize * std::exp2(zoom_ - z);
    const auto c = WebMercator::project(latitude_, longitude_);
    const double worldX = c.x * count * size, worldY = c.y * count * size;  // centre in drawn points
    const double left = worldX - width_ / 2, top = worldY - height_ / 2;
    const int x0 = int(std::floor(left / size)), x1 = int(std::floor((left + width_ - 1e-9) / size));
    const int y0 = std::max(0, int(std::floor(top / size)));
    const int y1 = std::min(count - 1, int(std::floor((top + height_ - 1e-9) / size)));
    for (int ty = y0; ty <= y1; ++ty) {
        for (int tx = x0; tx <= x1; ++tx) {
            MapTilePlacement p;
            p.tile = {z, ((tx % count) + count) % count, ty};
            p.left = tx * size - left;
            p.top = ty * size - top;
            p.size = size;
            tiles.push_back(p);
        }
    }
    // Nearest the centre first, so the middle of the map arrives first.
    std::stable_sort(tiles.begin(), tiles.end(), [&](const MapTilePlacement& a, const MapTilePlacement& b) {
        const auto d = [&](const MapTilePlacement& t) {
            const double cx = t.left + t.size / 2 - width_ / 2, cy = t.top + t.size / 2 - height_ / 2;
            return cx * cx + cy * cy;
        };
        return d(a) < d(b);
    });
    return tiles;
}

}  // namespace ovra
