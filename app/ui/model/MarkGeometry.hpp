#pragma once
// The app mark: four rounded quadrilaterals around an open centre, as path
// segments fitted into a rectangle.

#include <vector>

#include "ui/model/PixelGrid.hpp"

namespace ovra {

struct MarkPoint {
    double x = 0, y = 0;
    bool operator==(const MarkPoint&) const = default;
};

struct MarkSegment {
    enum class Kind { move, line, curve, close } kind = Kind::move;
    MarkPoint end;
    MarkPoint control1;
    MarkPoint control2;
};

namespace MarkGeometry {
// Design box of the mark in source units (y down).
constexpr double designX = 214, designY = 220, designWidth = 596, designHeight = 580;
// The mark fitted into the rectangle inset by 1 on every side, centred.
std::vector<MarkSegment> path(PixelRect rect);
// The scale the mark is drawn at in that rectangle.
double scale(PixelRect rect);
}  // namespace MarkGeometry

// The wordmark's width for a height (proportion 1869:723).
double wordmarkWidth(double height);

}  // namespace ovra
