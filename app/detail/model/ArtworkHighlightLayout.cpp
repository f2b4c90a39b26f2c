#include "detail/model/ArtworkHighlightLayout.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

ArtworkHighlightLayout ArtworkHighlightLayout::resolved(double width, double height, double imageAspectRatio) {
    ArtworkHighlightLayout layout;
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return layout;
    // An unusable ratio is fitted as a square; a tiny one as 0.01.
    double r = std::isfinite(imageAspectRatio) ? imageAspectRatio : 1.0;
    if (r <= 0.01) r = 0.01;
    if (width / height > r) {
        layout.width_ = r * height;
        layout.height_ = height;
    } else {
        layout.width_ = width;
        layout.height_ = width / r;
    }
    layout.x_ = (width - layout.width_) / 2;
    layout.y_ = (height - layout.height_) / 2;
    return layout;
}

namespace {

double clampedAxis(double origin, double length, double fraction, double target) {
    const double raw = origin + length * fraction;
    const double half = std::min(length / 2, target / 2);
    // The lower bound first, then the upper one.
    return std::min(origin + length - half, std::max(raw, origin + half));
}

}  // namespace

std::optional<HighlightPoint> ArtworkHighlightLayout::point(const ArtworkHighlight& highlight, double targetWidth,
                                                            double targetHeight) const {
    if (!std::isfinite(highlight.x) || !std::isfinite(highlight.y)) return std::nullopt;
    return HighlightPoint{clampedAxis(x_, width_, highlight.x, targetWidth),
                          clampedAxis(y_, height_, highlight.y, targetHeight)};
}

std::optional<std::string> ArtworkHighlightLayout::positionLabel(int index, int totalCount) {
    if (totalCount < 2) return std::nullopt;
    return std::to_string(index + 1) + " / " + std::to_string(totalCount);
}

}  // namespace ovra
