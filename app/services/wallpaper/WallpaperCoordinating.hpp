#pragma once
// How the application state and the detail view reach the wallpaper
// coordinator.

#include <QFuture>

#include "catalog/Artwork.hpp"
#include "images/ImageLoadPriority.hpp"
#include "wallpaper/UnitRect.hpp"

namespace ovra {

class WallpaperCoordinating {
public:
    virtual ~WallpaperCoordinating() = default;
    // Prepares the picture and sets it on every connected screen; the future
    // fails with the error (WallpaperCropError, WallpaperMatError,
    // ImagePipelineError, CancellationError, …) when it cannot.
    virtual QFuture<void> setWallpaper(const Artwork& artwork, const UnitRect& crop) = 0;
    // Fetches the artwork's wallpaper image ahead of time; fire and forget.
    virtual void beginPrefetch(const Artwork& artwork, ImageLoadPriority priority) = 0;
};

}  // namespace ovra
