#pragma once
// Image statistics of one artwork, computed ahead of time and stored with the
// artwork in the catalog file.

#include <optional>
#include <string>
#include <vector>

namespace ovra {

struct VisualStats {
    double borderPlainness = 0;
    double meanSaturation = 0;
    double meanLuminance = 0;
    // A usable list has exactly 24 entries, one per hue bin.
    std::optional<std::vector<double>> hueWeights;
    std::optional<double> chromaticShare;
    std::optional<std::string> perceptualHash;

    bool operator==(const VisualStats&) const = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::VisualStats> {
    std::size_t operator()(const ovra::VisualStats& stats) const noexcept;
};
