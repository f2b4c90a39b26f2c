#include "wallpaper/UnitRect.hpp"

#include <functional>

std::size_t std::hash<ovra::UnitRect>::operator()(const ovra::UnitRect& rect) const noexcept {
    std::size_t seed = 0;
    for (const double v : {rect.x, rect.y, rect.width, rect.height}) {
        // +0.0 and -0.0 compare equal and must hash alike.
        const std::size_t h = std::hash<double>{}(v == 0 ? 0.0 : v);
        seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}
