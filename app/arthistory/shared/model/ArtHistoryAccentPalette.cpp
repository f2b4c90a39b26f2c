#include "arthistory/shared/model/ArtHistoryAccentPalette.hpp"

#include <array>
#include <utility>

namespace ovra::ArtHistoryAccentPalette {

AccentColor color(ArtHistoryTimelineAccent accent, ColorScheme scheme) {
    // Light and dark per accent, in the order the accents are declared.
    static constexpr std::array<std::pair<AccentColor, AccentColor>, 10> table{{
        {{0.08, 0.43, 0.78}, {0.32, 0.68, 1.0}},   // azure
        {{0.78, 0.22, 0.22}, {1.0, 0.52, 0.48}},   // coral
        {{0.68, 0.43, 0.02}, {0.95, 0.73, 0.25}},  // gold
        {{0.22, 0.31, 0.66}, {0.55, 0.66, 1.0}},   // indigo
        {{0.65, 0.34, 0.08}, {0.92, 0.62, 0.32}},  // ochre
        {{0.56, 0.24, 0.56}, {0.86, 0.52, 0.85}},  // plum
        {{0.72, 0.21, 0.40}, {1.0, 0.58, 0.72}},   // rose
        {{0.30, 0.52, 0.22}, {0.58, 0.78, 0.50}},  // sage
        {{0.0, 0.49, 0.41}, {0.30, 0.82, 0.72}},   // teal
        {{0.38, 0.28, 0.74}, {0.67, 0.59, 1.0}},   // violet
    }};
    const auto index = static_cast<std::size_t>(accent);
    if (index >= table.size()) return table[0].first;
    return scheme == ColorScheme::dark ? table[index].second : table[index].first;
}

}  // namespace ovra::ArtHistoryAccentPalette
