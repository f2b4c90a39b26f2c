#include "arthistory/graph/ArtistGraphLineRaster.hpp"

#include <QPaintEngine>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ovra {

namespace {

// A curve is followed by chords that stray at most this far from it, in
// device pixels.
constexpr double kFlatness = 0.1;
constexpr int kMaxChords = 512;
// More dashes than this near one image would be a stroke far out of scale.
constexpr double kMaxDashes = 1 << 20;

// Each of the four bytes of `x` times `a` / 255, rounded.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
}

// Source-over of `color` (premultiplied) at cover `cover` of 255.
inline void blendPixel(std::uint32_t& dst, std::uint32_t color, std::uint32_t cover) {
    const std::uint32_t src = cover >= 255 ? color : byteMul(color, cover);
    dst = src + byteMul(dst, 255 - (src >> 24));
}

// ceil(v) and floor(v) kept within [lo, hi], so that a far or undefined
// coordinate gives an empty range instead of an overflowing conversion.
inline int ceilWithin(double v, int lo, int hi) {
    if (!(v < hi)) return hi;
    return v <= lo ? lo : static_cast<int>(std::ceil(v));
}
inline int floorWithin(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    return v >= hi ? hi : static_cast<int>(std::floor(v));
}

inline bool finite(PointD p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Cover in [0, 1] as a byte, rounded.
inline std::uint32_t cover8(double cover) { return static_cast<std::uint32_t>(cover * 255 + 0.5); }

inline double coverAt(double distance, double halfWidth) {
    const double d = std::abs(distance);
    return std::max(0.0, std::min(d + 0.5, halfWidth) - std::max(d - 0.5, -halfWidth));
}

// Calls `visit(column, row, cover)` for every pixel of the image a piece
// of half-width `r` covers.
template <class Visit>
void coverPiece(double x0, double y0, double x1, double y1, double r, int width, int height, Visit visit) {
    const double reach = r + 0.5;  // beyond it a pixel's box is not touched
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    const double inverse = length2 > 0 ? 1 / length2 : 0;
    const int rowFirst = ceilWithin(std::min(y0, y1) - reach - 0.5, 0, height);
    const int rowLast = floorWithin(std::max(y0, y1) + reach - 0.5, -1, height - 1);
    for (int row = rowFirst; row <= rowLast; ++row) {
        const double yc = row + 0.5;
        // The part of the piece within reach of this row, widened by the
        // reach: every covered pixel of the row lies under it.
        double t0 = 0, t1 = 1;
        if (dy != 0) {
            const double ta = (yc - reach - y0) / dy, tb = (yc + reach - y0) / dy;
            t0 = std::max(0.0, std::min(ta, tb));
            t1 = std::min(1.0, std::max(ta, tb));
            if (t0 > t1) continue;
        } else if (std::abs(yc - y0) >= reach) {
            continue;
        }
        const double xa = x0 + t0 * dx, xb = x0 + t1 * dx;
        const int first = ceilWithin(std::min(xa, xb) - reach - 0.5, 0, width);
        const int last = floorWithin(std::max(xa, xb) + reach - 0.5, -1, width - 1);
        const double ey = yc - y0;
        for (int column = first; column <= last; ++column) {
            const double ex = column + 0.5 - x0;
            const double t = std::clamp((ex * dx + ey * dy) * inverse, 0.0, 1.0);
            const double qx = ex - t * dx, qy = ey - t * dy;
            const double cover = coverAt(std::sqrt(qx * qx + qy * qy), r);
            if (cover > 0) visit(column, row, cover);
        }
    }
}

}  // namespace

namespace ArtistGraphLineCover {

double at(double distance, double halfWidth) { return coverAt(distance, halfWidth); }

}  // namespace ArtistGraphLineCover

std::optional<ArtistGraphLineRaster> ArtistGraphLineRaster::of(QPainter& painter) {
    auto* engine = painter.paintEngine();
    auto* device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image)
        return std::nullopt;
    auto& image = *static_cast<QImage*>(device);
    if (image.format() != QImage::Format_ARGB32_Premultiplied || !image.isDetached()) return std::nullopt;
    if (painter.hasClipping() || painter.compositionMode() != QPainter::CompositionMode_SourceOver) return std::nullopt;
    const QTransform m = painter.deviceTransform();
    if (m.type() > QTransform::TxScale || m.m11() != m.m22() || !(m.m11() > 0)) return std::nullopt;
    return ArtistGraphLineRaster(image, m.m11(), m.dx(), m.dy(), painter.opacity());
}

ArtistGraphLineRaster::ArtistGraphLineRaster(QImage& image, double scale, double dx, double dy, double opacity)
    : bits_(reinterpret_cast<std::uint32_t*>(image.bits())),
      stride_(image.bytesPerLine() / 4),
      width_(image.width()),
      height_(image.height()),
      scale_(scale),
      dx_(dx),
      dy_(dy),
      opacity_(opacity) {}

std::uint32_t ArtistGraphLineRaster::premultiplied(const QColor& color) const {
    QColor c = color;
    c.setAlphaF(static_cast<float>(std::clamp(color.alphaF() * opacity_, 0.0, 1.0)));
    return qPremultiply(c.rgba());
}

void ArtistGraphLineRaster::blendOne(const Piece& p, double r, std::uint32_t color) {
    coverPiece(p.x0, p.y0, p.x1, p.y1, r, width_, height_, [&](int column, int row, double cover) {
        blendPixel(bits_[row * stride_ + column], color, cover8(cover));
    });
}

void ArtistGraphLineRaster::blendMerged(const std::vector<Piece>& pieces, double r, std::uint32_t color) {
    // Each thread keeps one cover plane the size of the largest image it
    // drew, cleared again as it is blended.
    thread_local std::vector<std::uint8_t> plane;
    thread_local std::vector<std::pair<int, int>> spans;
    const auto size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (plane.size() < size) plane.assign(size, 0);
    spans.assign(static_cast<std::size_t>(height_), {INT_MAX, -1});
    int rowFirst = INT_MAX, rowLast = -1;
    for (const auto& p : pieces) {
        coverPiece(p.x0, p.y0, p.x1, p.y1, r, width_, height_, [&](int column, int row, double cover) {
            auto& cell = plane[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(column)];
            cell = static_cast<std::uint8_t>(std::max<std::uint32_t>(cell, cover8(cover)));
            auto& span = spans[static_cast<std::size_t>(row)];
            span.first = std::min(span.first, column);
            span.second = std::max(span.second, column);
            rowFirst = std::min(rowFirst, row);
            rowLast = std::max(rowLast, row);
        });
    }
    for (int row = rowFirst; row <= rowLast; ++row) {
        const auto [first, last] = spans[static_cast<std::size_t>(row)];
        auto* cells = plane.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
        auto* line = bits_ + row * stride_;
        for (int column = first; column <= last; ++column) {
            if (cells[column]) blendPixel(line[column], color, cells[column]);
            cells[column] = 0;
        }
    }
}

std::optional<std::pair<double, double>> ArtistGraphLineRaster::nearImage(PointD a, PointD b, double reach) const {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
    // The image, grown by `reach` pixels, in points.
    const double margin = reach / scale_;
    const RectD near{-dx_ / scale_ - margin, -dy_ / scale_ - margin, width_ / scale_ + 2 * margin,
                     height_ / scale_ + 2 * margin};
    const auto range = segmentRangeInside(a, b, near);
    if (!range) return std::nullopt;
    return std::pair{range->first * length, range->second * length};
}

void ArtistGraphLineRaster::dash(const std::vector<PointD>& points, Dashes dashes, double reach,
                                 std::vector<Piece>& out) const {
    // Lengths are taken in points from the stroke's start, so every tile of
    // a stroke finds the same dashes; only those near the image are made.
    const double period = dashes.on + dashes.off;
    double along = 0;  // of the pattern, at the start of the chord
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const PointD a = points[k], b = points[k + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (const auto near = nearImage(a, b, reach)) {
            const double first = along + near->first, last = along + near->second;
            // Counted in whole periods: far along a long stroke, adding a
            // period may not move a double at all.
            const double n0 = std::floor(first / period), n1 = std::floor(last / period);
            if (!(n1 - n0 < kMaxDashes)) continue;
            const auto count = static_cast<long>(n1 - n0);
            for (long i = 0; i <= count; ++i) {
                const double start = n0 * period + static_cast<double>(i) * period;
                const double from = std::max(start, along), to = std::min(start + dashes.on, along + length);
                if (!(to > from)) continue;
                const double f = (from - along) / length, t = (to - along) / length;
                const PointD p = device({a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)});
                const PointD q = device({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
                out.push_back({p.x, p.y, q.x, q.y});
            }
        }
        along += length;
    }
}

void ArtistGraphLineRaster::line(PointD a, PointD b, double width, const QColor& color, std::optional<Dashes> dashes) {
    if (!finite(a) || !finite(b) || !(width > 0) || !std::isfinite(width)) return;
    const double r = width * scale_ / 2;
    const std::uint32_t rgba = premultiplied(color);
    if (!dashes || !(dashes->on > 0)) {
        const PointD p = device(a), q = device(b);
        blendOne({p.x, p.y, q.x, q.y}, r, rgba);
        return;
    }
    thread_local std::vector<Piece> pieces;
    pieces.clear();
    dash({a, b}, *dashes, r + 1, pieces);
    // Dashes further apart than their reach never touch one pixel twice.
    if (dashes->off * scale_ > 2 * (r + 0.5)) {
        for (const auto& piece : pieces) blendOne(piece, r, rgba);
    } else {
        blendMerged(pieces, r, rgba);
    }
}

void ArtistGraphLineRaster::curve(PointD a, PointD c, PointD b, double width, const QColor& color,
                                  std::optional<Dashes> dashes) {
    if (!finite(a) || !finite(b) || !finite(c) || !(width > 0) || !std::isfinite(width)) return;
    const double r = width * scale_ / 2;
    // Chords enough to stay within the flatness: a quadratic strays from a
    // chord over 1/n of it by at most |a − 2c + b| / (4 n²). Worked out in
    // points, so every tile of a curve takes the same chords.
    const double bend = std::hypot(a.x - 2 * c.x + b.x, a.y - 2 * c.y + b.y) * scale_;
    const int chords = ceilWithin(std::sqrt(bend / (4 * kFlatness)), 1, kMaxChords);
    thread_local std::vector<PointD> points;
    points.clear();
    for (int k = 0; k <= chords; ++k) {
        const double t = static_cast<double>(k) / chords, s = 1 - t;
        points.push_back({s * s * a.x + 2 * s * t * c.x + t * t * b.x, s * s * a.y + 2 * s * t * c.y + t * t * b.y});
    }
    thread_local std::vector<Piece> pieces;
    pieces.clear();
    if (dashes && dashes->on > 0) {
        dash(points, *dashes, r + 1, pieces);
    } else {
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            const PointD p = device(points[k]), q = device(points[k + 1]);
            pieces.push_back({p.x, p.y, q.x, q.y});
        }
    }
    // Chords away from the image are left out.
    const double reach = r + 1;
    std::erase_if(pieces, [&](const Piece& p) {
        return std::max(p.x0, p.x1) + reach < 0 || std::min(p.x0, p.x1) - reach > width_ ||
               std::max(p.y0, p.y1) + reach < 0 || std::min(p.y0, p.y1) - reach > height_;
    });
    if (!pieces.empty()) blendMerged(pieces, r, premultiplied(color));
}

void ArtistGraphLineRaster::disc(PointD center, double radius, const QColor& color) {
    if (!finite(center) || !(radius > 0) || !std::isfinite(radius)) return;
    const PointD c = device(center);
    const double r = radius * scale_;
    const double outer = r + 0.5, inner = r - 0.5;  // beyond: nothing; within: all
    const std::uint32_t rgba = premultiplied(color);
    const bool opaque = (rgba >> 24) == 255;
    const int rowFirst = ceilWithin(c.y - outer - 0.5, 0, height_);
    const int rowLast = floorWithin(c.y + outer - 0.5, -1, height_ - 1);
    for (int row = rowFirst; row <= rowLast; ++row) {
        const double ey = row + 0.5 - c.y;
        const double across = std::sqrt(std::max(0.0, outer * outer - ey * ey));
        const int first = ceilWithin(c.x - across - 0.5, 0, width_);
        const int last = floorWithin(c.x + across - 0.5, -1, width_ - 1);
        // The pixels whose centres lie within `inner` are wholly covered.
        int fullFirst = last + 1, fullLast = last;
        if (inner > std::abs(ey)) {
            const double full = std::sqrt(inner * inner - ey * ey);
            fullFirst = std::max(first, ceilWithin(c.x - full - 0.5, 0, width_));
            fullLast = std::min(last, floorWithin(c.x + full - 0.5, -1, width_ - 1));
            if (fullFirst > fullLast) fullFirst = last + 1, fullLast = last;
        }
        auto* line = bits_ + row * stride_;
        auto edge = [&](int from, int to) {
            for (int column = from; column <= to; ++column) {
                const double ex = column + 0.5 - c.x;
                const double cover = coverAt(std::sqrt(ex * ex + ey * ey), r);
                if (cover > 0) blendPixel(line[column], rgba, cover8(cover));
            }
        };
        edge(first, std::min(last, fullFirst - 1));
        if (opaque) {
            std::fill(line + fullFirst, line + fullLast + 1, rgba);
        } else {
            for (int column = fullFirst; column <= fullLast; ++column) blendPixel(line[column], rgba, 255);
        }
        edge(std::max(first, fullLast + 1), last);
    }
}

void ArtistGraphLineRaster::ring(PointD center, double radius, double width, const QColor& color) {
    if (!finite(center) || !(radius > 0) || !std::isfinite(radius) || !(width > 0) || !std::isfinite(width)) return;
    const PointD c = device(center);
    const double middle = radius * scale_, half = width * scale_ / 2;
    const double outer = middle + half + 0.5, inner = middle - half - 0.5;
    const std::uint32_t rgba = premultiplied(color);
    const int rowFirst = ceilWithin(c.y - outer - 0.5, 0, height_);
    const int rowLast = floorWithin(c.y + outer - 0.5, -1, height_ - 1);
    for (int row = rowFirst; row <= rowLast; ++row) {
        const double ey = row + 0.5 - c.y;
        const double across = std::sqrt(std::max(0.0, outer * outer - ey * ey));
        // Inside the ring's hole nothing is covered.
        const double hole = inner > std::abs(ey) ? std::sqrt(inner * inner - ey * ey) : -1;
        auto* line = bits_ + row * stride_;
        auto visit = [&](int first, int last) {
            for (int column = first; column <= last; ++column) {
                const double ex = column + 0.5 - c.x;
                const double cover = coverAt(std::sqrt(ex * ex + ey * ey) - middle, half);
                if (cover > 0) blendPixel(line[column], rgba, cover8(cover));
            }
        };
        const int first = ceilWithin(c.x - across - 0.5, 0, width_);
        const int last = floorWithin(c.x + across - 0.5, -1, width_ - 1);
        if (hole > 0) {
            // A pixel of margin on each side of the hole; each pixel once.
            const int leftEnd = std::min(last, floorWithin(c.x - hole - 0.5, -2, width_) + 1);
            const int rightStart = std::max(leftEnd + 1, ceilWithin(c.x + hole - 0.5, -1, width_ + 1) - 1);
            visit(first, leftEnd);
            visit(rightStart, last);
        } else {
            visit(first, last);
        }
    }
}

}  // namespace ovra
