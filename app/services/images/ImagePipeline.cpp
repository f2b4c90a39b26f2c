/*
 * Translates artworks and historical images into generic image requests, hands them to the remote
 * pipeline and converts its results into the application's types. Downloads, previews and disk
 * lookups for artworks all go through request(), so that a fetch and a later lookup agree on the
 * cache key of item id, rendition name and size bucket. The memory peeks build that key by hand
 * and must follow the same rules. Conversions run as synchronous continuations, so errors and
 * cancellation from below pass unchanged to the caller's future.
 */
#include "services/images/ImagePipeline.hpp"

#include <cmath>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

#include "fastimagepipeline/RemoteDiskImageCache.hpp"
#include "fastimagepipeline/RemoteImageSource.hpp"
#include "images/ArtworkImageURLs.hpp"
#include "images/CacheImportance.hpp"
#include "images/HistoricalSourceImageResources.hpp"
#include "images/ImageSizeBucket.hpp"
#include "images/OvraCDNImageURLs.hpp"
#include "services/images/DevelopmentImageHost.hpp"
#include "services/images/ImagePipelineError.hpp"
#include "wallpaper/WallpaperCrop.hpp"

#ifndef OVRA_SITE_URL
// Used when the build defines no value. Both macros must be string literals, because userAgent()
// wraps them in QStringLiteral.
#define OVRA_SITE_URL "https://ovra.app"
#endif
#ifndef OVRA_SUPPORT_URL
#define OVRA_SUPPORT_URL "https://ovra.app/support"
#endif

namespace fs = std::filesystem;

namespace ovra {

namespace {

QUrl toQUrl(const Url& url) { return QUrl(QString::fromStdString(url.text())); }

CachedImage cachedImage(const RemoteCachedImage& image) {
    return CachedImage{image.image, image.pixelSize, image.fileURL};
}

// Turns the null image of a cache miss into an empty optional, so callers of the peeks test one
// thing only.
std::optional<QImage> nonNull(QImage image) {
    if (image.isNull()) return std::nullopt;
    return image;
}

// The application's importance rule, for the disk cache's eviction.
class OvraRemoteCacheContext final : public RemoteImageCacheContext {
public:
    explicit OvraRemoteCacheContext(CacheContextSnapshot context) : context_(std::move(context)) {}
    RemoteImageCacheImportance importance(const RemoteImageCacheKey& key) const override {
        const auto variant = enumFromRaw<ImageVariant>(key.rendition.rawValue);
        // A rendition name that is no ImageVariant cannot be ranked by the artwork rule and takes
        // the disposable rank.
        if (!variant) return RemoteImageCacheImportance::disposable;
        const CacheImportance importance =
            CachePolicy::importance(ImageCacheKey{key.itemID, *variant, key.sizeBucket}, context_);
        // The rank crosses over by its number, so both enums must give equal ranks equal values;
        // reordering one of them alone would silently change what is evicted.
        return static_cast<RemoteImageCacheImportance>(static_cast<std::int64_t>(importance));
    }

private:
    CacheContextSnapshot context_;
};

}  // namespace

// The configuration reads components_, not the parameter, which has already been moved from. This
// relies on components_ being declared before remote_ in the class, since members are initialised
// in declaration order.
ImagePipeline::ImagePipeline(Components components)
    : components_(std::move(components)),
      remote_(RemoteImagePipeline::Configuration{components_.session, components_.memoryCache, components_.diskCache,
                                                 components_.limiter, RemoteImageRendition{"thumbnail"},
                                                 components_.maxConcurrentDecodes, components_.pause,
                                                 &RemoteImageDecoder::imageIO()}) {
    // The callback holds its own shared pointer, so the cache it measures lives at least as long
    // as the callback does. Without a memory cache nothing is registered.
    if (components_.memoryCache)
        memoryMeter_.emplace(MemoryCache::decodedImages,
                             [cache = components_.memoryCache] { return cache->totalCost(); });
}

ImagePipeline::~ImagePipeline() { shutdown(); }

void ImagePipeline::shutdown() { remote_.shutdown(); }

void ImagePipeline::releaseMemoryCache() {
    if (components_.memoryCache) components_.memoryCache->removeAll();
}

fs::path ImagePipeline::imageCacheDirectoryDefault() {
    // The generic location carries no application name, so the "Ovra" folder is added below; on
    // Linux the result is usually ~/.cache/Ovra/ImageCache. When Qt reports no cache folder, the
    // system's temporary folder takes its place.
    QString caches = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (caches.isEmpty()) caches = QDir::tempPath();
    return fs::path(caches.toStdString()) / "Ovra" / "ImageCache";
}

std::unique_ptr<ImagePipeline> ImagePipeline::makeDefault(const fs::path& imageCacheDirectory) {
    Components components;
    components.session = makeDefaultSession();
    components.memoryCache = std::make_shared<RemoteMemoryImageCache>(cacheBudgetBytes(MemoryCache::decodedImages));
    components.diskCache = std::make_shared<RemoteDiskImageCache>(imageCacheDirectory);
    components.limiter = std::make_shared<RemotePriorityTaskLimiter>(12);
    if (auto development = DevelopmentImageHost::fromEnvironment()) {
        // Every artwork and historical picture from the local server, none
        // from the network.
        components.historicalURL = [host = *development](const HistoricalSourceImage& source, int width) {
            return host.historicalURL(source, width);
        };
        // Must stay after the lambda above, which copies the host; moving first would leave it an
        // emptied one. This branch sets no fallback resolver, so request() offers no second
        // address.
        components.urlResolver = std::make_shared<DevelopmentImageHost>(std::move(*development));
    } else {
        components.urlResolver = std::make_shared<OvraCDNImageURLs>(true);
        components.fallbackResolver = std::make_shared<ArtworkImageURLs>();
    }
    // Set for either choice of host, so historicalRequest() can offer a bundled copy in both
    // cases.
    components.bundledFile = [](const HistoricalSourceImage& source) {
        return HistoricalSourceImageResources::bundledFileURL(source);
    };
    return std::make_unique<ImagePipeline>(std::move(components));
}

QByteArray ImagePipeline::userAgent(const QString& shortVersion) {
    const QString version = shortVersion.isEmpty() ? QStringLiteral("dev") : shortVersion;
    // The three-argument arg() fills all places in one pass, so a "%2" inside a version would
    // remain plain text.
    return QStringLiteral("Ovra/%1 (%2; %3)")
        .arg(version, QStringLiteral(OVRA_SITE_URL), QStringLiteral(OVRA_SUPPORT_URL))
        .toUtf8();
}

RemoteImageSession ImagePipeline::makeDefaultSession() {
    RemoteImageSession session;
    // The version is read once, when the session is made, so the application version has to be set
    // before makeDefault() runs.
    session.headers = {{"User-Agent", userAgent(QCoreApplication::applicationVersion())}};
    session.transferTimeout = std::chrono::milliseconds(60000);
    return session;
}

std::int64_t ImagePipeline::wallpaperTargetPixelWidth(const Artwork& artwork, QSizeF screenPixelSize) {
    // The upper limit also keeps the later conversion to an integer in range, and the lower one
    // keeps it from giving 0: a side of 0.5 is refused rather than cut down to nothing.
    const auto sane = [](double side) { return std::isfinite(side) && side >= 1.0 && side <= 1'000'000.0; };
    // One bad side replaces both, so 0 × 1080 becomes 1920 × 1200 and not 1920 × 1080; a mixture
    // would be the shape of no real screen.
    if (!sane(screenPixelSize.width()) || !sane(screenPixelSize.height())) screenPixelSize = QSizeF(1920, 1200);
    // An artwork with an unknown side counts as square, which also avoids dividing by zero.
    const double aspect = artwork.imageWidth > 0 && artwork.imageHeight > 0
                              ? static_cast<double>(artwork.imageWidth) / static_cast<double>(artwork.imageHeight)
                              : 1.0;
    return WallpaperCrop::coveringPixelWidth(aspect, static_cast<std::int64_t>(screenPixelSize.width()),
                                             static_cast<std::int64_t>(screenPixelSize.height()));
}

// Builds the request for one artwork rendition. The width takes part three times: in the address,
// in the size bucket of the cache key and as the decode width, so all three must be given the same
// value.
RemoteImageRequest ImagePipeline::request(const Artwork& artwork, ImageVariant variant,
                                          std::optional<std::int64_t> targetPixelWidth) const {
    const Url url = components_.urlResolver->url(artwork, variant, targetPixelWidth);
    std::optional<QUrl> fallback;
    if (components_.fallbackResolver) {
        const Url second = components_.fallbackResolver->url(artwork, variant, targetPixelWidth);
        // A second address equal to the first is dropped, since trying it again would only repeat
        // the same request.
        if (second != url) fallback = toQUrl(second);
    }
    // Wallpapers need a file on disk, because wallpaperReady() fails without one; previews are
    // held to the same rule. Thumbnails may be written later, and originals are not stored.
    RemoteImagePersistence persistence = RemoteImagePersistence::none;
    switch (variant) {
    case ImageVariant::thumbnail: persistence = RemoteImagePersistence::deferred; break;
    case ImageVariant::preview:
    case ImageVariant::wallpaper: persistence = RemoteImagePersistence::required; break;
    case ImageVariant::original: persistence = RemoteImagePersistence::none; break;
    }
    // The rendition name is the variant's raw value, which OvraRemoteCacheContext turns back into
    // a variant when it ranks the entry. Only thumbnails carry the stored width of 500.
    return RemoteImageRequest(
        artwork.id, RemoteImageRendition{std::string(rawValue(variant))},
        ImageSizeBucket::index(variant, targetPixelWidth), toQUrl(url), fallback, std::nullopt, targetPixelWidth,
        variant == ImageVariant::thumbnail ? std::optional<std::int64_t>(500) : std::nullopt, persistence);
}

// Historical images share the caches with artworks, so the id gets a prefix that keeps the two
// apart. The exact width serves as size bucket: id "x" at 640 is stored as "historical-source-x"
// in bucket 640, and asking at 641 is a different entry.
RemoteImageRequest ImagePipeline::historicalRequest(const HistoricalSourceImage& source, int targetPixelWidth) const {
    std::optional<QUrl> local;
    if (components_.bundledFile) {
        // With no bundled copy the local address stays empty and the request has only its remote
        // one.
        if (const auto file = components_.bundledFile(source))
            local = QUrl::fromLocalFile(QString::fromStdString(file->string()));
    }
    return RemoteImageRequest(
        "historical-source-" + source.id, RemoteImageRendition{CachePolicy::historicalRenditionName}, targetPixelWidth,
        toQUrl(components_.historicalURL ? components_.historicalURL(source, targetPixelWidth) : source.imageURL),
        std::nullopt, local, targetPixelWidth, targetPixelWidth, RemoteImagePersistence::deferred);
}

// The continuation runs on whichever thread finishes the fetch, or at once on the caller's when
// the result is already there. It must therefore stay short and touch no member of this object. It
// is skipped on failure, and the error reaches the returned future.
QFuture<CachedImage> ImagePipeline::load(const RemoteImageRequest& request, ImageLoadPriority priority,
                                         std::function<void()> onAdmitted, std::stop_token stop) {
    return remote_.image(request, RemoteImagePriority{priority.rawValue}, std::move(onAdmitted), std::move(stop))
        .then(QtFuture::Launch::Sync, [](const RemoteCachedImage& image) { return cachedImage(image); });
}

QFuture<CachedImage> ImagePipeline::thumbnail(const Artwork& artwork, ImageLoadPriority priority,
                                              std::function<void()> onAdmitted, std::stop_token stop) {
    return load(request(artwork, ImageVariant::thumbnail, std::nullopt), priority, std::move(onAdmitted),
                std::move(stop));
}

QFuture<CachedImage> ImagePipeline::preview(const Artwork& artwork, ImageLoadPriority priority, int targetPixelWidth,
                                            std::stop_token stop) {
    return load(request(artwork, ImageVariant::preview, targetPixelWidth), priority, {}, std::move(stop));
}

// Uses the wallpaper variant, so an inspected image and a desktop picture of the same artwork
// share one cache entry when their widths fall into the same bucket.
QFuture<CachedImage> ImagePipeline::inspectionImage(const Artwork& artwork, ImageLoadPriority priority,
                                                    int targetPixelWidth, std::stop_token stop) {
    return load(request(artwork, ImageVariant::wallpaper, targetPixelWidth), priority, {}, std::move(stop));
}

std::optional<QImage> ImagePipeline::peekMemoryCachedPreview(const std::string& artworkId, int targetPixelWidth) {
    // Name and bucket must match what preview() puts in its request. The bucket is computed from
    // the width, so a peek can also find an image loaded at another width of that bucket.
    return nonNull(remote_.peekMemoryCachedImage(artworkId, RemoteImageRendition{"preview"},
                                                 ImageSizeBucket::index(ImageVariant::preview, targetPixelWidth)));
}

std::optional<QImage> ImagePipeline::peekMemoryCachedThumbnail(const std::string& artworkId) {
    // Thumbnails are requested without a width, so this fixed 0 has to equal the bucket
    // ImageSizeBucket gives a thumbnail in request().
    return nonNull(remote_.peekMemoryCachedImage(artworkId, RemoteImageRendition{"thumbnail"}, 0));
}

std::optional<QImage> ImagePipeline::peekMemoryCachedImage(const std::string& itemId, const std::string& rendition,
                                                           int sizeBucket) {
    return nonNull(remote_.peekMemoryCachedImage(itemId, RemoteImageRendition{rendition}, sizeBucket));
}

QFuture<std::optional<std::string>> ImagePipeline::averageColorHex(const std::string& artworkId) {
    return remote_.averageColorHex(artworkId);
}

QFuture<QImage> ImagePipeline::image(const HistoricalSourceImage& source, int targetPixelWidth,
                                     ImageLoadPriority priority, std::stop_token stop) {
    // Unlike load(), this hands on the bitmap alone; callers of historical images get neither the
    // file nor the pixel size.
    return remote_
        .image(historicalRequest(source, targetPixelWidth), RemoteImagePriority{priority.rawValue}, {}, std::move(stop))
        .then(QtFuture::Launch::Sync, [](const RemoteCachedImage& image) { return image.image; });
}

QFuture<void> ImagePipeline::performMaintenance(const CachePolicy& policy, CacheContextSnapshot context,
                                                std::stop_token) {
    std::unordered_map<RemoteImageRendition, std::int64_t> budgets;
    // Copies the budgets into the generic pipeline's own key type, one for each rendition name in
    // the policy, so the pass does not depend on the caller's policy object after this returns.
    for (const auto& [name, bytes] : policy.maxBytesByRenditionName()) budgets[RemoteImageRendition{name}] = bytes;
    return remote_.performMaintenance(RemoteImageCachePolicy(std::move(budgets), 0),
                                      std::make_shared<OvraRemoteCacheContext>(std::move(context)));
}

QFuture<void> ImagePipeline::clearCache() { return remote_.clearCache(); }

QFuture<WallpaperReadyFile> ImagePipeline::wallpaperReady(const Artwork& artwork, ImageLoadPriority priority,
                                                          QSizeF targetPixelSize, std::stop_token stop) {
    // The width must be derived exactly as in cachedWallpaperIfAvailable(); otherwise a file
    // stored here would not be found there under the same screen size.
    const std::int64_t width = wallpaperTargetPixelWidth(artwork, targetPixelSize);
    return remote_
        .image(request(artwork, ImageVariant::wallpaper, width), RemoteImagePriority{priority.rawValue}, {},
               std::move(stop))
        .then(QtFuture::Launch::Sync, [id = artwork.id](const RemoteCachedImage& image) {
            // An exception thrown in a continuation is stored in the returned future, so the
            // caller meets it there like a failed download. The id was captured by copy because
            // the artwork reference may be gone by then.
            if (!image.fileURL) throw ImagePipelineError(ImagePipelineError::Kind::notPersisted);
            return WallpaperReadyFile{id, *image.fileURL, image.pixelSize};
        });
}

QFuture<std::optional<WallpaperReadyFile>> ImagePipeline::cachedWallpaperIfAvailable(const Artwork& artwork,
                                                                                     QSizeF targetPixelSize) {
    const std::int64_t width = wallpaperTargetPixelWidth(artwork, targetPixelSize);
    return remote_.cachedFileURL(request(artwork, ImageVariant::wallpaper, width))
        .then(QtFuture::Launch::Sync,
              [id = artwork.id](const std::optional<fs::path>& file) -> std::optional<WallpaperReadyFile> {
                  if (!file) return std::nullopt;
                  // The lookup yields only a path, so the pixel size is read from the file itself.
                  // A file that cannot be opened as an image, or reports a side of 0, counts as
                  // not cached, and the caller never receives a size it cannot use.
                  const auto source = RemoteImageSource::fromFile(*file);
                  const auto size = source ? source->pixelSize() : std::nullopt;
                  if (!size || size->width() <= 0 || size->height() <= 0) return std::nullopt;
                  return WallpaperReadyFile{id, *file, QSizeF(*size)};
              });
}

}  // namespace ovra
