#pragma once
// How the application state and the detail view reach the wallpaper
// coordinator.

#include <QFuture>
#include <QPromise>

#include <optional>

#include "catalog/Artwork.hpp"
#include "images/ImageLoadPriority.hpp"
#include "wallpaper/UnitRect.hpp"
#include "wallpaper/WallpaperPresentation.hpp"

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
    // How `setWallpaper` would put this artwork on the screen (filled or on
    // a mat), judged from the wallpaper-sized file it would use; no answer
    // when that file cannot be had. Applies nothing.
    virtual QFuture<std::optional<WallpaperPresentation>> presentationFor(const Artwork& artwork) {
        (void)artwork;
        QPromise<std::optional<WallpaperPresentation>> unknown;
        unknown.start();
        unknown.addResult(std::nullopt);
        unknown.finish();
        return unknown.future();
    }
};

}  // namespace ovra
