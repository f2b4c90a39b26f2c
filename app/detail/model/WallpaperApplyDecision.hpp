#pragma once
// What the detail's wallpaper button does for an artwork: nothing for the
// current wallpaper, apply the whole image when it fits the screen's shape
// or would be matted on the largest display, otherwise ask for an area.

#include <cstdint>
#include <optional>

#include "catalog/ScreenProfile.hpp"
#include "wallpaper/WallpaperScreen.hpp"

namespace ovra {

enum class WallpaperApplyDecision { nothing, applyWholeImage, chooseArea };

struct WallpaperApplyInput {
    std::int64_t imagePixelWidth = 0;
    std::int64_t imagePixelHeight = 0;
    bool isCurrentWallpaper = false;
    ScreenProfile screenProfile;                   // the main window's screen
    std::optional<WallpaperScreen> largestScreen;  // none without displays
};

// Aspect tolerance shared with the gallery's fits-screen filter.
inline constexpr double wallpaperAspectTolerance = 0.35;

// The stand-in when no display is connected.
WallpaperScreen fallbackWallpaperScreen();

WallpaperApplyDecision decideWallpaperApply(const WallpaperApplyInput& input);

}  // namespace ovra
