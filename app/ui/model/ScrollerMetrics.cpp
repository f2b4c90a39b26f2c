#include "ui/model/ScrollerMetrics.hpp"

#include <algorithm>

namespace ovra {

ScrollerPaint ScrollerMetrics::knob(const ScrollerInput& in) {
    const bool active = in.hovered || in.pressed;
    double opacity = 0.48;
    if (!in.enabled)
        opacity = 0.16;
    else if (in.increaseContrast)
        opacity = 0.85;
    else if (in.pressed)
        opacity = 0.76;
    else if (in.hovered)
        opacity = 0.62;
    return {active ? 10.0 : 7.0, opacity};
}

ScrollerPaint ScrollerMetrics::track(const ScrollerInput& in) {
    const bool active = in.hovered || in.pressed;
    const double opacity = in.increaseContrast ? 0.22 : active ? 0.1 : 0.06;
    return {active ? 5.0 : 3.0, opacity};
}

std::optional<PixelRect> ScrollerMetrics::capsule(PixelRect part, double thickness, bool vertical, double scale) {
    if (!(part.width > 0) || !(part.height > 0)) return std::nullopt;
    const double w = vertical ? std::min(part.width, thickness) : part.width;
    const double h = vertical ? part.height : std::min(part.height, thickness);
    const PixelRect centred{part.x + (part.width - w) / 2, part.y + (part.height - h) / 2, w, h};
    return PixelGrid::snap(centred, scale);
}

}  // namespace ovra
