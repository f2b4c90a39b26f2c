#include "arthistory/graph/ArtistGraphTileRenderer.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QRunnable>
#include <QThread>

#include <cmath>

namespace ovra {

namespace {
std::atomic<std::int64_t> guiThreadRenders{0};
}  // namespace

std::int64_t ArtistGraphTileRenderer::guiThreadRenderCount() { return guiThreadRenders.load(); }

ArtistGraphTileRenderer::ArtistGraphTileRenderer(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(2);
    pool_.setThreadPriority(QThread::LowPriority);
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clock_ = [timer] { return static_cast<double>(timer->nsecsElapsed()) / 1e9; };
}

ArtistGraphTileRenderer::~ArtistGraphTileRenderer() {
    alive_->store(false);
    pool_.clear();
    pool_.waitForDone();
}

QImage ArtistGraphTileRenderer::render(const Layer& layer, int column, int row) {
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        ++guiThreadRenders;
    QImage image(kTilePixels, kTilePixels, QImage::Format_ARGB32_Premultiplied);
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
    // Faces fade by dissolving whole tiles, so tiles hold them fully.
    RectD visible{column * side - 160, row * side - 160, side + 320, side + 320};
    ArtistGraphPainter::paintBase(painter, input, visible);
    return image;
}

const ArtistGraphTileRenderer::Tile* ArtistGraphTileRenderer::tile(const Layer& layer, int column, int row) {
    Key key = keyOf(layer, column, row);
    if (auto found = index_.find(key); found != index_.end()) {
        order_.splice(order_.begin(), order_, found->second);
        return &found->second->second;
    }
    if (queued_.count(key) || !layer.scene) return nullptr;
    queued_.emplace(key, layer.scene);
    {
        std::lock_guard lock(*wantedMutex_);
        wanted_->insert(layer.scene.get());
    }
    QPointer<ArtistGraphTileRenderer> self(this);
    auto alive = alive_;
    auto wantedMutex = wantedMutex_;
    auto wanted = wanted_;
    Layer copy = layer;
    pool_.start([self, alive, wantedMutex, wanted, copy, key, column, row] {
        {
            std::lock_guard lock(*wantedMutex);
            if (!wanted->count(copy.scene.get())) {
                if (alive->load() && self) {
                    QMetaObject::invokeMethod(
                        self,
                        [self, key] {
                            if (self) self->queued_.erase(key);
                        },
                        Qt::QueuedConnection);
                }
                return;
            }
        }
        QImage image = render(copy, column, row);
        if (!alive->load()) return;
        QMetaObject::invokeMethod(
            self,
            [self, key, image, scene = copy.scene] {
                if (self) self->deliver(key, image, scene);
            },
            Qt::QueuedConnection);
    });
    return nullptr;
}

void ArtistGraphTileRenderer::deliver(Key key, QImage image, ScenePtr scene) {
    queued_.erase(key);
    ++rendered_;
    if (index_.count(key)) return;
    order_.emplace_front(key, Tile{std::move(image), clock_(), std::move(scene)});
    index_.emplace(key, order_.begin());
    bytes_ += static_cast<std::size_t>(order_.front().second.image.sizeInBytes());
    while (bytes_ > budget_ && order_.size() > 1) {
        bytes_ -= static_cast<std::size_t>(order_.back().second.image.sizeInBytes());
        index_.erase(order_.back().first);
        order_.pop_back();
    }
    emit tileReady();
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
    std::lock_guard lock(*wantedMutex_);
    wanted_->clear();
    for (const auto& l : layers) wanted_->insert(l.scene.get());
}

std::size_t ArtistGraphTileRenderer::pendingCount() const { return queued_.size(); }

void ArtistGraphTileRenderer::clear() {
    order_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace ovra
