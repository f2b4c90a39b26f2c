#pragma once
// The map's lines and discs drawn straight into the pixels of a raster
// image: lines round capped, solid or dashed, straight or quadratic; filled
// discs and rings. A pixel takes the share of
// a one-pixel box across the stroke that the stroke covers at the pixel's
// centre, so a line's edges are antialiased the same way at every angle.
// The pieces of one stroke (a curve's chords, the dashes) are merged by their
// greatest cover before the stroke's colour is blended once, so nothing is
// blended twice where they meet.
//
// The general path rasterizer draws a thin round-capped stroke several times
// slower: its cost is in the many short spans of a slanted line and in the
// curves of its caps, which here are worked out row by row from the line's
// equation.

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "arthistory/graph/model/ArtistGraphGeometry.hpp"

namespace ovra {

class ArtistGraphLineRaster {
public:
    // Lengths of a dash and of the gap after it, in points, from the
    // stroke's start.
    struct Dashes {
        double on = 0;
        double off = 0;
    };

    // A raster drawing where the painter draws, or nothing when it cannot:
    // the painter must draw into a premultiplied 32-bit image with no clip,
    // by source-over, scaled evenly and moved only.
    static std::optional<ArtistGraphLineRaster> of(QPainter& painter);

    // Strokes the straight line from `a` to `b`, in the painter's
    // coordinates, `width` points wide in `color` (its alpha and the
    // painter's opacity applied).
    void line(PointD a, PointD b, double width, const QColor& color, std::optional<Dashes> dashes);
    // Strokes the quadratic curve from `a` through control point `c` to `b`.
    void curve(PointD a, PointD c, PointD b, double width, const QColor& color, std::optional<Dashes> dashes);

    // Fills the disc of `radius` points about `center`.
    void disc(PointD center, double radius, const QColor& color);
    // Strokes the circle of `radius` points about `center`, `width` wide.
    void ring(PointD center, double radius, double width, const QColor& color);

private:
    // A straight piece of a stroke in device pixels.
    struct Piece {
        double x0, y0, x1, y1;
    };
    ArtistGraphLineRaster(QImage& image, double scale, double dx, double dy, double opacity);

    std::uint32_t premultiplied(const QColor& color) const;
    // The part of the segment from `a` to `b` (points) within `reach`
    // pixels of the image, in points from `a`.
    std::optional<std::pair<double, double>> nearImage(PointD a, PointD b, double reach) const;
    // The dashes along the polyline `points` (points) that come within
    // `reach` pixels of the image, as pieces in device pixels.
    void dash(const std::vector<PointD>& points, Dashes dashes, double reach, std::vector<Piece>& out) const;
    // Blends one piece, or merges several, with half-width `r` in pixels.
    void blendOne(const Piece& piece, double r, std::uint32_t color);
    void blendMerged(const std::vector<Piece>& pieces, double r, std::uint32_t color);
    PointD device(PointD p) const { return {p.x * scale_ + dx_, p.y * scale_ + dy_}; }

    std::uint32_t* bits_;
    qsizetype stride_;  // in pixels
    int width_;
    int height_;
    double scale_;
    double dx_;
    double dy_;
    double opacity_;
};

namespace ArtistGraphLineCover {
// The share of a one-pixel box centred `distance` from a stroke's centre
// line that a stroke of half-width `halfWidth` covers.
double at(double distance, double halfWidth);
}  // namespace ArtistGraphLineCover

}  // namespace ovra
