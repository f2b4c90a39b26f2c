#pragma once
// Plain double-precision geometry of the artist map, in points.
//
// Rectangles follow the drawing kit's conventions: `intersects` needs an
// overlap of positive area (rectangles that only touch do not intersect),
// `contains` includes the edges, `insetBy` with a negative amount grows.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace ovra {

struct PointD {
    double x = 0;
    double y = 0;
    bool operator==(const PointD&) const = default;
};

struct SizeD {
    double width = 0;
    double height = 0;
    bool operator==(const SizeD&) const = default;
};

struct RectD {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return std::min(x, x + width); }
    double minY() const { return std::min(y, y + height); }
    double maxX() const { return std::max(x, x + width); }
    double maxY() const { return std::max(y, y + height); }
    double midX() const { return x + width * 0.5; }
    double midY() const { return y + height * 0.5; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }

    RectD insetBy(double dx, double dy) const { return {x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }
    bool intersects(const RectD& o) const {
        if (isEmpty() || o.isEmpty()) return false;
        return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
    }
    bool containsPoint(PointD p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
    bool containsRect(const RectD& o) const {
        return o.minX() >= minX() && o.maxX() <= maxX() && o.minY() >= minY() && o.maxY() <= maxY();
    }
    bool operator==(const RectD&) const = default;
};

// The parameter range [t0, t1] of the segment from `a` to `b` that lies
// inside `r` (Liang–Barsky); nothing when the segment misses it.
inline std::optional<std::pair<double, double>> segmentRangeInside(PointD a, PointD b, const RectD& r) {
    double t0 = 0, t1 = 1;
    const double d[2] = {b.x - a.x, b.y - a.y};
    const double from[2] = {a.x, a.y};
    const double lo[2] = {r.minX(), r.minY()}, hi[2] = {r.maxX(), r.maxY()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        double enter = (lo[axis] - from[axis]) / d[axis], leave = (hi[axis] - from[axis]) / d[axis];
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    if (!(t0 <= t1)) return std::nullopt;
    return std::pair{t0, t1};
}

}  // namespace ovra
