#pragma once
// Rules of the small window utilities: the screen profile the window reports,
// the window opacity, the once-only launch focus clearing and the zoom keys.

#include <optional>

#include "catalog/ScreenProfile.hpp"

namespace ovra {

// Keeps the last reported profile and says whether a new measurement is a change.
class ScreenProfileTracker {
public:
    explicit ScreenProfileTracker(ScreenProfile bound = ScreenProfile::defaultProfile()) : bound_(bound) {}
    const ScreenProfile& profile() const { return bound_; }
    // A measurement of the screen in points and its scale; returns the profile
    // to write, or nothing when it is invalid or equal to the bound one.
    std::optional<ScreenProfile> measure(double pointWidth, double pointHeight, double scale);

private:
    ScreenProfile bound_;
};

// The opacity a window gets for a requested value: 0.5…1.0, NaN → 0.5.
double clampedWindowOpacity(double requested);

// Clears the focus once, the first time the window is active.
class LaunchFocusOnce {
public:
    // Returns true exactly once: on the first call with `windowIsActive` true.
    bool shouldClear(bool windowIsActive);
    bool hasCleared() const { return cleared_; }

private:
    bool cleared_ = false;
};

enum class ZoomShortcutDirection { zoomIn, zoomOut };
enum class ZoomShortcut { zoomOut, zoomIn, zoomInUnshifted };

struct ZoomShortcutRule {
    ZoomShortcut shortcut;
    char key;
    ZoomShortcutDirection direction;
};

// The three shortcuts in order: Ctrl+'-', Ctrl+'+', Ctrl+'='.
const ZoomShortcutRule* zoomShortcutRules();
constexpr int zoomShortcutCount = 3;
bool isZoomShortcutEnabled(ZoomShortcut shortcut, bool canZoomIn, bool canZoomOut, bool suspended);

}  // namespace ovra
