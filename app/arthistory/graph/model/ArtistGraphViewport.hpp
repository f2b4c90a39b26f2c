#pragma once
// The camera of the artist map: which part of the layout is shown, at which
// scale, and how much of the view the detail panel covers. Every operation
// returns a new, normalised viewport; equality compares every number exactly.

#include <vector>

#include "arthistory/graph/model/ArtistGraph.hpp"
#include "arthistory/graph/model/ArtistGraphGeometry.hpp"
#include "ui/model/WindowUtilities.hpp"

namespace ovra {

struct ArtistGraphViewport {
    using Point = ArtistRelationGraphLayout::Point;
    using Bounds = ArtistRelationGraphLayout::Bounds;

    struct Insets {
        double top = 0;
        double leading = 0;
        double bottom = 0;
        double trailing = 0;
        bool operator==(const Insets&) const = default;
    };

    SizeD size;
    Bounds bounds;
    Insets insets;
    double zoom = 1;
    Point center;
    double trailingOcclusion = 0;
    double bottomOcclusion = 0;

    static const std::vector<double>& zoomStops();
    static double fitPointsPerStep(SizeD size, const Bounds& bounds, const Insets& insets);

    double pointsPerStep() const;
    ArtistGraphViewport atRest() const;
    RectD mapRect() const;
    SizeD offsetFromRest() const;

    // View position of a layout point, and the layout point under a view position.
    PointD viewPosition(Point p) const;
    Point layoutPoint(PointD q) const;

    ArtistGraphViewport resized(SizeD newSize) const;
    ArtistGraphViewport panned(SizeD translation) const;
    ArtistGraphViewport stepped(ZoomShortcutDirection direction) const;
    ArtistGraphViewport withTrailingOcclusion(double occlusion) const;
    ArtistGraphViewport zoomed(double zoom, Point pinning, PointD at) const;
    ArtistGraphViewport revealing(const std::vector<Point>& points, double margin) const;
    ArtistGraphViewport framing(const std::vector<Point>& points, double zoom, double margin) const;
    ArtistGraphViewport revealing(const ArtistGraphSelection& selection, const ArtistRelationGraph& graph,
                                  const ArtistRelationGraphLayout& layout, double margin) const;

    ArtistGraphViewport normalised() const;

    bool operator==(const ArtistGraphViewport&) const = default;
};

std::size_t hashValue(const ArtistGraphViewport& viewport);

}  // namespace ovra
