#include "arthistorycanvas/ArtHistoryTimelineZoom.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

ArtHistoryTimelineZoom ArtHistoryTimelineZoom::fromPercentage(std::int64_t percentage) {
    const double target = static_cast<double>(percentage) / 100.0;
    std::int64_t best = 0;
    double bestDistance = std::fabs(levels[0] - target);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const double distance = std::fabs(levels[i] - target);
        if (distance < bestDistance) {
            best = static_cast<std::int64_t>(i);
            bestDistance = distance;
        }
    }
    return {best};
}

double ArtHistoryTimelineZoom::multiplier() const {
    return levels[static_cast<std::size_t>(std::clamp<std::int64_t>(levelIndex, 0, levels.size() - 1))];
}

std::int64_t ArtHistoryTimelineZoom::percentage() const {
    return static_cast<std::int64_t>(std::round(multiplier() * 100.0));
}

}  // namespace ovra
