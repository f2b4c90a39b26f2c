// Screen profile, window opacity, launch focus and zoom key rules.
#include "ui/model/WindowUtilities.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ovra {
namespace {

// A measurement gives back a profile when it differs from the stored one, and nothing otherwise.
// The pixel width is the width times the scale, 1512 × 2 = 3024, while the aspect ratio leaves the
// scale out.
TEST(ScreenProfileTracker, WritesOnlyRealChanges) {
    ScreenProfileTracker tracker;
    const auto retina = tracker.measure(1512, 982, 2);
    ASSERT_TRUE(retina);
    EXPECT_DOUBLE_EQ(retina->aspectRatio, 1512.0 / 982.0);
    EXPECT_EQ(retina->pixelWidth, 3024);
    // Same screen again: nothing to write.
    EXPECT_FALSE(tracker.measure(1512, 982, 2));
    // Scale only: pixel width changes, aspect stays.
    const auto scaleOnly = tracker.measure(1512, 982, 1);
    ASSERT_TRUE(scaleOnly);
    EXPECT_EQ(scaleOnly->pixelWidth, 1512);
    EXPECT_DOUBLE_EQ(scaleOnly->aspectRatio, retina->aspectRatio);
    const auto hd = tracker.measure(1920, 1080, 1);
    ASSERT_TRUE(hd);
    EXPECT_EQ(hd->pixelWidth, 1920);
    // Invalid screens leave the profile alone.
    for (auto [w, h, s] : {std::tuple{0.0, 1080.0, 1.0},
                           {1920.0, 1080.0, 0.0},
                           {std::numeric_limits<double>::infinity(), 1080.0, 1.0},
                           {1920.0, std::nan(""), 1.0}}) {
        // Zero, infinite and NaN values are refused one at a time, each beside otherwise usable
        // numbers.
        EXPECT_FALSE(tracker.measure(w, h, s));
    }
    EXPECT_EQ(tracker.profile(), *hd);
}

// Values are held between 0.5 and 1. NaN needs its own care, since comparing it with either bound
// is false; it has to come out as the lower bound.
TEST(WindowOpacity, ClampTable) {
    const std::pair<double, double> cases[] = {{0.3, 0.5},   {1.4, 1.0},
                                               {0.75, 0.75}, {std::nan(""), 0.5},
                                               {0.5, 0.5},   {-std::numeric_limits<double>::infinity(), 0.5}};
    for (auto [in, out] : cases) EXPECT_EQ(clampedWindowOpacity(in), out) << in;
}

// Asking while inactive doesn't use up the one chance: the first true answer comes with the first
// activation, and later activations get false.
TEST(LaunchFocusOnce, ClearsOnceAtTheFirstActivation) {
    LaunchFocusOnce once;
    EXPECT_FALSE(once.shouldClear(false));
    EXPECT_TRUE(once.shouldClear(true));
    EXPECT_FALSE(once.shouldClear(true));
    EXPECT_TRUE(once.hasCleared());
}

TEST(ZoomShortcuts, EnabledTable) {
    const ZoomShortcutRule* rules = zoomShortcutRules();
    EXPECT_EQ(rules[0].key, '-');
    EXPECT_EQ(rules[1].key, '+');
    EXPECT_EQ(rules[2].key, '=');
    EXPECT_EQ(rules[2].direction, ZoomShortcutDirection::zoomIn);
    // canZoomIn false: plus and equals dead, minus alive.
    EXPECT_FALSE(isZoomShortcutEnabled(ZoomShortcut::zoomIn, false, true, false));
    EXPECT_FALSE(isZoomShortcutEnabled(ZoomShortcut::zoomInUnshifted, false, true, false));
    EXPECT_TRUE(isZoomShortcutEnabled(ZoomShortcut::zoomOut, false, true, false));
    // With the last argument true every rule is off, even though zooming in both directions would
    // be possible.
    for (int i = 0; i < zoomShortcutCount; ++i) {
        EXPECT_FALSE(isZoomShortcutEnabled(rules[i].shortcut, true, true, true));
    }
}

}  // namespace
}  // namespace ovra
