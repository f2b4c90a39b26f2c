#pragma once
// What the wallpaper coordinator needs of the image pipeline: a file on disk
// holding the wallpaper-sized rendition of an artwork.

#include <QFuture>
#include <QSize>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

#include "catalog/Artwork.hpp"
#include "images/ImageLoadPriority.hpp"
#include "services/images/ImagePipelineError.hpp"

namespace ovra {

struct WallpaperSourceFile {
    std::string artworkId;
    QString path;           // the encoded rendition on disk
    double pixelWidth = 0;  // as delivered, orientation applied
    double pixelHeight = 0;
};

class WallpaperImageSource {
public:
    virtual ~WallpaperImageSource() = default;

    // A file already on disk for that screen size; never downloads, never fails.
    virtual QFuture<std::optional<WallpaperSourceFile>> cachedWallpaperIfAvailable(const Artwork& artwork,
                                                                                   QSize targetPixelSize) = 0;
    // Fetches the rendition; fails with the pipeline's errors or
    // ImagePipelineError.
    virtual QFuture<WallpaperSourceFile> wallpaperReady(const Artwork& artwork, ImageLoadPriority priority,
                                                        QSize targetPixelSize) = 0;
};

}  // namespace ovra
