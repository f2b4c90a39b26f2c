#include "detail/model/DetailCardGeometry.hpp"

#include <algorithm>
#include <cmath>

#include "ui/model/PixelGrid.hpp"

namespace ovra {

double DetailCardGeometry::aspectRatio(std::int64_t imagePixelWidth, std::int64_t imagePixelHeight) {
    if (imagePixelWidth >= 1 && imagePixelHeight >= 1)
        return static_cast<double>(imagePixelWidth) / static_cast<double>(imagePixelHeight);
    return 1;
}

DetailCardGeometry DetailCardGeometry::make(double width, double height, std::int64_t imagePixelWidth,
                                            std::int64_t imagePixelHeight, bool focus, double scale) {
    DetailCardGeometry g;
    if (focus) {
        g.boxWidth = width - 72;
        g.boxHeight = height - 48;
    } else {
        // 72 of margin, the panel and the gap beside it.
        g.boxWidth = std::min(width - (72 + panelWidth + gap), 860.0);
        g.boxHeight = std::min(height - 72, 780.0);
    }
    if (!(g.boxWidth > 0)) g.boxWidth = 0;
    if (!(g.boxHeight > 0)) g.boxHeight = 0;

    const double a = aspectRatio(imagePixelWidth, imagePixelHeight);
    if (a > 0 && g.boxWidth > 0 && g.boxHeight > 0) {
        const double fitWidth = std::min(g.boxHeight * a, g.boxWidth);
        g.imageWidth = PixelGrid::centeredLength(fitWidth, g.boxWidth, scale);
        g.imageHeight = PixelGrid::centeredLength(fitWidth / a, g.boxHeight, scale);
    }
    return g;
}

}  // namespace ovra
