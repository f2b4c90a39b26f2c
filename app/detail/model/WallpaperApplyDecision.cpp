#include "detail/model/WallpaperApplyDecision.hpp"

#include "catalog/Artwork.hpp"
#include "wallpaper/WallpaperPresentation.hpp"

namespace ovra {

WallpaperScreen fallbackWallpaperScreen() { return WallpaperScreen{1920, 1200, 1}; }

WallpaperApplyDecision decideWallpaperApply(const WallpaperApplyInput& input) {
    if (input.isCurrentWallpaper) return WallpaperApplyDecision::nothing;
    // The same test as the gallery's fits-screen filter, so both agree.
    Artwork probe;
    probe.imageWidth = input.imagePixelWidth;
    probe.imageHeight = input.imagePixelHeight;
    if (probe.fitsScreen(input.screenProfile.aspectRatio, wallpaperAspectTolerance))
        return WallpaperApplyDecision::applyWholeImage;
    const WallpaperScreen screen = input.largestScreen.value_or(fallbackWallpaperScreen());
    const auto presentation = WallpaperPresentation::resolve(input.imagePixelWidth, input.imagePixelHeight, screen);
    return presentation.isMatted() ? WallpaperApplyDecision::applyWholeImage : WallpaperApplyDecision::chooseArea;
}

}  // namespace ovra
