#pragma once
// The image pipeline as the wallpaper coordinator's source of picture files.

#include <memory>

#include "services/images/ImagePipeline.hpp"
#include "services/wallpaper/WallpaperImageSource.hpp"

namespace ovra {

class PipelineWallpaperSource final : public WallpaperImageSource {
public:
    explicit PipelineWallpaperSource(std::shared_ptr<ImagePipeline> pipeline) : pipeline_(std::move(pipeline)) {}

    QFuture<std::optional<WallpaperSourceFile>> cachedWallpaperIfAvailable(const Artwork& artwork,
                                                                           QSize targetPixelSize) override;
    QFuture<WallpaperSourceFile> wallpaperReady(const Artwork& artwork, ImageLoadPriority priority,
                                                QSize targetPixelSize) override;

    static WallpaperSourceFile sourceFile(const WallpaperReadyFile& ready);

private:
    std::shared_ptr<ImagePipeline> pipeline_;
};

}  // namespace ovra
