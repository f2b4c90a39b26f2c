#pragma once
// Snapping lengths, ranges and rectangles to the device's pixel grid.

namespace ovra {

struct PixelRange {
    double lower = 0;
    double upper = 0;
    bool operator==(const PixelRange&) const = default;
};

struct PixelRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

namespace PixelGrid {
// Both ends on the grid; the upper end never below the lower. Unchanged for a
// scale that is not finite and positive.
PixelRange snap(PixelRange range, double scale);
// All four edges on the grid (an infinite or NaN rectangle is unchanged).
PixelRect snap(PixelRect rect, double scale);
// A length on the grid that leaves an even number of pixels of slack in the
// container, so it centres on whole pixels.
double centeredLength(double length, double container, double scale);
}  // namespace PixelGrid

}  // namespace ovra
