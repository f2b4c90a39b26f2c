#include "arthistory/graph/ArtistGraphTileRenderer.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace ovra {

namespace {
std::atomic<std::int64_t> guiThreadRenders{0};
// Images kept for reuse: about what the workers draw before the next
// dropped tile comes back.
constexpr std::size_t kMaxSpares = 8;
constexpr std::size_t kTileBytes =
    std::size_t{4} * ArtistGraphTileRenderer::kTilePixels * ArtistGraphTileRenderer::kTilePixels;
// Blocks of tile memory for a budget: the cache and its spares packed, and a
// block more for the tiles being drawn.
std::size_t blocksFor(std::size_t budget) {
    return (budget + ArtistGraphTileMemory::kBlockBytes - 1) / ArtistGraphTileMemory::kBlockBytes + 1;
}
}  // namespace

std::int64_t ArtistGraphTileRenderer::guiThreadRenderCount() { return guiThreadRenders.load(); }

void ArtistGraphTileRenderer::setBudget(std::size_t bytes) {
    budget_ = bytes;
    work_->memory->setMaxBlocks(blocksFor(bytes));
}

ArtistGraphTileRenderer::ArtistGraphTileRenderer(QObject* parent) : QObject(parent) {
    // The raster engine hands a large fill from a thread outside the global
    // pool to that pool, in pieces, and waits for them: for the many small
    // fills of a tile that hand-over costs more than the fill. So tiles are
    // drawn on threads of the global pool, where fills stay on their
    // thread; one core is left for the GUI thread.
    maxWorkers_ = std::max(2, QThread::idealThreadCount() - 1);
    work_->limit = maxWorkers_;
    work_->memory = ArtistGraphTileMemory::make(kTilePixels, blocksFor(budget_));
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clock_ = [timer] { return static_cast<double>(timer->nsecsElapsed()) / 1e9; };
}

ArtistGraphTileRenderer::~ArtistGraphTileRenderer() {
    std::unique_lock lock(work_->mutex);
    work_->alive = false;
    work_->jobs.clear();
    // A worker drawing a tile posts it to this object: wait for it.
    work_->idle.wait(lock, [this] { return work_->drawing == 0; });
}

void ArtistGraphTileRenderer::waitForDone() {
    std::unique_lock lock(work_->mutex);
    work_->idle.wait(lock, [this] { return work_->jobs.empty() && work_->drawing == 0; });
}

void ArtistGraphTileRenderer::work(const std::shared_ptr<Work>& work, QPointer<ArtistGraphTileRenderer> self) {
    // A drawing worker does not count against the pool's limit, so the GUI
    // thread's own fills always find the pool's threads free.
    QThreadPool::globalInstance()->releaseThread();
    auto restore = qScopeGuard([] { QThreadPool::globalInstance()->reserveThread(); });
    std::unique_lock lock(work->mutex);
    while (work->alive && !work->held && !work->jobs.empty() && work->workers <= work->limit) {
        Job job = std::move(work->jobs.front());
        work->jobs.pop_front();
        QImage reuse;
        if (!work->spares.empty()) {
            reuse = std::move(work->spares.back());
            work->spares.pop_back();
            work->spareBytes -= static_cast<std::size_t>(reuse.sizeInBytes());
        }
        ++work->drawing;
        lock.unlock();
        if (reuse.isNull()) reuse = work->memory->image();
        QImage image = render(job.layer, job.key.column, job.key.row, std::move(reuse));
        lock.lock();
        if (work->alive) {
            // The owner cannot go away while `drawing` counts this tile.
            QMetaObject::invokeMethod(
                self.data(),
                [self, key = job.key, image = std::move(image), scene = job.layer.scene] {
                    if (self) self->deliver(key, image, scene);
                },
                Qt::QueuedConnection);
        }
        --work->drawing;
        work->idle.notify_all();
    }
    --work->workers;
    work->idle.notify_all();
}

QImage ArtistGraphTileRenderer::render(const Layer& layer, int column, int row, QImage reuse) {
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        ++guiThreadRenders;
    // Every pixel is filled below, so an old tile's image serves as well as
    // fresh memory, without the cost of the system handing out new pages.
    QImage image = reuse.size() == QSize(kTilePixels, kTilePixels) &&
                           reuse.format() == QImage::Format_ARGB32_Premultiplied && reuse.isDetached()
                       ? std::move(reuse)
                       : QImage(kTilePixels, kTilePixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(layer.scale);
    image.fill(ArtistGraphColors::ground(layer.scheme));
    double side = tilePoints(layer.scale);
    QPainter painter(&image);
    painter.translate(-column * side, -row * side);
    ArtistGraphPaintInput input;
    input.scene = layer.scene.get();
    input.scheme = layer.scheme;
    input.scale = layer.scale;
    input.faces = layer.faces.get();
    // Only what inks this tile is drawn: every element is culled by its own
    // bounds, ink margin included.
    RectD visible{column * side, row * side, side, side};
    ArtistGraphPainter::paintBase(painter, input, visible);
    return image;
}

const ArtistGraphTileRenderer::Tile* ArtistGraphTileRenderer::cached(const Layer& layer, int column, int row) {
    auto found = index_.find(keyOf(layer, column, row));
    if (found == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return &found->second->second;
}

const ArtistGraphTileRenderer::Tile* ArtistGraphTileRenderer::older(const Layer& layer, int column, int row) {
    return older(layer, layer.faceRevision, column, row);
}

const ArtistGraphTileRenderer::Tile* ArtistGraphTileRenderer::older(const Layer& layer, std::uint64_t faceRevision,
                                                                    int column, int row) {
    Key key = keyOf(layer, column, row);
    key.faceRevision = faceRevision;
    auto found = index_.lower_bound(key);
    if (found == index_.begin()) return nullptr;
    --found;
    const Key& k = found->first;
    if (k.scene != key.scene || k.scheme != key.scheme || k.scale != key.scale || k.column != column || k.row != row)
        return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return &found->second->second;
}

const ArtistGraphTileRenderer::Tile* ArtistGraphTileRenderer::tile(const Layer& layer, int column, int row) {
    if (const auto* ready = cached(layer, column, row)) return ready;
    Key key = keyOf(layer, column, row);
    if (queued_.count(key) || !layer.scene) return nullptr;
    queued_.emplace(key, layer.scene);
    ++requested_;
    {
        std::lock_guard lock(work_->mutex);
        work_->jobs.push_back({key, layer});
    }
    startWorkers();
    return nullptr;
}

void ArtistGraphTileRenderer::startWorkers() {
    std::lock_guard lock(work_->mutex);
    while (!work_->held && work_->workers < work_->limit && work_->workers < static_cast<int>(work_->jobs.size())) {
        ++work_->workers;
        QThreadPool::globalInstance()->start([work = work_, self = QPointer<ArtistGraphTileRenderer>(this)] {
            ArtistGraphTileRenderer::work(work, self);
        });
    }
}

void ArtistGraphTileRenderer::setMoving(bool moving) {
    int limit = moving ? std::min(2, maxWorkers_) : maxWorkers_;
    {
        std::lock_guard lock(work_->mutex);
        if (work_->limit == limit) return;
        work_->limit = limit;
    }
    startWorkers();
}

void ArtistGraphTileRenderer::hold(bool held) {
    {
        std::lock_guard lock(work_->mutex);
        work_->held = held;
    }
    if (!held) startWorkers();
}

void ArtistGraphTileRenderer::deliver(Key key, QImage image, ScenePtr scene) {
    queued_.erase(key);
    ++rendered_;
    if (index_.count(key)) return;
    order_.emplace_front(key, Tile{std::move(image), clock_(), key.faceRevision, std::move(scene)});
    index_.emplace(key, order_.begin());
    bytes_ += static_cast<std::size_t>(order_.front().second.image.sizeInBytes());
    // Room is left in the budget for the images kept for reuse.
    const std::size_t spareRoom = kMaxSpares * kTileBytes;
    const std::size_t cacheBudget = budget_ > 2 * spareRoom ? budget_ - spareRoom : budget_;
    std::vector<QImage> dropped;
    {
        std::lock_guard lock(work_->mutex);
        while (bytes_ > cacheBudget && order_.size() > 1) {
            QImage image = std::move(order_.back().second.image);
            bytes_ -= static_cast<std::size_t>(image.sizeInBytes());
            index_.erase(order_.back().first);
            order_.pop_back();
            // Only an image nobody else holds can be drawn over.
            const auto size = static_cast<std::size_t>(image.sizeInBytes());
            if (cacheBudget < budget_ && work_->spares.size() < kMaxSpares && image.isDetached() &&
                size == kTileBytes) {
                work_->spareBytes += size;
                work_->spares.push_back(std::move(image));
            } else {
                dropped.push_back(std::move(image));
            }
        }
    }
    emit tileReady(Place{key.scene, key.scheme, key.scale, key.column, key.row});
}

std::size_t ArtistGraphTileRenderer::bytes() const {
    std::lock_guard lock(work_->mutex);
    return bytes_ + work_->spareBytes;
}

bool ArtistGraphTileRenderer::ensure(const Layer& layer, const RectD& rect) {
    double side = tilePoints(layer.scale);
    int c0 = static_cast<int>(std::floor(std::max(rect.minX(), 0.0) / side));
    int r0 = static_cast<int>(std::floor(std::max(rect.minY(), 0.0) / side));
    double maxX = std::min(rect.maxX(), layer.scene->size().width),
           maxY = std::min(rect.maxY(), layer.scene->size().height);
    bool ready = true;
    for (int r = r0; r * side < maxY; ++r) {
        for (int c = c0; c * side < maxX; ++c) {
            if (!tile(layer, c, r)) ready = false;
        }
    }
    return ready;
}

void ArtistGraphTileRenderer::keepOnly(const std::vector<Layer>& layers) {
    std::lock_guard lock(work_->mutex);
    std::erase_if(work_->jobs, [&](const Job& job) {
        bool kept =
            std::any_of(layers.begin(), layers.end(), [&](const Layer& l) { return l.scene.get() == job.key.scene; });
        if (!kept) queued_.erase(job.key);
        return !kept;
    });
}

std::size_t ArtistGraphTileRenderer::pendingCount() const { return queued_.size(); }

void ArtistGraphTileRenderer::clear() {
    order_.clear();
    index_.clear();
    bytes_ = 0;
    std::vector<QImage> spares;
    std::lock_guard lock(work_->mutex);
    spares.swap(work_->spares);
    work_->spareBytes = 0;
}

}  // namespace ovra
