#pragma once
// Crops a wallpaper-sized image to a window and writes it as a JPEG.

#include <QString>

#include "services/wallpaper/WallpaperImageSource.hpp"
#include "wallpaper/UnitRect.hpp"

namespace ovra::WallpaperCropRenderer {

// The source's pixels inside the crop (fractions of the upright image,
// rounded outward to whole pixels) as a new JPEG file in the folder.
// Throws WallpaperCropError: invalidImageData when the source is no readable image,
// croppingFailed when the window is empty or invalid or the encoding fails.
QString croppedFile(const WallpaperSourceFile& source, const UnitRect& crop, const QString& folder);

}  // namespace ovra::WallpaperCropRenderer
