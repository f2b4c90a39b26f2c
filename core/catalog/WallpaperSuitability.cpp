#include "catalog/WallpaperSuitability.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ovra::WallpaperSuitability {
namespace {

bool hasGenericDescription(std::string_view description) {
    return (description.starts_with("A ") || description.starts_with("An ")) &&
           description.find(" work by ") != std::string_view::npos;
}

double widthFactor(const Artwork& artwork, const ScreenProfile& screen) {
    if (screen.pixelWidth <= 0) return 1;
    const double share = static_cast<double>(artwork.imageWidth) / static_cast<double>(screen.pixelWidth);
    return std::clamp(share, 0.6, 1.0);
}

double borderFactor(const Artwork& artwork) {
    if (!artwork.visual) return 1;
    const double plainness = artwork.visual->borderPlainness;
    if (std::isnan(plainness) || plainness < 0) return 1;
    return 1 - 0.45 * std::min(plainness, 1.0);
}

}  // namespace

bool isEligibleForAutoRotation(const Artwork& artwork, const ScreenProfile& screen) {
    return artwork.imageWidth >= minimumAutoRotationWidth &&
           artwork.fitsScreen(screen.aspectRatio, maximumAspectDifference);
}

double aspectScore(const Artwork& artwork, const ScreenProfile& screen) {
    if (!(screen.aspectRatio > 0)) return 0.5;
    return std::max(0.5, 1 - std::abs(std::log(artwork.aspectRatio() / screen.aspectRatio)));
}

double score(const Artwork& artwork, const ScreenProfile& screen) {
    return std::pow(widthFactor(artwork, screen), 0.8) * aspectScore(artwork, screen) * borderFactor(artwork) *
           std::pow(metadataScore(artwork), 0.2);
}

double metadataScore(const Artwork& artwork) {
    int passed = 0;
    if (!hasGenericDescription(artwork.description)) ++passed;
    if (artwork.museumId != "private-collection") ++passed;
    if (artwork.displayYear != "Date unknown") ++passed;
    // A table rather than repeated sums, so the full score is exactly 1.
    constexpr double scores[] = {0.85, 0.90, 0.95, 1.0};
    return scores[passed];
}

const Artwork* weightedRandomPick(const std::vector<const Artwork*>& artworks, const ScreenProfile& screen,
                                  RandomBits& random) {
    if (artworks.empty()) return nullptr;
    std::vector<double> scores;
    scores.reserve(artworks.size());
    double total = 0;
    for (const Artwork* artwork : artworks) {
        scores.push_back(score(*artwork, screen));
        total += scores.back();
    }
    if (!(total > 0)) return artworks[random.index(artworks.size())];
    double r = random.below(total);
    for (std::size_t i = 0; i < artworks.size(); ++i) {
        r -= scores[i];
        if (r < 0) return artworks[i];
    }
    // Rounding in the total can leave a sliver past the last score.
    return artworks.back();
}

std::optional<Artwork> weightedRandomPick(const std::vector<Artwork>& artworks, const ScreenProfile& screen,
                                          RandomBits& random) {
    std::vector<const Artwork*> pointers;
    pointers.reserve(artworks.size());
    for (const auto& artwork : artworks) pointers.push_back(&artwork);
    const Artwork* chosen = weightedRandomPick(pointers, screen, random);
    if (!chosen) return std::nullopt;
    return *chosen;
}

}  // namespace ovra::WallpaperSuitability
