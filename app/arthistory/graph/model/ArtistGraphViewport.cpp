/*
 * Converts between layout units and view points, and derives moved or zoomed copies of that
 * mapping; the object itself stays as it was. The scale is a fit for the area inside the insets
 * times the zoom, and center is the layout point shown in the middle of that area. panned() shifts
 * the centre and zoomed() solves for it, and both finish in normalised(), which clamps zoom and
 * centre. stepped(), framing() and revealing() only work out a zoom or a shift and hand it to
 * those two.
 */
#include "arthistory/graph/model/ArtistGraphViewport.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace ovra {

namespace {

double clampZoom(double zoom) {
    // Written as a negated comparison so that NaN takes this branch too. 0.5 gives 1, and 7 gives
    // 4 below.
    if (!(zoom >= 1)) return 1;  // also NaN
    return std::min(zoom, 4.0);
}

}  // namespace

const std::vector<double>& ArtistGraphViewport::zoomStops() {
    static const std::vector<double> stops{1, 1.5, 2, 3, 4};
    return stops;
}

double ArtistGraphViewport::fitPointsPerStep(SizeD size, const Bounds& bounds, const Insets& insets) {
    double w = size.width - insets.leading - insets.trailing;
    double h = size.height - insets.top - insets.bottom;
    double ex = bounds.maxX - bounds.minX;
    double ey = bounds.maxY - bounds.minY;
    // The tighter axis decides: 600 by 400 free points for bounds of 10 by 5 give min(60, 80) =
    // 60. Bounds without extent on either axis would divide by zero, so they use half the shorter
    // side instead.
    double fit = (ex > 0 && ey > 0) ? std::min(w / ex, h / ey) : std::min(w, h) / 2;
    // The floor also catches a negative or NaN fit, as when the insets exceed the size, so callers
    // can divide by the result.
    if (!(fit >= 12)) return 12;
    return fit;
}

double ArtistGraphViewport::pointsPerStep() const { return fitPointsPerStep(size, bounds, insets) * zoom; }

PointD ArtistGraphViewport::viewPosition(Point p) const {
    double s = pointsPerStep();
    double w = size.width - insets.leading - insets.trailing;
    double h = size.height - insets.top - insets.bottom;
    return {insets.leading + w / 2 + (p.x - center.x) * s, insets.top + h / 2 + (p.y - center.y) * s};
}

// The inverse of viewPosition(), term by term. Change both together: stepped() reads a point here
// and expects zoomed() to put it back under the same view position.
ArtistGraphViewport::Point ArtistGraphViewport::layoutPoint(PointD q) const {
    double s = pointsPerStep();
    double w = size.width - insets.leading - insets.trailing;
    double h = size.height - insets.top - insets.bottom;
    return {center.x + (q.x - (insets.leading + w / 2)) / s, center.y + (q.y - (insets.top + h / 2)) / s};
}

ArtistGraphViewport ArtistGraphViewport::normalised() const {
    ArtistGraphViewport r = *this;
    r.zoom = clampZoom(zoom);
    double s = fitPointsPerStep(size, bounds, insets) * r.zoom;
    double w = size.width - insets.leading - insets.trailing;
    double h = size.height - insets.top - insets.bottom;
    // Half of the visible extent in layout units. With bounds 0 to 10, 600 free points and a scale
    // of 100 it is 3, so the centre may run from 3 to 7 and no empty space shows beyond the edges.
    double hx = std::max(w, 0.0) / 2 / s;
    double hy = std::max(h, 0.0) / 2 / s;
    double mx = (bounds.minX + bounds.maxX) / 2;
    double my = (bounds.minY + bounds.maxY) / 2;
    // When the map is smaller than the free area, both limits meet at the middle and the centre is
    // pinned there. At a scale of 50 in the same example, hx is 6, and min(6, 5) and max(4, 5)
    // both give 5.
    double lowerX = std::min(bounds.minX + hx, mx);
    double lowerY = std::min(bounds.minY + hy, my);
    // The covered strip extends the upper limit only, so the far edge of the map can be moved out
    // from under the panel. 200 covered points at a scale of 100 add 2.
    double upperX = std::max(bounds.maxX - hx, mx) + std::max(trailingOcclusion, 0.0) / s;
    double upperY = std::max(bounds.maxY - hy, my) + std::max(bottomOcclusion, 0.0) / s;
    r.center.x = std::min(upperX, std::max(lowerX, center.x));
    r.center.y = std::min(upperY, std::max(lowerY, center.y));
    r.trailingOcclusion = std::max(trailingOcclusion, 0.0);
    r.bottomOcclusion = std::max(bottomOcclusion, 0.0);
    return r;
}

// Keeps the zoom; only the centre and the two occlusions are reset.
ArtistGraphViewport ArtistGraphViewport::atRest() const {
    ArtistGraphViewport r = *this;
    r.center = {(bounds.minX + bounds.maxX) / 2, (bounds.minY + bounds.maxY) / 2};
    r.trailingOcclusion = 0;
    r.bottomOcclusion = 0;
    r = r.normalised();
    return r;
}

RectD ArtistGraphViewport::mapRect() const {
    PointD p0 = viewPosition({bounds.minX, bounds.minY});
    PointD p1 = viewPosition({bounds.maxX, bounds.maxY});
    // Widening by the insets makes the rectangle span the whole view along the tighter axis when
    // the map is at rest, at zoom 1 and above the minimum scale.
    return {p0.x - insets.leading, p0.y - insets.top, (p1.x - p0.x) + insets.leading + insets.trailing,
            (p1.y - p0.y) + insets.top + insets.bottom};
}

SizeD ArtistGraphViewport::offsetFromRest() const {
    double s = pointsPerStep();
    return {((bounds.minX + bounds.maxX) / 2 - center.x) * s, ((bounds.minY + bounds.maxY) / 2 - center.y) * s};
}

ArtistGraphViewport ArtistGraphViewport::resized(SizeD newSize) const {
    ArtistGraphViewport r = *this;
    r.size = newSize;
    return r.normalised();
}

ArtistGraphViewport ArtistGraphViewport::panned(SizeD t) const {
    ArtistGraphViewport r = *this;
    double s = pointsPerStep();
    // Dragging the map to the right brings what lies further left into the middle, hence the
    // minus.
    r.center.x -= t.width / s;
    r.center.y -= t.height / s;
    return r.normalised();
}

ArtistGraphViewport ArtistGraphViewport::stepped(ZoomShortcutDirection direction) const {
    std::optional<double> target;
    // The stops ascend, so zooming in takes the first one above and zooming out keeps the last one
    // below. From 1.7 they are 2 and 1.5. The 0.005 tolerance stops a zoom that is almost on a
    // stop from stepping to that same stop.
    for (double stop : zoomStops()) {
        if (direction == ZoomShortcutDirection::zoomIn) {
            if (stop > zoom + 0.005) {
                target = stop;
                break;
            }
        } else if (stop < zoom - 0.005) {
            target = stop;
        }
    }
    if (!target) return *this;
    // The middle of the uncovered part of the view stays fixed while the zoom changes.
    PointD q{(size.width - trailingOcclusion) / 2, (size.height - bottomOcclusion) / 2};
    return zoomed(*target, layoutPoint(q), q);
}

ArtistGraphViewport ArtistGraphViewport::withTrailingOcclusion(double occlusion) const {
    ArtistGraphViewport r = *this;
    r.trailingOcclusion = occlusion;
    // A smaller occlusion lowers the upper limit of the centre, so normalising can slide the map
    // back when the panel closes.
    return r.normalised();
}

ArtistGraphViewport ArtistGraphViewport::zoomed(double z, Point p, PointD q) const {
    ArtistGraphViewport r = *this;
    r.zoom = clampZoom(z);
    double s = fitPointsPerStep(size, bounds, insets) * r.zoom;
    double w = size.width - insets.leading - insets.trailing;
    double h = size.height - insets.top - insets.bottom;
    // viewPosition() solved for the centre at the new scale, so that p lands under q. Near the
    // edges normalising can still move it away from there.
    r.center = {p.x - (q.x - (insets.leading + w / 2)) / s, p.y - (q.y - (insets.top + h / 2)) / s};
    return r.normalised();
}

ArtistGraphViewport ArtistGraphViewport::revealing(const std::vector<Point>& points, double m) const {
    if (points.empty()) return *this;
    double lo[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    double hi[2] = {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const auto& p : points) {
        PointD v = viewPosition(p);
        lo[0] = std::min(lo[0], v.x);
        lo[1] = std::min(lo[1], v.y);
        hi[0] = std::max(hi[0], v.x);
        hi[1] = std::max(hi[1], v.y);
    }
    double start = m;
    double length[2] = {std::max(0.0, size.width - trailingOcclusion - 2 * m),
                        std::max(0.0, size.height - bottomOcclusion - 2 * m)};
    // Shifts are in view points. A group too long for the free span is centred in it; otherwise it
    // moves just far enough to enter. With a width of 1000, 300 covered and a margin of 20, the
    // span is 20 to 680, and a group ending at 750 shifts by -70.
    double shift[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        double end = start + length[axis];
        if (hi[axis] - lo[axis] > length[axis]) {
            shift[axis] = (start + length[axis] / 2) - (lo[axis] + hi[axis]) / 2;
        } else if (lo[axis] < start) {
            shift[axis] = start - lo[axis];
        } else if (hi[axis] > end) {
            shift[axis] = end - hi[axis];
        }
    }
    if (shift[0] == 0 && shift[1] == 0) return *this;
    return panned({shift[0], shift[1]});
}

ArtistGraphViewport ArtistGraphViewport::framing(const std::vector<Point>& points, double z, double m) const {
    if (points.empty()) return *this;
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const auto& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    double availW = std::max(1.0, size.width - trailingOcclusion - 2 * m);
    double availH = std::max(1.0, size.height - bottomOcclusion - 2 * m);
    double fit = fitPointsPerStep(size, bounds, insets);
    // z is an upper limit, lowered until the group fits. 600 free points, a fit of 50 and an
    // extent of 8 allow 600 / 400 = 1.5. The clamp to 1 comes last, so a very wide group may still
    // overflow.
    double zoomNew = z;
    if (maxX - minX > 0) zoomNew = std::min(zoomNew, availW / (fit * (maxX - minX)));
    if (maxY - minY > 0) zoomNew = std::min(zoomNew, availH / (fit * (maxY - minY)));
    zoomNew = clampZoom(zoomNew);
    Point middle{(minX + maxX) / 2, (minY + maxY) / 2};
    PointD q{(size.width - trailingOcclusion) / 2, (size.height - bottomOcclusion) / 2};
    return zoomed(zoomNew, middle, q);
}

ArtistGraphViewport ArtistGraphViewport::revealing(const ArtistGraphSelection& selection,
                                                   const ArtistRelationGraph& graph,
                                                   const ArtistRelationGraphLayout& layout, double margin) const {
    auto pointsOf = [&](const std::vector<std::string>& ids) {
        std::vector<Point> points;
        for (const auto& id : ids) {
            auto found = layout.positions().find(id);
            // Ids without a position are skipped; if none is left, the empty list leaves the
            // viewport unchanged.
            if (found != layout.positions().end()) points.push_back(found->second);
        }
        return points;
    };
    if (selection.as<ArtistGraphSelection::Walk>()) return framing(pointsOf(selection.artistIDs()), 2, margin);
    std::vector<std::string> first;
    if (const auto* a = selection.as<ArtistGraphSelection::Artist>()) {
        first.push_back(a->id);
        const auto& n = graph.neighbors(a->id);
        first.insert(first.end(), n.begin(), n.end());
    } else {
        first = selection.artistIDs();
    }
    // The wider group, an artist with its neighbours, is revealed first and the selection itself
    // second, so the selection wins when both don't fit.
    return revealing(pointsOf(first), margin).revealing(pointsOf(selection.artistIDs()), margin);
}

std::size_t hashValue(const ArtistGraphViewport& v) {
    std::size_t h = 0;
    // Mixes the same numbers that operator== compares, so equal viewports get equal hashes. The
    // result depends on their order.
    auto mix = [&h](double d) { h ^= std::hash<double>{}(d) + 0x9e3779b97f4a7c15ULL + (h << 12) + (h >> 4); };
    for (double d : {v.size.width, v.size.height, v.bounds.minX, v.bounds.minY, v.bounds.maxX, v.bounds.maxY,
                     v.insets.top, v.insets.leading, v.insets.bottom, v.insets.trailing, v.zoom, v.center.x, v.center.y,
                     v.trailingOcclusion, v.bottomOcclusion}) {
        mix(d);
    }
    return h;
}

}  // namespace ovra
