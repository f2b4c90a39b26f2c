#pragma once
// When a press on an art-history canvas becomes a drag: once the pointer has
// moved 4 points from where it went down (straight-line distance). Until
// then a release is a click.

#include <cmath>

namespace ovra::ArtHistoryDrag {

inline constexpr double threshold = 4;

inline bool isDrag(double dx, double dy) { return std::hypot(dx, dy) >= threshold; }

}  // namespace ovra::ArtHistoryDrag
