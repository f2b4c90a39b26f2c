#pragma once
// The colour of each timeline accent in the light and the dark scheme. The
// lifespan bars, the rings of the face discs and the graph's artists all take
// their colours from here.

#include "arthistory/ArtHistoryTimelineVocabulary.hpp"
#include "ui/model/ThemeColors.hpp"

namespace ovra {

// sRGB components 0…1, opaque.
struct AccentColor {
    double red = 0, green = 0, blue = 0;
    bool operator==(const AccentColor&) const = default;
};

namespace ArtHistoryAccentPalette {
AccentColor color(ArtHistoryTimelineAccent accent, ColorScheme scheme);
}

}  // namespace ovra
