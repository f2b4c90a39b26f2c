#include "ui/model/ArtworkLoadingPalette.hpp"

#include <algorithm>
#include <array>

namespace ovra {

std::vector<PaletteColor> ArtworkLoadingPalette::colors(const std::optional<VisualStats>& stats) {
    if (!stats || !stats->hueWeights || stats->hueWeights->size() != hueBinCount || !stats->chromaticShare ||
        *stats->chromaticShare < 0.18)
        return {};

    std::array<double, hueBinCount> weights{};
    std::copy(stats->hueWeights->begin(), stats->hueWeights->end(), weights.begin());
    const auto at = [&](int bin) -> double& {
        return weights[std::size_t(((bin % hueBinCount) + hueBinCount) % hueBinCount)];
    };

    struct Peak {
        int bin;
        double score;
    };
    std::vector<Peak> peaks;
    for (int round = 0; round < 3; ++round) {
        int peak = 0;
        for (int bin = 1; bin < hueBinCount; ++bin) {
            if (weights[std::size_t(bin)] > weights[std::size_t(peak)]) peak = bin;
        }
        const double weight = weights[std::size_t(peak)];
        if (!(weight > 0.05)) break;
        peaks.push_back({peak, weight + 0.5 * at(peak - 1) + 0.5 * at(peak + 1)});
        for (int offset = -2; offset <= 2; ++offset) at(peak + offset) = 0;
    }
    double sum = 0;
    for (const Peak& p : peaks) sum += p.score;
    if (peaks.empty() || !(sum > 0)) return {};

    const double saturation = std::min(stats->meanSaturation * 1.35 + 0.15, 0.85);
    const double brightness = std::clamp(stats->meanLuminance * 0.9 + 0.25, 0.4, 0.8);
    std::vector<PaletteColor> out;
    for (const Peak& p : peaks) {
        out.push_back({(p.bin + 0.5) / hueBinCount, saturation, brightness, p.score / sum});
    }
    return out;
}

}  // namespace ovra
