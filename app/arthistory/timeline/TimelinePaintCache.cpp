/*
 * Keeps small pictures and laid-out texts in two hashes, so that repeated painting costs a lookup
 * instead of a drawing or a layout. Each picture method builds a key, returns the stored image if
 * there is one, and otherwise draws it and hands it to keep(); texts take the same path through
 * entry(). Both count estimated bytes and empty their whole hash before an insertion that would
 * pass the budget. Returned references point into the hashes, so use them before the next call
 * that may insert or clear. Nothing here locks, so all caches belong on one thread.
 */
#include "arthistory/timeline/TimelinePaintCache.hpp"

#include <QFontMetricsF>
#include <QTextLayout>

#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ovra {

namespace {

// Each cache enters itself on construction and leaves on destruction, so clearAll never meets a
// dead pointer. The set stores addresses, so a cache must stay where it was built.
QSet<TimelinePaintCache*>& liveCaches() {
    static QSet<TimelinePaintCache*> caches;
    return caches;
}

// Rounds up so that the whole drawing fits: 16 points at a ratio of 1.1 are 17.6, so 18 pixels.
// The ratio is set before painting, which lets callers draw in points. The fill is needed because
// a new QImage holds undefined pixels.
QImage canvasImage(double points, double dpr) {
    const int side = std::max(1, static_cast<int>(std::ceil(points * dpr)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

bool TimelinePaintCache::ImageKey::operator==(const ImageKey& other) const {
    return kind == other.kind && flags == other.flags && size == other.size && dpr == other.dpr &&
           std::equal(std::begin(colors), std::end(colors), std::begin(other.colors));
}

// Covers the same fields as operator==. A field added to the key belongs in both, or pictures that
// differ in it would be taken for one another.
size_t qHash(const TimelinePaintCache::ImageKey& key, size_t seed) {
    return qHashMulti(seed, static_cast<int>(key.kind), key.flags, key.size, key.dpr, key.colors[0], key.colors[1],
                      key.colors[2]);
}

size_t qHash(const TimelinePaintCache::TextKey& key, size_t seed) { return qHashMulti(seed, key.fontKey, key.text); }

TimelinePaintCache::TimelinePaintCache() { liveCaches().insert(this); }

TimelinePaintCache::~TimelinePaintCache() { liveCaches().remove(this); }

const QImage& TimelinePaintCache::capsuleEnds(double height, QColor fill, QColor wash, QColor outline, double dpr) {
    const ImageKey key{ImageKey::Kind::capsuleEnds, 0, height, dpr, {fill.rgba(), wash.rgba(), outline.rgba()}};
    auto found = images_.find(key);
    if (found != images_.end()) return *found;
    // Whole device pixels: each end is `half` pixels wide, so the ends and
    // the fill between them meet on a pixel edge and leave no seam.
    const int rows = std::max(1, static_cast<int>(std::lround(height * dpr)));
    // Height 15 at ratio 1 gives 15 rows and a half of 8, so the image is 16 wide and the circle
    // runs from 0.5 to 15.5, centred on the dividing line at 8.
    const int half = std::max(1, static_cast<int>(std::lround(height * dpr / 2)));
    QImage image(2 * half, rows, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF circle(half - rows / 2.0, 0, rows, rows);
        p.setBrush(fill);
        p.drawEllipse(circle);
        if (wash.alpha() > 0) {
            p.setBrush(wash);
            p.drawEllipse(circle);
        }
        if (outline.alpha() > 0) {
            p.setBrush(Qt::NoBrush);
            // The image has no ratio yet, so the painter works in device pixels and a pen of `dpr`
            // is one point wide. Moving the circle in by half the pen keeps the border inside the
            // edge.
            p.setPen(QPen(outline, dpr));
            p.drawEllipse(circle.adjusted(dpr / 2, dpr / 2, -dpr / 2, -dpr / 2));
        }
    }
    // Set only after painting; set earlier, it would scale the pixel coordinates used above a
    // second time.
    image.setDevicePixelRatio(dpr);
    return keep(key, image);
}

const QImage& TimelinePaintCache::facePlaceholder(QColor canvas, QColor accent, double dpr) {
    const ImageKey key{ImageKey::Kind::facePlaceholder, 0, 32, dpr, {canvas.rgba(), accent.rgba(), 0}};
    auto found = images_.find(key);
    if (found != images_.end()) return *found;
    QImage image = canvasImage(32, dpr);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(canvas);
        p.drawEllipse(QRectF(1, 1, 30, 30));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(accent, 2));
        // The 2-point pen is centred on this circle and covers 1 to 3 from the image's edge, so
        // the ring's outside meets the disc's edge at 1.
        p.drawEllipse(QRectF(2, 2, 28, 28));
    }
    return keep(key, image);
}

const QImage& TimelinePaintCache::marker(bool connection, bool focused, QColor halo, QColor fill, QColor stroke,
                                         double dpr) {
    // Bit 0 of the flags is the connection, bit 1 the focus, so a focused connection has 3 and the
    // four states never share a picture.
    const ImageKey key{ImageKey::Kind::marker,
                       static_cast<std::uint8_t>((connection ? 1 : 0) | (focused ? 2 : 0)),
                       16,
                       dpr,
                       {halo.rgba(), fill.rgba(), stroke.rgba()}};
    auto found = images_.find(key);
    if (found != images_.end()) return *found;
    QImage image = canvasImage(16, dpr);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (focused) {
            p.setPen(Qt::NoPen);
            p.setBrush(halo);
            p.drawEllipse(QRectF(0, 0, 16, 16));
        }
        // The dot is centred on 8: focused it spans 3.5 to 12.5, otherwise 4.5 to 11.5. A
        // connection's outline straddles that edge, adding half the pen width on each side.
        const double d = focused ? 9 : 7;
        const QRectF dot(8 - d / 2, 8 - d / 2, d, d);
        p.setBrush(fill);
        if (connection) {
            QPen pen(stroke, focused ? 2 : 1.5);
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
        } else {
            p.setPen(Qt::NoPen);
        }
        p.drawEllipse(dot);
    }
    return keep(key, image);
}

// Call only after a failed lookup: inserting an existing key would count its bytes twice. A
// picture larger than the whole budget is still stored, because the caller needs a reference to
// it.
const QImage& TimelinePaintCache::keep(const ImageKey& key, const QImage& image) {
    const std::int64_t bytes = pictureCacheCost(image.width(), image.height());
    if (imageBytes_ + bytes > imageBudgetBytes) {
        images_.clear();
        imageBytes_ = 0;
    }
    imageBytes_ += bytes;
    return *images_.insert(key, image);
}

// The font itself is not part of the key and matters only when the entry is made. Two fonts passed
// under one `fontKey` would share the layout of whichever came first.
TimelinePaintCache::Text& TimelinePaintCache::entry(const QString& text, const QFont& font, int fontKey) {
    TextKey key{fontKey, text};
    auto found = texts_.find(key);
    if (found != texts_.end()) return *found;
    // A rough size: the layout keeps a few dozen bytes per character.
    const std::int64_t bytes = 64 + 48 * static_cast<std::int64_t>(text.size());
    if (textBytes_ + bytes > textBudgetBytes) {
        texts_.clear();
        textBytes_ = 0;
    }
    Text made;
    made.layout = QStaticText(text);
    // Otherwise QStaticText guesses the format, and a text that resembles markup would be laid out
    // as rich text.
    made.layout.setTextFormat(Qt::PlainText);
    made.layout.setPerformanceHint(QStaticText::AggressiveCaching);
    made.layout.prepare(QTransform(), font);
    // The line as the static text lays it out, fallback fonts included.
    QTextLayout line(text, font);
    line.beginLayout();
    QTextLine first = line.createLine();
    line.endLayout();
    // With no valid line to measure, the font's own ascent stands in.
    made.ascent = first.isValid() ? first.ascent() : QFontMetricsF(font).ascent();
    textBytes_ += bytes;
    return *texts_.insert(key, std::move(made));
}

const QStaticText& TimelinePaintCache::text(const QString& text, const QFont& font, int fontKey) {
    return entry(text, font, fontKey).layout;
}

double TimelinePaintCache::ascent(const QString& text, const QFont& font, int fontKey) {
    return entry(text, font, fontKey).ascent;
}

void TimelinePaintCache::drawText(QPainter& painter, QPointF baseline, const QString& text, const QFont& font,
                                  int fontKey) {
    const Text& laidOut = entry(text, font, fontKey);
    painter.setFont(font);
    // drawStaticText places the top of the text, so the ascent is subtracted. For a baseline at
    // 100, a line with ascent 11 starts at 89 and one with 14 at 86, and both rest on 100.
    painter.drawStaticText(QPointF(baseline.x(), baseline.y() - laidOut.ascent), laidOut.layout);
}

// The byte counts must fall to zero with the hashes, or later insertions would reach the budget
// too early.
void TimelinePaintCache::clear() {
    images_.clear();
    imageBytes_ = 0;
    texts_.clear();
    textBytes_ = 0;
}

void TimelinePaintCache::clearAll() {
    for (TimelinePaintCache* cache : liveCaches()) cache->clear();
}

}  // namespace ovra
