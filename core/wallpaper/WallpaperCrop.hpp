#pragma once
// The crop window of a picture that fills the screen, the axis along which the
// window can move, and the pixel rectangle a crop covers in an image.

#include <cstdint>

#include "support/Enum.hpp"
#include "wallpaper/UnitRect.hpp"

namespace ovra {

namespace WallpaperCrop {

enum class PanAxis { horizontal, vertical, none };

// A rectangle of whole pixels, origin at the image's top-left corner.
struct PixelRect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;

    bool operator==(const PixelRect&) const = default;
};

// The window of the target's shape inside the image, moved along its free
// axis by the pan (clamped to 0..1; 0 is the left or top end). The whole image
// when either aspect ratio is not greater than 0.
UnitRect cropRect(double imageAspectRatio, double targetAspectRatio, double panFraction);

// `none` when the aspect ratios differ by at most the tolerance.
PanAxis panAxis(double imageAspectRatio, double targetAspectRatio, double tolerance);

// The pixel width an image of that aspect needs so that, scaled to the
// screen's height, it also covers the screen's width.
std::int64_t coveringPixelWidth(double imageAspectRatio, std::int64_t screenPixelWidth, std::int64_t screenPixelHeight);

// The crop in whole pixels of an image of the given size, rounded outward and
// clipped to the image. Throws WallpaperGeometryError when the image has no
// pixels, when a component of the crop is not finite, when x or y lies outside
// 0..1 or width or height outside (0, 1], or when the rectangle is empty.
PixelRect pixelRect(const UnitRect& crop, std::int64_t imagePixelWidth, std::int64_t imagePixelHeight);

}  // namespace WallpaperCrop

template <>
struct EnumTraits<WallpaperCrop::PanAxis> {
    static constexpr std::array<std::pair<WallpaperCrop::PanAxis, std::string_view>, 3> cases{{
        {WallpaperCrop::PanAxis::horizontal, "horizontal"},
        {WallpaperCrop::PanAxis::vertical, "vertical"},
        {WallpaperCrop::PanAxis::none, "none"},
    }};
};

}  // namespace ovra
