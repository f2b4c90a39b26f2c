#include "services/preferences/AppPreferences.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

double clampedPreferenceValue(double value, double low, double high, double fallback) {
    if (!std::isfinite(value)) return fallback;
    return std::clamp(value, low, high);
}

GalleryZoom GalleryZoom::fromColumns(std::int64_t columns) {
    // Clamp first: the distance to a level must never overflow.
    const std::int64_t c = std::clamp<std::int64_t>(columns, columnLevels.back(), columnLevels.front());
    std::int64_t best = 0;
    for (std::size_t i = 1; i < columnLevels.size(); ++i) {
        if (std::llabs(columnLevels[i] - c) < std::llabs(columnLevels[best] - c)) best = std::int64_t(i);
    }
    return {best};
}

std::int64_t GalleryZoom::columns() const {
    return columnLevels[std::size_t(std::clamp<std::int64_t>(levelIndex, 0, columnLevels.size() - 1))];
}

}  // namespace ovra
