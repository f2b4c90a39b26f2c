#pragma once
// Geometry of the map's lines: the line record, the quadratic curve of a bent
// line, the routing that bends a line around the portraits in its way, and
// the hit test that finds the line under the pointer.

#include <optional>
#include <vector>

#include "arthistory/ArtistRelationGraph.hpp"
#include "arthistory/graph/model/ArtistGraphGeometry.hpp"
#include "arthistory/graph/model/ArtistGraphLabels.hpp"

namespace ovra {

struct ArtistGraphLineSegment {
    ArtistRelationGraph::Pair pair;
    PointD start;
    PointD end;
    std::optional<PointD> control;
    bool operator==(const ArtistGraphLineSegment&) const = default;
};

struct ArtistGraphCurve {
    PointD start;
    PointD control;
    PointD end;

    PointD point(double t) const;
    // Distance to a 24-chord approximation of the curve.
    double distance(PointD p) const;
};

// Routes lines among a fixed set of portrait discs. The discs are indexed
// once, so each line looks only at the portraits near it; the answers are
// those of the plain search over every disc.
class ArtistGraphLineRouter {
public:
    explicit ArtistGraphLineRouter(std::vector<ArtistGraphDisc> discs);
    ArtistGraphLineRouter(const ArtistGraphPortraitGrid& grid);

    std::optional<PointD> control(PointD from, PointD to) const;

private:
    struct Seen {
        double along;
        double across;
        double radius;
    };
    struct Bend {
        double along;
        double across;
    };
    std::optional<Bend> firstClear(std::vector<Bend>& candidates, double room, double length) const;

    std::optional<ArtistGraphPortraitGrid> ownGrid_;
    const ArtistGraphPortraitGrid* grid_;
    double maxRadius_ = 0;
    mutable std::vector<std::size_t> near_;
    mutable std::vector<Seen> seen_;
    mutable std::vector<Seen> close_;
    mutable std::vector<Bend> candidates_;
};

namespace ArtistGraphLineRouting {
// The control point of a line that must bend around the discs, or nothing
// when it may run straight.
std::optional<PointD> control(PointD from, PointD to, const std::vector<ArtistGraphDisc>& around);
}  // namespace ArtistGraphLineRouting

namespace ArtistGraphHitTesting {
std::optional<ArtistRelationGraph::Pair> line(PointD at, const std::vector<ArtistGraphLineSegment>& among,
                                              double tolerance);
// Distance from a point to a segment; a segment of zero length gives the
// distance to its start.
double distanceToSegment(PointD p, PointD a, PointD b);
}  // namespace ArtistGraphHitTesting

}  // namespace ovra
