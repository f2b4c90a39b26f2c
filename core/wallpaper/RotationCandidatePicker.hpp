#pragma once
// Which artwork becomes the next desktop picture. Every random choice comes
// from the generator the caller passes, so a seeded generator repeats it.
// Results are handles that keep their catalog alive; none means no artwork
// can be chosen.

#include <string>
#include <unordered_set>

#include "catalog/ArtworkCatalog.hpp"
#include "wallpaper/Calendar.hpp"
#include "support/RandomBits.hpp"
#include "catalog/ScreenProfile.hpp"
#include "wallpaper/WallpaperSchedule.hpp"

namespace ovra::RotationCandidatePicker {

// The next automatic rotation's artwork. Recommended mode: today's first
// recommendation as it is. Other modes: the mode's pool (an empty likes pool
// gives none, any other empty pool becomes the whole catalog), narrowed to
// the artworks that suit the screen, without the last artwork unless it is
// the only one, chosen at random weighted by suitability.
ArtworkHandle nextCandidate(const ArtworkCatalog& catalog, const WallpaperSchedule& schedule, Instant now,
                            const Calendar& calendar, const ScreenProfile& screen,
                            const std::unordered_set<std::string>& likedArtworkIds, RandomBits& random);

// The artwork for "next artwork". Recommended mode: a weighted choice from the
// suitable artworks of the whole catalog other than the last artwork and
// today's first recommendation. Other modes: the given candidate, unless it
// is absent or the last artwork.
ArtworkHandle skipCandidate(const ArtworkHandle& candidate, const ArtworkCatalog& catalog,
                            const WallpaperSchedule& schedule, Instant now, const Calendar& calendar,
                            const ScreenProfile& screen, RandomBits& random);

// The artworks eligible for automatic rotation, in order; the list unchanged
// when none is.
ArtworkCatalog::ArtworkList suitablePool(const ArtworkCatalog::ArtworkList& artworks, const ScreenProfile& screen);

}  // namespace ovra::RotationCandidatePicker
