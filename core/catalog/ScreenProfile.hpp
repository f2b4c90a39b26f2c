#pragma once
// The screen that receives a desktop picture, as the model sees it.

#include <cstdint>
#include <optional>

namespace ovra {

struct ScreenProfile {
    double aspectRatio = 1.6;        // width over height, in points
    std::int64_t pixelWidth = 3024;  // width in device pixels

    // Stands in wherever no screen can be measured: 1.6 and 3024.
    static ScreenProfile defaultProfile() { return ScreenProfile{}; }

    // The profile of a screen from its size in points and its backing scale
    // factor; nothing unless all three are finite and above zero and the pixel
    // width fits a signed 64-bit integer.
    static std::optional<ScreenProfile> fromPoints(double pointWidth, double pointHeight, double backingScaleFactor);

    bool operator==(const ScreenProfile&) const = default;
};

}  // namespace ovra
