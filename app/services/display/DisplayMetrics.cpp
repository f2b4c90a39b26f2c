#include "services/display/DisplayMetrics.hpp"

#include <QGuiApplication>
#include <QScreen>

#include "wallpaper/WallpaperGeometryError.hpp"

namespace ovra {

std::vector<DisplayMetrics> DisplayMetrics::connected() {
    std::vector<DisplayMetrics> out;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        out.push_back(
            {double(primary->geometry().width()), double(primary->geometry().height()), primary->devicePixelRatio()});
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen == primary) continue;
        out.push_back(
            {double(screen->geometry().width()), double(screen->geometry().height()), screen->devicePixelRatio()});
    }
    return out;
}

std::optional<DisplayMetrics> DisplayMetrics::largest(const std::vector<DisplayMetrics>& screens) {
    std::optional<DisplayMetrics> best;
    double bestArea = 0;
    for (const DisplayMetrics& screen : screens) {
        const double area =
            (screen.pointWidth * screen.backingScaleFactor) * (screen.pointHeight * screen.backingScaleFactor);
        if (!best || area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

ScreenProfile DisplayMetrics::wallpaperScreenProfile(const std::vector<DisplayMetrics>& screens) {
    const auto screen = largest(screens);
    if (!screen) return ScreenProfile::defaultProfile();
    return ScreenProfile::fromPoints(screen->pointWidth, screen->pointHeight, screen->backingScaleFactor)
        .value_or(ScreenProfile::defaultProfile());
}

std::optional<WallpaperScreen> DisplayMetrics::wallpaperScreen() const {
    try {
        return WallpaperScreen::fromPoints(pointWidth, pointHeight, backingScaleFactor);
    } catch (const WallpaperGeometryError&) {
        return std::nullopt;
    }
}

}  // namespace ovra
