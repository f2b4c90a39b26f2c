#include "wallpaper/WallpaperSuitability.hpp"

#include <string_view>

namespace ovra::WallpaperSuitability {
namespace {

bool hasGenericDescription(std::string_view description) {
    return (description.starts_with("A ") || description.starts_with("An ")) &&
           description.find(" work by ") != std::string_view::npos;
}

}  // namespace

double metadataScore(const Artwork& artwork) {
    int passed = 0;
    if (!hasGenericDescription(artwork.description)) ++passed;
    if (artwork.museumId != "private-collection") ++passed;
    if (artwork.displayYear != "Date unknown") ++passed;
    // A table rather than repeated sums, so the full score is exactly 1.
    constexpr double scores[] = {0.85, 0.90, 0.95, 1.0};
    return scores[passed];
}

}  // namespace ovra::WallpaperSuitability
