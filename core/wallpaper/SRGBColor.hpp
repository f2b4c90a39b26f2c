#pragma once
// An opaque colour in sRGB, components from 0 to 1, and the colour of the mat
// around a picture that is too small to fill the screen.

namespace ovra {

struct SRGBColor {
    double red = 0;
    double green = 0;
    double blue = 0;

    bool operator==(const SRGBColor&) const = default;
};

namespace WallpaperMat {
// White.
inline constexpr SRGBColor color{1, 1, 1};
}  // namespace WallpaperMat

}  // namespace ovra
