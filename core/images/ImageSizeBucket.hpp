#pragma once
// Fixed widths that stand for requested pixel widths, so that nearby requests
// share one cached image.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "images/ImageVariant.hpp"

namespace ovra::ImageSizeBucket {

inline constexpr std::array<std::int64_t, 4> previewWidths{960, 1280, 1920, 3840};
inline constexpr std::array<std::int64_t, 6> wallpaperWidths{1920, 2560, 3456, 3840, 5120, 7680};

// Bucket width: 500 for thumbnails and originals, the nearest preview width
// (1280 without a target), the covering wallpaper width (2560 without one).
std::int64_t width(ImageVariant variant, std::optional<std::int64_t> targetPixelWidth);
// Position of that width in its variant's table; 0 for thumbnails and originals.
std::int64_t index(ImageVariant variant, std::optional<std::int64_t> targetPixelWidth);
// The closest element; on a tie the earlier one. The value itself for an empty list.
std::int64_t nearest(std::int64_t value, std::span<const std::int64_t> widths);
// The first element at or above the value, else the last. The value itself for an empty list.
std::int64_t covering(std::int64_t value, std::span<const std::int64_t> widths);

}  // namespace ovra::ImageSizeBucket
