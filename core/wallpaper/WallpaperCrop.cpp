#include "wallpaper/WallpaperCrop.hpp"

#include <algorithm>
#include <cmath>

#include "wallpaper/PixelRounding.hpp"
#include "wallpaper/WallpaperGeometryError.hpp"

namespace ovra::WallpaperCrop {

UnitRect cropRect(double imageAspectRatio, double targetAspectRatio, double panFraction) {
    if (!(imageAspectRatio > 0) || !(targetAspectRatio > 0)) return UnitRect::full();
    // NaN pans sit at the start, like any pan below the range.
    const double pan = panFraction >= 1 ? 1.0 : (panFraction > 0 ? panFraction : 0.0);
    if (imageAspectRatio > targetAspectRatio) {
        const double width = targetAspectRatio / imageAspectRatio;
        return UnitRect{(1 - width) * pan, 0, width, 1};
    }
    const double height = imageAspectRatio / targetAspectRatio;
    return UnitRect{0, (1 - height) * pan, 1, height};
}

PanAxis panAxis(double imageAspectRatio, double targetAspectRatio, double tolerance) {
    if (std::abs(imageAspectRatio - targetAspectRatio) <= tolerance) return PanAxis::none;
    return imageAspectRatio > targetAspectRatio ? PanAxis::horizontal : PanAxis::vertical;
}

std::int64_t coveringPixelWidth(double imageAspectRatio, std::int64_t screenPixelWidth,
                                std::int64_t screenPixelHeight) {
    if (!pixels::isPositiveFinite(imageAspectRatio) || screenPixelHeight <= 0) return screenPixelWidth;
    const double w = std::ceil(imageAspectRatio * static_cast<double>(screenPixelHeight));
    if (!(w < 9223372036854775808.0)) return screenPixelWidth;
    return std::max(static_cast<std::int64_t>(w), screenPixelWidth);
}

PixelRect pixelRect(const UnitRect& crop, std::int64_t imagePixelWidth, std::int64_t imagePixelHeight) {
    if (imagePixelWidth < 1 || imagePixelHeight < 1) throw WallpaperGeometryError("image has no pixels");
    for (const double v : {crop.x, crop.y, crop.width, crop.height}) {
        if (!std::isfinite(v)) throw WallpaperGeometryError("crop rectangle is not finite");
    }
    if (crop.x < 0 || crop.x > 1 || crop.y < 0 || crop.y > 1) {
        throw WallpaperGeometryError("crop origin lies outside the image");
    }
    if (!(crop.width > 0) || crop.width > 1 || !(crop.height > 0) || crop.height > 1) {
        throw WallpaperGeometryError("crop size lies outside the image");
    }
    const double w = static_cast<double>(imagePixelWidth);
    const double h = static_cast<double>(imagePixelHeight);
    const double left = std::floor(crop.x * w);
    const double top = std::floor(crop.y * h);
    const double right = std::min(std::ceil((crop.x + crop.width) * w), w);
    const double bottom = std::min(std::ceil((crop.y + crop.height) * h), h);
    const auto x = pixels::checkedToInt64(left, "crop x");
    const auto y = pixels::checkedToInt64(top, "crop y");
    const auto r = std::min(pixels::checkedToInt64(right, "crop right edge"), imagePixelWidth);
    const auto b = std::min(pixels::checkedToInt64(bottom, "crop bottom edge"), imagePixelHeight);
    if (r <= x || b <= y) throw WallpaperGeometryError("crop rectangle is empty");
    return PixelRect{x, y, r - x, b - y};
}

}  // namespace ovra::WallpaperCrop
