#pragma once
// Which lifespan rows the canvas has while the screen opens: until every row
// is mounted (shortly after the first appearance), only the rows near the
// part of the body the screen shows first.

#include <optional>

#include "arthistory/timeline/model/ArtHistoryTimelineRenderLayout.hpp"

namespace ovra {

namespace TimelineRowMounting {

// A rectangle of the body in points (x from the canvas's leading edge, y
// from the top of the body).
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

inline constexpr double margin = 80;
inline constexpr std::int64_t openingYear = 1874;

// The part of the body shown first: centred on the pending target beside a
// panel `occlusion` wide (revealing its row), else on the opening year; the
// same place the opening scroll reaches. `viewportWidth` and
// `viewportHeight` are the canvas's, `timelineViewportWidth` the screen's.
Rect openingViewport(const ArtHistoryTimelineRenderLayout& layout, const ArtHistoryTimelineScale& scale,
                     double displayScale, const std::optional<ArtHistoryTimelineScrollTarget>& pendingTarget,
                     double occlusion, double timelineViewportWidth, double contentWidth, double viewportWidth,
                     double viewportHeight);

// Whether a row's 40-point cell meets the rectangle grown by 80 on every side.
bool isMounted(double startX, double width, double barCenterY, const Rect& opening);

}  // namespace TimelineRowMounting

}  // namespace ovra
