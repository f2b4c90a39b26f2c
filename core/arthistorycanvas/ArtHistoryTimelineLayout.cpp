#include "arthistorycanvas/ArtHistoryTimelineLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ovra {

std::int64_t ArtHistoryTimelineLayout::previewPixelWidth(double pointWidth, double displayScale, std::int64_t minimum) {
    std::int64_t width = minimum;
    if (std::isfinite(pointWidth) && std::isfinite(displayScale)) {
        const double pixels = std::ceil(std::max(pointWidth, 0.0) * std::max(displayScale, 0.0));
        // 2^63 and above do not fit; the product of two finite doubles can be
        // infinite.
        constexpr double limit = 9223372036854775808.0;
        const std::int64_t converted =
            pixels < limit ? static_cast<std::int64_t>(pixels) : std::numeric_limits<std::int64_t>::max();
        width = std::max(minimum, converted);
    }
    return std::max<std::int64_t>(width, 1);
}

ArtHistoryTimelineLayout::Size ArtHistoryTimelineLayout::fittedArtworkSize(double containerWidth,
                                                                           double containerHeight,
                                                                           double artworkAspectRatio) {
    if (!std::isfinite(containerWidth) || !std::isfinite(containerHeight) || !std::isfinite(artworkAspectRatio)) {
        return {};
    }
    const double width = std::max(containerWidth, 0.0);
    const double height = std::max(containerHeight, 0.0);
    if (!(width > 0) || !(height > 0) || !(artworkAspectRatio > 0)) return {};
    if (artworkAspectRatio >= width / height) return {width, width / artworkAspectRatio};
    return {artworkAspectRatio * height, height};
}

}  // namespace ovra
