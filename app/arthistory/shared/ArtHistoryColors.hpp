#pragma once
// Colours both art-history screens draw with: a movement's accent as a
// QColor, and a colour at a fraction of its own opacity.

#include <QColor>

#include "arthistory/ArtHistoryTimelineVocabulary.hpp"
#include "ui/model/ThemeColors.hpp"

namespace ovra {

namespace ArtHistoryColors {
// The accent in the given appearance (opaque).
QColor accent(ArtHistoryTimelineAccent accent, ColorScheme scheme);
// The accent in the application's current appearance.
QColor accent(ArtHistoryTimelineAccent accent);
// The colour with its alpha multiplied by the opacity (clamped to 0…1).
QColor withAlpha(QColor color, double opacity);
}  // namespace ArtHistoryColors

}  // namespace ovra
