#include "ui/model/PixelGrid.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

namespace {

bool validScale(double s) { return std::isfinite(s) && s > 0; }

double snapValue(double v, double s) { return std::isfinite(v) ? std::round(v * s) / s : v; }

}  // namespace

PixelRange PixelGrid::snap(PixelRange range, double scale) {
    if (!validScale(scale)) return range;
    const double lower = snapValue(range.lower, scale);
    const double upper = snapValue(range.upper, scale);
    return {lower, std::max(lower, upper)};
}

PixelRect PixelGrid::snap(PixelRect rect, double scale) {
    if (!validScale(scale)) return rect;
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height)) {
        return rect;
    }
    const double minX = snapValue(rect.x, scale);
    const double minY = snapValue(rect.y, scale);
    const double maxX = snapValue(rect.x + rect.width, scale);
    const double maxY = snapValue(rect.y + rect.height, scale);
    return {minX, minY, maxX - minX, maxY - minY};
}

double PixelGrid::centeredLength(double l, double c, double s) {
    if (!validScale(s) || !std::isfinite(l) || !std::isfinite(c) || !(l > 0)) {
        if (!std::isfinite(l) || l < 0) return 0;
        return l;
    }
    // Whole pixels kept as doubles: no integer conversion can overflow.
    double lp = std::round(l * s);
    double cp = std::round(c * s);
    if (!std::isfinite(lp) || !std::isfinite(cp)) return l;
    if (cp < 0) {
        cp = 0;
        lp = 0;
    } else {
        lp = std::min(lp, cp);
    }
    if (std::fmod(cp - lp, 2.0) == 0) return lp / s;
    if (lp < l * s && lp + 1 <= cp) return (lp + 1) / s;
    return std::max(lp - 1, 0.0) / s;
}

}  // namespace ovra
