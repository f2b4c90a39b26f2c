#include "composition/PipelineWallpaperSource.hpp"

namespace ovra {

WallpaperSourceFile PipelineWallpaperSource::sourceFile(const WallpaperReadyFile& ready) {
    return WallpaperSourceFile{ready.artworkId, QString::fromStdString(ready.fileURL.string()), ready.pixelSize.width(),
                               ready.pixelSize.height()};
}

QFuture<std::optional<WallpaperSourceFile>> PipelineWallpaperSource::cachedWallpaperIfAvailable(const Artwork& artwork,
                                                                                                QSize targetPixelSize) {
    return pipeline_->cachedWallpaperIfAvailable(artwork, QSizeF(targetPixelSize))
        .then([](const std::optional<WallpaperReadyFile>& ready) -> std::optional<WallpaperSourceFile> {
            if (!ready) return std::nullopt;
            return sourceFile(*ready);
        });
}

QFuture<WallpaperSourceFile> PipelineWallpaperSource::wallpaperReady(const Artwork& artwork, ImageLoadPriority priority,
                                                                     QSize targetPixelSize) {
    return pipeline_->wallpaperReady(artwork, priority, QSizeF(targetPixelSize), std::stop_token{})
        .then([](const WallpaperReadyFile& ready) { return sourceFile(ready); });
}

}  // namespace ovra
