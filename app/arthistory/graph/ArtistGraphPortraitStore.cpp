/*
 * Collects artists' faces from the pool and publishes them as immutable map snapshots. load
 * publishes what the pool has cached, then records the rest in waiting_ by portrait key and
 * requests them. Each answer, whether a pool signal or an image returned at once, goes through
 * arrived, which gathers images in batch_ and hands them to publish. An empty waiting_ means that
 * loading is over.
 */
#include "arthistory/graph/ArtistGraphPortraitStore.hpp"

#include <QElapsedTimer>

#include <unordered_map>

#include "arthistory/shared/ArtistFacePool.hpp"

namespace ovra {

ArtistGraphPortraitStore::ArtistGraphPortraitStore(ArtistFacePool* pool, QObject* parent)
    : QObject(parent), pool_(pool ? pool : &ArtistFacePool::instance()) {
    // The clock counts seconds from construction; the lambda shares ownership of the timer and so
    // keeps it alive.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clock_ = [timer] { return static_cast<double>(timer->nsecsElapsed()) / 1e9; };
    connect(pool_, &ArtistFacePool::faceReady, this, [this](const QString& key) { arrived(key, true); });
    connect(pool_, &ArtistFacePool::faceFailed, this, [this](const QString& key) { arrived(key, false); });
}

void ArtistGraphPortraitStore::load(const std::vector<ArtistGraphFace>& faces, ArtworkImageProviding* images) {
    // Faces the pool already holds: a hit or a miss of a later face of the
    // same artist decides for that artist.
    std::vector<const ArtistGraphFace*> pending;
    std::unordered_map<std::string, QImage> found;
    for (const auto& face : faces) {
        if (portraits_->count(face.artistID)) continue;
        pending.push_back(&face);
        QImage cached = pool_->cachedPortrait(face.artwork, face.anchor, kPixelSize, 1);
        if (cached.isNull()) {
            found.erase(face.artistID);
        } else {
            found[face.artistID] = std::move(cached);
        }
    }
    publish(ArtistGraphFaces(found.begin(), found.end()));
    // The interval is counted from here even if no face was cached, so the first arrivals are
    // gathered too.
    lastPublished_ = clock_();

    bool retried = false;
    for (const auto* face : pending) {
        if (found.count(face->artistID)) continue;
        const QString key = ArtistFacePool::portraitKeyText(face->artwork, face->anchor, kPixelSize);
        if (!retried && pool_->hasFailed(key)) {
            // A face that failed before is tried again by a later load.
            pool_->retryFailed();
            retried = true;
        }
        // Artists with the same artwork and anchor share one key, hence one request whose image
        // goes to each of them.
        auto& waiting = waiting_[key];
        waiting.artwork = face->artwork;
        waiting.anchor = face->anchor;
        if (std::find(waiting.artistIDs.begin(), waiting.artistIDs.end(), face->artistID) == waiting.artistIDs.end())
            waiting.artistIDs.push_back(face->artistID);
    }
    if (waiting_.empty()) {
        emit finished();
        return;
    }
    // Requests start after the bookkeeping: a face the pool answers at once
    // still finds its waiting entry.
    std::vector<QString> keys;
    // The keys are copied because arrived erases from waiting_, which would break a loop running
    // over the map itself.
    for (const auto& [key, waiting] : waiting_) keys.push_back(key);
    for (const auto& key : keys) {
        auto it = waiting_.find(key);
        if (it == waiting_.end()) continue;
        QImage now = pool_->portrait(it->second.artwork, it->second.anchor, kPixelSize, 1, images);
        if (!now.isNull()) arrived(key, true);
    }
}

void ArtistGraphPortraitStore::arrived(const QString& keyText, bool ok) {
    auto it = waiting_.find(keyText);
    // The pool is shared, so its signals also name faces this store is not waiting for.
    if (it == waiting_.end()) return;
    Waiting waiting = std::move(it->second);
    // The entry goes before anything is emitted, so a second report of the same key finds nothing
    // to do.
    waiting_.erase(it);
    if (ok) {
        QImage image = pool_->cachedPortrait(waiting.artwork, waiting.anchor, kPixelSize, 1);
        if (!image.isNull()) {
            for (const auto& id : waiting.artistIDs) batch_[id] = image;
            double now = clock_();
            // After a publication at 1.00 s, a face at 1.05 s stays in batch_ and one at 1.09 s
            // publishes both. No timer runs: a held face waits for a later arrival or for the end
            // of loading.
            if (now - lastPublished_ >= kBatchSeconds) {
                publish(std::exchange(batch_, {}));
                lastPublished_ = now;
            }
        }
    }
    if (waiting_.empty()) {
        publish(std::exchange(batch_, {}));
        emit finished();
    }
}

void ArtistGraphPortraitStore::publish(ArtistGraphFaces batch) {
    if (batch.empty()) return;
    // The map is copied and the pointer replaced, so a reader that still holds the earlier
    // snapshot sees it unchanged.
    auto next = std::make_shared<ArtistGraphFaces>(*portraits_);
    for (auto& [id, image] : batch) (*next)[id] = std::move(image);
    portraits_ = std::move(next);
    ++publications_;
    emit portraitsChanged();
}

}  // namespace ovra
