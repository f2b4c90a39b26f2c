#pragma once
// Pictures the timeline canvas draws many times, made once per look: the
// rounded ends of bars and glows, face placeholders, moment markers, and the
// laid-out text of labels. Keyed by everything that changes their pixels
// (colour, state, device pixel ratio); emptied when the look changes, when
// the window closes, and all at once when a kind reaches its byte budget
// (CacheBudgets): the pictures of one look are few, the texts of one view
// fit many times over.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QString>

#include <cstdint>

#include "support/CacheMeter.hpp"

namespace ovra {

class TimelinePaintCache {
public:
    TimelinePaintCache();
    ~TimelinePaintCache();
    TimelinePaintCache(const TimelinePaintCache&) = delete;
    TimelinePaintCache& operator=(const TimelinePaintCache&) = delete;

    // The two rounded ends of a capsule `height` high, as one circle image
    // (left half = leading end, right half = trailing end): `fill`, then
    // `wash` over it, then a 1-point border in `outline` inside the edge.
    const QImage& capsuleEnds(double height, QColor fill, QColor wash, QColor outline, double dpr);
    // The face placeholder: a canvas-coloured disc inset 1 with a 2-point ring.
    const QImage& facePlaceholder(QColor canvas, QColor accent, double dpr);
    // A moment marker 16 points square.
    const QImage& marker(bool connection, bool focused, QColor halo, QColor fill, QColor stroke, double dpr);
    // Laid-out text; the font is identified by `fontKey`.
    const QStaticText& text(const QString& text, const QFont& font, int fontKey);
    // Draws laid-out text with its baseline at `baseline`. A laid-out line
    // sits as far below its top as the tallest font it uses (a Japanese
    // name's fallback font reaches higher than the Latin font), so texts
    // placed by their top would not share one baseline.
    void drawText(QPainter& painter, QPointF baseline, const QString& text, const QFont& font, int fontKey);
    // The ascent of the laid-out line of `text`.
    double ascent(const QString& text, const QFont& font, int fontKey);

    void clear();
    int imageCount() const { return static_cast<int>(images_.size()); }
    int textCount() const { return static_cast<int>(texts_.size()); }
    std::int64_t imageBytes() const { return imageBytes_; }
    std::int64_t textBytes() const { return textBytes_; }

    static constexpr std::int64_t imageBudgetBytes = cacheBudgetBytes(MemoryCache::timelinePictures);
    static constexpr std::int64_t textBudgetBytes = cacheBudgetBytes(MemoryCache::timelineTexts);

    // Every cache of every canvas (the window closes).
    static void clearAll();

    // What one picture is drawn from: its kind, its size, its colours and
    // flags, and the device pixel ratio.
    struct ImageKey {
        enum class Kind : std::uint8_t { capsuleEnds, facePlaceholder, marker } kind;
        std::uint8_t flags = 0;
        double size = 0;
        double dpr = 1;
        QRgb colors[3] = {0, 0, 0};
        bool operator==(const ImageKey& other) const;
    };
    struct TextKey {
        int fontKey = 0;
        QString text;
        bool operator==(const TextKey&) const = default;
    };

private:
    const QImage& keep(const ImageKey& key, const QImage& image);

    QHash<ImageKey, QImage> images_;
    std::int64_t imageBytes_ = 0;
    struct Text {
        QStaticText layout;
        double ascent = 0;
    };
    Text& entry(const QString& text, const QFont& font, int fontKey);
    QHash<TextKey, Text> texts_;
    std::int64_t textBytes_ = 0;
    CacheMeter::Registration imagesMeter_{MemoryCache::timelinePictures, [this] { return imageBytes_; }};
    CacheMeter::Registration textsMeter_{MemoryCache::timelineTexts, [this] { return textBytes_; }};
};

size_t qHash(const TimelinePaintCache::ImageKey& key, size_t seed = 0);
size_t qHash(const TimelinePaintCache::TextKey& key, size_t seed = 0);

}  // namespace ovra
