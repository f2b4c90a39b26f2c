#include "wallpaper/WallpaperPresentation.hpp"

#include <algorithm>

#include "wallpaper/PixelRounding.hpp"

namespace ovra {
namespace {
constexpr double maximumFillEnlargement = 1.2;
constexpr double matShare = 0.8;
}  // namespace

WallpaperPresentation WallpaperPresentation::resolve(std::int64_t imagePixelWidth, std::int64_t imagePixelHeight,
                                                     const WallpaperScreen& screen) {
    if (imagePixelWidth <= 0 || imagePixelHeight <= 0 || screen.pixelWidth <= 0 || screen.pixelHeight <= 0 ||
        !pixels::isPositiveFinite(screen.backingScaleFactor)) {
        return filled();
    }
    const double rw = static_cast<double>(screen.pixelWidth) / static_cast<double>(imagePixelWidth);
    const double rh = static_cast<double>(screen.pixelHeight) / static_cast<double>(imagePixelHeight);
    const double enlargement = std::max(rw, rh);
    if (!(enlargement / screen.backingScaleFactor > maximumFillEnlargement)) return filled();

    const double scale = std::min({matShare * rw, matShare * rh, screen.backingScaleFactor});
    const auto width = pixels::rounded(static_cast<double>(imagePixelWidth) * scale, "matted width");
    const auto height = pixels::rounded(static_cast<double>(imagePixelHeight) * scale, "matted height");
    return matted(std::max<std::int64_t>(width, 1), std::max<std::int64_t>(height, 1));
}

}  // namespace ovra
