#pragma once
// The look of a borderless control under the pointer: a wash, a brightness
// change and a press shrink.

namespace ovra {

enum class ControlHighlightTreatment { wash, washOverDarkSurface, opaqueFill };

enum class ControlHighlightShapeKind { roundedRectangle, capsule, circle };

struct ControlHighlightShape {
    ControlHighlightShapeKind kind = ControlHighlightShapeKind::capsule;
    double cornerRadius = 0;

    static ControlHighlightShape roundedRectangle(double radius) {
        return {ControlHighlightShapeKind::roundedRectangle, radius};
    }
    static ControlHighlightShape capsule() { return {ControlHighlightShapeKind::capsule, 0}; }
    static ControlHighlightShape circle() { return {ControlHighlightShapeKind::circle, 0}; }
    bool operator==(const ControlHighlightShape&) const = default;
};

struct ControlPointerFeedback {
    double washOpacity = 0;
    double brightness = 0;
    double scale = 1;
    bool washIsWhite = false;

    bool operator==(const ControlPointerFeedback&) const = default;
};

struct ControlPointerInput {
    bool enabled = true;
    bool available = true;
    bool pressed = false;
    bool hovered = false;
    bool darkScheme = false;
    bool reduceMotion = false;
    bool scalesOnPress = true;
};

ControlPointerFeedback pointerFeedback(ControlHighlightTreatment treatment, const ControlPointerInput& input);

}  // namespace ovra
