#include "wallpaper/PixelRounding.hpp"

#include <cmath>
#include <string>

#include "wallpaper/WallpaperGeometryError.hpp"

namespace ovra::pixels {

std::int64_t checkedToInt64(double value, std::string_view what) {
    // 2^63 is exact in a double; every double below it (and at least -2^63)
    // converts without overflow.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(value) || value >= limit || value < -limit) {
        throw WallpaperGeometryError(std::string(what) + " is not a finite pixel count in range");
    }
    return static_cast<std::int64_t>(value);
}

std::int64_t rounded(double value, std::string_view what) { return checkedToInt64(std::round(value), what); }

bool isPositiveFinite(double value) { return std::isfinite(value) && value > 0; }

}  // namespace ovra::pixels
