#pragma once
// How views, the per-view loader and the application state reach the image
// pipeline: three roles of the one shared pipeline, each behind its own
// interface. Every fetch is asynchronous; a stop token ends the caller's
// interest (the future then fails with CancellationError).

#include <QFuture>
#include <QImage>
#include <QSizeF>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "catalog/Artwork.hpp"
#include "content/HistoricalSourceImage.hpp"
#include "images/CachePolicy.hpp"
#include "images/ImageLoadPriority.hpp"
#include "services/images/CacheContextSnapshot.hpp"

namespace ovra {

// A decoded image as views receive it.
struct CachedImage {
    QImage image;
    QSizeF pixelSize;
    // The file on disk that holds the encoded image, when there is one.
    std::optional<std::filesystem::path> fileURL;
};

class ArtworkImageProviding {
public:
    virtual ~ArtworkImageProviding() = default;

    // `onAdmitted` runs once the request is served from a cache or admitted
    // to download.
    virtual QFuture<CachedImage> thumbnail(const Artwork& artwork, ImageLoadPriority priority,
                                           std::function<void()> onAdmitted, std::stop_token stop) = 0;
    virtual QFuture<CachedImage> preview(const Artwork& artwork, ImageLoadPriority priority, int targetPixelWidth,
                                         std::stop_token stop) = 0;
    virtual QFuture<CachedImage> inspectionImage(const Artwork& artwork, ImageLoadPriority priority,
                                                 int targetPixelWidth, std::stop_token stop) = 0;

    // Memory-cache peeks: never fetch.
    virtual std::optional<QImage> peekMemoryCachedPreview(const std::string& artworkId, int targetPixelWidth) = 0;
    virtual std::optional<QImage> peekMemoryCachedThumbnail(const std::string& artworkId) = 0;
    virtual std::optional<QImage> peekMemoryCachedImage(const std::string& itemId, const std::string& rendition,
                                                        int sizeBucket) = 0;

    // "#RRGGBB" of the artwork's cached thumbnail; none when none is cached.
    virtual QFuture<std::optional<std::string>> averageColorHex(const std::string& artworkId) = 0;

    // Expires when this provider is destroyed: work that outlives its caller
    // and holds a plain pointer checks it before using the provider again.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

private:
    std::shared_ptr<const void> lifetime_ = std::make_shared<const char>('\0');
};

class HistoricalSourceImageProviding {
public:
    virtual ~HistoricalSourceImageProviding() = default;
    virtual QFuture<QImage> image(const HistoricalSourceImage& source, int targetPixelWidth, ImageLoadPriority priority,
                                  std::stop_token stop) = 0;
};

class ImageCacheManaging {
public:
    virtual ~ImageCacheManaging() = default;
    // One eviction pass; a stop request ends it early (cooperatively).
    virtual QFuture<void> performMaintenance(const CachePolicy& policy, CacheContextSnapshot context,
                                             std::stop_token stop) = 0;
    // Cancels the loads in flight and empties the memory, disk and URL caches.
    virtual QFuture<void> clearCache() = 0;
};

}  // namespace ovra
