#pragma once
// How an image is put on a screen: filling it (possibly cropped), or drawn
// smaller and centred on a plain mat when filling would enlarge it too much.

#include <cstdint>

#include "wallpaper/WallpaperScreen.hpp"

namespace ovra {

class WallpaperPresentation {
public:
    static WallpaperPresentation filled() { return WallpaperPresentation(); }
    static WallpaperPresentation matted(std::int64_t pixelWidth, std::int64_t pixelHeight) {
        WallpaperPresentation p;
        p.matted_ = true;
        p.pixelWidth_ = pixelWidth;
        p.pixelHeight_ = pixelHeight;
        return p;
    }

    bool isMatted() const { return matted_; }
    // The size at which the image is drawn on the mat; 0 when filled.
    std::int64_t pixelWidth() const { return pixelWidth_; }
    std::int64_t pixelHeight() const { return pixelHeight_; }

    bool operator==(const WallpaperPresentation&) const = default;

    // Filled unless covering the screen needs more than 1.2 screen points per
    // image pixel; then matted within 80 % of the screen and never above one
    // point per image pixel.
    static WallpaperPresentation resolve(std::int64_t imagePixelWidth, std::int64_t imagePixelHeight,
                                         const WallpaperScreen& screen);

private:
    WallpaperPresentation() = default;

    bool matted_ = false;
    std::int64_t pixelWidth_ = 0;
    std::int64_t pixelHeight_ = 0;
};

}  // namespace ovra
