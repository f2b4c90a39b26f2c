#include "menubar/model/MenuBarPanelModel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalog/DisplayYearPhrase.hpp"

namespace ovra {

double menuTextBaseSize(MenuTextStyle style) {
    switch (style) {
    case MenuTextStyle::title3: return 15;
    case MenuTextStyle::caption1: return 10;
    case MenuTextStyle::caption2: return 10;
    }
    return 10;
}

int menuScaledTextSize(MenuTextStyle style, double scale) {
    double k = std::isfinite(scale) ? std::clamp(scale, 0.8, 1.3) : 1.0;
    return static_cast<int>(std::round(menuTextBaseSize(style) * k));
}

std::optional<std::string> menuYearText(const Artwork& artwork, AppLanguage language) {
    if (language != AppLanguage::japanese) return artwork.displayYear;
    return DisplayYearPhrase::japanese(artwork.displayYear);
}

int menuPreviewTargetWidth(std::int64_t imageWidth, std::int64_t imageHeight, double displayScale) {
    const double aspect = (imageWidth >= 1 && imageHeight >= 1)
                              ? static_cast<double>(imageWidth) / static_cast<double>(imageHeight)
                              : 1.0;
    const double s = std::isfinite(displayScale) && displayScale > 0 ? displayScale : 1.0;
    const double width = std::ceil(std::max(menuPanelWidth * s, menuCardHeight * s * aspect));
    if (!std::isfinite(width)) return 16384;
    return static_cast<int>(std::clamp(width, 1.0, 16384.0));
}

std::string menuImageTaskKey(const std::string& artworkId, double displayScale) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", displayScale);
    return artworkId + "@" + buffer;
}

double overlaySpinnerDegrees(double secondsSinceReference, bool reduceMotion) {
    if (reduceMotion || !std::isfinite(secondsSinceReference)) return 0;
    double phase = std::fmod(secondsSinceReference, 0.9);
    if (phase < 0) phase += 0.9;
    return phase / 0.9 * 360.0;
}

}  // namespace ovra
