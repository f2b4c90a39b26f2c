#include "ui/model/PointerFeedback.hpp"

namespace ovra {

ControlPointerFeedback pointerFeedback(ControlHighlightTreatment treatment, const ControlPointerInput& input) {
    ControlPointerFeedback out;
    const bool dark = treatment == ControlHighlightTreatment::washOverDarkSurface ||
                      (treatment == ControlHighlightTreatment::wash && input.darkScheme);
    out.washIsWhite = dark;
    if (!input.enabled || !input.available) return out;
    enum { idle, hovered, pressed } state = input.pressed ? pressed : input.hovered ? hovered : idle;
    if (treatment == ControlHighlightTreatment::opaqueFill) {
        out.brightness = state == pressed ? -0.05 : state == hovered ? 0.06 : 0;
    } else {
        if (state == hovered) out.washOpacity = dark ? 0.10 : 0.06;
        if (state == pressed) out.washOpacity = dark ? 0.17 : 0.11;
    }
    if (state == pressed && input.scalesOnPress && !input.reduceMotion) out.scale = 0.96;
    return out;
}

}  // namespace ovra
