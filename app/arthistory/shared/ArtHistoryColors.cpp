/*
 * Turns palette accents into QColor values, for a given appearance or the theme's current one, and
 * scales a colour's opacity.
 */
#include "arthistory/shared/ArtHistoryColors.hpp"

#include <algorithm>

#include "arthistory/shared/model/ArtHistoryAccentPalette.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

QColor ArtHistoryColors::accent(ArtHistoryTimelineAccent accent, ColorScheme scheme) {
    const AccentColor c = ArtHistoryAccentPalette::color(accent, scheme);
    return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue));
}

QColor ArtHistoryColors::accent(ArtHistoryTimelineAccent accent) {
    return ArtHistoryColors::accent(accent, UiTheme::instance().colorScheme());
}

QColor ArtHistoryColors::withAlpha(QColor color, double opacity) {
    // Multiplies instead of replacing: 0.5 on a colour already at 0.5 gives 0.25. Factors outside
    // 0 to 1 are clamped first.
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0) * color.alphaF()));
    return color;
}

}  // namespace ovra
