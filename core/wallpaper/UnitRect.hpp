#pragma once
// A crop window as fractions of an image's width and height, measured from
// the image's top-left corner.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace ovra {

struct UnitRect {
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;

    bool operator==(const UnitRect&) const = default;

    // The whole image.
    static UnitRect full() { return {0, 0, 1, 1}; }
};

}  // namespace ovra

template <>
struct std::hash<ovra::UnitRect> {
    std::size_t operator()(const ovra::UnitRect& rect) const noexcept;
};
