#include "catalog/ScreenProfile.hpp"

#include <cmath>

namespace ovra {

std::optional<ScreenProfile> ScreenProfile::fromPoints(double pointWidth, double pointHeight,
                                                       double backingScaleFactor) {
    const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    if (!positive(pointWidth) || !positive(pointHeight) || !positive(backingScaleFactor)) return std::nullopt;
    const double pixels = std::round(pointWidth * backingScaleFactor);  // halves away from zero
    // 2^63 itself does not fit a signed 64-bit integer.
    if (!std::isfinite(pixels) || pixels >= 9223372036854775808.0) return std::nullopt;
    return ScreenProfile{pointWidth / pointHeight, static_cast<std::int64_t>(pixels)};
}

}  // namespace ovra
