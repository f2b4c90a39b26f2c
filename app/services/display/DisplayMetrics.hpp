#pragma once
// The connected screens' sizes, and the one wallpapers are chosen for.

#include <optional>
#include <vector>

#include "catalog/ScreenProfile.hpp"
#include "wallpaper/WallpaperScreen.hpp"

namespace ovra {

struct DisplayMetrics {
    double pointWidth = 0;
    double pointHeight = 0;
    double backingScaleFactor = 1;

    // One entry per screen, the primary screen first. Measured afresh at
    // each call, so a change of displays shows at the next one.
    static std::vector<DisplayMetrics> connected();
    // The entry with the largest pixel area; the first of equal ones.
    static std::optional<DisplayMetrics> largest(const std::vector<DisplayMetrics>& screens);
    // The profile of the largest connected screen, or the default profile.
    static ScreenProfile wallpaperScreenProfile(const std::vector<DisplayMetrics>& screens);

    // Device pixels, rounded half away from zero; none unless the sizes are
    // finite and positive.
    std::optional<WallpaperScreen> wallpaperScreen() const;

    bool operator==(const DisplayMetrics&) const = default;
};

}  // namespace ovra
