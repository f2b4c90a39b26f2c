/*
 * Decides whether the map takes a wheel or gesture event, and turns it into a scroll, a zoom or a
 * smart zoom. translateInput first rejects events that do not belong to the open map, then
 * normalises wheel deltas through classifyWheel. No state is kept between events.
 */
#include "arthistory/graph/model/ArtistGraphInput.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

WheelClassification classifyWheel(const WheelDeltas& wheel) {
    const bool hasPixels = wheel.pixelDelta.x != 0 || wheel.pixelDelta.y != 0;
    if (hasPixels) return {true, wheel.pixelDelta};
    // Eighths of a degree become degrees, used as points: an angle delta of 120 gives 15 points
    // here but 1 line below.
    if (wheel.fromTouchPad) return {true, {wheel.angleDelta.x / 8, wheel.angleDelta.y / 8}};
    return {false, {wheel.angleDelta.x / 120, wheel.angleDelta.y / 120}};
}

bool isOnOpenMap(PointD p, const ArtistGraphInputContext& context) {
    // A map 800 wide with 300 occluded accepts x from 0 to 500; a negative occlusion counts as
    // none.
    const double right = context.mapSize.width - std::max(context.trailingOcclusion, 0.0);
    return p.x >= 0 && p.x <= right && p.y >= 0 && p.y <= context.mapSize.height;
}

ArtistGraphInputAction::Value translateInput(const ArtistGraphInputEvent& event,
                                             const ArtistGraphInputContext& context) {
    using namespace ArtistGraphInputAction;
    if (!context.enabled || !event.receiverInMap) return Pass{};
    if (event.kind == ArtistGraphInputEvent::Kind::other || event.kind == ArtistGraphInputEvent::Kind::gestureOther)
        return Pass{};
    if (!isOnOpenMap(event.position, context)) return Pass{};
    // Keeps one event from more than halving or doubling the scale, and keeps the factor positive
    // for a pinch value below -1.
    const auto clampFactor = [](double f) { return std::min(2.0, std::max(0.5, f)); };
    switch (event.kind) {
    case ArtistGraphInputEvent::Kind::wheel: {
        const WheelClassification wheel = classifyWheel(event.wheel);
        if (event.control) {
            // The exponential makes equal steps up and down cancel out: one line gives exp(0.08),
            // about 1.083, and one line back its inverse.
            const double k = wheel.precise ? 0.01 : 0.08;
            return Zoom{clampFactor(std::exp(wheel.delta.y * k)), event.position};
        }
        const double m = wheel.precise ? 1 : 10;
        // Shift turns a vertical wheel sideways (as the toolkit does for Alt).
        if (event.shift && wheel.delta.x == 0) return Scroll{{wheel.delta.y * m, 0}};
        return Scroll{{wheel.delta.x * m, wheel.delta.y * m}};
    }
    case ArtistGraphInputEvent::Kind::pinch: return Zoom{clampFactor(1 + event.pinchValue), event.position};
    case ArtistGraphInputEvent::Kind::smartZoom: return SmartZoom{event.position};
    default: return Pass{};
    }
}

}  // namespace ovra
