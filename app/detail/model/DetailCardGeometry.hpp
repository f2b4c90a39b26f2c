#pragma once
// The detail card's layout for the area the overlay gets: the image box, the
// image drawn in it on whole device pixels, and whether the panel shows.

#include <cstdint>

namespace ovra {

struct DetailCardGeometry {
    static constexpr double panelWidth = 320;
    static constexpr double gap = 64;

    double boxWidth = 0;
    double boxHeight = 0;
    double imageWidth = 0;
    double imageHeight = 0;

    // `focus` is focus mode (larger box, no panel); `scale` the display's
    // device pixels per point.
    static DetailCardGeometry make(double width, double height, std::int64_t imagePixelWidth,
                                   std::int64_t imagePixelHeight, bool focus, double scale);

    // Width over height when both are at least 1, otherwise 1.
    static double aspectRatio(std::int64_t imagePixelWidth, std::int64_t imagePixelHeight);

    bool operator==(const DetailCardGeometry&) const = default;
};

}  // namespace ovra
