#pragma once
// What the tray panel shows and how it sizes it, without any widget: the
// artwork it shows, its year and movement line, the scaled text sizes, the
// preview width the picture needs, and the spinner's angle.

#include <cstdint>
#include <optional>
#include <string>

#include "catalog/AppLanguage.hpp"
#include "catalog/Artwork.hpp"

namespace ovra {

// The panel's frame in logical pixels.
inline constexpr double menuPanelWidth = 380;
inline constexpr double menuCardHeight = 340;
inline constexpr double menuCardPadding = 16;
// The description's measuring width: the card less its padding.
inline constexpr double menuDescriptionWidth = menuPanelWidth - 2 * menuCardPadding;

// The text styles the card uses, at their unscaled sizes.
enum class MenuTextStyle { title3, caption1, caption2 };
double menuTextBaseSize(MenuTextStyle style);

// round(P × k), halves away from zero; k is clamped to the preference's
// range first (not finite → 1).
int menuScaledTextSize(MenuTextStyle style, double scale);

// The applied artwork, else today's pick, else none.
inline const Artwork* menuShownArtwork(const Artwork* current, const Artwork* todaysPick) {
    return current ? current : todaysPick;
}

// The year as the card shows it: English the stored text, Japanese its
// Japanese phrase; none when Japanese has no phrase for it.
std::optional<std::string> menuYearText(const Artwork& artwork, AppLanguage language);

// The pixel width a preview needs to fill 380 × 340 at `displayScale`:
// ceil(max(380 s, 340 s a)), a = width / height when both are at least 1,
// else 1; clamped to 1…16384.
int menuPreviewTargetWidth(std::int64_t imageWidth, std::int64_t imageHeight, double displayScale);

// The key the picture's load task runs under: id "@" scale ("a1@2.0").
std::string menuImageTaskKey(const std::string& artworkId, double displayScale);

// The spinner ring turns once every 0.9 s, by the clock; still with reduced motion.
double overlaySpinnerDegrees(double secondsSinceReference, bool reduceMotion);

}  // namespace ovra
