/*
 * Hands out artist faces as discs or squares from two caches and starts a load on a miss. The
 * caller gets a null image at once; load() tries a bundled file, then a thumbnail from the image
 * provider, and finish() stores the result and signals the key text. Keys in flight or failed are
 * not loaded again. Jobs on the pool work on captured copies and touch no member. Releasing the
 * caches raises a generation number, by which results of older loads are dropped.
 */
#include "arthistory/shared/ArtistFacePool.hpp"

#include <QImageReader>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

#include "arthistory/shared/ArtHistoryColors.hpp"
#include "arthistory/shared/ArtistGraphPortraitRenderer.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "state/FutureCompletion.hpp"
#include "services/workers/WorkerPools.hpp"
#include "support/CacheBudgets.hpp"

namespace ovra {

namespace {

// Face files are small; anything that would decode beyond this is not a face.
constexpr int faceFileAllocationLimitMB = 64;

// `hadFile` tells a file that could not be read from one that was read but gave no picture: only
// the former falls back to the provider.
struct FileStep {
    bool hadFile = false;
    QImage rendered;
};

}  // namespace

// Equal keys must hash alike, so a field may enter the hash only if the comparison of keys looks
// at it too.
size_t qHash(const ArtistFaceKey& key, size_t seed) noexcept {
    return qHashMulti(seed, QByteArrayView(key.artworkID.data(), qsizetype(key.artworkID.size())),
                      static_cast<int>(key.anchor), static_cast<int>(key.accent), static_cast<int>(key.colorScheme),
                      key.scale);
}

size_t qHash(const ArtistFacePool::PortraitKey& key, size_t seed) noexcept {
    return qHashMulti(seed, QByteArrayView(key.artworkID.data(), qsizetype(key.artworkID.size())),
                      static_cast<int>(key.anchor), key.pixelSize);
}

namespace {

// The cost must be in the unit of the budgets set in the constructor, because QCache evicts by
// comparing the sum of costs with that maximum.
qsizetype faceCost(const QImage& image) { return qsizetype(pictureCacheCost(image.width(), image.height())); }

}  // namespace

ArtistFacePool::ArtistFacePool(QObject* parent) : QObject(parent) {
    discs_.setMaxCost(qsizetype(cacheBudgetBytes(MemoryCache::faceDiscs)));
    portraits_.setMaxCost(qsizetype(cacheBudgetBytes(MemoryCache::facePortraits)));
}

ArtistFacePool::~ArtistFacePool() { stop_.request_stop(); }

// The shared pool is made on the first call and never deleted, so its destructor does not run when
// the program ends.
ArtistFacePool& ArtistFacePool::instance() {
    static auto* pool = new ArtistFacePool();
    return *pool;
}

void ArtistFacePool::clearCache() { instance().releaseCaches(); }

QThreadPool& ArtistFacePool::renderPool() { return WorkerPools::pool(Worker::artistFaces); }

QString ArtistFacePool::discKeyText(const ArtistFaceKey& key) { return QString::fromStdString(key.text()); }

// Rounds up to whole pixels: 25 at a ratio of 1.25 is 31.25 and gives 32. Taking off 1e-9 first
// keeps a product such as 30.0000000001 at 30 instead of 31. The result stops at 4096, and 0 means
// there is nothing to load.
int ArtistFacePool::portraitPixelSize(double diameter, double devicePixelRatio) {
    const double pixels = diameter * devicePixelRatio;
    if (!std::isfinite(pixels) || pixels <= 0) return 0;
    return static_cast<int>(std::min(std::ceil(pixels - 1e-9), 4096.0));
}

// Discs and portraits share `inFlight_` and `failed_`, so their texts must not collide; the
// "square" part marks a portrait.
QString ArtistFacePool::portraitKeyText(const Artwork& artwork, ArtistFaceAnchor anchor, int pixelSize) {
    return QString::fromStdString(artwork.id) + u'|' + QString::fromUtf8(rawValue(anchor).data()) +
           QStringLiteral("|square|") + QString::number(pixelSize);
}

// Looks only in the cache and starts no load. The image is returned by value because QCache may
// delete its own object on a later insert, while the copy keeps the shared pixels alive.
QImage ArtistFacePool::cachedDisc(const ArtistFaceKey& key) const {
    const QImage* image = discs_.object(key);
    return image ? *image : QImage();
}

QImage ArtistFacePool::disc(const ArtistFaceKey& key, const Artwork& artwork, ArtworkImageProviding* images) {
    if (const QImage* image = discs_.object(key)) return *image;
    // A scale below 1 ends here without a signal and without an entry in `failed_`.
    if (key.scale < 1) return {};
    const QString keyText = discKeyText(key);
    if (inFlight_.contains(keyText) || failed_.contains(keyText)) return {};
    // The colour is resolved before the load starts, so the render closure carries plain values to
    // the pool thread and needs no `this`.
    const QColor accent = ArtHistoryColors::accent(key.accent, key.colorScheme);
    const int scale = key.scale;
    const ArtistFaceAnchor anchor = key.anchor;
    load(
        keyText, [this, key](const QImage& image) { discs_.insert(key, new QImage(image), faceCost(image)); }, artwork,
        anchor,
        [accent, scale, anchor](const QImage& face) {
            return ArtistGraphPortraitRenderer::disc(face, anchor, accent, scale);
        },
        images);
    return {};
}

QImage ArtistFacePool::cachedPortrait(const Artwork& artwork, ArtistFaceAnchor anchor, double diameter,
                                      double devicePixelRatio) const {
    const QImage* image = portraits_.object({artwork.id, anchor, portraitPixelSize(diameter, devicePixelRatio)});
    return image ? *image : QImage();
}

QImage ArtistFacePool::portrait(const Artwork& artwork, ArtistFaceAnchor anchor, double diameter,
                                double devicePixelRatio, ArtworkImageProviding* images) {
    const int pixels = portraitPixelSize(diameter, devicePixelRatio);
    PortraitKey key{artwork.id, anchor, pixels};
    if (const QImage* image = portraits_.object(key)) return *image;
    if (pixels <= 0) return {};
    const QString keyText = portraitKeyText(artwork, anchor, pixels);
    if (inFlight_.contains(keyText) || failed_.contains(keyText)) return {};
    const double ratio = devicePixelRatio;
    load(
        keyText,
        [this, key = std::move(key)](const QImage& image) {
            portraits_.insert(key, new QImage(image), faceCost(image));
        },
        artwork, anchor,
        [pixels, anchor, ratio](const QImage& face) {
            QImage square = ArtistGraphPortraitRenderer::square(face, pixels, anchor);
            // With the ratio set, a square of 80 pixels at ratio 2 is drawn 40 wide.
            if (!square.isNull()) square.setDevicePixelRatio(ratio);
            return square;
        },
        images);
    return {};
}

// Starts nothing by itself: the keys are merely free again, and the next disc() or portrait() call
// for one of them loads it.
void ArtistFacePool::retryFailed() { failed_.clear(); }

void ArtistFacePool::releaseCaches() {
    discs_.clear();
    portraits_.clear();
    failed_.clear();
    inFlight_.clear();
    // Clearing `inFlight_` lets the same key be requested again while its old load still runs. The
    // new number keeps that old load from finishing in place of the new one.
    ++generation_;
    stop_.request_stop();
    // A stop source cannot be reset once stopped, so later loads need a fresh one; tokens handed
    // out earlier stay stopped.
    stop_ = std::stop_source();
}

void ArtistFacePool::load(const QString& keyText, Keep keep, const Artwork& artwork, ArtistFaceAnchor anchor,
                          Render render, ArtworkImageProviding* images) {
    // Marked before any work starts, so a repeated request on the next paint does not start a
    // second load. Below, each branch of a current load ends in finish(), which removes the mark.
    inFlight_.insert(keyText);
    const quint64 generation = generation_;
    // Only the folder and the name are formed here; the name is checked and
    // the file system touched on the pool.
    const std::optional<std::filesystem::path> folder = ArtistFaceBundle::folder();
    std::string name = ArtistFaceBundle::fileName(artwork.id, artwork.imageRevision, anchor);
    auto fileStep = QtConcurrent::run(&renderPool(), [folder, name = std::move(name), render]() {
        FileStep step;
        if (!folder) return step;
        const auto path = ArtistFaceBundle::fileURL(*folder, name);
        if (!path) return step;
        QImageReader reader(QString::fromStdString(path->string()));
        reader.setAllocationLimit(faceFileAllocationLimitMB);
        const QImage face = reader.read();
        if (face.isNull()) return step;
        step.hadFile = true;
        step.rendered = render(face);
        return step;
    });
    const std::stop_token stop = stop_.get_token();
    // The provider may go before the file step ends (its owner closes).
    const std::weak_ptr<const void> imagesAlive = images ? images->lifetime() : std::weak_ptr<const void>();
    whenFinished<FileStep>(fileStep, this, [=, this](QFuture<FileStep> done, std::exception_ptr error) {
        if (generation != generation_) return;
        // A file that was read settles the load even if rendering gave a null image, which
        // finish() then records as a failure.
        if (!error && done.resultCount() > 0 && done.result().hadFile) {
            finish(keyText, keep, generation, done.result().rendered);
            return;
        }
        // `images` is a plain pointer, so it may be used only after this check of its lifetime.
        // Without a provider the load ends as failed.
        if (!images || imagesAlive.expired()) {
            finish(keyText, keep, generation, {});
            return;
        }
        auto thumbnail = images->thumbnail(artwork, ImageLoadPriority::visibleThumbnail, {}, stop);
        whenFinished<CachedImage>(thumbnail, this, [=, this](QFuture<CachedImage> fetched, std::exception_ptr failure) {
            if (generation != generation_) return;
            if (failure || fetched.resultCount() == 0 || fetched.result().image.isNull()) {
                finish(keyText, keep, generation, {});
                return;
            }
            const QImage face = fetched.result().image;
            auto rendered = QtConcurrent::run(&renderPool(), [face, render] { return render(face); });
            // No generation check is needed here, since finish() makes the same one.
            whenFinished<QImage>(rendered, this, [=, this](QFuture<QImage> out, std::exception_ptr renderError) {
                finish(keyText, keep, generation, !renderError && out.resultCount() > 0 ? out.result() : QImage());
            });
        });
    });
}

void ArtistFacePool::finish(const QString& keyText, const Keep& keep, quint64 generation, const QImage& image) {
    if (generation != generation_) return;
    inFlight_.remove(keyText);
    if (image.isNull()) {
        failed_.insert(keyText);
        emit faceFailed(keyText);
        return;
    }
    // The picture is stored and the in-flight mark removed before the signal, so a receiver that
    // asks again at once can be served from the cache.
    keep(image);
    emit faceReady(keyText);
}

}  // namespace ovra
