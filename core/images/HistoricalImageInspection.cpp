#include "images/HistoricalImageInspection.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

namespace {

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

HistoricalImageInspection::HistoricalImageInspection(double scale, InspectionSize offset) {
    scale_ = std::min(std::max(finiteOr(scale, 1), 1.0), maximumScale);
    offset_ = {finiteOr(offset.width, 0), finiteOr(offset.height, 0)};
}

InspectionSize HistoricalImageInspection::fittedSize(double aspectRatio, InspectionSize container) {
    const double W = container.width, H = container.height;
    if (!std::isfinite(W) || W <= 0 || !std::isfinite(H) || H <= 0) return {};
    const double r = std::isfinite(aspectRatio) && aspectRatio > 0 ? aspectRatio : 1;
    const double width = std::min(H * r, W);
    return {width, width / r};
}

HistoricalImageInspection HistoricalImageInspection::constrained(InspectionSize viewport, double aspectRatio) const {
    const InspectionSize fitted = fittedSize(aspectRatio, viewport);
    if ((fitted.width == 0 && fitted.height == 0) || !(scale_ > 1)) return HistoricalImageInspection(scale_, {});
    double maxX = std::max(0.0, (fitted.width * scale_ - viewport.width) / 2);
    double maxY = std::max(0.0, (fitted.height * scale_ - viewport.height) / 2);
    if (std::isnan(maxX)) maxX = 0;
    if (std::isnan(maxY)) maxY = 0;
    return HistoricalImageInspection(
        scale_, {std::min(std::max(offset_.width, -maxX), maxX), std::min(std::max(offset_.height, -maxY), maxY)});
}

HistoricalImageInspection HistoricalImageInspection::zoomed(double factor, std::optional<InspectionPoint> anchor,
                                                            InspectionSize viewport, double aspectRatio) const {
    const double f = std::isfinite(factor) && factor > 0 ? factor : 1;
    const double product = scale_ * f;
    const double s = std::min(std::max(std::isfinite(product) ? product : 1, 1.0), maximumScale);
    const double r = s / scale_;
    const InspectionPoint c{viewport.width / 2, viewport.height / 2};
    const InspectionPoint p = anchor.value_or(c);
    const double x = (1 - r) * (p.x - c.x) + r * offset_.width;
    const double y = (1 - r) * (p.y - c.y) + r * offset_.height;
    return HistoricalImageInspection(s, {finiteOr(x, 0), finiteOr(y, 0)}).constrained(viewport, aspectRatio);
}

HistoricalImageInspection HistoricalImageInspection::panned(InspectionSize translation, InspectionSize viewport,
                                                            double aspectRatio) const {
    const double x = offset_.width + finiteOr(translation.width, 0);
    const double y = offset_.height + finiteOr(translation.height, 0);
    return HistoricalImageInspection(scale_, {finiteOr(x, 0), finiteOr(y, 0)}).constrained(viewport, aspectRatio);
}

int HistoricalImageInspection::targetPixelWidth(std::int64_t imageWidth, std::int64_t imageHeight) {
    if (imageWidth <= 0 || imageHeight <= 0) return 1280;
    const std::int64_t longest = std::max(imageWidth, imageHeight);
    if (longest <= 4096) return int(imageWidth);
    // floor(w x 4096 / longest) in exact integers: the factor 4096 / longest
    // in doubles rounds down for many sizes (4237 x 4237 would give 4095).
    const auto scaled = static_cast<std::int64_t>((static_cast<__int128>(imageWidth) * 4096) / longest);
    return int(std::max<std::int64_t>(1, scaled));
}

}  // namespace ovra
