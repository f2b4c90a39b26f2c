/*
 * Draws the timeline canvas: a scrolled body in document coordinates and, over its top, a header
 * that moves only sideways. The paint method cuts the exposed region into parts, clips and
 * translates the painter for each, and passes the matching document rectangle to one of two
 * routes. The cached route culls and draws from images and laid-out texts held by the view, while
 * the straightforward route uses plain painter calls. Both lay down the grid first, then moments,
 * rows and relationship lines in that order, so that bars cover the moments' guides and lines
 * cross the bars. Header and focus ring follow in view coordinates, and the state that lasts
 * between paints stays in the view.
 */
#include "arthistory/timeline/TimelineCanvasPainter.hpp"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "arthistory/shared/ArtHistoryColors.hpp"
#include "arthistory/shared/ArtistFacePool.hpp"
#include "arthistory/shared/model/ArtHistoryFontSizes.hpp"
#include "arthistory/timeline/TimelineCanvasFonts.hpp"
#include "arthistory/timeline/TimelineCanvasView.hpp"
#include "arthistory/timeline/model/TimelineCanvasStyle.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

using namespace TimelineCanvasFonts;
using ArtHistoryColors::withAlpha;

namespace {
// The share t is not clamped; callers pass an eased focus value, where 0 gives a and 1 gives b.
double lerp(double a, double b, double t) { return a + (b - a) * t; }
}  // namespace

QRectF TimelineCanvasPainter::toQRect(const TimelineCanvasRect& r) { return QRectF(r.x, r.y, r.width, r.height); }

namespace {

// The parts of the exposed body side by side: the rectangles of the region
// gathered where their columns overlap, each part's bounding rectangle.
std::vector<QRect> sideBySideParts(const QRegion& exposed) {
    // The parts gathered so far never touch or overlap in their columns. QRect::right() is the
    // last column inside, so the test adds 1 and neighbours merge too: columns 0 to 9 and 10 to 19
    // become one part, 0 to 19.
    std::vector<QRect> parts;
    for (const QRect& rect : exposed) {
        QRect part = rect;
        // A union is wider than the rectangle that was tested, so the search starts again after
        // each merge. With parts 0 to 9 and 30 to 39, a rectangle over 8 to 31 first grows to 0 to
        // 31 and only then takes in the second part.
        for (bool merged = true; merged;) {
            merged = false;
            for (auto it = parts.begin(); it != parts.end(); ++it) {
                if (it->left() <= part.right() + 1 && part.left() <= it->right() + 1) {
                    part = part.united(*it);
                    // Erasing invalidates the iterator, so the union is taken before it and the
                    // loop is left straight after.
                    parts.erase(it);
                    merged = true;
                    break;
                }
            }
        }
        parts.push_back(part);
    }
    return parts;
}

}  // namespace

void TimelineCanvasPainter::paint(QPainter& painter, const QRegion& exposedRegion) {
    const UiTheme& theme = UiTheme::instance();
    const double dpr = v_.displayScale();
    // The body may end above the widget's lower edge; the space below it belongs to neither body
    // nor header.
    const QRectF body(0, v_.headerHeight(), v_.width(), v_.bodyViewportHeight());
    // The cached drawing covers every pixel of the body itself (the chapter
    // bands are opaque, the canvas colour fills only what they leave), and
    // the header paints its own ground: no pass over the whole viewport.
    if (v_.straightforward_) {
        // The straightforward route lays translucent bands and rules on whatever is there, so the
        // whole ground has to be filled before it runs.
        painter.fillRect(v_.rect(), theme.canvas());
    } else {
        painter.fillRect(QRectF(0, 0, v_.width(), body.top()), theme.canvas());
        painter.fillRect(QRectF(0, body.bottom(), v_.width(), v_.height() - body.bottom()), theme.canvas());
    }
    // A scroll that moves the drawn body leaves a strip at one side to paint
    // and the names kept at the leading edge at the other: each side is
    // painted on its own, not the whole width between them.
    const QRect exposedRect = exposedRegion.boundingRect();
    // The straightforward route takes the whole exposed rectangle as one part, header included,
    // and the intersection with the body below cuts it down. The cached route leaves the header
    // out here, before the parts are gathered, so that an exposed header does not join two
    // separate side strips into one wide part.
    const std::vector<QRect> parts =
        v_.straightforward_ ? std::vector<QRect>{exposedRect} : sideBySideParts(exposedRegion & body.toAlignedRect());
    for (const QRect& part : parts) {
        // The aligned rectangle can reach a fraction of a point past the body, so each part is cut
        // to the exact body again. When only the header is exposed, nothing is left and the part
        // is skipped.
        const QRectF exposed = body.intersected(QRectF(part));
        if (exposed.isEmpty()) continue;
        // Where the document's corner lies in the view. With a header 60 high and a scroll of 100
        // across and 40 down, the origin is (-100, 20), so the document point (150, 10) lands at
        // (50, 30). The scroll is snapped to device pixels so that items placed on whole pixels
        // stay on them.
        const QPointF origin(-TimelineScale::snap(v_.scrollX_, dpr),
                             v_.headerHeight() - TimelineScale::snap(v_.scrollY_, dpr));
        // What the exposed part of the body shows, with room for what
        // reaches past its item's bounds (glows, markers, pressed buttons),
        // so that a strip painted beside moved pixels meets them.
        const QRectF doc =
            exposed.translated(-origin).adjusted(-TimelineCanvasView::cullMargin, -TimelineCanvasView::cullMargin,
                                                 TimelineCanvasView::cullMargin, TimelineCanvasView::cullMargin);
        painter.save();
        // Each part within its own bounds: nothing is drawn twice.
        painter.setClipRect(exposed);
        // The clip is in view coordinates, so it has to be set before this translation; afterwards
        // the same rectangle would be shifted by the scroll.
        painter.translate(origin);
        if (v_.straightforward_) {
            paintStraightforward(painter, doc);
        } else {
            paintCached(painter, doc);
        }
        // Also drops the pens, brushes and render hints the body drawing leaves behind, so that
        // the next part and the header start from the same state.
        painter.restore();
    }
    // The header is redrawn whole as soon as the exposure reaches above the body, and skipped when
    // only body pixels are exposed.
    if (exposedRect.top() < v_.headerHeight()) paintHeader(painter);
    // The key target is read below without a check, so this relies on focusRingRect giving an
    // empty rectangle whenever there is no target.
    if (const QRectF ring = v_.focusRingRect(); !ring.isEmpty()) {
        // The application's focus ring: 2 points of the accent colour.
        painter.save();
        // Rings on rows and moments must not run over the header when their item is partly
        // scrolled under it. Chapter buttons lie in the header itself, where this clip would hide
        // their ring.
        if (v_.keyTarget_->kind != TimelineCanvasKeyTarget::Kind::chapter) painter.setClipRect(body);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.accent(), 2));
        painter.setBrush(Qt::NoBrush);
        const double radius = v_.keyTarget_->kind == TimelineCanvasKeyTarget::Kind::row      ? ring.height() / 2
                              : v_.keyTarget_->kind == TimelineCanvasKeyTarget::Kind::moment ? 10
                                                                                             : 9;
        // The pen is centred on the outline, so the inset of 1 keeps the whole stroke of 2 inside
        // the ring's rectangle.
        painter.drawRoundedRect(ring.adjusted(1, 1, -1, -1), radius, radius);
        painter.restore();
    }
}

// Expects a painter already clipped and translated to the document. Nothing has been filled
// beneath it, so bands and canvas colour together have to cover all of doc before anything
// translucent is drawn.
void TimelineCanvasPainter::paintCached(QPainter& painter, const QRectF& doc) {
    const UiTheme& theme = UiTheme::instance();
    const auto& lay = v_.layout();
    const QColor canvas = theme.canvas();
    const QColor primary = theme.primary();
    const QColor secondary = theme.secondary();
    const double gridHeight = lay.bodyContentHeight;
    // The part of doc that lies on the grid. If doc is wholly below the grid, bottom is less than
    // top: with a grid 500 high and doc from 600 to 900 they are 600 and 500. Heights taken from
    // the two are therefore held at 0.
    const double top = std::max(0.0, doc.top());
    const double bottom = std::min(gridHeight, doc.bottom());

    // Bands and rules as opaque fills of pre-mixed colours.
    const auto bandUnder = [&](double x) -> std::optional<std::size_t> {
        // A band includes its left edge but not its right, so a tick on the border of two
        // adjoining bands takes the colour of the one that starts there.
        for (std::size_t i = 0; i < lay.chapterBands.size(); ++i) {
            const auto& band = lay.chapterBands[i];
            if (x >= band.startX && x < band.startX + band.width) return i;
        }
        return std::nullopt;
    };
    // The canvas colour where no band lies: beside the bands down to the
    // grid's end, and the whole width below it.
    std::vector<std::pair<double, double>> covered;
    for (std::size_t i = 0; i < lay.chapterBands.size(); ++i) {
        const auto& band = lay.chapterBands[i];
        if (band.startX > doc.right() || band.startX + band.width < doc.left()) continue;
        painter.fillRect(QRectF(band.startX, top, band.width, std::max(0.0, bottom - top)),
                         over(withAlpha(primary, TimelineGridStyle::bandOpacity(i)), canvas));
        // Kept at its full width even where it runs past doc; the sweep below copes with spans
        // that start left of doc or end right of it.
        covered.emplace_back(band.startX, band.startX + band.width);
    }
    const auto ground = [&](double x0, double x1, double y0, double y1) {
        if (x1 > x0 && y1 > y0) painter.fillRect(QRectF(x0, y0, x1 - x0, y1 - y0), canvas);
    };
    // Sweeps from left to right and fills the gaps between bands. With doc from 0 to 1000 and
    // bands at 100 to 300 and 300 to 700, it fills 0 to 100 and 700 to 1000. The sweep needs the
    // spans sorted by their start, and the maximum stops a band lying within an earlier one from
    // moving the edge back.
    std::sort(covered.begin(), covered.end());
    double uncovered = doc.left();
    for (const auto& [from, to] : covered) {
        ground(uncovered, from, top, bottom);
        uncovered = std::max(uncovered, to);
    }
    ground(uncovered, doc.right(), top, bottom);
    // At the top of the document the cull margin takes doc above 0, so there is a strip over the
    // grid to fill as well.
    ground(doc.left(), doc.right(), doc.top(), top);
    // Starting from the larger of the two covers a doc wholly below the grid: in the case of 600
    // to 900 over a grid of 500, it fills from 600 and not from 500.
    ground(doc.left(), doc.right(), std::max(top, bottom), doc.bottom());
    for (const auto& tick : lay.tickMarks) {
        if (tick.x + 1 < doc.left() || tick.x > doc.right()) continue;
        // The rule is one opaque fill, so its colour has to be mixed over the ground it stands on,
        // found by its left edge.
        const auto band = bandUnder(tick.x);
        const QColor ground = band ? over(withAlpha(primary, TimelineGridStyle::bandOpacity(*band)), canvas) : canvas;
        painter.fillRect(QRectF(tick.x, top, 1, std::max(0.0, bottom - top)),
                         over(withAlpha(secondary, TimelineGridStyle::ruleOpacity(tick.year)), ground));
    }
    const double timelineWidth = TimelineScale::timelineWidth(v_.scale());
    // Unlike the year rules, this colour stays translucent: one lane rule can cross several bands,
    // and a single pre-mixed colour would match only one of them.
    const QColor laneRule = withAlpha(secondary, TimelineGridStyle::laneRuleOpacity);
    for (const auto& lane : lay.artistLaneRows) {
        const double y = lane.originY + lane.height;
        if (y < doc.top() || y > doc.bottom()) continue;
        painter.fillRect(
            QRectF(std::max(0.0, doc.left()), y, std::min(timelineWidth, doc.right()) - std::max(0.0, doc.left()), 1),
            laneRule);
    }
    paintMoments(painter, doc, true);
    paintRows(painter, doc, true);
    paintRelationshipLines(painter, doc, true);
}

// Leaves the cutting of bands, rules, rows and moments to the painter's clip; only the
// relationship lines use doc to limit their work. Antialiasing is switched on for all of it.
void TimelineCanvasPainter::paintStraightforward(QPainter& painter, const QRectF& doc) {
    const UiTheme& theme = UiTheme::instance();
    const auto& lay = v_.layout();
    const QColor primary = theme.primary();
    const QColor secondary = theme.secondary();
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < lay.chapterBands.size(); ++i) {
        const auto& band = lay.chapterBands[i];
        painter.fillRect(QRectF(band.startX, 0, band.width, lay.bodyContentHeight),
                         withAlpha(primary, TimelineGridStyle::bandOpacity(i)));
    }
    for (const auto& tick : lay.tickMarks) {
        painter.fillRect(QRectF(tick.x, 0, 1, lay.bodyContentHeight),
                         withAlpha(secondary, TimelineGridStyle::ruleOpacity(tick.year)));
    }
    const double timelineWidth = TimelineScale::timelineWidth(v_.scale());
    for (const auto& lane : lay.artistLaneRows) {
        painter.fillRect(QRectF(0, lane.originY + lane.height, timelineWidth, 1),
                         withAlpha(secondary, TimelineGridStyle::laneRuleOpacity));
    }
    paintMoments(painter, doc, false);
    paintRows(painter, doc, false);
    paintRelationshipLines(painter, doc);
}

// Draws each row from back to front: glow, shadow, bar, name and years, then the face. Rows follow
// their index order, so where two overlap the later one lies on top.
void TimelineCanvasPainter::paintRows(QPainter& painter, const QRectF& doc, bool cached) {
    const UiTheme& theme = UiTheme::instance();
    const bool dark = v_.scheme_ == ColorScheme::dark;
    const double dpr = v_.displayScale();
    const QColor primary = theme.primary();
    const QColor canvas = theme.canvas();
    const int discScale = ArtistFaceKey::discScale(dpr);
    auto& faces = ArtistFacePool::instance();
    const auto& nameMetrics = metrics(nameFont);
    const double nameAscent = nameMetrics.ascent();
    const double nameHeight = nameMetrics.height();
    // The view's left edge in document coordinates, snapped just as the painter's origin is, so
    // that a name held at that edge does not shift against the body by part of a pixel.
    const double viewLeft = TimelineScale::snap(v_.scrollX_, dpr);

    std::vector<int> indices;
    if (cached) {
        indices = v_.visibleRows(doc);
    } else {
        for (std::size_t i = 0; i < v_.rows_.size(); ++i)
            if (v_.isMounted(v_.rows_[i])) indices.push_back(int(i));
    }
    for (const int index : indices) {
        const TimelineCanvasRow& row = v_.rows_[std::size_t(index)];
        // Comes before the row's name, years and label width are read below.
        v_.ensureText(row);
        const QString id = QString::fromStdString(row.artistID);
        // The animations are keyed by the artist's id, not by the row's index, so an easing stays
        // with its artist when the rows change order. The prefix keeps the several animations of
        // one artist apart.
        const double hover = v_.animatedValue(QStringLiteral("hover:") + id, row.artistID == v_.hoveredArtist_ ? 1 : 0);
        // The outline has only a hovered and an unhovered opacity, so it switches halfway through
        // the easing while the wash follows it smoothly.
        const bool hovered = hover > 0.5;
        // Focus eases in and out (0 = plain bar, 1 = focused bar).
        const double focus = v_.animatedValue(QStringLiteral("focus:") + id, row.focused ? 1 : 0);
        const double opacity = v_.animatedValue(QStringLiteral("opacity:") + id, row.opacity);
        // Sprites only for settled looks: easing frames would fill the cache.
        const bool sprites = cached && (hover == 0 || hover == 1) && (focus == 0 || focus == 1);
        const QColor accent = ArtHistoryColors::accent(row.accent, v_.scheme_);
        const QColor fill = withAlpha(accent, lerp(TimelineLifespanRowStyle::barFillOpacity(false),
                                                   TimelineLifespanRowStyle::barFillOpacity(true), focus));
        const QColor outline = withAlpha(primary, lerp(TimelineLifespanRowStyle::outlineOpacity(false, hovered),
                                                       TimelineLifespanRowStyle::outlineOpacity(true, hovered), focus));
        // The wash fades away as focus comes in. Fully hovered in the dark scheme it is 0.1 on a
        // plain bar, 0.05 at half focus and 0 on a focused bar.
        const double washAlpha = (1 - focus) * (dark ? 0.1 : 0.06) * hover;
        const QColor wash = washAlpha > 0 ? withAlpha(dark ? QColor(Qt::white) : QColor(Qt::black), washAlpha)
                                          : QColor(Qt::transparent);
        const QColor focusedText = dark ? withAlpha(Qt::black, 0.82) : QColor(Qt::white);
        const QColor textColor = focus >= 1 ? focusedText : focus <= 0 ? primary : mixed(primary, focusedText, focus);
        painter.setOpacity(opacity);

        // Draws one pill-shaped layer in one of two ways: as a smooth path, or as two cached end
        // pictures with plain fills between them.
        const auto capsule = [&](double x, double y, double w, double h, QColor fillColor, QColor washColor,
                                 QColor outlineColor) {
            // A bar narrower than it is high has no room for two round ends side by side, so it
            // takes the path even when its look is settled.
            if (!sprites || w < h) {
                QPainterPath path;
                path.addRoundedRect(QRectF(x, y, w, h), std::min(h, w) / 2, std::min(h, w) / 2);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.fillPath(path, fillColor);
                if (washColor.alpha() > 0) painter.fillPath(path, washColor);
                if (outlineColor.alpha() > 0) {
                    // A pen of 1 point reaches half a point to each side of its path, so the path
                    // is set in by 0.5 and the stroke stays inside the bar. A bar 20 high has a
                    // fill radius of 10 and an outline radius of 9.5.
                    QPainterPath inner;
                    inner.addRoundedRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1), (std::min(h, w) - 1) / 2,
                                         (std::min(h, w) - 1) / 2);
                    painter.strokePath(inner, QPen(outlineColor, 1));
                }
                return;
            }
            // Ends and fill on whole device pixels, blitted without
            // smoothing: the pieces meet on pixel edges, with no seam.
            const double left = TimelineScale::snap(x, dpr), right = TimelineScale::snap(x + w, dpr);
            const double top = TimelineScale::snap(y, dpr), bottom = TimelineScale::snap(y + h, dpr);
            const QImage& ends = v_.paint_.capsuleEnds(bottom - top, fillColor, washColor, outlineColor, dpr);
            // The picture holds the left end in its left half and the right end in its right half,
            // measured in device pixels. At a scale of 2, a picture 40 pixels wide gives ends of
            // 10 points, so a bar from 100 to 180 is filled plainly from 110 to 170.
            const int pixelHalf = ends.width() / 2;
            const double half = pixelHalf / dpr;
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(QRectF(left, top, half, bottom - top), ends, QRectF(0, 0, pixelHalf, ends.height()));
            painter.drawImage(QRectF(right - half, top, half, bottom - top), ends,
                              QRectF(pixelHalf, 0, pixelHalf, ends.height()));
            // Held at 0 for a bar so short that its two ends already meet or overlap after
            // snapping.
            const QRectF middle(left + half, top, std::max(0.0, right - left - 2 * half), bottom - top);
            painter.fillRect(middle, fillColor);
            if (washColor.alpha() > 0) painter.fillRect(middle, washColor);
            // The end pictures were asked for with the outline colour too, so only the straight
            // top and bottom edges remain. There is no line down the sides of the middle, where it
            // would show as a seam.
            if (outlineColor.alpha() > 0) {
                const double line = TimelineScale::snap(1, dpr);
                painter.fillRect(QRectF(middle.left(), top, middle.width(), line), outlineColor);
                painter.fillRect(QRectF(middle.left(), bottom - line, middle.width(), line), outlineColor);
            }
            painter.restore();
        };

        // Both layers lie behind the bar and fade with focus. The glow runs 5 points past each
        // end; the shadow is 22 high and moved down by 2, so it spans from 9 above the centre to
        // 13 below it.
        if (focus > 0) {
            const double gh = TimelineLifespanRowStyle::glowHeight;
            capsule(row.startX - 5, row.centerY - gh / 2, row.width + 10, gh,
                    withAlpha(accent, TimelineLifespanRowStyle::glowOpacity(dark) * focus), Qt::transparent,
                    Qt::transparent);
            capsule(row.startX, row.centerY - 11 + 2, row.width, 22, withAlpha(accent, 0.2 * focus), Qt::transparent,
                    Qt::transparent);
        }
        // The bar grows evenly up and down as focus comes in, since its top is taken from the
        // centre and this height.
        const double h =
            lerp(TimelineLifespanRowStyle::barHeight(false), TimelineLifespanRowStyle::barHeight(true), focus);
        capsule(row.startX, row.centerY - h / 2, row.width, h, fill, wash, outline);

        // Label.
        const double inset = TimelineLifespanRowStyle::leadingInset(row.face != nullptr, row.width);
        // A bar that starts left of the view keeps its name at the view's
        // leading edge.
        const double labelX =
            TimelineCanvasPresentation::labelX(row.startX, row.width, inset, row.labelWidth, viewLeft);
        // Centres the font's line on the bar, and the baseline is then the ascent further down.
        // With a line of 16, an ascent of 12 and a centre at 100, the text's top is at 92 and its
        // baseline at 104.
        const double textTop = row.centerY - nameHeight / 2;
        // A dimmed row's text takes the row's opacity in its colour and is
        // drawn at full opacity: only then does the raster engine blit the
        // glyphs from its cache; at any other opacity it turns every glyph
        // into spans shared out among its threads, which costs a frame with
        // a focused artist milliseconds.
        const auto drawCachedText = [&](QPointF baseline, const QString& text, QColor color, FontKey fontKey) {
            painter.setOpacity(1);
            // The two factors multiply: years at 0.72 in a row of opacity 0.5 are drawn with an
            // alpha of 0.36. The painter's opacity is put back afterwards because the face still
            // depends on it.
            painter.setPen(withAlpha(color, color.alphaF() * opacity));
            v_.paint_.drawText(painter, baseline, text, font(fontKey), fontKey);
            painter.setOpacity(opacity);
        };
        painter.setPen(textColor);
        if (!row.name.isEmpty()) {
            if (cached) {
                // On the Latin baseline, whatever fonts the name needs.
                drawCachedText(QPointF(labelX, textTop + nameAscent), row.name, textColor, nameFont);
            } else {
                painter.setFont(font(nameFont));
                painter.drawText(QPointF(labelX, textTop + nameAscent), row.name);
            }
        }
        if (row.showsYears) {
            // Measured from the name's actual position, so the years move along when the name is
            // held at the view's edge.
            const double x = labelX + advance(nameFont, row.name) + emSpaceAdvance();
            const double baseline = textTop + nameAscent - 0.5;
            painter.setPen(withAlpha(textColor, 0.72));
            if (cached) {
                drawCachedText(QPointF(x, baseline), row.years, withAlpha(textColor, 0.72), yearsFont);
            } else {
                painter.setFont(font(yearsFont));
                painter.drawText(QPointF(x, baseline), row.years);
            }
        }

        // Face disc.
        if (row.showsFace) {
            // The face stays at the bar's own start and scrolls out with it, unlike the name.
            const QRectF discRect(row.startX, row.centerY - 16, 32, 32);
            // Accent, scheme and scale are part of the key, so a change of any of them asks for
            // another disc and cannot show one made for the old look.
            const ArtistFaceKey key{row.face->artwork.id, row.face->anchor, row.accent, v_.scheme_, discScale};
            const QImage disc = faces.disc(key, row.face->artwork, v_.images_);
            // While there is no picture the fade is plainly 0 and its animation is not asked for,
            // so the easing is not used up before the picture is there.
            const double fade = disc.isNull() ? 0 : v_.animatedValue(QStringLiteral("disc:") + id, 1);
            // The placeholder stays beneath the picture until the fade is complete, so the bar
            // does not show through halfway. In a row of opacity 0.5 with a fade of 0.4, the
            // picture is drawn at 0.2 over it.
            if (fade < 1) {
                if (cached) {
                    painter.drawImage(discRect, v_.paint_.facePlaceholder(canvas, accent, dpr));
                } else {
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(canvas);
                    painter.drawEllipse(discRect.adjusted(1, 1, -1, -1));
                    painter.setBrush(Qt::NoBrush);
                    painter.setPen(QPen(accent, 2));
                    // The stroke of 2 covers the band from 1 to 3 points inside the disc's
                    // rectangle, so its outer edge falls on the edge of the ground ellipse drawn
                    // above.
                    painter.drawEllipse(discRect.adjusted(2, 2, -2, -2));
                }
            }
            if (!disc.isNull()) {
                painter.setOpacity(opacity * fade);
                painter.drawImage(discRect, disc);
                painter.setOpacity(opacity);
            }
        }
    }
    // Without this the last row's opacity would carry over to whatever is drawn next.
    painter.setOpacity(1);
}

bool TimelineCanvasPainter::underRelationshipLine(const ArtHistoryTimelineMomentLabel& label) const {
    // A connection's guide from its artist's bar to its label lies on the
    // connection's relationship line when that is drawn: two dash patterns
    // on one stroke would read as a blotchy line, so the line alone shows.
    if (label.placement.id.kind != ArtHistoryTimelineMomentReference::Kind::connection || label.guide.empty())
        return false;
    // A match needs the same id, the same column to within 0.01 and at least one marker, as the
    // markers tell how far the line reaches.
    return std::any_of(v_.lines_.begin(), v_.lines_.end(), [&](const auto& line) {
        if (line.id != label.placement.id.id || std::abs(line.x - label.placement.anchorX) > 0.01 ||
            line.markers.empty())
            return false;
        const auto [top, bottom] = std::minmax_element(line.markers.begin(), line.markers.end(),
                                                       [](const auto& a, const auto& b) { return a.y < b.y; });
        // The line has to span the whole guide, whose pieces are taken to run from top to bottom.
        // Markers at 120 and 480 hide a guide from 150 to 470, but one that goes on to 490 is
        // still drawn.
        return top->y <= label.guide.front().lowerBound && bottom->y >= label.guide.back().upperBound;
    });
}

// Draws for each moment its guide, then its button with marker, title and year. Only the cached
// route skips moments outside doc.
void TimelineCanvasPainter::paintMoments(QPainter& painter, const QRectF& doc, bool cached) {
    const UiTheme& theme = UiTheme::instance();
    const bool dark = v_.scheme_ == ColorScheme::dark;
    const double dpr = v_.displayScale();
    const QColor primary = theme.primary();
    const QColor secondary = theme.secondary();
    const QColor canvas = theme.canvas();
    const auto& lay = v_.layout();
    QPen guide(withAlpha(primary, TimelineCanvasPresentation::guideOpacity(dark)), 1, Qt::CustomDashLine, Qt::RoundCap,
               Qt::MiterJoin);
    guide.setMiterLimit(10);
    // Dash lengths count in pen widths, and this pen is 1 wide, so here they are the same as
    // points.
    guide.setDashPattern(
        QList<qreal>(TimelineCanvasPresentation::guideDash().begin(), TimelineCanvasPresentation::guideDash().end()));
    for (const auto& m : v_.moments_) {
        const auto& label = lay.momentLabels[m.label];
        // A guide can run far above or below its button, so a moment also counts as visible when
        // only its column lies in doc. The extra point on each side makes room for the guide's
        // stroke.
        const bool visible = toQRect(m.button).intersects(doc) ||
                             (label.placement.anchorX >= doc.left() - 1 && label.placement.anchorX <= doc.right() + 1);
        if (cached && !visible) continue;
        if (!label.guide.empty() && !underRelationshipLine(label)) {
            // The guide is drawn at full opacity and before the button's transform, so it neither
            // dims with its moment nor shrinks when the button is pressed.
            painter.setOpacity(1);
            QPainterPath path;
            for (const auto& piece : label.guide) {
                path.moveTo(label.placement.anchorX, piece.lowerBound);
                path.lineTo(label.placement.anchorX, piece.upperBound);
            }
            painter.setRenderHint(QPainter::Antialiasing);
            painter.strokePath(path, guide);
        }
        painter.setOpacity(v_.animatedValue(QStringLiteral("mopacity:") + m.key, m.opacity));
        // The button's pointer feedback: a wash in its rounded shape, and
        // the whole button a little smaller while pressed.
        const ControlPointerFeedback feedback = v_.momentFeedback(m.key);
        painter.save();
        if (feedback.scale != 1) {
            // Scaling works about the painter's origin, so the button's centre is moved there and
            // back again. With a scale of 0.97, a point 100 left of the centre ends up 97 left of
            // it. Wash, marker and text are all drawn under this transform.
            const QPointF centre = toQRect(m.button).center();
            painter.translate(centre);
            painter.scale(feedback.scale, feedback.scale);
            painter.translate(-centre);
        }
        if (feedback.washOpacity > 0) {
            QPainterPath shape;
            shape.addRoundedRect(toQRect(m.button), 8, 8);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(
                shape, withAlpha(feedback.washIsWhite ? QColor(Qt::white) : QColor(Qt::black), feedback.washOpacity));
        }
        const QColor halo = withAlpha(primary, dark ? 0.14 : 0.09);
        // A connection's marker is a ring filled with the canvas colour, which hides the guide
        // behind it; the other moments get a solid dot without a stroke.
        const QColor fill = m.connection ? canvas : withAlpha(Qt::white, dark ? 0.88 : 0.96);
        const QColor stroke = withAlpha(primary, m.focused ? 1.0 : 0.62);
        // The same square for focused and plain markers: it has the size of the halo, and the
        // smaller dot sits in its middle.
        const QRectF markerRect(label.placement.anchorX - 8, label.centerY - 8, 16, 16);
        if (cached) {
            painter.drawImage(markerRect, v_.paint_.marker(m.connection, m.focused, halo, fill, stroke, dpr));
        } else {
            painter.setRenderHint(QPainter::Antialiasing);
            if (m.focused) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(halo);
                painter.drawEllipse(markerRect);
            }
            const double d = m.focused ? 9 : 7;
            painter.setBrush(fill);
            painter.setPen(m.connection ? QPen(stroke, m.focused ? 2 : 1.5) : QPen(Qt::NoPen));
            painter.drawEllipse(QRectF(label.placement.anchorX - d / 2, label.centerY - d / 2, d, d));
        }
        const FontKey titleKey = m.focused ? momentTitleFocusedFont : momentTitleFont;
        const auto& titleMetrics = metrics(titleKey);
        // Title and year share this baseline, though their fonts differ. It is worked out from the
        // title's font because the focused title uses another one.
        const double baseline = label.centerY - titleMetrics.height() / 2 + titleMetrics.ascent();
        painter.setPen(primary);
        if (cached) {
            v_.paint_.drawText(painter, QPointF(m.textX, baseline), m.title, font(titleKey), titleKey);
            painter.setPen(secondary);
            v_.paint_.drawText(painter, QPointF(m.yearX, baseline), m.year, font(momentYearFont), momentYearFont);
        } else {
            painter.setFont(font(titleKey));
            painter.drawText(QPointF(m.textX, baseline), m.title);
            painter.setPen(secondary);
            painter.setFont(font(momentYearFont));
            painter.drawText(QPointF(m.yearX, baseline), m.year);
        }
        // Ends the button's scaling; without it the scale would build up from one moment to the
        // next.
        painter.restore();
    }
    painter.setOpacity(1);
}

namespace {

// The height, in device rows, of the pieces in which a cached line picture is drawn to the canvas.
constexpr int linePieceRows = 64;

// Strokes a relationship line between `top` and `bottom` of the document (a
// pen's reach beyond them included). A line can run the timeline's whole
// height, tens of thousands of points with thousands of artists, and a
// dashed stroke lays out every dash of its path: only the part over the
// range is stroked. A cut part starts a whole number of dash periods into
// its segment, so its dashes fall where the whole segment's do.
void strokeRelationshipLine(QPainter& painter, const TimelineRelationshipLinePresentation& line, QColor color,
                            double top, double bottom) {
    QPen pen(withAlpha(color, line.opacity), line.lineWidth, line.dash.empty() ? Qt::SolidLine : Qt::CustomDashLine,
             Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (!line.dash.empty()) {
        // Dash lengths are in units of the pen's width.
        QList<qreal> pattern;
        for (const double d : line.dash) pattern.push_back(d / line.lineWidth);
        pen.setDashPattern(pattern);
    }
    // Room for the round caps and the softened edge, so that a cut end lies outside the range
    // asked for.
    const double reach = line.lineWidth + 2;
    // For a solid line this is 0, which the cut below takes as leave to start anywhere.
    const double period = std::accumulate(line.dash.begin(), line.dash.end(), 0.0);
    QPainterPath path;
    for (const auto& segment : line.segments) {
        if (segment.upperBound < top - reach || segment.lowerBound > bottom + reach) continue;
        // Suppose a segment starts at 100, top is 1000, the reach is 4 and the period 10. The part
        // above 996 is then 896 long, which holds 89 whole periods, so the stroke starts at 990. A
        // solid line would start at 996 exactly.
        double from = segment.lowerBound;
        if (const double before = top - reach - from; before > 0)
            from += period > 0 ? std::floor(before / period) * period : before;
        path.moveTo(line.x, from);
        // The lower end can be cut anywhere, because the dashes are counted from the upper one.
        path.lineTo(line.x, std::min(segment.upperBound, bottom + reach));
    }
    if (!path.isEmpty()) painter.strokePath(path, pen);
}

}  // namespace

// Without the cache each line is stroked straight onto the canvas. With it, the lines are drawn
// once into tall, narrow pictures, and later paints only copy the rows they need.
void TimelineCanvasPainter::paintRelationshipLines(QPainter& painter, const QRectF& doc, bool cached) {
    if (v_.lines_.empty()) return;
    const UiTheme& theme = UiTheme::instance();
    const QColor primary = theme.primary();
    const QColor canvas = theme.canvas();
    const double dpr = v_.displayScale();
    // A line's stroke, then a ring on every bar it joins.
    const auto draw = [&](QPainter& p, const TimelineRelationshipLinePresentation& line, double top, double bottom) {
        strokeRelationshipLine(p, line, primary, top, bottom);
        for (const auto& marker : line.markers) {
            const double r = marker.diameter / 2;
            const QRectF disc(line.x - r, marker.y - r, marker.diameter, marker.diameter);
            if (disc.bottom() + marker.ringWidth < top || disc.top() - marker.ringWidth > bottom) continue;
            // The disc in the canvas colour covers the stroke and the bar inside the marker, so it
            // has to come after the stroke and before its ring.
            p.setPen(Qt::NoPen);
            p.setBrush(canvas);
            p.drawEllipse(disc);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(withAlpha(primary, marker.ringOpacity), marker.ringWidth, Qt::SolidLine, Qt::FlatCap));
            p.drawEllipse(disc);
        }
    };
    auto& cache = v_.lineStrips_;
    // The pictures hold finished pixels, so they are made anew when the lines, the scale or either
    // colour changes. The canvas colour counts because the marker discs are filled with it. They
    // are also renewed when doc leaves the band they cover.
    if (cached && (cache.lines != v_.lines_ || cache.dpr != dpr || cache.color != primary.rgba() ||
                   cache.ground != canvas.rgba() || doc.top() < cache.top || doc.bottom() > cache.bottom)) {
        // A band three views high, on whole device pixels, so that the
        // pictures meet the pixels of the body exactly.
        cache.lines = v_.lines_;
        cache.dpr = dpr;
        cache.color = primary.rgba();
        cache.ground = canvas.rgba();
        // For a doc from 1000 to 1600 the band runs from 400 to 2200, so scrolling by up to 600
        // either way needs no new pictures. The size of a picture follows the height of doc, not
        // that of the whole timeline.
        cache.top = std::floor((doc.top() - doc.height()) * dpr) / dpr;
        cache.bottom = std::ceil((doc.bottom() + doc.height()) * dpr) / dpr;
        cache.strips.clear();
        for (const auto& line : v_.lines_) {
            // Half the picture's width: whichever reaches further from the line, its stroke or its
            // widest marker with the ring.
            double reach = line.lineWidth + 2;
            for (const auto& marker : line.markers) reach = std::max(reach, marker.diameter / 2 + marker.ringWidth + 2);
            const double left = std::floor((line.x - reach) * dpr) / dpr;
            QImage strip(int(std::ceil((line.x + reach - left) * dpr)),
                         int(std::ceil((cache.bottom - cache.top) * dpr)), QImage::Format_ARGB32_Premultiplied);
            strip.setDevicePixelRatio(dpr);
            // A new QImage holds undefined pixels, so it has to be cleared before anything is
            // blended into it.
            strip.fill(Qt::transparent);
            QPainter p(&strip);
            p.setRenderHint(QPainter::Antialiasing);
            // Puts the band's upper left corner on the picture's first pixel, so that draw can
            // keep using document coordinates.
            p.translate(-left, -cache.top);
            draw(p, line, cache.top, cache.bottom);
            // The painter has to let go of the picture before it is moved into the cache.
            p.end();
            // One picture for each line, in the order of the lines; the loop below finds them by
            // the same index.
            cache.strips.emplace_back(QPointF(left, cache.top), std::move(strip));
        }
    }
    painter.save();
    painter.setOpacity(1);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < v_.lines_.size(); ++i) {
        const auto& line = v_.lines_[i];
        if (line.x + 8 < doc.left() || line.x - 8 > doc.right()) continue;
        if (!cached) {
            draw(painter, line, doc.top(), doc.bottom());
            continue;
        }
        // In pieces fewer device rows high than the raster engine shares out
        // among its threads: for a picture a few pixels wide, waking them
        // costs far more than the blending.
        const auto& [at, strip] = cache.strips[i];
        // Turns the visible range into rows of the picture. At a scale of 2, with the picture
        // starting at 400 and doc from 1000 to 1600, these are rows 1200 to 2400, drawn as 18
        // pieces of 64 rows and a last one of 48.
        const int first = std::max(0, int(std::floor((doc.top() - at.y()) * dpr)));
        const int last = std::min(strip.height(), int(std::ceil((doc.bottom() - at.y()) * dpr)));
        for (int row = first; row < last; row += linePieceRows) {
            const int rows = std::min(linePieceRows, last - row);
            // The target is in points and the source in the picture's pixels. Both describe the
            // same number of device pixels, so nothing is resampled.
            painter.drawImage(QRectF(at.x(), at.y() + row / dpr, strip.width() / dpr, rows / dpr), strip,
                              QRectF(0, row, strip.width(), rows));
        }
    }
    painter.restore();
}

// Works in view coordinates: the horizontal scroll is subtracted by hand, and the vertical one
// plays no part.
void TimelineCanvasPainter::paintHeader(QPainter& painter) {
    const UiTheme& theme = UiTheme::instance();
    const auto& lay = v_.layout();
    const double dpr = v_.displayScale();
    // Snapped like the origin of the body, so that the year labels keep step with the rules below
    // them.
    const double x0 = TimelineScale::snap(v_.scrollX_, dpr);
    painter.fillRect(QRectF(0, 0, v_.width(), v_.headerHeight()), theme.canvas());
    painter.setPen(theme.secondary());
    const auto& tickMetrics = metrics(tickFont);
    for (const auto& tick : lay.tickMarks) {
        // The middle of the rule, which is 1 point wide. A tick at 300 with a scroll of 100 gives
        // 200.5, and a label 30 wide then starts at 185.5.
        const double cx = TimelineScale::snap(tick.x, dpr) + 0.5 - x0;
        // A label is centred on its tick, so it can still reach into the view when the tick itself
        // is just outside.
        if (cx < -60 || cx > v_.width() + 60) continue;
        const QString text = QString::number(tick.year);
        const double w = tickMetrics.horizontalAdvance(text);
        const QPointF topLeft(cx - w / 2, TimelineGridStyle::tickLabelCenterY - tickMetrics.height() / 2);
        // The two calls place text differently: drawText wants the baseline, drawStaticText the
        // upper left corner, so only the first adds the ascent.
        if (v_.straightforward_) {
            painter.setFont(font(tickFont));
            painter.drawText(QPointF(topLeft.x(), topLeft.y() + tickMetrics.ascent()), text);
        } else {
            painter.setFont(font(tickFont));
            painter.drawStaticText(topLeft, v_.paint_.text(text, font(tickFont), tickFont));
        }
    }
    // The rule on the header's last point row.
    painter.fillRect(QRectF(0, v_.headerHeight() - 1, v_.width(), 1),
                     over(withAlpha(theme.secondary(), TimelineCanvasPresentation::headerRuleOpacity), theme.canvas()));
    if (lay.chapterBands.empty()) return;
    const auto& titleMetrics = metrics(chapterFont);
    const int iconSize = ArtHistoryFontSizes::chapterHeaderSymbol + 2;
    for (const auto& band : lay.chapterBands) {
        const QRectF frame = v_.chapterHeaderRect(band.id);
        // An empty rectangle means there is no button to draw for this chapter.
        if (frame.isEmpty()) continue;
        // Selected while the shown panel describes the chapter.
        const bool selected = v_.inputs_.selectedChapterID == band.id;
        const QColor foreground = selected ? theme.primary() : theme.secondary();
        painter.save();
        // Cuts a title that is too long at the button's edge; the restore at the end lifts the
        // clip for the next button.
        painter.setClipRect(frame);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(over(withAlpha(theme.primary(), selected ? 0.1 : 0.04), theme.canvas()));
        painter.drawRoundedRect(frame, 7, 7);
        // Lays out the button from the left: 8 points of padding, the icon, a gap of 4, then the
        // title. With a frame starting at 100 and an icon of 14, the icon is at 108 and the title
        // at 126.
        double x = frame.left() + 8;
        const QPixmap icon = IconRegistry::pixmap(QStringLiteral("book.pages"), iconSize, foreground, dpr);
        painter.drawPixmap(QPointF(x, frame.center().y() - iconSize / 2.0), icon);
        x += iconSize + 4;
        painter.setPen(foreground);
        // An id without an entry gives an empty title, which leaves a button with the icon alone.
        const QString title = v_.chapterTitles_.value(QString::fromStdString(band.id));
        v_.paint_.drawText(painter, QPointF(x, frame.center().y() - titleMetrics.height() / 2 + titleMetrics.ascent()),
                           title, font(chapterFont), chapterFont);
        painter.restore();
    }
}

}  // namespace ovra
