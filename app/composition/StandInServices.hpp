#pragma once
// Stand-ins for services whose implementations live elsewhere and are
// wired into the composition root as they arrive: the image pipeline, the
// network monitor and the wallpaper coordinator (which needs the pipeline).
// Each does the least that keeps the application honest: images fail to
// load, prefetching is never allowed, and setting a desktop picture reports
// that this build cannot do it.

#include <QObject>

#include "services/images/ArtworkImageProviding.hpp"
#include "services/images/NetworkMonitoring.hpp"
#include "services/wallpaper/WallpaperCoordinating.hpp"

namespace ovra {

class StandInImagePipeline final : public ArtworkImageProviding,
                                   public HistoricalSourceImageProviding,
                                   public ImageCacheManaging {
public:
    QFuture<CachedImage> thumbnail(const Artwork&, ImageLoadPriority, std::function<void()>, std::stop_token) override;
    QFuture<CachedImage> preview(const Artwork&, ImageLoadPriority, int, std::stop_token) override;
    QFuture<CachedImage> inspectionImage(const Artwork&, ImageLoadPriority, int, std::stop_token) override;
    std::optional<QImage> peekMemoryCachedPreview(const std::string&, int) override { return std::nullopt; }
    std::optional<QImage> peekMemoryCachedThumbnail(const std::string&) override { return std::nullopt; }
    std::optional<QImage> peekMemoryCachedImage(const std::string&, const std::string&, int) override
    {
        return std::nullopt;
    }
    QFuture<std::optional<std::string>> averageColorHex(const std::string&) override;
    QFuture<QImage> image(const HistoricalSourceImage&, int, ImageLoadPriority, std::stop_token) override;
    QFuture<void> performMaintenance(const CachePolicy&, CacheContextSnapshot, std::stop_token) override;
    QFuture<void> clearCache() override;
};

class StandInNetworkMonitor final : public NetworkMonitoring {
public:
    void start(std::function<void()>) override {}
    void stop() override {}
    bool allowsAggressivePrefetch() const override { return false; }
};

class StandInWallpaperCoordinator final : public WallpaperCoordinating {
public:
    QFuture<void> setWallpaper(const Artwork&, const UnitRect&) override;
    void beginPrefetch(const Artwork&, ImageLoadPriority) override {}
};

}  // namespace ovra
