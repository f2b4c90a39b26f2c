#include "ui/DotMatrixPainter.hpp"

#include <QPainter>

#include <cmath>

namespace ovra {

namespace {
constexpr int radiusSteps = 16;  // sprites per device pixel of radius
constexpr int opacitySteps = 128;
constexpr int fracSteps = 4;  // sub-pixel positions per axis
}  // namespace

QColor DotMatrixPainter::paletteColor(const PaletteColor& c) {
    return QColor::fromHsvF(float(std::clamp(c.hue, 0.0, 1.0)), float(std::clamp(c.saturation, 0.0, 1.0)),
                            float(std::clamp(c.brightness, 0.0, 1.0)));
}

void DotMatrixPainter::paintDirect(QPainter& painter, const DotMatrixFrame& frame, const QColor& primary) {
    std::vector<QColor> colors;
    for (const auto& c : frame.colors) colors.push_back(paletteColor(c));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const DotMatrixDot& dot : frame.dots) {
        QColor color = dot.color < 0 ? primary : colors[std::size_t(dot.color)];
        color.setAlphaF(dot.opacity);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(dot.x, dot.y), dot.radius, dot.radius);
    }
    painter.restore();
}

const QImage& DotMatrixPainter::sprite(int colorSlot, const QColor& color, int radiusQ, int opacityQ, int fracX,
                                       int fracY) {
    const std::uint64_t key = (std::uint64_t(colorSlot) << 40) | (std::uint64_t(radiusQ) << 20) |
                              (std::uint64_t(opacityQ) << 8) | (std::uint64_t(fracX) << 4) | std::uint64_t(fracY);
    auto found = sprites_.find(key);
    if (found != sprites_.end()) return found->second;
    const double radius = double(radiusQ) / radiusSteps;  // device pixels
    const int side = int(std::ceil(radius * 2)) + 3;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor fill = color;
        fill.setAlphaF(float(opacityQ) / opacitySteps);
        p.setBrush(fill);
        const double centre = side / 2.0;
        p.drawEllipse(
            QPointF(std::floor(centre) + double(fracX) / fracSteps, std::floor(centre) + double(fracY) / fracSteps),
            radius, radius);
    }
    return sprites_.emplace(key, std::move(image)).first->second;
}

void DotMatrixPainter::paint(QPainter& painter, const DotMatrixFrame& frame, const QColor& primary, qreal dpr) {
    if (!(dpr > 0) || !std::isfinite(dpr)) dpr = 1;
    std::vector<QColor> colors{primary};
    for (const auto& c : frame.colors) colors.push_back(paletteColor(c));
    if (colors != colors_ || dpr != devicePixelRatio_) {
        sprites_.clear();
        colors_ = colors;
        devicePixelRatio_ = dpr;
    }
    // Whole device pixels: the painter draws the sprites unscaled.
    painter.save();
    const QTransform world = painter.worldTransform();
    painter.resetTransform();
    painter.scale(1 / dpr, 1 / dpr);
    for (const DotMatrixDot& dot : frame.dots) {
        const QPointF logical = world.map(QPointF(dot.x, dot.y));
        const double dx = logical.x() * dpr, dy = logical.y() * dpr;
        const double fx = std::floor(dx), fy = std::floor(dy);
        const int fracX = std::min(fracSteps - 1, int((dx - fx) * fracSteps));
        const int fracY = std::min(fracSteps - 1, int((dy - fy) * fracSteps));
        const int radiusQ = std::max(1, int(std::lround(double(dot.radius) * dpr * radiusSteps)));
        const int opacityQ = std::clamp(int(std::lround(double(dot.opacity) * opacitySteps)), 0, opacitySteps);
        const int slot = dot.color + 1;
        const QImage& image = sprite(slot, colors[std::size_t(slot)], radiusQ, opacityQ, fracX, fracY);
        const int half = image.width() / 2;
        painter.drawImage(QPoint(int(fx) - half, int(fy) - half), image);
    }
    painter.restore();
}

}  // namespace ovra
