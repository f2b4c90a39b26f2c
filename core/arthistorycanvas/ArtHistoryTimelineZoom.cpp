#include "arthistorycanvas/ArtHistoryTimelineZoom.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {
namespace {

// The levels as whole percentages.
constexpr std::array<std::int64_t, ArtHistoryTimelineZoom::levels.size()> levelPercentages{50, 75, 100, 150, 200, 300};
static_assert([] {
    for (std::size_t i = 0; i < levelPercentages.size(); ++i) {
        if (ArtHistoryTimelineZoom::levels[i] * 100.0 != static_cast<double>(levelPercentages[i])) return false;
    }
    return true;
}());

}  // namespace

ArtHistoryTimelineZoom ArtHistoryTimelineZoom::fromPercentage(std::int64_t percentage) {
    // In whole percentages no distance rounds; beyond the outer levels the
    // outer level is nearest.
    const std::int64_t target = std::clamp(percentage, levelPercentages.front(), levelPercentages.back());
    std::int64_t best = 0;
    std::int64_t bestDistance = target - levelPercentages[0];
    for (std::size_t i = 1; i < levelPercentages.size(); ++i) {
        const std::int64_t distance =
            target > levelPercentages[i] ? target - levelPercentages[i] : levelPercentages[i] - target;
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
