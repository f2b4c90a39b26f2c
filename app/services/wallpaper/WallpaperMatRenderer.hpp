#pragma once
// Draws a whole image, smaller, centred on a white canvas of the screen's
// size and writes it as a JPEG.

#include <QString>

#include "services/wallpaper/WallpaperImageSource.hpp"
#include "wallpaper/WallpaperScreen.hpp"

namespace ovra::WallpaperMatRenderer {

// The image drawn at imagePixelWidth × imagePixelHeight, centred on a white
// canvas of the screen's pixel size: with an odd free width the extra column
// of mat is on the right, with an odd free height the extra row is at the
// top. Throws WallpaperCropError(invalidImageData) for an unreadable source and
// WallpaperMatError(renderingFailed) when the canvas or its encoding fails.
QString mattedFile(const WallpaperSourceFile& source, std::int64_t imagePixelWidth, std::int64_t imagePixelHeight,
                   const WallpaperScreen& screen, const QString& folder);

}  // namespace ovra::WallpaperMatRenderer
