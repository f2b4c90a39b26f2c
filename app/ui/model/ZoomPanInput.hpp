#pragma once
// The one rule by which every canvas that zooms and pans reads the wheel:
// Ctrl+wheel (or a pinch) zooms about the pointer, a plain wheel is not the
// canvas's and passes on to what scrolls around it. A wheel step becomes a
// zoom factor the same way everywhere: a touchpad's pixel delta at 0.012 per
// pixel, a mouse notch at 0.12, each step held to 0.5...1.5.

namespace ovra::ZoomPanInput {

// The vertical delta a wheel event stands for: pixels for a precise device
// (a touchpad, or an event with a pixel delta), else notches of 120.
double wheelDeltaY(double pixelDeltaY, double angleDeltaY, bool hasPixelDelta, bool precise);

// The zoom factor of one wheel step; 1 for no movement or a non-finite delta.
double wheelZoomFactor(double deltaY, bool precise);

}  // namespace ovra::ZoomPanInput
