/*
 * Converts scroller metrics into track and thumb geometry, and pointer positions back into scroll
 * fractions. make places the thumb by spreading the value over the travel, the track width minus
 * the thumb width, and dragFraction inverts that step. A press is first turned into a grab
 * fraction, which is then passed to every dragFraction of that drag so the thumb does not jump.
 */
#include "arthistory/timeline/model/TimelineScrollbarLayout.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

TimelineScrollbarLayout TimelineScrollbarLayout::make(double width, const TimelineHorizontalScrollerMetrics& metrics) {
    TimelineScrollbarLayout layout;
    if (!std::isfinite(width)) width = 0;
    layout.trackInset = width >= 0 ? std::min(width / 2, maximumInset) : 0;
    layout.trackWidth = std::max(0.0, std::max(0.0, width) - 2 * layout.trackInset);
    const double proportion = std::isfinite(metrics.knobProportion) ? metrics.knobProportion : 1;
    // A width of 60 leaves a track of 36, less than the minimum thumb of 44: the thumb fills the
    // track, the travel is 0 and the bar is disabled.
    const double candidate = std::max(proportion * layout.trackWidth, minimumThumbWidth);
    layout.thumbWidth = std::min(candidate, layout.trackWidth);
    const double travel = layout.trackWidth - layout.thumbWidth;
    const double value = std::isfinite(metrics.value) ? std::clamp(metrics.value, 0.0, 1.0) : 0;
    layout.thumbOrigin = layout.trackInset + travel * value;
    layout.isEnabled = metrics.isEnabled && candidate < layout.trackWidth;
    return layout;
}

PixelRange TimelineScrollbarLayout::thumbSpan(double scale) const {
    if (!std::isfinite(scale) || scale <= 0) return {thumbOrigin, thumbOrigin + thumbWidth};
    const double end = std::round((thumbOrigin + thumbWidth) * scale) / scale;
    const double width = std::round(thumbWidth * scale) / scale;
    return {end - width, end};
}

double TimelineScrollbarLayout::grabFraction(double x) const {
    if (thumbWidth > 0 && thumbOrigin <= x && x <= thumbOrigin + thumbWidth) return (x - thumbOrigin) / thumbWidth;
    return 0.5;
}

double TimelineScrollbarLayout::dragFraction(double x, double grab) const {
    const double travel = trackWidth - thumbWidth;
    if (!(travel > 0) || !std::isfinite(x)) return 0;
    // With an inset of 12, a thumb of 176 and a travel of 800, x 500 held at 0.5 gives (500 - 12 -
    // 88) / 800 = 0.5.
    return std::clamp((x - trackInset - grab * thumbWidth) / travel, 0.0, 1.0);
}

double TimelineScrollbarAppearance::trackOpacity() const {
    if (increasedContrast) return 0.22;
    return engaged ? 0.10 : 0.06;
}

double TimelineScrollbarAppearance::thumbOpacity() const {
    // The order sets the priority: disabled outranks contrast, and contrast outranks dragging.
    if (!enabled) return 0.16;
    if (increasedContrast) return 0.85;
    if (dragging) return 0.76;
    if (engaged) return 0.62;
    return 0.48;
}

std::string TimelineScrollbarText::valueText(double value) {
    const double percent = std::isfinite(value) ? std::round(std::clamp(value, 0.0, 1.0) * 100) : 0;
    return std::to_string(static_cast<int>(percent)) + "%";
}

}  // namespace ovra
