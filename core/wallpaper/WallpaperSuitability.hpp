#pragma once
// How well a catalog artwork serves as a desktop picture.

#include "catalog/Artwork.hpp"
#include "wallpaper/ScreenProfile.hpp"

namespace ovra::WallpaperSuitability {

// 0.85 plus 0.05 for each passed test: the description is not a generic
// sentence ("A "/"An " ... " work by "), the museum is not
// "private-collection", the display year is not "Date unknown".
double metadataScore(const Artwork& artwork);

}  // namespace ovra::WallpaperSuitability
