#pragma once
// Checked conversions from doubles to whole pixels.

#include <cstdint>
#include <string_view>

namespace ovra::pixels {

// Throws WallpaperGeometryError naming `what` unless the value is finite and
// lies within the range of a signed 64-bit integer.
std::int64_t checkedToInt64(double value, std::string_view what);

// To the nearest integer, halves away from zero, checked as above.
std::int64_t rounded(double value, std::string_view what);

// True when the value is finite and greater than 0.
bool isPositiveFinite(double value);

}  // namespace ovra::pixels
