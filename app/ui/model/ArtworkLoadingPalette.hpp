#pragma once
// Placeholder colours from an artwork's stored image statistics: up to three
// hues at the strongest peaks of its hue histogram, with one shared
// saturation and brightness.

#include <optional>
#include <vector>

#include "catalog/VisualStats.hpp"

namespace ovra {

struct PaletteColor {
    double hue = 0;         // 0…1 of the colour wheel
    double saturation = 0;  // 0…1
    double brightness = 0;  // 0…1
    double weight = 0;      // share of the dots; a palette's weights add up to 1
    bool operator==(const PaletteColor&) const = default;
};

class ArtworkLoadingPalette {
public:
    static constexpr int hueBinCount = 24;

    // Colours in the order their peaks are found; empty when the statistics
    // are missing, malformed or mostly grey.
    static std::vector<PaletteColor> colors(const std::optional<VisualStats>& stats);
};

}  // namespace ovra
