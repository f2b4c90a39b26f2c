#pragma once
// The timeline's always-visible horizontal scrollbar: track and thumb
// geometry for a width and the scroller metrics, the pixel-snapped thumb,
// the look of its states, pointer-drag fractions and the spoken value.

#include <string>

#include "arthistory/timeline/model/TimelineScrollControllers.hpp"
#include "ui/model/PixelGrid.hpp"

namespace ovra {

struct TimelineScrollbarLayout {
    static constexpr double maximumInset = 12;
    static constexpr double minimumThumbWidth = 44;
    static constexpr double bandHeight = 40;
    static constexpr double keyStep = 0.05;
    static constexpr double accessibilityStep = 0.1;

    double trackInset = 0;
    double trackWidth = 0;
    double thumbWidth = 0;
    double thumbOrigin = 0;
    bool isEnabled = false;

    static TimelineScrollbarLayout make(double width, const TimelineHorizontalScrollerMetrics& metrics);
    // The thumb's extent on the device pixel grid: its end and its width are
    // rounded, so the width stays the same while it moves.
    PixelRange thumbSpan(double scale) const;
    // Where on the thumb a press at x grabs it: its fraction of the thumb
    // when on the thumb, else the middle.
    double grabFraction(double x) const;
    // The scroll fraction for the pointer at x holding the thumb at `grab`.
    double dragFraction(double x, double grab) const;

    bool operator==(const TimelineScrollbarLayout&) const = default;
};

struct TimelineScrollbarAppearance {
    bool enabled = false;
    bool engaged = false;
    bool dragging = false;
    bool increasedContrast = false;

    double trackThickness() const { return engaged ? 5 : 3; }
    double thumbThickness() const { return engaged || dragging ? 10 : 7; }
    double trackOpacity() const;
    double thumbOpacity() const;
};

namespace TimelineScrollbarText {
// The value spoken: "33%" (value × 100 rounded, halves away from zero).
std::string valueText(double value);
}  // namespace TimelineScrollbarText

}  // namespace ovra
