#include "viewers/model/HistoricalCardGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace ovra::HistoricalCardGeometry {

double displayRatio(std::int64_t imageWidth, std::int64_t imageHeight) {
    const double r = imageWidth > 0 && imageHeight > 0 ? double(imageWidth) / double(imageHeight) : 1;
    return std::clamp(r, 0.85, 2.0);
}

Area imageArea(std::int64_t imageWidth, std::int64_t imageHeight, double contentWidth) {
    const double w = std::isfinite(contentWidth) && contentWidth > 0 ? contentWidth : 0;
    const double r = displayRatio(imageWidth, imageHeight);
    const double width = std::min(w, maximumHeight * r);
    return {width, width / r};
}

}  // namespace ovra::HistoricalCardGeometry
