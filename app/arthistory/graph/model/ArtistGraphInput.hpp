#pragma once
// What a wheel, pinch or smart-zoom event over the artist map does: the map
// takes it (a pan, a zoom about a point, a smart zoom) or passes it on to
// whatever lies under the pointer. A pure decision over the event's values,
// so the widget's event filter only gathers them.

#include <variant>

#include "arthistory/graph/model/ArtistGraphGeometry.hpp"

namespace ovra {

// A wheel event's deltas as the toolkit delivers them.
struct WheelDeltas {
    PointD pixelDelta;  // (0, 0) when the device reports none
    PointD angleDelta;  // eighths of a degree; one line of a mouse wheel is 120
    bool fromTouchPad = false;
};

// Precise deltas (a touchpad, or any device with pixel deltas) count points;
// others count lines of a mouse wheel.
struct WheelClassification {
    bool precise = false;
    PointD delta;  // points when precise, lines otherwise
};
WheelClassification classifyWheel(const WheelDeltas& wheel);

struct ArtistGraphInputEvent {
    enum class Kind { wheel, pinch, smartZoom, gestureOther, other };
    Kind kind = Kind::other;
    // The event's position in the map's coordinates (origin top left).
    PointD position;
    WheelDeltas wheel;
    bool control = false;
    bool shift = false;
    double pinchValue = 0;  // a pinch's magnification step
    // Where it was delivered: the map or one of its children, or not (a
    // popover or the panel lying over the map).
    bool receiverInMap = true;
};

struct ArtistGraphInputContext {
    SizeD mapSize;
    double trailingOcclusion = 0;
    bool enabled = true;  // false while keyboard shortcuts are suspended
};

namespace ArtistGraphInputAction {
struct Pass {
    bool operator==(const Pass&) const = default;
};
struct Scroll {
    SizeD delta;
    bool operator==(const Scroll&) const = default;
};
struct Zoom {
    double factor = 1;
    PointD anchor;
    bool operator==(const Zoom&) const = default;
};
struct SmartZoom {
    PointD anchor;
    bool operator==(const SmartZoom&) const = default;
};
using Value = std::variant<Pass, Scroll, Zoom, SmartZoom>;
}  // namespace ArtistGraphInputAction

// True when the position lies on the map and outside the panel's strip; the
// limits belong to the map.
bool isOnOpenMap(PointD position, const ArtistGraphInputContext& context);

ArtistGraphInputAction::Value translateInput(const ArtistGraphInputEvent& event,
                                             const ArtistGraphInputContext& context);

}  // namespace ovra
