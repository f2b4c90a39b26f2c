#pragma once
// Paints dot-matrix frames. Every dot is a small pre-rendered sprite keyed
// by colour, quantised size and opacity, and sub-pixel offset, copied to
// whole device pixels; a frame costs one image copy per visible dot.

#include <QColor>
#include <QImage>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ui/model/DotMatrixFrame.hpp"

class QPainter;

namespace ovra {

class DotMatrixPainter {
public:
    // Draws `frame` with `painter` (logical coordinates) on a device of
    // `devicePixelRatio`. `primary` colours the dots of an empty palette.
    void paint(QPainter& painter, const DotMatrixFrame& frame, const QColor& primary, qreal devicePixelRatio);

    // One anti-aliased ellipse per dot: the straightforward way, kept for
    // comparison.
    static void paintDirect(QPainter& painter, const DotMatrixFrame& frame, const QColor& primary);

    // The colour of a palette entry as drawn (opacity 1).
    static QColor paletteColor(const PaletteColor& color);

    std::size_t spriteCount() const { return sprites_.size(); }

private:
    const QImage& sprite(int colorSlot, const QColor& color, int radiusQ, int opacityQ, int fracX, int fracY);

    std::unordered_map<std::uint64_t, QImage> sprites_;
    std::vector<QColor> colors_;  // the colours the cache was made for
    qreal devicePixelRatio_ = 0;
};

}  // namespace ovra
