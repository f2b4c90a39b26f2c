#include "wallpaper/WallpaperScreen.hpp"

#include "wallpaper/PixelRounding.hpp"
#include "wallpaper/WallpaperGeometryError.hpp"

namespace ovra {

WallpaperScreen WallpaperScreen::fromPoints(double pointWidth, double pointHeight, double backingScaleFactor) {
    if (!pixels::isPositiveFinite(pointWidth) || !pixels::isPositiveFinite(pointHeight)) {
        throw WallpaperGeometryError("screen size is not a finite positive number of points");
    }
    if (!pixels::isPositiveFinite(backingScaleFactor)) {
        throw WallpaperGeometryError("backing scale factor is not a finite positive number");
    }
    const std::int64_t width = pixels::rounded(pointWidth * backingScaleFactor, "screen pixel width");
    const std::int64_t height = pixels::rounded(pointHeight * backingScaleFactor, "screen pixel height");
    if (width < 1 || height < 1) throw WallpaperGeometryError("screen is smaller than one pixel");
    return WallpaperScreen{width, height, backingScaleFactor};
}

}  // namespace ovra
