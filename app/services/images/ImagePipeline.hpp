#pragma once
// The application's one image service. It knows artworks and historical
// images, chooses each request's addresses, cache key, decode width, stored
// width and persistence, and answers cache questions without fetching. The
// generic pipeline beneath it does the work on its own thread.
//
// Ownership and shutdown: the composition root creates the one instance with
// makeDefault() after the QApplication exists, hands it to the application
// state in its three roles (ArtworkImageProviding, HistoricalSourceImageProviding,
// ImageCacheManaging) and to the wallpaper coordinator, and calls shutdown()
// before the QApplication goes: every caller is cancelled, the pipeline
// thread stops, the pool is waited for and the disk index is written. The
// destructor does the same if shutdown() was not called.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QSizeF>
#include <QString>

#include "catalog/Artwork.hpp"
#include "content/HistoricalSourceImage.hpp"
#include "fastimagepipeline/RemoteImagePipeline.hpp"
#include "images/ImageRenditionResolving.hpp"
#include "images/ImageVariant.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "support/CacheMeter.hpp"

namespace ovra {

// A wallpaper rendition on disk, ready to become the desktop picture.
struct WallpaperReadyFile {
    std::string artworkId;
    std::filesystem::path fileURL;
    QSizeF pixelSize;
};

class ImagePipeline final : public ArtworkImageProviding,
                            public HistoricalSourceImageProviding,
                            public ImageCacheManaging {
public:
    struct Components {
        RemoteImageSession session;
        std::shared_ptr<RemoteMemoryImageCache> memoryCache;
        std::shared_ptr<RemoteImageDiskCaching> diskCache;
        std::shared_ptr<RemotePriorityTaskLimiter> limiter;
        std::shared_ptr<const ImageRenditionResolving> urlResolver;
        std::shared_ptr<const ImageRenditionResolving> fallbackResolver;  // may be null
        // The resource copy of a historical image, if any.
        std::function<std::optional<std::filesystem::path>(const HistoricalSourceImage&)> bundledFile;
        // Where to fetch a historical image at a width; empty: its own address.
        std::function<Url(const HistoricalSourceImage&, int targetPixelWidth)> historicalURL;
        std::int64_t maxConcurrentDecodes = RemoteImagePipeline::defaultMaxConcurrentDecodes();
        RemoteImagePipeline::PauseScheduler pause;  // empty: real timers
    };

    explicit ImagePipeline(Components components);
    ~ImagePipeline() override;

    // The production pipeline: decoded images within their cache budget, the disk
    // cache in `imageCacheDirectory` (imageCacheDirectoryDefault() in the
    // application), 12 downloads at once, the image CDN (AVIF allowed) with
    // the source address as fallback, and the application's User-Agent.
    static std::unique_ptr<ImagePipeline> makeDefault(const std::filesystem::path& imageCacheDirectory);
    // "<user cache folder>/Ovra/ImageCache".
    static std::filesystem::path imageCacheDirectoryDefault();

    // See the header comment. Idempotent.
    void shutdown();

    // Empties the decoded-image memory cache, as a system short of memory
    // would; the disk cache keeps every image.
    void releaseMemoryCache();

    // "Ovra/<version or dev> (<site>; <support page>)".
    static QByteArray userAgent(const QString& shortVersion);
    // User-Agent with QCoreApplication::applicationVersion(), 60 s transfer timeout.
    static RemoteImageSession makeDefaultSession();

    // The width at which the artwork covers a screen of this pixel size. A
    // size that is not finite, not above zero or beyond any screen counts
    // as the 1920 × 1200 of a machine without a screen.
    static std::int64_t wallpaperTargetPixelWidth(const Artwork& artwork, QSizeF screenPixelSize);

    // The request each operation sends (public for the request table's tests).
    RemoteImageRequest request(const Artwork& artwork, ImageVariant variant,
                               std::optional<std::int64_t> targetPixelWidth) const;
    RemoteImageRequest historicalRequest(const HistoricalSourceImage& source, int targetPixelWidth) const;

    // ArtworkImageProviding
    QFuture<CachedImage> thumbnail(const Artwork& artwork, ImageLoadPriority priority, std::function<void()> onAdmitted,
                                   std::stop_token stop) override;
    QFuture<CachedImage> preview(const Artwork& artwork, ImageLoadPriority priority, int targetPixelWidth,
                                 std::stop_token stop) override;
    QFuture<CachedImage> inspectionImage(const Artwork& artwork, ImageLoadPriority priority, int targetPixelWidth,
                                         std::stop_token stop) override;
    std::optional<QImage> peekMemoryCachedPreview(const std::string& artworkId, int targetPixelWidth) override;
    std::optional<QImage> peekMemoryCachedThumbnail(const std::string& artworkId) override;
    std::optional<QImage> peekMemoryCachedImage(const std::string& itemId, const std::string& rendition,
                                                int sizeBucket) override;
    QFuture<std::optional<std::string>> averageColorHex(const std::string& artworkId) override;

    // HistoricalSourceImageProviding
    QFuture<QImage> image(const HistoricalSourceImage& source, int targetPixelWidth, ImageLoadPriority priority,
                          std::stop_token stop) override;

    // ImageCacheManaging
    QFuture<void> performMaintenance(const CachePolicy& policy, CacheContextSnapshot context,
                                     std::stop_token stop) override;
    QFuture<void> clearCache() override;

    // For the wallpaper coordinator. wallpaperReady fails with
    // ImagePipelineError::notPersisted when the image arrives without a file.
    QFuture<WallpaperReadyFile> wallpaperReady(const Artwork& artwork, ImageLoadPriority priority,
                                               QSizeF targetPixelSize, std::stop_token stop);
    // A wallpaper file already on disk for this screen size; never downloads.
    QFuture<std::optional<WallpaperReadyFile>> cachedWallpaperIfAvailable(const Artwork& artwork,
                                                                          QSizeF targetPixelSize);

private:
    QFuture<CachedImage> load(const RemoteImageRequest& request, ImageLoadPriority priority,
                              std::function<void()> onAdmitted, std::stop_token stop);

    Components components_;
    RemoteImagePipeline remote_;
    std::optional<CacheMeter::Registration> memoryMeter_;
};

}  // namespace ovra
