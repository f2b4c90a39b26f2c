#pragma once
// How well a catalog artwork serves as a desktop picture: whether it may be
// chosen automatically for a screen, and the score that weights the choice,
// orders today's recommendations and orders the catalog's wallpaper candidates.

#include <optional>
#include <vector>

#include "catalog/Artwork.hpp"
#include "support/RandomBits.hpp"
#include "catalog/ScreenProfile.hpp"

namespace ovra::WallpaperSuitability {

// Smallest image width, in pixels, for automatic rotation.
inline constexpr std::int64_t minimumAutoRotationWidth = 1920;
// Largest difference between image and screen aspect ratios for automatic rotation.
inline constexpr double maximumAspectDifference = 0.35;

// At least 1920 pixels wide and an aspect ratio within 0.35 of the screen's
// (0.35 itself passes). An image without a positive size counts as square.
bool isEligibleForAutoRotation(const Artwork& artwork, const ScreenProfile& screen);

// The product (width factor)^0.8 × aspect factor × border factor ×
// (metadata score)^0.2; greater than 0 and at most 1.
double score(const Artwork& artwork, const ScreenProfile& screen);

// max(0.5, 1 − |ln(image aspect ÷ screen aspect)|); 0.5 for a screen aspect
// that is not greater than 0.
double aspectScore(const Artwork& artwork, const ScreenProfile& screen);

// 0.85 plus 0.05 for each passed test: the description is not a generic
// sentence ("A "/"An " ... " work by "), the museum is not
// "private-collection", the display year is not "Date unknown".
double metadataScore(const Artwork& artwork);

// A random artwork, each with a chance in proportion to its score; uniform
// when the scores add up to nothing usable. None for an empty list.
std::optional<Artwork> weightedRandomPick(const std::vector<Artwork>& artworks, const ScreenProfile& screen,
                                          RandomBits& random);

// The same choice over a list of pointers (no artwork is copied but the one
// chosen); none for an empty list.
const Artwork* weightedRandomPick(const std::vector<const Artwork*>& artworks, const ScreenProfile& screen,
                                  RandomBits& random);

}  // namespace ovra::WallpaperSuitability
