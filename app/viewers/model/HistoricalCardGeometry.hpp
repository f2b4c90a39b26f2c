#pragma once
// The image area of a historical source image card: the image's ratio held
// to 0.85...2, fitted into the card's content width and 360 points of height.

#include <cstdint>

namespace ovra::HistoricalCardGeometry {

inline constexpr double maximumHeight = 360;

struct Area {
    double width = 0;
    double height = 0;
    bool operator==(const Area&) const = default;
};

double displayRatio(std::int64_t imageWidth, std::int64_t imageHeight);
// The image's area; the frame around it spans the whole content width and
// is as high as the area.
Area imageArea(std::int64_t imageWidth, std::int64_t imageHeight, double contentWidth);

}  // namespace ovra::HistoricalCardGeometry
