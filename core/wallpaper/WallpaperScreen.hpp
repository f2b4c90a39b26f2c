#pragma once
// The screen that receives a desktop picture, in device pixels.

#include <cstdint>

namespace ovra {

struct WallpaperScreen {
    std::int64_t pixelWidth = 0;
    std::int64_t pixelHeight = 0;
    double backingScaleFactor = 1;  // device pixels per point

    bool operator==(const WallpaperScreen&) const = default;

    // A screen measured in points: each side times the scale, rounded to the
    // nearest whole pixel with halves away from zero. Throws
    // WallpaperGeometryError when a size or the scale is not a finite number
    // greater than 0, or a side does not come to at least one pixel within
    // the range of a signed 64-bit integer.
    static WallpaperScreen fromPoints(double pointWidth, double pointHeight, double backingScaleFactor);
};

}  // namespace ovra
