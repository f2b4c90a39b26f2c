#include "viewers/model/WorldOutlines.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ovra {

namespace {

constexpr std::string_view magic = "OVRAWV1\n";

bool readU32(std::string_view bytes, size_t& at, std::uint32_t& value) {
    if (bytes.size() - at < 4) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    at += 4;
    return true;
}

bool readI32(std::string_view bytes, size_t& at, std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!readU32(bytes, at, raw)) return false;
    std::memcpy(&value, &raw, sizeof value);
    return true;
}

std::optional<WorldOutlines> fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return std::nullopt;
}

}  // namespace

std::optional<WorldOutlines> WorldOutlines::parse(std::string_view bytes, std::string* error) {
    if (!bytes.starts_with(magic)) return fail(error, "not a world outline file (bad header)");
    size_t at = magic.size();
    std::uint32_t count = 0;
    if (!readU32(bytes, at, count)) return fail(error, "truncated before the ring count");
    // Each ring takes at least its 4-byte count: a count past that is a lie.
    if (count > (bytes.size() - at) / 4) return fail(error, "ring count larger than the file");
    WorldOutlines outlines;
    outlines.rings.reserve(count);
    for (std::uint32_t r = 0; r < count; ++r) {
        std::uint32_t points = 0;
        if (!readU32(bytes, at, points)) return fail(error, "truncated at ring " + std::to_string(r));
        if (points > (bytes.size() - at) / 8) return fail(error, "ring " + std::to_string(r) + " is truncated");
        WorldRing ring;
        ring.points.reserve(points);
        ring.left = ring.top = 1e9;
        ring.right = ring.bottom = -1e9;
        for (std::uint32_t i = 0; i < points; ++i) {
            std::int32_t lon = 0, lat = 0;
            readI32(bytes, at, lon);
            readI32(bytes, at, lat);
            if (lon < -180'000'000 || lon > 180'000'000 || lat < -90'000'000 || lat > 90'000'000)
                return fail(error, "ring " + std::to_string(r) + " has a coordinate out of range");
            // x straight from the longitude: 180 E stays at the east edge
            // (wrapping it to 180 W would draw a line across the world).
            WebMercator::Unit u = WebMercator::project(lat / 1e6, 0);
            u.x = (lon / 1e6 + 180) / 360;
            ring.points.push_back(u);
            ring.left = std::min(ring.left, u.x);
            ring.right = std::max(ring.right, u.x);
            ring.top = std::min(ring.top, u.y);
            ring.bottom = std::max(ring.bottom, u.y);
        }
        if (points >= 3) outlines.rings.push_back(std::move(ring));
    }
    if (at != bytes.size()) return fail(error, "trailing bytes after the last ring");
    return outlines;
}

}  // namespace ovra

namespace ovra {

std::vector<MapPoint> clippedPolygon(const std::vector<MapPoint>& polygon, double left, double top, double right,
                                     double bottom) {
    std::vector<MapPoint> out = polygon;
    const auto cut = [&out](auto inside, auto cross) {
        if (out.empty()) return;
        std::vector<MapPoint> next;
        next.reserve(out.size() + 4);
        MapPoint previous = out.back();
        bool previousIn = inside(previous);
        for (const MapPoint& p : out) {
            const bool in = inside(p);
            if (in != previousIn) next.push_back(cross(previous, p));
            if (in) next.push_back(p);
            previous = p;
            previousIn = in;
        }
        out = std::move(next);
    };
    const auto atX = [](double x) {
        return [x](MapPoint a, MapPoint b) { return MapPoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    const auto atY = [](double y) {
        return [y](MapPoint a, MapPoint b) { return MapPoint{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    cut([left](MapPoint p) { return p.x >= left; }, atX(left));
    cut([right](MapPoint p) { return p.x <= right; }, atX(right));
    cut([top](MapPoint p) { return p.y >= top; }, atY(top));
    cut([bottom](MapPoint p) { return p.y <= bottom; }, atY(bottom));
    return out;
}

}  // namespace ovra
