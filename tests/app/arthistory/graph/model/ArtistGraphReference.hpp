/*
 * Works out, by plain search, the control point of a bent connection line and the frames of the
 * map's labels, for comparison with the real implementations. For a line, the discs are first
 * turned into coordinates along and across it; if one is in the way, bends around the close discs
 * are proposed with shrinking clearance, then a fixed fan of bends. The smallest proposal whose
 * chords stay clear of the discs wins and is turned back into view coordinates. Label placement is
 * separate: it ranks the candidates and settles them one by one, so earlier labels block later
 * ones. The functions keep no state between calls.
 */
#pragma once
// Straightforward ports of the map's routing and label placement: every disc
// is looked at for every test, in list order. The optimised versions must
// give exactly these answers.

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "arthistory/graph/model/ArtistGraphLabels.hpp"

namespace ovra::reference {

// Projects the point onto the segment and clamps to its ends. For the segment (0, 0) to (10, 0),
// the point (5, 3) is 3 away, and (13, 4) is measured from the end (10, 0), which gives 5.
inline double chordDistance(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double len2 = dx * dx + dy * dy;
    // Both ends coincide, and the projection below would divide by zero.
    if (len2 == 0) return std::sqrt((px - ax) * (px - ax) + (py - ay) * (py - ay));
    double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0);
    double qx = ax + t * dx, qy = ay + t * dy;
    return std::sqrt((px - qx) * (px - qx) + (py - qy) * (py - qy));
}

// A quadratic curve's control point in the line's own axes, measured from its start. The curve
// itself bulges by half of across.
struct Bend {
    double along;
    double across;
};
struct Seen {
    double along;
    double across;
    double radius;
};

inline std::optional<Bend> firstClear(std::vector<Bend> candidates, const std::vector<Seen>& seen, double room,
                                      double L) {
    std::vector<Bend> kept;
    for (const auto& c : candidates) {
        // Drops bends that bulge by more than 0.3 of the line's length: on a line of 400 the curve
        // may leave it by 120 at most.
        if (!(std::abs(c.across) / 2 > 0.3 * L)) kept.push_back(c);
    }
    // Smallest bulge first. The sort has to be stable, because mirrored bends tie and the one
    // listed first must win.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Bend& a, const Bend& b) { return std::abs(a.across) / 2 < std::abs(b.across) / 2; });
    for (const auto& c : kept) {
        bool blocked = false;
        for (int k = 0; k < 24 && !blocked; ++k) {
            double t0 = k / 24.0, t1 = (k + 1) / 24.0;
            // The curve starts at (0, 0) and ends at (L, 0), so the start adds nothing and the end
            // adds to the along part only.
            double a0 = 2 * (1 - t0) * t0 * c.along + t0 * t0 * L, c0 = 2 * (1 - t0) * t0 * c.across;
            double a1 = 2 * (1 - t1) * t1 * c.along + t1 * t1 * L, c1 = 2 * (1 - t1) * t1 * c.across;
            for (const auto& o : seen) {
                double reach = o.radius + room;
                double lo = std::min(0.0, c.across / 2) - reach, hi = std::max(0.0, c.across / 2) + reach;
                // The curve stays between 0 and half of across, so discs outside that range plus
                // their reach can't block. This and the next line save work without changing the
                // answer.
                if (o.across < lo || o.across > hi) continue;
                if (o.along < std::min(a0, a1) - reach || o.along > std::max(a0, a1) + reach) continue;
                if (chordDistance(o.along, o.across, a0, c0, a1, c1) < reach) {
                    blocked = true;
                    break;
                }
            }
        }
        if (!blocked) return c;
    }
    return std::nullopt;
}

inline std::optional<PointD> control(PointD A, PointD B, const std::vector<ArtistGraphDisc>& discs) {
    double dx = B.x - A.x, dy = B.y - A.y;
    double L = std::sqrt(dx * dx + dy * dy);
    if (!(L > 0) || discs.empty()) return std::nullopt;
    double ux = dx / L, uy = dy / L, nx = -uy, ny = ux;
    bool blocked = false;
    std::vector<Seen> seen;
    for (const auto& d : discs) {
        // Portraits at the line's own ends are recognised by exact equality, so callers must pass
        // the very same coordinates as in the discs.
        if (d.center == A || d.center == B) continue;
        double px = d.center.x - A.x, py = d.center.y - A.y;
        double along = ux * px + uy * py, across = nx * px + ny * py, r = d.radius;
        bool inBand = -(r + 6) < along && along < L + (r + 6);
        if (inBand && std::abs(across) < r + 6) blocked = true;
    }
    if (!blocked) return std::nullopt;
    for (const auto& d : discs) {
        if (d.center == A || d.center == B) continue;
        double px = d.center.x - A.x, py = d.center.y - A.y;
        double along = ux * px + uy * py, across = nx * px + ny * py, r = d.radius;
        // Wider than the test above by 0.3 L, the largest bulge allowed, so discs that the
        // straight line misses but a bend could hit are kept.
        if (-(r + 6) < along && along < L + (r + 6) && std::abs(across) < r + 6 + 0.3 * L) {
            seen.push_back({along, across, r});
        }
    }
    auto toView = [&](Bend b) {
        return PointD{A.x + b.along * ux + b.across * nx, A.y + b.along * uy + b.across * ny};
    };
    for (double room : {6.0, 3.0, 1.0}) {
        std::vector<Seen> close;
        for (const auto& o : seen) {
            if (std::hypot(o.along - std::clamp(o.along, 0.0, L), o.across) < o.radius + room) close.push_back(o);
        }
        // The first test uses a box, this one the true distance. A disc of radius 10 at along −12,
        // across 12 is inside the box limit of 16 but about 17 from the end, so the line stays
        // straight. With less room it also means that the straight line is now clear enough.
        if (close.empty()) return std::nullopt;
        std::vector<Bend> candidates;
        for (const auto& o : close) {
            double s = o.along / L, p = std::clamp(s, 0.2, 0.8), q = std::clamp(s, 0.0, 1.0);
            // Finds the t at which the curve is level with the disc, by solving (1 − 2p)t² + 2pt =
            // q. Near p = 0.5 the square term vanishes and the formula would divide by almost
            // zero, so the linear solution is used.
            double t =
                std::abs(1 - 2 * p) < 0.001 ? q / (2 * p) : (std::sqrt(p * p + (1 - 2 * p) * q) - p) / (1 - 2 * p);
            double weight = 2 * t * (1 - t);
            // Next to the line's ends the control hardly moves the curve, and dividing by the
            // weight would give enormous bends.
            if (!(weight > 0.05)) continue;
            for (double side : {1.0, -1.0}) {
                for (double w : {1.0, 1.35, 1.8, 2.4}) {
                    candidates.push_back({p * L, w * (o.across + side * (o.radius + room + 1)) / weight});
                }
            }
        }
        if (auto b = firstClear(candidates, seen, room, L)) return toView(*b);
    }
    std::vector<Bend> fan;
    for (double h : {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8}) {
        for (int j = 1; j <= 14; ++j) {
            // The last step puts the control at 0.6 L, a bulge of 0.3 L, which is the limit in
            // firstClear.
            fan.push_back({h * L, j * 0.6 * L / 14});
            fan.push_back({h * L, -j * 0.6 * L / 14});
        }
    }
    if (auto b = firstClear(fan, seen, 3, L)) return toView(*b);
    if (auto b = firstClear(fan, seen, 1, L)) return toView(*b);
    return std::nullopt;
}

// Label placement testing every disc for every frame.
inline ArtistGraphPlacedLabels placements(const std::vector<ArtistGraphLabelCandidate>& candidates,
                                          const std::vector<RectD>& obstacles, const std::optional<RectD>& bounds) {
    std::vector<ArtistGraphDisc> discs;
    std::unordered_map<std::string, std::size_t> discIndex;
    for (const auto& c : candidates) {
        // An artist may have both a name and a relation candidate but gets one disc, taken from
        // whichever is listed first.
        if (discIndex.emplace(c.id.artistID, discs.size()).second) discs.push_back({c.center, c.diameter / 2});
    }
    std::vector<ArtistGraphLabelCandidate> order = candidates;
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.id.role != b.id.role) return a.id.role == ArtistGraphLabelContent::Role::name;
        if (a.isRequired != b.isRequired) return a.isRequired;
        if (a.priority != b.priority) return a.priority > b.priority;
        return a.id.artistID < b.id.artistID;
    });
    ArtistGraphPlacedLabels result;
    std::vector<RectD> placed;
    for (const auto& c : order) {
        if (c.placements.empty()) continue;
        auto own = discIndex.at(c.id.artistID);
        bool done = false;
        for (auto placement : c.placements) {
            RectD f = ArtistGraphLabels::frame(c, placement);
            if (bounds && !bounds->containsRect(f)) continue;
            RectD grown = f.insetBy(-3, -3);
            bool hit =
                std::any_of(obstacles.begin(), obstacles.end(), [&](const RectD& o) { return o.intersects(grown); }) ||
                std::any_of(placed.begin(), placed.end(), [&](const RectD& o) { return o.intersects(grown); });
            for (std::size_t i = 0; i < discs.size() && !hit; ++i) {
                if (i == own) continue;
                // Nearest point of the frame to the disc's centre. The frame is not grown here, so
                // the gap of 3 applies to labels and obstacles but not to portraits.
                double nx = std::clamp(discs[i].center.x, f.minX(), f.maxX());
                double ny = std::clamp(discs[i].center.y, f.minY(), f.maxY());
                double ddx = discs[i].center.x - nx, ddy = discs[i].center.y - ny;
                if (discs[i].radius > std::sqrt(ddx * ddx + ddy * ddy)) hit = true;
            }
            if (hit) continue;
            result[c.id] = {placement, f};
            placed.push_back(f);
            done = true;
            break;
        }
        // A required label that found no free place takes its first placement untested, even out
        // of bounds, and is still recorded so that later labels avoid it.
        if (!done && c.isRequired) {
            RectD f = ArtistGraphLabels::frame(c, c.placements.front());
            result[c.id] = {c.placements.front(), f};
            placed.push_back(f);
        }
    }
    return result;
}

}  // namespace ovra::reference
