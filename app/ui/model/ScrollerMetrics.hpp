#pragma once
// The capsule scroller's thickness, opacity and capsule rectangle.

#include "ui/model/PixelGrid.hpp"

#include <optional>

namespace ovra {

struct ScrollerInput {
    bool enabled = true;
    bool hovered = false;
    bool pressed = false;
    bool increaseContrast = false;
};

struct ScrollerPaint {
    double thickness = 0;
    double opacity = 0;
    bool operator==(const ScrollerPaint&) const = default;
};

namespace ScrollerMetrics {
ScrollerPaint knob(const ScrollerInput& input);
ScrollerPaint track(const ScrollerInput& input);
// The capsule inside a part rectangle, centred and snapped to pixels; nothing
// for an empty part. `vertical` is the scroller's orientation.
std::optional<PixelRect> capsule(PixelRect part, double thickness, bool vertical, double scale);
}  // namespace ScrollerMetrics

}  // namespace ovra
