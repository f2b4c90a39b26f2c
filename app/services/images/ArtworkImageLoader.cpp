#include "services/images/ArtworkImageLoader.hpp"

#include <QFutureWatcher>

#include "catalog/Artwork.hpp"
#include "content/HistoricalSourceImage.hpp"
#include "fastimagepipeline/CancellationError.hpp"
#include "fastimagepipeline/RemoteImageTransportError.hpp"
#include "services/images/ArtworkImageProviding.hpp"

namespace ovra {

namespace {

QFuture<QImage> bitmapOf(QFuture<CachedImage> future) {
    return future.then(QtFuture::Launch::Sync, [](const CachedImage& image) { return image.image; });
}

}  // namespace

ArtworkImageLoader::ArtworkImageLoader(QObject* parent) : QObject(parent) {}

void ArtworkImageLoader::setPhase(Phase phase, QImage image) {
    // Two loaded phases are the same only with the very same bitmap.
    const bool changed = phase != phase_ || (phase == Phase::loaded && image.cacheKey() != image_.cacheKey());
    phase_ = phase;
    if (phase != Phase::failed) failedUnreachable_ = false;
    image_ = phase == Phase::loaded ? std::move(image) : QImage();
    if (changed) emit phaseChanged();
}

void ArtworkImageLoader::load(std::optional<std::string> dedupeKey, const std::function<QFuture<QImage>()>& work,
                              std::stop_token stop) {
    if (dedupeKey && dedupeKey == loadedKey_) return;
    loadedKey_.reset();
    const std::int64_t generation = ++requestGeneration_;
    setPhase(Phase::loading);
    // A watcher owned by the loader: a loader that goes away before the work
    // ends simply never hears of it.
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, generation, key = std::move(dedupeKey), stop] {
                watcher->deleteLater();
                QFuture<QImage> finished = watcher->future();
                if (generation != requestGeneration_) return;  // a newer request owns the phase
                bool cancelled = stop.stop_requested();
                bool unreachable = false;
                std::optional<QImage> image;
                if (finished.resultCount() > 0) {
                    image = finished.result();
                } else {
                    try {
                        finished.waitForFinished();  // rethrows the failure, if any
                        cancelled = true;            // ended without a result or a failure
                    } catch (const CancellationError&) {
                        cancelled = true;
                    } catch (const RemoteImageTransportError&) {
                        unreachable = true;
                    } catch (...) {}
                }
                if (image && !cancelled) {
                    loadedKey_ = key;
                    setPhase(Phase::loaded, std::move(*image));
                    return;
                }
                failedUnreachable_ = !cancelled && unreachable;
                setPhase(cancelled ? Phase::idle : Phase::failed);
            });
    watcher->setFuture(work());
}

void ArtworkImageLoader::loadThumbnail(const Artwork& artwork, ImageLoadPriority priority,
                                       std::function<void()> onAdmitted, ArtworkImageProviding& provider,
                                       std::stop_token stop) {
    load(
        std::nullopt,
        [&, onAdmitted = std::move(onAdmitted)] {
            return bitmapOf(provider.thumbnail(artwork, priority, onAdmitted, stop));
        },
        stop);
}

void ArtworkImageLoader::loadPreview(const Artwork& artwork, int targetPixelWidth, ArtworkImageProviding& provider,
                                     std::stop_token stop) {
    load(
        std::nullopt,
        [&] { return bitmapOf(provider.preview(artwork, ImageLoadPriority::detailPreview, targetPixelWidth, stop)); },
        stop);
}

void ArtworkImageLoader::loadInspectionImage(const Artwork& artwork, int targetPixelWidth,
                                             ArtworkImageProviding& provider, std::stop_token stop) {
    load(
        std::nullopt,
        [&] {
            return bitmapOf(
                provider.inspectionImage(artwork, ImageLoadPriority::detailPreview, targetPixelWidth, stop));
        },
        stop);
}

void ArtworkImageLoader::loadHistoricalSourceImage(const HistoricalSourceImage& source, int targetPixelWidth,
                                                   ImageLoadPriority priority, HistoricalSourceImageProviding& provider,
                                                   std::stop_token stop) {
    const std::string key = source.id + "|" + source.imageURL.text() + "|" + std::to_string(targetPixelWidth);
    load(
        key, [&] { return provider.image(source, targetPixelWidth, priority, stop); }, stop);
}

void ArtworkImageLoader::adopt(QImage image) {
    ++requestGeneration_;
    loadedKey_.reset();
    setPhase(Phase::loaded, std::move(image));
}

void ArtworkImageLoader::reset() {
    ++requestGeneration_;
    loadedKey_.reset();
    setPhase(Phase::idle);
}

}  // namespace ovra
