/*
 * Finds a control point that bends a line around the discs in its way, and finds the line nearest
 * to a point. Routing works in the line's own frame, with the start at (0, 0), "along" measured
 * towards the end and "across" to its side. ArtistGraphLineRouter::control gathers nearby discs
 * into seen_, proposes bends, lets firstClear choose the flattest that clears seen_, and turns
 * that bend back into map coordinates. The scratch vectors are mutable and refilled by each
 * routing, so one router must not serve two threads at once.
 */
#include "arthistory/graph/model/ArtistGraphLineRouting.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

namespace {

constexpr double kRooms[] = {6, 3, 1};
constexpr double kWidenings[] = {1, 1.35, 1.8, 2.4};
constexpr double kSearchShares[] = {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
constexpr int kChords = 24;

double chordDistance(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double len2 = dx * dx + dy * dy;
    if (len2 == 0) {
        double ex = px - ax, ey = py - ay;
        return std::sqrt(ex * ex + ey * ey);
    }
    double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0);
    double qx = ax + t * dx, qy = ay + t * dy;
    double ex = px - qx, ey = py - qy;
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

PointD ArtistGraphCurve::point(double t) const {
    double a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, c = t * t;
    return {a * start.x + b * control.x + c * end.x, a * start.y + b * control.y + c * end.y};
}

// Measures to each of the 24 chords in turn and keeps the smallest value; the first chord seeds
// it, so the initial 0 never wins.
double ArtistGraphCurve::distance(PointD p) const {
    double best = 0;
    PointD previous = point(0);
    for (int k = 1; k <= kChords; ++k) {
        PointD next = point(static_cast<double>(k) / kChords);
        double d = chordDistance(p.x, p.y, previous.x, previous.y, next.x, next.y);
        if (k == 1 || d < best) best = d;
        previous = next;
    }
    return best;
}

// grid_ points into this object's own ownGrid_, which must therefore be declared, and so
// initialised, before it.
ArtistGraphLineRouter::ArtistGraphLineRouter(std::vector<ArtistGraphDisc> discs)
    : ownGrid_(std::in_place, std::move(discs)), grid_(&*ownGrid_) {
    for (const auto& d : grid_->portraits()) maxRadius_ = std::max(maxRadius_, d.radius);
}

// Borrows the grid without copying it, so the grid must outlive the router.
ArtistGraphLineRouter::ArtistGraphLineRouter(const ArtistGraphPortraitGrid& grid) : grid_(&grid) {
    for (const auto& d : grid_->portraits()) maxRadius_ = std::max(maxRadius_, d.radius);
}

std::optional<ArtistGraphLineRouter::Bend> ArtistGraphLineRouter::firstClear(std::vector<Bend>& candidates, double room,
                                                                             double length) const {
    // Both ends have across 0, so the curve strays at most half the control's across value from
    // the straight line. That sag may not exceed 0.3 of the length: at length 100, an across of 50
    // sags 25 and stays, while 70 sags 35 and goes.
    std::erase_if(candidates, [&](const Bend& b) { return std::abs(b.across) / 2 > 0.3 * length; });
    // Flattest first, so the first clear candidate is also the least bent. The stable sort leaves
    // equal sags in the order they were pushed, which puts the positive side ahead.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Bend& a, const Bend& b) { return std::abs(a.across) / 2 < std::abs(b.across) / 2; });
    double xs[kChords + 1], ys[kChords + 1];
    // Neighbouring candidates tend to hit the same disc, so the last one that blocked is tried
    // first. This changes only the cost, since a single hit rejects the candidate whichever disc
    // gives it.
    std::size_t lastBlocker = 0;
    for (const auto& c : candidates) {
        for (int k = 0; k <= kChords; ++k) {
            double t = static_cast<double>(k) / kChords;
            double b = 2 * (1 - t) * t, q = t * t;
            xs[k] = b * c.along + q * length;
            ys[k] = b * c.across;
        }
        // The curve stays between 0 and half the control's across value, so an obstacle beyond
        // that band by more than its reach needs no chord tests.
        double lo = std::min(0.0, c.across / 2), hi = std::max(0.0, c.across / 2);
        auto blocks = [&](const Seen& o) {
            double reach = o.radius + room;
            if (o.across < lo - reach || o.across > hi + reach) return false;
            // The along coordinate of the samples only grows: once a chord
            // starts beyond the obstacle's reach, so do all that follow.
            for (int k = 0; k < kChords; ++k) {
                double a0 = xs[k], a1 = xs[k + 1];
                if (std::min(a0, a1) - reach > o.along) break;
                if (std::max(a0, a1) + reach < o.along) continue;
                if (chordDistance(o.along, o.across, a0, ys[k], a1, ys[k + 1]) < reach) return true;
            }
            return false;
        };
        bool blocked = false;
        if (lastBlocker < seen_.size() && blocks(seen_[lastBlocker])) {
            blocked = true;
        } else {
            for (std::size_t i = 0; i < seen_.size(); ++i) {
                if (i != lastBlocker && blocks(seen_[i])) {
                    blocked = true;
                    lastBlocker = i;
                    break;
                }
            }
        }
        if (!blocked) return c;
    }
    return std::nullopt;
}

std::optional<PointD> ArtistGraphLineRouter::control(PointD a, PointD b) const {
    double dx = b.x - a.x, dy = b.y - a.y;
    double length = std::sqrt(dx * dx + dy * dy);
    const auto& discs = grid_->portraits();
    if (!(length > 0) || discs.empty()) return std::nullopt;
    double ux = dx / length, uy = dy / length;
    double nx = -uy, ny = ux;

    // The box must take in every centre the tests below could accept: up to r + 6 past the line's
    // ends, and r + 6 + 0.3 * length to its side. On a slanted line the two r + 6 parts add up to
    // at most 1.42 times along one axis, which the factor 1.5 covers.
    double reach = 1.5 * (maxRadius_ + 6) + 0.3 * length + 1;
    RectD box{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::abs(dx) + 2 * reach,
              std::abs(dy) + 2 * reach};
    grid_->discsNear(box, near_);

    seen_.clear();
    bool blocked = false;
    for (auto i : near_) {
        const auto& d = discs[i];
        // A disc centred exactly on an end belongs to the line itself. The comparison is exact, so
        // callers must pass the disc centres unchanged.
        if (d.center == a || d.center == b) continue;
        double px = d.center.x - a.x, py = d.center.y - a.y;
        double along = ux * px + uy * py;
        double across = nx * px + ny * py;
        double r = d.radius;
        if (!(-(r + 6) < along && along < length + (r + 6))) continue;
        if (std::abs(across) < r + 6) blocked = true;
        // Wider than the blocking test by the largest sag allowed, because a bend may run into
        // discs that the straight line misses.
        if (std::abs(across) < r + 6 + 0.3 * length) seen_.push_back({along, across, r});
    }
    if (!blocked) return std::nullopt;

    auto toView = [&](const Bend& bend) {
        return PointD{a.x + bend.along * ux + bend.across * nx, a.y + bend.along * uy + bend.across * ny};
    };

    // Each round accepts less clearance. If no disc is closer than the smaller room, the straight
    // line is good enough: a disc of radius 20 at across 25 is too close for room 6 (26) but not
    // for room 3 (23).
    for (double room : kRooms) {
        close_.clear();
        for (const auto& o : seen_) {
            double off = o.along - std::clamp(o.along, 0.0, length);
            if (std::hypot(off, o.across) < o.radius + room) close_.push_back(o);
        }
        if (close_.empty()) return std::nullopt;
        candidates_.clear();
        for (const auto& o : close_) {
            double s = o.along / length;
            double p = std::clamp(s, 0.2, 0.8), q = std::clamp(s, 0.0, 1.0);
            // Solves 2t(1 - t)p + t² = q for the t at which the curve is level with the disc. Near
            // p = 0.5 the quadratic term vanishes and the division would break down, hence the
            // linear form. For p = q = 0.2 the result is t = 1/3 and the weight 4/9.
            double t =
                std::abs(1 - 2 * p) < 0.001 ? q / (2 * p) : (std::sqrt(p * p + (1 - 2 * p) * q) - p) / (1 - 2 * p);
            double weight = 2 * t * (1 - t);
            // Near the ends the control point hardly moves the curve, and dividing by such a small
            // weight would throw it far away.
            if (!(weight > 0.05)) continue;
            for (double side : {1.0, -1.0}) {
                for (double w : kWidenings) {
                    // Dividing by the weight makes the curve itself, not its control point, pass
                    // the disc at the wanted gap. With across 5, radius 20, room 6 and weight 0.5
                    // the two sides give 64 and -44 before widening.
                    candidates_.push_back({p * length, w * (o.across + side * (o.radius + room + 1)) / weight});
                }
            }
        }
        if (auto bend = firstClear(candidates_, room, length)) return toView(*bend);
    }
    // When no bend fitted to a single disc works, a fixed pattern of control points is tried, up
    // to 0.6 of the length to either side, which is the sag limit. At length 140 they lie 6 apart.
    for (double room : {3.0, 1.0}) {
        candidates_.clear();
        for (double h : kSearchShares) {
            for (int j = 1; j <= 14; ++j) {
                candidates_.push_back({h * length, j * 0.6 * length / 14});
                candidates_.push_back({h * length, -j * 0.6 * length / 14});
            }
        }
        if (auto bend = firstClear(candidates_, room, length)) return toView(*bend);
    }
    // A blocked line with no clear bend gives the same answer as an open one, so the caller draws
    // it straight.
    return std::nullopt;
}

namespace ArtistGraphLineRouting {

std::optional<PointD> control(PointD from, PointD to, const std::vector<ArtistGraphDisc>& around) {
    return ArtistGraphLineRouter(around).control(from, to);
}

}  // namespace ArtistGraphLineRouting

namespace ArtistGraphHitTesting {

double distanceToSegment(PointD p, PointD a, PointD b) { return chordDistance(p.x, p.y, a.x, a.y, b.x, b.y); }

std::optional<ArtistRelationGraph::Pair> line(PointD at, const std::vector<ArtistGraphLineSegment>& among,
                                              double tolerance) {
    const ArtistGraphLineSegment* best = nullptr;
    double bestDistance = 0;
    for (const auto& s : among) {
        double d = s.control ? ArtistGraphCurve{s.start, *s.control, s.end}.distance(at)
                             : distanceToSegment(at, s.start, s.end);
        // The tolerance is inclusive, and on equal distances the earlier segment wins.
        if (d <= tolerance && (!best || d < bestDistance)) {
            best = &s;
            bestDistance = d;
        }
    }
    if (!best) return std::nullopt;
    return best->pair;
}

}  // namespace ArtistGraphHitTesting

}  // namespace ovra
