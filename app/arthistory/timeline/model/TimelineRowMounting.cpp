/*
 * Works out the rectangle of the timeline's body that is shown first, and decides which rows lie
 * near enough to it to be mounted. openingViewport builds that rectangle around a scroll target
 * or, without one, the opening year; isMounted then tests a row's cell against it.
 */
#include "arthistory/timeline/model/TimelineRowMounting.hpp"

#include <algorithm>
#include <cmath>

namespace ovra::TimelineRowMounting {

namespace {
double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }
}  // namespace

Rect openingViewport(const ArtHistoryTimelineRenderLayout& layout, const ArtHistoryTimelineScale& scale,
                     double displayScale, const std::optional<ArtHistoryTimelineScrollTarget>& pendingTarget,
                     double occlusion, double timelineViewportWidth, double contentWidth, double viewportWidth,
                     double viewportHeight) {
    const double w = std::max(0.0, finiteOr(viewportWidth, 0));
    const double h = std::max(0.0, finiteOr(viewportHeight, 0));
    double centre = 0;
    double o = 0;
    std::optional<double> targetY;
    const std::optional<ArtHistoryTimelineScrollDestination> destination =
        pendingTarget ? layout.scrollDestination(*pendingTarget) : std::nullopt;
    if (destination) {
        o = std::max(0.0, finiteOr(occlusion, 0));
        const double visible = std::max(finiteOr(timelineViewportWidth, 0) - o, 0.0);
        // The smaller value keeps the start of a wide target in sight. With 700 points visible
        // beside the panel, a leading edge at 500 and a target x of 1000, the centre is min(1000,
        // 500 - 32 + 350) = 818, so a canvas as wide as the screen starts at 468, 32 points before
        // the target.
        centre = std::min(destination->x, destination->leadingX - 32 + visible / 2);
        targetY = destination->barCenterY;
    } else {
        centre = TimelineScale::xPosition(openingYear, scale, displayScale);
    }
    Rect rect;
    rect.width = w;
    rect.height = h;
    const double maxX = std::max(std::max(finiteOr(contentWidth, 0), w) - w, 0.0);
    rect.x = std::min(std::max(centre - std::max(w - o, 0.0) / 2, 0.0), maxX);
    // The view stays at the top while the target's 40-point cell fits there. With h = 600 a row
    // centred at 590 reaches 610, so y becomes 290 or maxY if that is less.
    if (targetY && (*targetY - 20 < 0 || *targetY + 20 > h)) {
        const double maxY = std::max(std::max(layout.bodyContentHeight, h) - h, 0.0);
        rect.y = std::min(maxY, std::max(*targetY - h / 2, 0.0));
    }
    return rect;
}

bool isMounted(double startX, double width, double barCenterY, const Rect& opening) {
    const double left = opening.x - margin, right = opening.x + opening.width + margin;
    const double top = opening.y - margin, bottom = opening.y + opening.height + margin;
    return startX < right && startX + width > left && barCenterY - 20 < bottom && barCenterY + 20 > top;
}

}  // namespace ovra::TimelineRowMounting
