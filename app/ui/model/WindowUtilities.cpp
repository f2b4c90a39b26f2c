#include "ui/model/WindowUtilities.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

std::optional<ScreenProfile> ScreenProfileTracker::measure(double pointWidth, double pointHeight, double scale) {
    const auto measured = ScreenProfile::fromPoints(pointWidth, pointHeight, scale);
    if (!measured) return std::nullopt;
    // NaN aspect ratios compare unequal, which counts as a change.
    if (measured->aspectRatio == bound_.aspectRatio && measured->pixelWidth == bound_.pixelWidth) return std::nullopt;
    bound_ = *measured;
    return measured;
}

double clampedWindowOpacity(double requested) {
    if (std::isnan(requested)) return 0.5;
    return std::clamp(requested, 0.5, 1.0);
}

bool LaunchFocusOnce::shouldClear(bool windowIsActive) {
    if (cleared_ || !windowIsActive) return false;
    cleared_ = true;
    return true;
}

namespace {
constexpr ZoomShortcutRule rules[zoomShortcutCount] = {
    {ZoomShortcut::zoomOut, '-', ZoomShortcutDirection::zoomOut},
    {ZoomShortcut::zoomIn, '+', ZoomShortcutDirection::zoomIn},
    {ZoomShortcut::zoomInUnshifted, '=', ZoomShortcutDirection::zoomIn},
};
}  // namespace

const ZoomShortcutRule* zoomShortcutRules() { return rules; }

bool isZoomShortcutEnabled(ZoomShortcut shortcut, bool canZoomIn, bool canZoomOut, bool suspended) {
    if (suspended) return false;
    return shortcut == ZoomShortcut::zoomOut ? canZoomOut : canZoomIn;
}

}  // namespace ovra
