#include "ui/model/ZoomPanInput.hpp"

#include <algorithm>
#include <cmath>

namespace ovra::ZoomPanInput {

double wheelDeltaY(double pixelDeltaY, double angleDeltaY, bool hasPixelDelta, bool precise) {
    if (precise) return hasPixelDelta ? pixelDeltaY : angleDeltaY / 8;
    return angleDeltaY / 120;
}

double wheelZoomFactor(double deltaY, bool precise) {
    if (deltaY == 0 || !std::isfinite(deltaY)) return 1;
    return std::clamp(1 + deltaY * (precise ? 0.012 : 0.12), 0.5, 1.5);
}

}  // namespace ovra::ZoomPanInput
