#pragma once
// The drawing rules of the timeline canvas that are pure numbers: lifespan
// row contents and opacities, grid opacities and the chapter header that
// follows the scroll position.

#include <cstdint>

#include "ui/model/PixelGrid.hpp"

namespace ovra {

namespace TimelineLifespanRowStyle {

inline constexpr double cellHeight = 40;
inline constexpr double faceSize = 32;
inline constexpr double faceMinimumWidth = 32;
inline constexpr double insetWithFace = 40;
inline constexpr double insetWithoutFace = 12;
inline constexpr double trailingPadding = 12;
inline constexpr double yearsThresholdWithFace = 208;
inline constexpr double yearsThresholdWithoutFace = 180;
inline constexpr double minimumBarWidth = 8;

inline bool showsFace(bool hasFace, double width) { return hasFace && width >= faceMinimumWidth; }
inline double leadingInset(bool hasFace, double width) {
    return showsFace(hasFace, width) ? insetWithFace : insetWithoutFace;
}
// The years follow the name when the bar is wide enough (measured with the
// face the row has, shown or not).
inline bool showsYears(bool hasFace, double width) {
    return width >= (hasFace ? yearsThresholdWithFace : yearsThresholdWithoutFace);
}
inline double labelWidth(bool hasFace, double width) {
    const double w = width - leadingInset(hasFace, width) - trailingPadding;
    return w > 0 ? w : 0;
}
inline double barHeight(bool focused) { return focused ? 22 : 20; }
inline double barFillOpacity(bool focused) { return focused ? 0.9 : 0.34; }
inline double outlineOpacity(bool focused, bool hovered) { return focused ? 0.24 : (hovered ? 0.2 : 0.08); }
inline double washOpacity(bool focused, bool hovered, bool dark) {
    if (focused || !hovered) return 0;
    return dark ? 0.1 : 0.06;
}
inline constexpr double glowHeight = 30;
inline constexpr double glowOverhang = 5;
inline double glowOpacity(bool dark) { return dark ? 0.16 : 0.1; }

}  // namespace TimelineLifespanRowStyle

namespace TimelineGridStyle {
inline double bandOpacity(std::size_t index) { return index % 2 == 0 ? 0.012 : 0.024; }
inline double ruleOpacity(std::int64_t year) { return year % 100 == 0 ? 0.16 : 0.07; }
inline constexpr double laneRuleOpacity = 0.07;
inline constexpr double tickLabelCenterY = 14.5;
}  // namespace TimelineGridStyle

namespace TimelineChapterHeader {
inline constexpr double height = 28;
// The part of the band [lower, upper] (from the band's start) that the
// viewport shows at a scroll fraction, on the pixel grid.
PixelRange visibleRange(double value, double bandStart, double bandWidth, double contentWidth, double viewportWidth,
                        double displayScale);
}  // namespace TimelineChapterHeader

}  // namespace ovra
