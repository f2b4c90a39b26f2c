#include "images/ImageSizeBucket.hpp"

#include <algorithm>

namespace ovra::ImageSizeBucket {

namespace {

// |a - b| without overflow, saturated to the largest value.
std::uint64_t distance(std::int64_t a, std::int64_t b) {
    return a > b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
                 : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
}

}  // namespace

std::int64_t nearest(std::int64_t value, std::span<const std::int64_t> widths) {
    if (widths.empty()) return value;
    std::int64_t best = widths.front();
    for (std::size_t i = 1; i < widths.size(); ++i) {
        if (distance(widths[i], value) < distance(best, value)) best = widths[i];
    }
    return best;
}

std::int64_t covering(std::int64_t value, std::span<const std::int64_t> widths) {
    if (widths.empty()) return value;
    for (const std::int64_t width : widths) {
        if (width >= value) return width;
    }
    return widths.back();
}

std::int64_t width(ImageVariant variant, std::optional<std::int64_t> targetPixelWidth) {
    switch (variant) {
    case ImageVariant::thumbnail:
    case ImageVariant::original: return 500;
    case ImageVariant::preview: return nearest(targetPixelWidth.value_or(1280), previewWidths);
    case ImageVariant::wallpaper: return covering(targetPixelWidth.value_or(2560), wallpaperWidths);
    }
    return 500;
}

std::int64_t index(ImageVariant variant, std::optional<std::int64_t> targetPixelWidth) {
    const auto position = [](std::int64_t value, std::span<const std::int64_t> widths) -> std::int64_t {
        const auto found = std::find(widths.begin(), widths.end(), value);
        return found == widths.end() ? 0 : found - widths.begin();
    };
    switch (variant) {
    case ImageVariant::thumbnail:
    case ImageVariant::original: return 0;
    case ImageVariant::preview: return position(width(variant, targetPixelWidth), previewWidths);
    case ImageVariant::wallpaper: return position(width(variant, targetPixelWidth), wallpaperWidths);
    }
    return 0;
}

}  // namespace ovra::ImageSizeBucket
