/*
 * Draws the graph scene in layers: lines, region titles, artist discs, then name labels. A second,
 * smaller painter redraws just the emphasised lines, region and artists over them. Opacities and
 * line widths move from the previous scene's values to the present ones through one helper, while
 * layer order, ring widths and title emphasis follow the present scene at once. Lines and discs go
 * straight into the image's pixels where the painter allows it and through QPainter otherwise, so
 * a change of geometry must be made in both branches. Coordinates are scene points, and the
 * painter must be moved to the scene's origin first.
 */
#include "arthistory/graph/ArtistGraphPainter.hpp"

#include <QPainterPath>

#include <cmath>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/graph/ArtistGraphLineRaster.hpp"
#include "arthistory/graph/ArtistGraphText.hpp"
#include "arthistory/shared/ArtHistoryColors.hpp"

namespace ovra {

namespace ArtistGraphColors {

namespace {
// The alpha is a fraction and is scaled to 0 to 255, so 0.5 becomes 128; the other channels are
// passed on as they are.
QColor toColor(const Rgba& c) { return QColor(c.r, c.g, c.b, static_cast<int>(std::lround(c.alpha * 255))); }
}  // namespace

QColor ground(ColorScheme scheme) { return toColor(ThemeColors::resolve(NamedColor::canvas, scheme)); }
QColor foreground(ColorScheme scheme) { return toColor(ThemeColors::resolve(NamedColor::primary, scheme)); }

QColor accent(Movement movement, ColorScheme scheme) {
    return ArtHistoryColors::accent(accentForMovement(movement), scheme);
}

// Standard and related lines share the default, so only their colour's strength against primary
// and subdued ones tells them apart.
double lineOpacity(ArtistGraphProminence p, bool dark) {
    switch (p) {
    case ArtistGraphProminence::primary: return dark ? 0.7 : 0.55;
    case ArtistGraphProminence::subdued: return dark ? 0.1 : 0.07;
    default: return dark ? 0.3 : 0.22;
    }
}
// The widest value, 1.8, is built into the bounds used for skipping lines: half of it must stay
// within the 1 point that lineBounds and the reach in paintBase allow for. A wider line needs both
// raised, or its edge could be cut off.
double lineWidth(ArtistGraphProminence p, bool manyYears) {
    if (p == ArtistGraphProminence::primary) return manyYears ? 1.8 : 1.3;
    return manyYears ? 1.5 : 1.0;
}
double regionOpacity(ArtistGraphProminence p) { return p == ArtistGraphProminence::subdued ? 0.45 : 1; }
double artistOpacity(ArtistGraphProminence p, bool dark) {
    return p == ArtistGraphProminence::subdued ? (dark ? 0.34 : 0.26) : 1;
}

}  // namespace ArtistGraphColors

namespace {

using namespace ArtistGraphColors;

using ArtHistoryColors::withAlpha;

// Rounds outward, so the result always contains `r` and its edges lie on whole points: 10.4 to
// 20.2 becomes 10 to 21.
QRectF integral(const RectD& r) {
    double x0 = std::floor(r.minX()), y0 = std::floor(r.minY());
    return QRectF(x0, y0, std::ceil(r.maxX()) - x0, std::ceil(r.maxY()) - y0);
}

// Prominences of the previous scene by key, kept so that each item can be blended from its old
// look to its new one.
struct Before {
    std::unordered_map<std::string, ArtistGraphProminence> artists;
    std::map<ArtistRelationGraph::Pair, ArtistGraphProminence> lines;
    std::unordered_map<Movement, ArtistGraphProminence> regions;
};

// The previous scene's prominences; labels need only the artists'.
std::optional<Before> before(const ArtistGraphScene* previous, bool artistsOnly = false) {
    if (!previous) return std::nullopt;
    Before b;
    b.artists.reserve(previous->artists().size());
    for (const auto& a : previous->artists()) b.artists.emplace(a.id, a.prominence);
    // The lines and regions stay empty here; blending one of them against this result would give
    // its present value at once.
    if (artistsOnly) return b;
    for (const auto& l : previous->lines()) b.lines.emplace(l.segment.pair, l.prominence);
    for (const auto& r : previous->regions()) b.regions.emplace(r.movement, r.prominence);
    return b;
}

// `field` picks which of the maps in Before is searched, and `value` turns a prominence into the
// number to blend. A blend of 0 gives the old value and 1 the new. A line going from standard to
// primary in the light scheme at 0.25 gets 0.22 + 0.33 * 0.25 = 0.3025.
template <class Map, class Key, class F>
double blended(const std::optional<Before>& b, const Map Before::*field, const Key& key, ArtistGraphProminence now,
               double blend, F value) {
    double to = value(now);
    // Starting from the target means that an item without a previous prominence, or a scene
    // without a predecessor, shows its final value from the first frame.
    double from = to;
    if (b) {
        const auto& map = (*b).*field;
        if (auto found = map.find(key); found != map.end()) from = value(found->second);
    }
    return from + (to - from) * blend;
}

// Antialiasing reaches at most a pixel beyond a shape's outline; this margin
// of points covers it at every device scale of one or more.
constexpr double kInkMargin = 2;

RectD grown(const RectD& r, double by) {
    return {r.minX() - by, r.minY() - by, r.maxX() - r.minX() + 2 * by, r.maxY() - r.minY() + 2 * by};
}

// Everything a line can ink: the curve lies inside the triangle of its end
// and control points, and the widest pen with its round caps reaches 0.9
// beyond it.
RectD lineBounds(const ArtistGraphLineSegment& s) {
    double x0 = std::min(s.start.x, s.end.x), x1 = std::max(s.start.x, s.end.x);
    double y0 = std::min(s.start.y, s.end.y), y1 = std::max(s.start.y, s.end.y);
    if (s.control) {
        x0 = std::min(x0, s.control->x), x1 = std::max(x1, s.control->x);
        y0 = std::min(y0, s.control->y), y1 = std::max(y1, s.control->y);
    }
    // The 1 is the 0.9 of half the widest pen rounded up. Growing the box also gives a level or
    // upright line, whose own box has no thickness, an area to test.
    return grown({x0, y0, x1 - x0, y1 - y0}, 1 + kInkMargin);
}

QPainterPath linePath(const ArtistGraphLineSegment& s) {
    QPainterPath path(QPointF(s.start.x, s.start.y));
    if (s.control) {
        path.quadTo(QPointF(s.control->x, s.control->y), QPointF(s.end.x, s.end.y));
    } else {
        path.lineTo(QPointF(s.end.x, s.end.y));
    }
    return path;
}

// Whether the quadratic curve a–c–b comes inside `r`: each half of a curve
// lies inside the box of its own three points, so halves whose box misses
// `r` are dropped until a small enough piece is found inside it.
bool curveReaches(PointD a, PointD c, PointD b, const RectD& r, int depth = 0) {
    double x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    double y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    if (x1 < r.minX() || x0 > r.maxX() || y1 < r.minY() || y0 > r.maxY()) return false;
    // At the depth limit the answer is yes without proof, so the error is on the side of drawing a
    // curve that just misses, never of dropping one that shows.
    if (depth == 12 || (x0 >= r.minX() && x1 <= r.maxX() && y0 >= r.minY() && y1 <= r.maxY())) return true;
    // The end points lie on the curve, unlike `c`, so one of them inside `r` settles it.
    if (r.containsPoint(a) || r.containsPoint(b)) return true;
    // Midpoints of midpoints split the curve at its half: (0, 0), (10, 20), (20, 0) gives ac (5,
    // 10), cb (15, 10) and the curve point m (10, 10). Each half then has its own three points.
    PointD ac{(a.x + c.x) / 2, (a.y + c.y) / 2}, cb{(c.x + b.x) / 2, (c.y + b.y) / 2};
    PointD m{(ac.x + cb.x) / 2, (ac.y + cb.y) / 2};
    return curveReaches(a, ac, m, r, depth + 1) || curveReaches(m, cb, b, r, depth + 1);
}

// Dash lengths in points.
std::optional<ArtistGraphLineRaster::Dashes> lineDashes(ArtistGraphLineStyle style) {
    switch (style) {
    case ArtistGraphLineStyle::dotted: return ArtistGraphLineRaster::Dashes{1, 4};
    case ArtistGraphLineStyle::dashed: return ArtistGraphLineRaster::Dashes{5, 4};
    case ArtistGraphLineStyle::solid: return std::nullopt;
    }
    return std::nullopt;
}

QPen linePen(QColor color, double width, ArtistGraphLineStyle style) {
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // A pen's dash lengths are in pen widths.
    if (const auto dashes = lineDashes(style)) pen.setDashPattern({dashes->on / width, dashes->off / width});
    pen.setDashOffset(0);
    return pen;
}

QRectF discRect(const ArtistGraphScene::Artist& a, double grow = 0) {
    double r = a.diameter / 2 + grow;
    return QRectF(a.center.x - r, a.center.y - r, 2 * r, 2 * r);
}

// The face is used as a brush for the ellipse, so the disc's outline crops it and is antialiased
// like the other shapes.
void paintFace(QPainter& painter, const QImage& face, const QRectF& disc, double opacity, double scale) {
    if (face.isNull() || !(opacity > 0)) return;
    // A smooth pre-scale: a bilinear draw of a large face into a small disc aliases.
    int side = std::max(1, static_cast<int>(std::ceil(disc.width() * scale)));
    // `side` is in device pixels, rounded up and at least 1: a disc 33 points wide at scale 1.5
    // takes a picture of 50 pixels. A face that is not square is squeezed into one.
    QImage scaled = face.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Maps the picture's pixels onto the disc: each is first scaled to points, 33 / 50 in that
    // example, then moved to the disc's corner. Without it the brush would start at the scene's
    // origin and repeat.
    QTransform toDisc = QTransform::fromTranslate(disc.x(), disc.y()).scale(disc.width() / side, disc.height() / side);
    QBrush brush(scaled);
    brush.setTransform(toDisc);
    painter.save();
    painter.setOpacity(opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawEllipse(disc);
    painter.restore();
}

// The stroke is centred on its path, so the radius is drawn in by half the width and the outer
// edge meets the disc's. A disc of 40 with a ring of 2.5 is stroked at radius 18.75. The pen and
// brush are left changed for the caller.
void paintRing(QPainter& painter, const ArtistGraphScene::Artist& a, double width, QColor color) {
    double r = a.diameter / 2 - width / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    painter.drawEllipse(QPointF(a.center.x, a.center.y), r, r);
}

void paintRegion(QPainter& painter, const ArtistGraphScene::Region& region, double opacity, bool emphasised,
                 ColorScheme scheme, double scale) {
    QImage title = ArtistGraphRegionTitles::picture(region.title, emphasised, scale, scheme == ColorScheme::dark);
    QRectF r = integral(region.frame);
    painter.setPen(Qt::NoPen);
    // The plate lets a little of the lines beneath it through even at full opacity. A corner
    // radius of half the height makes its ends round.
    painter.setBrush(withAlpha(ground(scheme), opacity * 0.86));
    painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // The dot is 7 wide, so 3.5 above the plate's middle centres it on the title's line.
    QRectF dot(r.x() + 8, r.center().y() - 3.5, 7, 7);
    painter.setBrush(withAlpha(accent(region.movement, scheme), opacity));
    painter.drawEllipse(dot);
    // The title's picture is measured in device pixels; dividing by the scale gives its size in
    // points, 45 for 90 pixels at scale 2.
    QSizeF size(title.width() / scale, title.height() / scale);
    painter.save();
    // The shapes above carry the opacity in their colours, but an image has none, so it is applied
    // to the painter and multiplied with what is already set there.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(QRectF(QPointF(dot.right() + 5, r.center().y() - size.height() / 2), size), title);
    painter.restore();
}

}  // namespace

namespace ArtistGraphPainter {

// `in.scene` must be set; `previous`, `faces` and `fades` may be null, which means no blending, no
// pictures and no fading in.
void paintBase(QPainter& painter, const ArtistGraphPaintInput& in, const RectD& visible) {
    const auto& scene = *in.scene;
    bool dark = in.scheme == ColorScheme::dark;
    auto b = before(in.previous);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fg = foreground(in.scheme), gr = ground(in.scheme);

    // Lines are drawn only where they can ink `visible`: a curve when a piece
    // of it comes that near, a long straight line only along that reach (its
    // caps then lie beyond it), dashes keeping their phase from its start.
    const RectD reach = grown(visible, 1 + kInkMargin);
    // Into an image, discs and wider lines are drawn straight into its
    // pixels.
    auto raster = ArtistGraphLineRaster::of(painter);
    auto pass = [&](auto wanted) {
        for (const auto& line : scene.lines()) {
            if (!wanted(line.prominence)) continue;
            const auto& s = line.segment;
            // A cheap test of boxes comes first; the closer tests below are for lines whose box
            // meets `visible` although the line itself passes it by, as a long slanted one can.
            if (!lineBounds(s).intersects(visible)) continue;
            // The part of a straight line to draw, as fractions from its start. It stays 0 to 1
            // for a curve, which is drawn whole.
            std::pair<double, double> range{0, 1};
            if (s.control) {
                if (!curveReaches(s.start, *s.control, s.end, reach)) continue;
            } else {
                auto inside = segmentRangeInside(s.start, s.end, reach);
                if (!inside) continue;
                range = *inside;
            }
            // A relation with at least two years gets the wider stroke.
            bool many = line.years.size() >= 2;
            double o = blended(b, &Before::lines, s.pair, line.prominence, in.blend,
                               [&](ArtistGraphProminence p) { return lineOpacity(p, dark); });
            double w = blended(b, &Before::lines, s.pair, line.prominence, in.blend,
                               [&](ArtistGraphProminence p) { return lineWidth(p, many); });
            // A pen of a device pixel or less is drawn by the raster
            // engine's own thin-line stroker, faster still.
            if (raster && w * in.scale > 1) {
                // The line goes in with its full ends, not cut to `range`: the raster limits the
                // work to its image itself and counts the dashes from the stroke's start.
                const auto dashes = lineDashes(line.style);
                if (s.control) {
                    raster->curve(s.start, *s.control, s.end, w, withAlpha(fg, o), dashes);
                } else {
                    raster->line(s.start, s.end, w, withAlpha(fg, o), dashes);
                }
                continue;
            }
            QPen pen = linePen(withAlpha(fg, o), w, line.style);
            painter.setBrush(Qt::NoBrush);
            // A pen of a device pixel or less is drawn by the raster engine's
            // own thin-line stroker, which clips lines itself.
            if ((range.first > 0 || range.second < 1) && w * in.scale > 1) {
                // A line from 0 to 1000 along x with a range of 0.4 to 0.6 is drawn from 400 to
                // 600. At a width of 1.25 its dash offset is 400 / 1.25 = 320, so its dashes fall
                // where they would on the whole line, and neighbouring tiles join up.
                PointD d{s.end.x - s.start.x, s.end.y - s.start.y};
                QPainterPath part(QPointF(s.start.x + range.first * d.x, s.start.y + range.first * d.y));
                part.lineTo(QPointF(s.start.x + range.second * d.x, s.start.y + range.second * d.y));
                // The dash offset is in pen widths, as the pattern.
                if (line.style != ArtistGraphLineStyle::solid)
                    pen.setDashOffset(range.first * std::sqrt(d.x * d.x + d.y * d.y) / w);
                // A solid piece cut at both ends has its caps beyond the
                // tile, where their shape cannot show: flat caps let the
                // raster engine draw it as one straight band, several times
                // faster than a stroked outline with round ends.
                if (line.style == ArtistGraphLineStyle::solid && range.first > 0 && range.second < 1)
                    pen.setCapStyle(Qt::FlatCap);
                painter.setPen(pen);
                painter.drawPath(part);
            } else {
                // Curves, straight lines wholly within reach and thin lines are drawn at full
                // length.
                painter.setPen(pen);
                painter.drawPath(linePath(s));
            }
        }
    };
    // The order puts stronger lines over weaker ones and follows the present prominence, so a line
    // changes layer at the start of a blend. A new prominence value must be added to one of these
    // tests, or its lines would not be drawn.
    pass([](ArtistGraphProminence p) { return p == ArtistGraphProminence::subdued; });
    pass([](ArtistGraphProminence p) {
        return p == ArtistGraphProminence::standard || p == ArtistGraphProminence::related;
    });
    pass([](ArtistGraphProminence p) { return p == ArtistGraphProminence::primary; });

    for (const auto& region : scene.regions()) {
        if (!grown(region.frame, kInkMargin).intersects(visible)) continue;
        // Only the opacity is blended; the emphasised title is switched by the present prominence.
        double o = blended(b, &Before::regions, region.movement, region.prominence, in.blend, regionOpacity);
        paintRegion(painter, region, o, region.prominence == ArtistGraphProminence::primary, in.scheme, in.scale);
    }

    // Each artist is finished, from halo to ring, before the next begins, so where two overlap the
    // later one covers the earlier completely.
    for (const auto* a : scene.paintingOrder()) {
        QRectF disc = discRect(*a);
        // The halo of a primary artist reaches 5 beyond its disc.
        RectD d{disc.x() - 5, disc.y() - 5, disc.width() + 10, disc.height() + 10};
        if (!grown(d, kInkMargin).intersects(visible)) continue;
        double o = blended(b, &Before::artists, a->id, a->prominence, in.blend,
                           [&](ArtistGraphProminence p) { return artistOpacity(p, dark); });
        QColor ac = accent(a->movement, in.scheme);
        painter.setPen(Qt::NoPen);
        if (a->prominence == ArtistGraphProminence::primary) {
            // The halo fades in only for an artist known to have been less than primary before.
            // One that was primary already, or is new to the scene, has it in full. An artist that
            // stops being primary has none from the first frame.
            double haloOpacity = 1;
            if (b) {
                auto found = b->artists.find(a->id);
                if (found != b->artists.end() && found->second != ArtistGraphProminence::primary)
                    haloOpacity = in.blend;
            }
            const QColor halo = withAlpha(ac, (dark ? 0.26 : 0.16) * haloOpacity);
            if (raster) {
                raster->disc(a->center, a->diameter / 2 + 5, halo);
            } else {
                painter.setBrush(halo);
                painter.drawEllipse(discRect(*a, 5));
            }
        }
        // The ground goes down at full strength first and hides the lines and the halo's middle.
        // Without it they would show through the tint, which is weak, and through a faded face.
        if (raster) {
            raster->disc(a->center, a->diameter / 2, gr);
            raster->disc(a->center, a->diameter / 2, withAlpha(ac, 0.14 * o));
        } else {
            painter.setBrush(gr);
            painter.drawEllipse(disc);
            painter.setBrush(withAlpha(ac, 0.14 * o));
            painter.drawEllipse(disc);
        }
        if (in.faces) {
            if (auto found = in.faces->find(a->id); found != in.faces->end()) {
                // The fade of a face and the artist's own opacity multiply, so a face half faded
                // in on an artist at 0.26 is drawn at 0.13.
                double f = in.fades ? in.fades->faces.opacity(a->id, in.now) : 1;
                paintFace(painter, found->second, disc, o * f, in.scale);
            }
        }
        bool primary = a->prominence == ArtistGraphProminence::primary;
        const double ringWidth = primary ? 2.5 : 1.5;
        const QColor ringColor = withAlpha(ac, (primary ? 1.0 : 0.5) * o);
        if (raster) {
            // The radius given is that of the stroke's middle, worked out as in paintRing, so the
            // ring stays inside the disc.
            raster->ring(a->center, a->diameter / 2 - ringWidth / 2, ringWidth, ringColor);
        } else {
            paintRing(painter, *a, ringWidth, ringColor);
        }
    }
}

// Draws a ground-coloured plate over `frame` and the name's picture on it. The picture keeps its
// own size, so the frame is expected to have been measured for the same content.
void paintLabel(QPainter& painter, const ArtistGraphLabelContent& content, const RectD& frame, double opacity,
                ColorScheme scheme, double scale) {
    if (!(opacity > 0)) return;
    QImage picture = ArtistGraphNamePictures::picture(content, scale, scheme == ColorScheme::dark);
    if (picture.isNull()) return;
    QRectF r = integral(frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(ground(scheme), opacity * 0.86));
    painter.drawRoundedRect(r, 5, 5);
    double w = picture.width() / scale, h = picture.height() / scale;
    // `x` is the point the text is aligned to, and `fraction` the share of the picture's width
    // that lies left of it. A centred name 41 wide on a plate from 100 to 161 starts at 130.5 -
    // 20.5 = 110.
    double x = 0, fraction = 0;
    switch (content.alignment) {
    case ArtistGraphLabelContent::Alignment::leading: x = r.left() + 5; break;
    case ArtistGraphLabelContent::Alignment::center: x = r.center().x(), fraction = 0.5; break;
    case ArtistGraphLabelContent::Alignment::trailing: x = r.right() - 5, fraction = 1; break;
    }
    // Rounding to a whole point keeps a centred name from starting between pixels, which would
    // blur its letters.
    double left = std::round(x - fraction * w);
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(QRectF(left, r.top() + 1, w, h), picture);
    painter.restore();
}

void paintLabels(QPainter& painter, const ArtistGraphPaintInput& in, const RectD& visible) {
    const auto& scene = *in.scene;
    bool dark = in.scheme == ColorScheme::dark;
    auto b = before(in.previous, true);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto* a : scene.paintingOrder()) {
        QRectF disc = discRect(*a);
        // A label is skipped by its artist's disc, not by its own frame, so `visible` has to reach
        // far enough beyond the shown area to include discs whose labels stand inside it.
        if (!RectD{disc.x(), disc.y(), disc.width(), disc.height()}.intersects(visible)) continue;
        double o = blended(b, &Before::artists, a->id, a->prominence, in.blend,
                           [&](ArtistGraphProminence p) { return artistOpacity(p, dark); });
        for (const auto* label : {&a->label, &a->relationLabel}) {
            if (!*label) continue;
            const auto& c = (*label)->content;
            // The name is part of the key, so a label whose name changes is looked up as a
            // different one.
            double f = in.fades ? in.fades->labels.opacity({a->id, c.role, c.name}, in.now) : 1;
            paintLabel(painter, c, (*label)->frame, f * o, in.scheme, in.scale);
        }
    }
    // Labels no longer in the scene are kept by the fades with their content and are drawn last,
    // over the present ones.
    if (!in.fades) return;
    for (const auto& leaving : in.fades->leaving()) {
        // A leaving label is placed relative to its artist's present disc; once the artist is gone
        // from the scene there is no place for it.
        const auto* a = scene.artist(leaving.key.artistID);
        if (!a) continue;
        // The name's size plus 5 points at each side and 1 above and below, the same insets that
        // paintLabel leaves around the picture.
        SizeD size{leaving.printed.content.nameSize.width + 10, leaving.printed.content.nameSize.height + 2};
        // The stored offset leads from the disc's centre to the label's centre, so half the size
        // is taken off below to get the corner.
        PointD c{a->center.x + leaving.printed.offset.width, a->center.y + leaving.printed.offset.height};
        double g = in.fades->labels.departingOpacity({leaving.since, leaving.from}, in.now);
        paintLabel(painter, leaving.printed.content,
                   {c.x - size.width / 2, c.y - size.height / 2, size.width, size.height}, g, in.scheme, in.scale);
    }
}

void draw(QPainter& painter, const ArtistGraphPaintInput& input, PointD origin, SizeD size) {
    // The target area in scene coordinates, with 160 points more on each side. An origin of (300,
    // 200) and a width of 800 give x from -460 to 660. The margin brings in discs outside the area
    // whose labels reach into it.
    RectD visible{-origin.x - 160, -origin.y - 160, size.width + 320, size.height + 320};
    painter.save();
    // This must come before paintBase, which sets up its raster from the painter's transform as it
    // stands then.
    painter.translate(origin.x, origin.y);
    paintBase(painter, input, visible);
    paintLabels(painter, input, visible);
    painter.restore();
}

}  // namespace ArtistGraphPainter

namespace ArtistGraphEmphasisPainter {

// Meant to go over a scene already drawn: it paints no ground and leaves out whatever is not
// emphasised. The order is lines, region, rings, and last the one artist in focus.
void draw(QPainter& painter, const ArtistGraphScene& scene, PointD origin, const ArtistGraphSceneEmphasis& emphasis,
          const ArtistGraphFaces* faces, ColorScheme scheme) {
    bool dark = scheme == ColorScheme::dark;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin.x, origin.y);
    for (const auto& line : scene.lines()) {
        if (!emphasis.lines.count(line.segment.pair)) continue;
        painter.setBrush(Qt::NoBrush);
        // The widths are those of primary lines and the opacities a little above theirs, 0.78
        // against 0.7 in the dark scheme, so the emphasis shows on a primary line too.
        painter.setPen(
            linePen(withAlpha(foreground(scheme), dark ? 0.78 : 0.62), line.years.size() >= 2 ? 1.8 : 1.3, line.style));
        painter.drawPath(linePath(line.segment));
    }
    if (emphasis.region) {
        for (const auto& region : scene.regions()) {
            if (region.movement != *emphasis.region) continue;
            // The scale is taken from the device, and never below 1, as no paint input is passed
            // here to supply it.
            paintRegion(painter, region, 1, true, scheme, std::max(1.0, painter.device()->devicePixelRatioF()));
            break;
        }
    }
    for (const auto& a : scene.artists()) {
        // The artist in focus is left out, since its disc and ring are painted in full below.
        if (!emphasis.ringedArtistIDs.count(a.id) || (emphasis.artistID && *emphasis.artistID == a.id)) continue;
        paintRing(painter, a, a.prominence == ArtistGraphProminence::primary ? 2.5 : 2.0, accent(a.movement, scheme));
    }
    if (emphasis.artistID) {
        if (const auto* a = scene.artist(*emphasis.artistID)) {
            QRectF disc = discRect(*a);
            QColor ac = accent(a->movement, scheme);
            painter.setPen(Qt::NoPen);
            // The whole disc is painted again because the emphasised lines above run to its centre
            // or across it; the opaque ground hides them before the tint, face and ring follow.
            painter.setBrush(ground(scheme));
            painter.drawEllipse(disc);
            painter.setBrush(withAlpha(ac, 0.14));
            painter.drawEllipse(disc);
            if (faces) {
                if (auto found = faces->find(a->id); found != faces->end()) {
                    paintFace(painter, found->second, disc, 1, std::max(1.0, painter.device()->devicePixelRatioF()));
                }
            }
            paintRing(painter, *a, a->prominence == ArtistGraphProminence::primary ? 2.5 : 2.0, ac);
        }
    }
    painter.restore();
}

}  // namespace ArtistGraphEmphasisPainter

}  // namespace ovra
