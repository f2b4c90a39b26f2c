/*
 * Turns a horizontal scroll fraction into the stretch of one chapter band that the viewport shows,
 * measured from the band's own start and snapped to the pixel grid.
 */
#include "arthistory/timeline/model/TimelineCanvasStyle.hpp"

#include <algorithm>
#include <cmath>

namespace ovra::TimelineChapterHeader {

PixelRange visibleRange(double value, double bandStart, double bandWidth, double contentWidth, double viewportWidth,
                        double displayScale) {
    if (!std::isfinite(value)) value = 0;
    const double scrollX = value * std::max(contentWidth - viewportWidth, 0.0);
    const double visibleStart = std::max(bandStart, scrollX);
    // With content 2000, viewport 1000 and value 0.5, scrollX is 500; a band at 400, 300 wide,
    // gives 100 to 300. A band wholly left of the view clamps to an empty range at its end.
    const double lower = std::min(std::max(visibleStart - bandStart, 0.0), bandWidth);
    const double visibleEnd = std::min(scrollX + viewportWidth, bandStart + bandWidth);
    const double upper = lower + std::max(visibleEnd - visibleStart, 0.0);
    return PixelGrid::snap(PixelRange{lower, upper}, displayScale);
}

}  // namespace ovra::TimelineChapterHeader
